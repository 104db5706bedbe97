// The replays a desktop player keeps, in the player's data directory beside the settings:
// each finished night is written to a file of its own on a thread of its own (a
// temporary file, synced, then renamed into place, so a file is whole or not there), and
// only the newest kKeep are kept. Handing a night over never waits for the disk.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::replay {

class ReplayFolder {
public:
    static constexpr std::size_t kKeep = 20;

    ReplayFolder(std::filesystem::path dir, std::ostream& err);
    // Writes what is still in hand before it returns.
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    // Queues a finished night's file and returns at once.
    void keep(std::string bytes);
    // Waits until every night handed over so far is written (or has failed, said on the
    // error stream).
    void flush();

    // The replay files there now, oldest first.
    std::vector<std::filesystem::path> files() const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    void run();
    void write(const std::string& bytes);
    void prune();
    // A failure, told once on the caller's thread (the writer's own never writes to `err`).
    void problem(std::string what);
    void tell();

    std::filesystem::path dir_;
    std::ostream& err_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::string> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    bool toldFailure_ = false;
    std::vector<std::string> problems_;
    std::thread writer_;
};

}  // namespace qm::replay
