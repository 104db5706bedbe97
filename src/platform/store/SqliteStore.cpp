#include "platform/store/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "platform/files/ReadableFile.h"

namespace qm {

namespace {

namespace fs = std::filesystem;
using OpenStatus = SqliteStore::OpenStatus;

// A real is kept as its IEEE-754 bit pattern (an integer from 0 to 2^32 - 1): SQLite
// turns a NaN into NULL and may fold -0.0 into 0, and the game must get back exactly
// the float it stored.
// The one table, word for word as SQLite keeps it in sqlite_schema, where an opened file
// must show exactly this: another shape (a narrower check, a trigger) could refuse every
// write the game makes.
constexpr std::string_view kSettingsTable =
    "CREATE TABLE settings ("
    "  key   TEXT PRIMARY KEY NOT NULL,"
    "  type  TEXT NOT NULL CHECK (type IN ('int', 'real', 'text')),"
    "  value NOT NULL"
    ") WITHOUT ROWID";
const std::string kCreateSchema = "BEGIN IMMEDIATE;" + std::string(kSettingsTable) + ";PRAGMA user_version = 1;COMMIT;";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings ORDER BY key";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

bool isContentFault(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describe(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int primary = code & 0xff;
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (systemError != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)) {
        text += ": ";
        text += std::strerror(systemError);
    }
    return text;
}

Connection connect(const std::string& file, int flags, int timeoutMs, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Connection db(raw);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), timeoutMs);
    }
    return db;
}

Statement prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

// Steps a statement that returns no rows, or whose rows do not matter, and resets it.
int run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// The first column of the first row of `sql`, as an integer and as text.
struct FirstValue {
    std::int64_t number = 0;
    std::string text;
};

