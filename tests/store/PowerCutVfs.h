// A SQLite VFS for the store's tests that pretends the power can go at any moment. It
// works on the real files (through the default VFS, shared memory included) while it
// remembers what a disk would keep after a power cut: the contents of a file as of its
// last sync, and the files in the directory as of its last sync (SQLite asks for one
// when it creates a journal or a log, and when it deletes a file with `syncDir`).
// After `cutAfter` more writes, syncs, truncations, creations or deletions every call
// fails, as if the machine were off; `restore()` then puts back what the disk kept.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace qm::test {

class PowerCutVfs {
public:
    static constexpr const char* kName = "power-cut";

    // `sharedMemory` false makes the VFS refuse WAL, as some file systems do, so the store
    // falls back to its rollback journal. Registered as the default VFS while it lives.
    explicit PowerCutVfs(bool sharedMemory = true);
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // The power goes before the `count`-th change from now (1: before the next one).
    void cutAfter(std::uint64_t count);
    bool cut() const;
    // Changes made so far (to choose a moment within a known workload).
    std::uint64_t changes() const;

    // With every file closed: each file under `dir` becomes what the disk kept, files the
    // disk never kept disappear, and the power is back. SQLite's shared memory does not
    // survive a power cut; it is removed.
    void restore(const std::filesystem::path& dir);

    // Forgets every file: for a fresh directory.
    void forget();

    struct Callbacks;

private:
    friend struct Callbacks;
    struct Node {
        std::string durable;  // the contents as of its last sync
    };

    bool spend();  // false once the power is off; counts one change
    std::uint64_t inodeOf(const std::string& name, bool create);
    void syncDirectory();

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    bool sharedMemory_;
    mutable std::mutex mutex_;
    std::uint64_t changes_ = 0;
    std::optional<std::uint64_t> cutAt_;
    bool cut_ = false;
    std::uint64_t nextInode_ = 1;
    std::map<std::string, std::uint64_t> names_;    // the directory as it is now
    std::map<std::string, std::uint64_t> durable_;  // the directory as the disk keeps it
    std::map<std::uint64_t, Node> nodes_;
};

}  // namespace qm::test
