// The settings store kept in one SQLite file in the player's data directory: every write
// is on disk when the call returns. Reads are served from memory, loaded when the file
// is opened. Not thread-safe: use it from the game thread. File format: docs/store.md.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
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
    // How long one write waits for another game process that holds the file.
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
    // what to do with a bad file. An existing file is only written to when Opened.
    static OpenResult open(const std::filesystem::path& file, SqliteStoreOptions options = {});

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

private:
    struct Statements;

    SqliteStore(std::filesystem::path file, SqliteStoreOptions options, sqlite3* db,
                std::unique_ptr<Statements> statements, std::vector<StoredEntry> rows);

    void write(std::string_view key, StoredValue value);
    // Writes every value not yet on disk in one transaction; false when the disk refused.
    bool saveUnsaved(std::string& reason);

    std::filesystem::path file_;
    SqliteStoreOptions options_;
    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    MemoryStore values_;
    std::set<std::string, std::less<>> unsaved_;
    bool reportedSaveFailure_ = false;
};

}  // namespace qm
