// The settings store that lives only as long as the run: used by tests, and by the game
// when the settings file cannot be used (it then starts from what could still be read).
// The SQLite store also keeps one as its view of the file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace qm {

class MemoryStore final : public SettingsStore {
public:
    MemoryStore() = default;
    // `state` is what it tells a front end: MemoryOnly when it stands in for a file.
    explicit MemoryStore(const std::vector<StoredEntry>& initial, SaveState state = SaveState::UpToDate);

    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    float getFloat(std::string_view key, float fallback) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;

    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;

    bool hasKey(std::string_view key) const override;
    std::vector<StoredEntry> entries() const override;
    void forEachEntry(const std::function<void(std::string_view, const StoredValue&)>& visit) const override {
        for (const auto& [key, value] : values_) visit(key, value);
    }
    SaveState saveState() const override { return state_; }

    // The stored value of `key`, or null when there is none.
    const StoredValue* find(std::string_view key) const;
    void set(std::string_view key, StoredValue value);

private:
    std::map<std::string, StoredValue, std::less<>> values_;
    SaveState state_ = SaveState::UpToDate;
};

}  // namespace qm
