// The settings store kept in one SQLite file in the player's data directory: every write
// is on disk when the call returns, unless another program holds the file's lock; such a
// write, and every one after it, is saved in order by a background writer while the game
// goes on. Reads are served from memory, loaded when the file is opened. Call it from
// one thread (the game's). File format: docs/store.md.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/store/MemoryStore.h"
#include "platform/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

// Receives one line (without newline) for each problem the store meets. The game passes
// standard error; tests pass a recorder.
using StoreReport = std::function<void(std::string_view line)>;
void reportToStandardError(std::string_view line);

struct SqliteStoreOptions {
    // How long opening waits for another game process that holds the file, and how long
    // closing waits for writes that met such a lock to reach the disk. A write itself
    // never waits: one that meets the lock goes to the background writer.
    std::chrono::milliseconds busyTimeout{2000};
    StoreReport report = reportToStandardError;
};

class SqliteStore final : public SettingsStore {
public:
    // Version of the file layout, kept in the file's user_version.
    static constexpr int kSchemaVersion = 1;

    enum class OpenStatus {
        Opened,       // `store` is ready
        Corrupt,      // not a readable settings file: damaged, truncated or foreign
        Newer,        // written by a newer version of the game
        Unavailable,  // cannot be read or written here (permissions, locks, I/O errors)
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Unavailable;
        std::unique_ptr<SqliteStore> store;  // only when Opened
        std::string reason;                  // why not, in words, when not Opened
        std::vector<StoredEntry> readable;   // what could still be read, when Unavailable
    };

    // Opens `file`, creating it when missing. Reports nothing itself: the caller decides
    // what to do with a bad file. Anything but a regular file is refused unopened. An
    // existing file is only written to when Opened, or to roll back a write that was cut
    // short (SQLite's hot journal); nothing is ever created beside a file that is refused.
    static OpenResult open(const std::filesystem::path& file, SqliteStoreOptions options = {});

    // Waits up to the busy timeout for writes still held back by another program's lock;
    // what cannot be saved by then is told once on the report sink.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    float getFloat(std::string_view key, float fallback) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;

    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;

    bool hasKey(std::string_view key) const override;
    std::vector<StoredEntry> entries() const override;
    void forEachEntry(const std::function<void(std::string_view, const StoredValue&)>& visit) const override {
        values_.forEachEntry(visit);
    }
    SaveState saveState() const override { return state_.load(); }

private:
    struct Statements;
    // A value not yet on disk; `serial` tells it from a newer write of the same key.
    struct Unsaved {
        StoredValue value;
        std::uint64_t serial = 0;
    };
    using UnsavedMap = std::map<std::string, Unsaved, std::less<>>;
    enum class Outcome { Saved, Locked, Refused };

    SqliteStore(std::filesystem::path file, SqliteStoreOptions options, sqlite3* db,
                std::unique_ptr<Statements> statements, std::vector<StoredEntry> rows);

    void write(std::string_view key, StoredValue value);
    // Writes `batch` in one transaction, waiting at most `wait` for a lock. Only the thread
    // that owns the connection at the time calls it.
    Outcome save(const UnsavedMap& batch, std::chrono::milliseconds wait, std::string& reason);
    // After a save: forgets what reached the disk and moves to the next state. Holds mutex_.
    void settle(const UnsavedMap& batch, Outcome outcome, const std::string& reason);
    void backgroundWriter();
    void reportRefusal();

    std::filesystem::path file_;
    SqliteStoreOptions options_;
    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    MemoryStore values_;  // the game thread's view; the background writer never reads it

    // Shared with the background writer, under mutex_. While `writerOwns_` the connection
    // belongs to the background writer and every write joins `unsaved_` for it.
    std::mutex mutex_;
    std::condition_variable wake_;     // to the writer: more to save, or stop
    std::condition_variable drained_;  // to the closing game: the writer is done
    UnsavedMap unsaved_;
    std::uint64_t nextSerial_ = 0;
    bool writerOwns_ = false;
    bool stopping_ = false;
    std::string refusal_;  // a disk fault not yet reported
    bool reportedRefusal_ = false;
    std::atomic<SaveState> state_{SaveState::UpToDate};
    std::thread writer_;
};

}  // namespace qm