int queryFirst(sqlite3* db, const char* sql, FirstValue& out) {
    int rc = SQLITE_OK;
    Statement statement = prepare(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        out.number = sqlite3_column_int64(statement.get(), 0);
        out.text = columnText(statement.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A row written by this version of the game, or nothing for a row it does not understand.
std::optional<StoredValue> decode(sqlite3_stmt* row) {
    const std::string_view type = columnText(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == "text" && storage == SQLITE_TEXT) return StoredValue(std::string(columnText(row, 2)));
    if (storage != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t number = sqlite3_column_int64(row, 2);
    if (type == "int" && number >= INT32_MIN && number <= INT32_MAX) {
        return StoredValue(static_cast<std::int32_t>(number));
    }
    if (type == "real" && number >= 0 && number <= UINT32_MAX) {
        return StoredValue(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
    }
    return std::nullopt;
}

int loadRows(sqlite3* db, std::vector<StoredEntry>& rows) {
    int rc = SQLITE_OK;
    Statement select = prepare(db, kSelectAll, rc);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) continue;
        if (auto value = decode(select.get())) {
            rows.push_back({std::string(columnText(select.get(), 0)), std::move(*value)});
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Binds key, type and value to the upsert; the texts must outlive its next step.
int bindRow(sqlite3_stmt* upsert, const std::string& key, const StoredValue& value) {
    int rc = sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert, 2, "real", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*real));
    } else {
        const auto& text = std::get<std::string>(value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert, 2, "text", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    return rc;
}

struct Probe {
    OpenStatus status = OpenStatus::Opened;
    std::string reason;
    std::int64_t version = 0;
    std::vector<StoredEntry> rows;
    int code = SQLITE_OK;  // SQLite's result code, when a call failed
};

Probe problem(OpenStatus status, std::string reason) {
    Probe probe;
    probe.status = status;
    probe.reason = std::move(reason);
    return probe;
}

Probe failedProbe(sqlite3* db, int rc) {
    Probe probe = problem(isContentFault(rc) ? OpenStatus::Corrupt : OpenStatus::Unavailable, describe(db, rc));
    probe.code = rc;
    return probe;
}

// The schema version in the header of a file that a game closed cleanly, read without
// SQLite: opening a file in WAL mode, even read-only, creates the "-wal" and "-shm" files
// next to it, and a newer game's file is to be left exactly as it is.
std::int64_t headerVersion(ReadableFile& in) {
    constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    std::array<char, 100> header{};
    if (in.read(header.data(), header.size()) != header.size()) return 0;
    if (std::string_view(header.data(), kMagic.size()) != kMagic) return 0;
    std::int64_t version = 0;
    for (int i = 60; i < 64; ++i) version = version << 8 | static_cast<unsigned char>(header[i]);
    return static_cast<std::int32_t>(version);
}

Probe newerFile(std::int64_t version) {
    return problem(OpenStatus::Newer, "its schema version is " + std::to_string(version) + ", this game knows up to " +
                                          std::to_string(SqliteStore::kSchemaVersion));
}

// The first finding of an integrity check, without the "*** in database main ***" line.
std::string firstFinding(std::string_view verdict) {
    while (!verdict.empty()) {
        const std::string_view line = verdict.substr(0, verdict.find('\n'));
        verdict.remove_prefix(std::min(verdict.size(), line.size() + 1));
        if (!line.empty() && !line.starts_with("***")) return std::string(line);
    }
    return "integrity check failed";
}

// Reads an open database without writing to it: its version, its health and its rows.
Probe probeConnection(sqlite3* db) {
    int rc = SQLITE_OK;
    FirstValue version;
    if ((rc = queryFirst(db, "PRAGMA user_version", version)) != SQLITE_OK) {
        return failedProbe(db, rc);
    }
    Probe probe;
    probe.version = version.number;
    if (probe.version > SqliteStore::kSchemaVersion) return newerFile(probe.version);
    if (probe.version < 0) return problem(OpenStatus::Corrupt, "unknown schema version");

    if (probe.version == 0) {
        // Empty (zero bytes, or created by a run that stopped before its first commit).
        FirstValue objects;
        rc = queryFirst(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc != SQLITE_OK) return failedProbe(db, rc);
        if (objects.number != 0) return problem(OpenStatus::Corrupt, "it holds no game settings");
        return probe;
    }

    FirstValue verdict;
    if ((rc = queryFirst(db, "PRAGMA integrity_check", verdict)) != SQLITE_OK) {
        return failedProbe(db, rc);
    }
    if (verdict.text != "ok") return problem(OpenStatus::Corrupt, "damaged: " + firstFinding(verdict.text));
    FirstValue objects;
    FirstValue table;
    if ((rc = queryFirst(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK ||
        (rc = queryFirst(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", table)) !=
            SQLITE_OK) {
        return failedProbe(db, rc);
    }
    if (objects.number != 1 || table.text != kSettingsTable) {
        return problem(OpenStatus::Corrupt, "its settings table is not the one this game makes");
    }
    if ((rc = loadRows(db, probe.rows)) != SQLITE_OK) {
        // A version-1 file without a readable settings table is not one of ours.
        if ((rc & 0xff) == SQLITE_ERROR) return problem(OpenStatus::Corrupt, describe(db, rc));
        return failedProbe(db, rc);
    }
    return probe;
}

// "file:" URI of a database that nothing changes while it is read.
std::string immutableUri(const std::string& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("/-._~").find(c) != std::string_view::npos;
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

bool present(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// What identifies the state of a file at one moment: if any of it moves, it was written.
struct FileMark {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    bool operator==(const FileMark& o) const {
        return device == o.device && inode == o.inode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileMark> markOf(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return FileMark{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

Probe probeExisting(const std::string& file, int timeoutMs) {
    // Judged before SQLite touches it: a FIFO would block the open, and SQLite would
    // create a journal beside a device.
    std::string why;
    ReadableFile in = ReadableFile::open(file, FileAccept::Regular, &why);
    if (!in) return problem(OpenStatus::Unavailable, "it " + why);
    if (const auto version = headerVersion(in); version > SqliteStore::kSchemaVersion) {
        return newerFile(version);
    }
    in = ReadableFile();

    int rc = SQLITE_OK;
    const bool journal = present(file + "-journal");
    const bool log = present(file + "-wal");
    if (journal) {
        // A journal may be hot, left by a writer that stopped inside a transaction: the file
        // holds half of that write until SQLite rolls it back, which only a connection that
        // may write does. So the file is judged through such a connection, after the rollback.
        Connection db = connect(file, SQLITE_OPEN_READWRITE, timeoutMs, rc);
        if (rc == SQLITE_OK && sqlite3_db_readonly(db.get(), "main") == 0) return probeConnection(db.get());
    } else if (!log) {
        // Without a log or a journal the file is complete by itself and can be read as a
        // file that nothing changes, which creates nothing beside it (a refused file stays
        // alone). Should another process write it meanwhile, the verdict is not taken.
        const std::optional<FileMark> before = markOf(file);
        Connection db = connect(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, timeoutMs, rc);
        Probe probe = rc == SQLITE_OK ? probeConnection(db.get()) : failedProbe(db.get(), rc);
        db.reset();
        if (before && markOf(file) == before && !present(file + "-journal") && !present(file + "-wal")) return probe;
    }
    Connection db = connect(file, SQLITE_OPEN_READONLY, timeoutMs, rc);
    Probe probe = rc == SQLITE_OK ? probeConnection(db.get()) : failedProbe(db.get(), rc);
    if (probe.code == SQLITE_READONLY_ROLLBACK) {
        probe.reason =
            "a write that was cut short must be rolled back first, and the file or its directory is "
            "read-only";
    }
    return probe;
}

}  // namespace

void reportToStandardError(std::string_view line) {
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

struct SqliteStore::Statements {
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;
};

SqliteStore::OpenResult SqliteStore::open(const fs::path& file, SqliteStoreOptions options) {
    const std::string name = file.string();
    const int timeoutMs =
        static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(options.busyTimeout.count(), 0, INT_MAX));

    std::error_code error;
    const bool existed = fs::exists(file, error);
    if (error) return {OpenStatus::Unavailable, nullptr, error.message(), {}};
    Probe probe = existed ? probeExisting(name, timeoutMs) : Probe{};
    if (probe.status != OpenStatus::Opened) return {probe.status, nullptr, probe.reason, {}};

    int rc = SQLITE_OK;
    Connection db = connect(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, timeoutMs, rc);
    auto failure = [&](int code) {
        OpenResult result{OpenStatus::Unavailable, nullptr, describe(db.get(), code), {}};
        if (isContentFault(code)) {
            result.status = OpenStatus::Corrupt;
        } else {
            result.readable = std::move(probe.rows);
        }
        return result;
    };
    if (rc != SQLITE_OK) return failure(rc);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        OpenResult result = failure(SQLITE_READONLY);
        result.reason = "the file is read-only";
        return result;
    }

    // WAL with synchronous=FULL syncs the log at every commit, so a write that returned is
    // on disk. Where WAL is refused, EXTRA also syncs the directory once the rollback
    // journal is deleted, which is what makes a commit durable in that mode.
    FirstValue mode;
    if ((rc = queryFirst(db.get(), "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) {
        return failure(rc);
    }
    const char* synchronous = mode.text == "wal" ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = EXTRA";
    if ((rc = sqlite3_exec(db.get(), synchronous, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failure(rc);
    }
    if (probe.version == 0) {
        if ((rc = sqlite3_exec(db.get(), kCreateSchema.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
            OpenResult result = failure(rc);
            if (sqlite3_get_autocommit(db.get()) == 0) {
                sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return result;
        }
    }

    auto statements = std::make_unique<Statements>();
    statements->begin = prepare(db.get(), "BEGIN IMMEDIATE", rc);
    if (rc == SQLITE_OK) statements->commit = prepare(db.get(), "COMMIT", rc);
    if (rc == SQLITE_OK) statements->rollback = prepare(db.get(), "ROLLBACK", rc);
    if (rc == SQLITE_OK) statements->upsert = prepare(db.get(), kUpsert, rc);
    std::vector<StoredEntry> rows;
    if (rc == SQLITE_OK) rc = loadRows(db.get(), rows);
    if (rc != SQLITE_OK) return failure(rc);

    std::unique_ptr<SqliteStore> store(
        new SqliteStore(file, std::move(options), db.release(), std::move(statements), std::move(rows)));
    return {OpenStatus::Opened, std::move(store), {}, {}};
}

SqliteStore::SqliteStore(fs::path file, SqliteStoreOptions options, sqlite3* db, std::unique_ptr<Statements> statements,
                         std::vector<StoredEntry> rows)
    : file_(std::move(file)),
      options_(std::move(options)),
      db_(db),
      statements_(std::move(statements)),
      values_(rows) {}

SqliteStore::~SqliteStore() {
    {
        std::unique_lock lock(mutex_);
        if (!writerOwns_ && !unsaved_.empty()) {
            // Left by a disk fault: the writer tries once more, within the same bound.
            writerOwns_ = true;
            if (!writer_.joinable()) writer_ = std::thread([this] { backgroundWriter(); });
            wake_.notify_one();
        }
        drained_.wait_for(lock, options_.busyTimeout, [this] { return !writerOwns_; });
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    reportRefusal();
    if (!unsaved_.empty() && !reportedRefusal_ && options_.report) {
        options_.report("settings store: " + std::to_string(unsaved_.size()) + " changed setting" +
                        (unsaved_.size() == 1 ? "" : "s") + " could not be saved to " + file_.string() +
                        ": another program held the file for " + std::to_string(options_.busyTimeout.count()) +
                        " ms; they are lost");
    }
    statements_.reset();
    sqlite3_close_v2(db_);
}

std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t fallback) const {
    return values_.getInt(key, fallback);
}

float SqliteStore::getFloat(std::string_view key, float fallback) const { return values_.getFloat(key, fallback); }

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    return values_.getString(key, fallback);
}

void SqliteStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }

void SqliteStore::setFloat(std::string_view key, float value) { write(key, value); }

void SqliteStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

bool SqliteStore::hasKey(std::string_view key) const { return values_.hasKey(key); }

std::vector<StoredEntry> SqliteStore::entries() const { return values_.entries(); }

void SqliteStore::write(std::string_view key, StoredValue value) {
    // Memory first: whatever the disk says, the rest of the run reads the new value.
    values_.set(key, value);
    {
        std::lock_guard lock(mutex_);
        unsaved_.insert_or_assign(std::string(key), Unsaved{std::move(value), ++nextSerial_});
        if (writerOwns_) {
            // Behind the writes already waiting, in order.
            wake_.notify_one();
            return;
        }
        // The connection is ours. Never wait here: a lock sends the write to the background.
        std::string reason;
        const UnsavedMap batch = unsaved_;
        settle(batch, save(batch, std::chrono::milliseconds(0), reason), reason);
        if (writerOwns_ && !writer_.joinable()) writer_ = std::thread([this] { backgroundWriter(); });
    }
    wake_.notify_one();
    reportRefusal();
}

void SqliteStore::settle(const UnsavedMap& batch, Outcome outcome, const std::string& reason) {
    switch (outcome) {
    case Outcome::Saved:
        for (const auto& [key, saved] : batch) {
            if (auto it = unsaved_.find(key); it != unsaved_.end() && it->second.serial == saved.serial) {
                unsaved_.erase(it);
            }
        }
        if (unsaved_.empty()) {
            writerOwns_ = false;
            state_ = SaveState::UpToDate;
        }
        break;
    case Outcome::Locked:
        writerOwns_ = true;
        state_ = SaveState::Delayed;
        break;
    case Outcome::Refused:
        // The disk itself refused: kept in memory, and tried again with the next write.
        writerOwns_ = false;
        state_ = SaveState::MemoryOnly;
        if (refusal_.empty()) refusal_ = reason;
        break;
    }
    if (!writerOwns_) drained_.notify_all();
}

void SqliteStore::backgroundWriter() {
    // Each try waits this long inside SQLite for the lock, so closing is never held up
    // by more than one try past its own limit.
    const auto wait = std::min(options_.busyTimeout, std::chrono::milliseconds(100));
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (writerOwns_ && !unsaved_.empty()); });
        if (stopping_) return;
        const UnsavedMap batch = unsaved_;
        lock.unlock();
        std::string reason;
        const Outcome outcome = save(batch, wait, reason);
        lock.lock();
        settle(batch, outcome, reason);
    }
}

void SqliteStore::reportRefusal() {
    std::string reason;
    {
        std::lock_guard lock(mutex_);
        if (refusal_.empty() || reportedRefusal_) return;
        reportedRefusal_ = true;
        reason = refusal_;
    }
    if (options_.report) {
        options_.report("settings store: cannot save to " + file_.string() + " (" + reason +
                        "); changed settings are kept in memory for this run");
    }
}

SqliteStore::Outcome SqliteStore::save(const UnsavedMap& batch, std::chrono::milliseconds wait, std::string& reason) {
    sqlite3_busy_timeout(db_, static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, INT_MAX)));
    auto fail = [&](int rc) {
        reason = describe(db_, rc);
        if (sqlite3_get_autocommit(db_) == 0) run(statements_->rollback.get());
        return (rc & 0xff) == SQLITE_BUSY ? Outcome::Locked : Outcome::Refused;
    };
    int rc = run(statements_->begin.get());
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_stmt* upsert = statements_->upsert.get();
    for (const auto& [key, unsaved] : batch) {
        rc = bindRow(upsert, key, unsaved.value);
        if (rc == SQLITE_OK) rc = run(upsert);
        sqlite3_clear_bindings(upsert);
        if (rc != SQLITE_OK) return fail(rc);
    }
    if ((rc = run(statements_->commit.get())) != SQLITE_OK) return fail(rc);
    return Outcome::Saved;
}

}  // namespace qm
