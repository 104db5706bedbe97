/*
 * Keeps settings in the browser's localStorage with a copy in memory. The constructor loads the
 * items under the prefix into view_ once; after that reads are answered from view_ alone. A write
 * goes to view_ and then to the browser, so a value the browser refuses still lasts for the visit.
 * Values are stored as text tagged "i:", "f:" or "s:", and loading accepts only the exact spelling
 * that writing produces, counting the rest as unreadable.
 */
#include "frontends/web/LocalStorageStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qm::web {

// Keys and values cross to JavaScript as UTF-8 bytes with their lengths, so texts that
// hold NUL survive. A key or text that a JavaScript string cannot hold (bytes that are not
// UTF-8), or that starts with "~", is stored as "~" followed by its bytes in hex.

// clang-format off
EM_JS(int, qm_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    const text = (p, n) => new TextDecoder().decode(HEAPU8.subarray(p, p + n));
    try {
        // setItem throws when the storage is full, and reaching localStorage can itself throw
        // where it is blocked; the caller sees either as 0.
        localStorage.setItem(text(key, keyLength), text(value, valueLength));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Returns one malloc'd block that the caller frees: the number of pairs, then each key and value
// as a 32-bit length and its bytes. One item with an 8-byte key and a 4-byte value takes 4 + 12 +
// 8 = 24 bytes. A null result means the storage cannot be reached; an empty one gives a block with
// count 0.
EM_JS(std::uint8_t*, qm_storage_items, (const char* prefix, int prefixLength), {
    let storage;
    try { storage = localStorage; storage.length; } catch (e) { return 0; }
    const wanted = UTF8ToString(prefix, prefixLength);
    const encoder = new TextEncoder();
    const parts = [];
    for (let i = 0; i < storage.length; i++) {
        const key = storage.key(i);
        if (key === null || !key.startsWith(wanted)) continue;
        parts.push(encoder.encode(key), encoder.encode(storage.getItem(key) ?? ""));
    }
    const size = 4 + parts.reduce((sum, p) => sum + 4 + p.length, 0);
    const block = _malloc(size);
    const view = new DataView(HEAPU8.buffer, block, size);
    view.setUint32(0, parts.length / 2, true);
    let at = 4;
    for (const p of parts) {
        // Texts are not padded, so a length can fall on any byte offset; a DataView can write
        // there, and `true` makes it little-endian.
        view.setUint32(at, p.length, true);
        HEAPU8.set(p, block + at + 4);
        at += 4 + p.length;
    }
    return block;
});

EM_JS(void, qm_storage_clear, (const char* prefix, int prefixLength), {
    try {
        const wanted = UTF8ToString(prefix, prefixLength);
        const doomed = [];
        for (let i = 0; i < localStorage.length; i++) {
            const key = localStorage.key(i);
            // Keys are gathered first and removed afterwards, because removing one during the walk
            // would shift the indexes and skip others.
            if (key !== null && key.startsWith(wanted)) doomed.push(key);
        }
        for (const key of doomed) localStorage.removeItem(key);
    } catch (e) {
    }
});
// clang-format on

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Refuses the byte sequences that TextDecoder would replace with U+FFFD, since those would be
// stored as a different text from the one given.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t extra = lead < 0x80             ? 0
                                  : (lead & 0xE0) == 0xC0 ? 1
                                  : (lead & 0xF0) == 0xE0 ? 2
                                  : (lead & 0xF8) == 0xF0 ? 3
                                                          : 9;
        // 9 marks a byte that cannot start a sequence. The other test wants extra + 1 bytes left:
        // a two-byte sequence with one byte remaining has 1 <= 1 and fails, which keeps the loop
        // below inside the text.
        if (extra == 9 || s.size() - i <= extra) return false;
        // The shifted mask keeps the lead byte's payload: for C3 A9, extra is 1, C3 & 1F is 3, and
        // 3 << 6 joined with 29 gives E9.
        std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point each length may hold. C0 80 decodes to 0, below 0x80, so this
        // overlong form is refused.
        constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string asStoredText(std::string_view text) {
    // A plain text that starts with "~" is escaped too, or it would be read back as an escape:
    // "~a" is stored as "~7e61".
    if ((text.empty() || text[0] != '~') && validUtf8(text)) return std::string(text);
    std::string out = "~";
    for (char c : text) {
        out += kHexDigits[static_cast<unsigned char>(c) >> 4];
        out += kHexDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return out;
}

// The bytes behind a stored text: the reverse of asStoredText; false for a bad escape.
bool fromStoredText(std::string_view stored, std::string& out) {
    if (stored.empty() || stored[0] != '~') {
        out.assign(stored);
        return true;
    }
    // The "~" and two digits a byte make an odd length; an even one would end in half a byte.
    if (stored.size() % 2 != 1) return false;
    out.clear();
    for (std::size_t i = 1; i < stored.size(); i += 2) {
        unsigned byte = 0;
        auto [end, ec] = std::from_chars(stored.data() + i, stored.data() + i + 2, byte, 16);
        // from_chars succeeds on a leading part, so for "4g" it reads 4 and stops one short;
        // checking the end catches that.
        if (ec != std::errc{} || end != stored.data() + i + 2) return false;
        out += static_cast<char>(byte);
    }
    return true;
}

// Copied byte by byte because p may be unaligned; the order agrees with the page's, as WebAssembly
// is little-endian.
std::uint32_t le32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

std::string LocalStorageStore::encode(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "i:" + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        std::uint32_t bits;  // emscripten's libc++ has no std::bit_cast
        std::memcpy(&bits, f, 4);
        std::string out = "f:";
        // The float's bits go out as eight hex digits, highest first, so no decimal rounding
        // enters: 1.0f becomes "f:3f800000".
        for (int shift = 28; shift >= 0; shift -= 4) out += kHexDigits[(bits >> shift) & 0xF];
        return out;
    }
    return "s:" + asStoredText(std::get<std::string>(value));
}

bool LocalStorageStore::decode(std::string_view item, StoredValue& value) {
    if (item.size() < 2 || item[1] != ':') return false;
    const std::string_view body = item.substr(2);
    const char* begin = body.data();
    const char* end = begin + body.size();
    switch (item[0]) {
    case 'i': {
        // Only the form encode() writes: no "+", no leading zeros, no "-0".
        const bool negative = !body.empty() && body[0] == '-';
        const std::string_view digits = body.substr(negative ? 1 : 0);
        if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || negative))) return false;
        std::int32_t v = 0;
        auto [stop, ec] = std::from_chars(begin, end, v);
        // A number beyond 32 bits is reported as an error, so "i:2147483648" is refused and not
        // wrapped.
        if (ec != std::errc{} || stop != end) return false;
        value = v;
        return true;
    }
    case 'f': {
        if (body.size() != 8) return false;
        for (char c : body) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        }
        std::uint32_t bits = 0;
        // The result needs no check: the body is known to be eight hex digits, which fit 32 bits
        // exactly.
        std::from_chars(begin, end, bits, 16);
        float real;
        std::memcpy(&real, &bits, 4);
        value = real;
        return true;
    }
    case 's': {
        std::string text;
        // Encoding the result again must give the same body. "~61" decodes to "a", which would
        // have been written plainly, so it is refused.
        if (!fromStoredText(body, text) || asStoredText(text) != body) return false;
        value = std::move(text);
        return true;
    }
    default: return false;
    }
}

