// The browser's settings store: the game's keys in the page's localStorage, each write
// made synchronously before the call returns. The same typed values as the desktop's
// file: an integer in decimal, a real as its 32-bit pattern, a text as itself.
// Format of each item: docs/web.md.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/MemoryStore.h"
#include "platform/store/SettingsStore.h"

namespace qm::web {

class LocalStorageStore final : public SettingsStore {
public:
    using Report = std::function<void(std::string_view line)>;

    // The store's items are those whose localStorage key starts with `prefix`; every one
    // is read now. An item that is not one we wrote (a corrupt or foreign value) reads as
    // missing, so the caller's default holds. Problems go to `report`, one line each.
    explicit LocalStorageStore(std::string prefix, Report report = {});

    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    float getFloat(std::string_view key, float fallback) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;

    // Written to localStorage before returning; when the browser refuses (storage full
    // or switched off), the value is kept for this visit and the store says so once.
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;

    bool hasKey(std::string_view key) const override;
    std::vector<StoredEntry> entries() const override;

    // Removes every item under `prefix` (for tests and the headless page's fresh runs).
    static void clear(std::string_view prefix);

    // A value's item ("i:-3", "f:3f800000", "s:text") and back;
    // decode() refuses every item that encode() would not have written.
    static std::string encode(const StoredValue& value);
    static bool decode(std::string_view item, StoredValue& value);

private:
    void write(std::string_view key, StoredValue value);

    std::string prefix_;
    Report report_;
    MemoryStore view_;
    bool refusedOnce_ = false;
};

}  // namespace qm::web
