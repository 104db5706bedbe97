/*
 * Keeps settings in an ordered map from text keys to typed values, with no file behind it. The
 * typed setters go through set() and the typed getters through find() and readAs(), so the type
 * last written decides which getter sees the value. There is no locking here; a caller that shares
 * the store between threads must provide it.
 */
#include "platform/store/MemoryStore.h"

#include <utility>

namespace qm {

namespace {

// Does not convert: an int 3 read as a float gives the fallback, not 3.0.
template <typename T, typename Fallback>
T readAs(const StoredValue* value, Fallback fallback) {
    if (value != nullptr) {
        if (const T* typed = std::get_if<T>(value)) return *typed;
    }
    return T(fallback);
}

}  // namespace

MemoryStore::MemoryStore(const std::vector<StoredEntry>& initial, SaveState state) : state_(state) {
    // When a key occurs twice in `initial`, the later entry wins.
    for (const StoredEntry& entry : initial) values_.insert_or_assign(entry.key, entry.value);
}

std::int32_t MemoryStore::getInt(std::string_view key, std::int32_t fallback) const {
    return readAs<std::int32_t>(find(key), fallback);
}

float MemoryStore::getFloat(std::string_view key, float fallback) const { return readAs<float>(find(key), fallback); }

std::string MemoryStore::getString(std::string_view key, std::string_view fallback) const {
    return readAs<std::string>(find(key), fallback);
}

void MemoryStore::setInt(std::string_view key, std::int32_t value) { set(key, value); }

void MemoryStore::setFloat(std::string_view key, float value) { set(key, value); }

void MemoryStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool MemoryStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::vector<StoredEntry> MemoryStore::entries() const {
    std::vector<StoredEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back({key, value});
    return result;
}

// The pointer shows later changes too: set() on the same key overwrites the value behind it.
const StoredValue* MemoryStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryStore::set(std::string_view key, StoredValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace qm