LocalStorageStore::LocalStorageStore(std::string prefix, Report report)
    : prefix_(std::move(prefix)), report_(std::move(report)) {
    std::uint8_t* block = qm_storage_items(prefix_.data(), static_cast<int>(prefix_.size()));
    if (block == nullptr) {
        if (report_) report_("settings: this browser keeps no local storage here; settings last for this visit");
        // Also silences the message in write(), as the player has now been told that settings will
        // not last.
        refusedOnce_ = true;
        return;
    }
    const std::uint32_t count = le32(block);
    std::size_t at = 4;
    int foreign = 0;
    // Steps through the block one text at a time, so calls must alternate key and value. The views
    // point into the block and end with the free below; what goes into view_ comes from the
    // decoded copies.
    auto next = [&] {
        const std::uint32_t length = le32(block + at);
        std::string_view bytes(reinterpret_cast<const char*>(block + at + 4), length);
        at += 4 + length;
        return bytes;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view storedKey = next().substr(prefix_.size());
        // Taken before the key is judged, so that an unreadable key still leaves `at` at the start
        // of the next pair.
        const std::string_view item = next();
        std::string key;
        StoredValue value;
        // Only the one spelling we write of a key counts, so two items never share a key.
        if (fromStoredText(storedKey, key) && asStoredText(key) == storedKey && decode(item, value)) {
            view_.set(key, std::move(value));
        } else {
            ++foreign;
        }
    }
    std::free(block);
    if (foreign > 0 && report_) {
        report_("settings: " + std::to_string(foreign) + " unreadable item(s) in local storage read as defaults");
    }
}

void LocalStorageStore::write(std::string_view key, StoredValue value) {
    const std::string storageKey = prefix_ + asStoredText(key);
    // Encoded before the value is moved into view_, after which it could no longer be read.
    const std::string item = encode(value);
    view_.set(key, std::move(value));
    const bool ok = qm_storage_set(storageKey.data(), static_cast<int>(storageKey.size()), item.data(),
                                   static_cast<int>(item.size()));
    // The refusal is reported once per store, but later writes still try the browser.
    if (!ok && !refusedOnce_) {
        refusedOnce_ = true;
        if (report_) report_("settings: the browser refused to store a setting; it lasts for this visit only");
    }
}

std::int32_t LocalStorageStore::getInt(std::string_view key, std::int32_t fallback) const {
    return view_.getInt(key, fallback);
}
float LocalStorageStore::getFloat(std::string_view key, float fallback) const { return view_.getFloat(key, fallback); }
std::string LocalStorageStore::getString(std::string_view key, std::string_view fallback) const {
    return view_.getString(key, fallback);
}
void LocalStorageStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }
void LocalStorageStore::setFloat(std::string_view key, float value) { write(key, value); }
void LocalStorageStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }
bool LocalStorageStore::hasKey(std::string_view key) const { return view_.hasKey(key); }
std::vector<StoredEntry> LocalStorageStore::entries() const { return view_.entries(); }

// Takes the prefix as it stands in the storage keys, unescaped, and removes the browser's items
// alone; values already loaded into a store's view_ stay there.
void LocalStorageStore::clear(std::string_view prefix) {
    qm_storage_clear(prefix.data(), static_cast<int>(prefix.size()));
}

}  // namespace qm::web
