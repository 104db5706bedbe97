// The key-value settings store that survives restarts: 32-bit integers, 32-bit reals
// and texts under text keys. Game code sees only this interface; the SQLite file and
// the in-memory store live behind it (SqliteStore.h, MemoryStore.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm {

using StoredValue = std::variant<std::int32_t, float, std::string>;

struct StoredEntry {
    std::string key;
    StoredValue value;
    friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

// Whether the writes so far have reached the place the store keeps them; a front end may
// ask every frame (it is cheap and safe from any thread) to tell the player.
enum class SaveState {
    UpToDate,    // every write is kept where the store keeps it (on disk, or in memory by design)
    Delayed,     // another program holds the file: writes wait in memory and are retried
    MemoryOnly,  // the file cannot be written: changed settings last only for this run
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // A read of a missing key, or of a key stored with another type, returns `fallback`.
    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
    virtual float getFloat(std::string_view key, float fallback) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;

    // Each write is durable when the call returns, with one exception: a write that meets
    // another program's lock on the file is saved in the background (see SqliteStore.h).
    // When the disk refuses a write it is kept in memory for the rest of the run and the
    // store says so once on standard error.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    virtual bool hasKey(std::string_view key) const = 0;

    // Every stored key with its value, sorted by key (for traces and tests).
    virtual std::vector<StoredEntry> entries() const = 0;
    // The same entries handed to `visit` one by one, without copies where the store can
    // (for a trace that shows the store in every frame).
    virtual void forEachEntry(const std::function<void(std::string_view key, const StoredValue& value)>& visit) const {
        for (const StoredEntry& entry : entries()) visit(entry.key, entry.value);
    }

    virtual SaveState saveState() const { return SaveState::UpToDate; }
};

}  // namespace qm
