/*
 * Encodes a night into a compact byte string and reads it back with every value checked. Writer
 * puts down the magic, the layout and rules versions and the start, then one coded event after
 * another; its finish() closes a copy with the counts and a checksum. Replay::parse checks these
 * from the outside in and walks the whole body once through BodyReader, and Replay::Events later
 * decodes the same bytes again, one event per call. Frame times are stored as differences from the
 * last frame that passed time, so both sides carry that base along and events can only be decoded
 * in order from the first. A change to what Writer puts down needs the same change in BodyReader.
 */
#include "replay/Replay.h"

#include <cmath>
#include <cstring>

#include "platform/engine/BitCast.h"
#include "platform/files/ReadableFile.h"

namespace qm::replay {

namespace {

constexpr std::string_view kMagic = "QMREPLAY";

// Event codes, one byte each.
enum Code : std::uint8_t {
    // 0x80 and above: a frame whole microseconds after the last frame that passed time,
    // their low 7 bits in the code and the rest in a varint after it.
    kFrameMicros = 0x80,
    kFrameExact = 0x02,  // zigzag varint: the difference of the times' bit patterns
    kStillFrame = 0x03,
    kTap = 0x10,     // f32 x, f32 y
    kKeyTap = 0x11,  // u8 role, varint index, f32 x, f32 y
    kPointerDown = 0x12,
    kPointerMove = 0x13,
    kPointerUp = 0x14,
    kFocusOff = 0x20,
    kFocusOn = 0x21,
    kHoldOff = 0x22,
    kHoldOn = 0x23,
    // Like every code but a frame's, it has to stay below 0x80, because the reader takes a set top
    // bit for a frame before it looks at anything else.
    kEnd = 0x7F,  // varint frames, varint events, then the u64 checksum of every byte before it
};

// The start's flags.
enum Flag : std::uint8_t {
    kDevelopment = 1,
    kFocus = 2,
    kHeld = 4,
    kPointerHeld = 8,
    kPointerPressed = 16,
    kPointerReleased = 32,
    kPlayed = 64,
    // The sum of the seven flags above, 1 + 2 + 4 + 8 + 16 + 32 + 64. A new flag has to be added
    // here too, or BodyReader::start refuses the replays that set it.
    kAllFlags = 127,
};

// These values are stored in the file, so renumbering them would make existing replays read
// wrongly.
enum SettingType : std::uint8_t { kInt = 0, kFloat = 1, kText = 2 };

constexpr std::uint64_t kMaxMicros = 1'000'000'000'000ull;  // a frame of over eleven days is damage
constexpr std::uint64_t kMaxRoleIndex = 1u << 16;

// FNV-1a, 64 bits: any change of a single byte changes it.
std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // The cast keeps a byte of 0x80 or above from being sign-extended into the upper bits of h
        // where char is signed; the sum would then depend on the platform.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. The right shift gives all ones for a negative v, which flips the bits
// of the doubled value.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// Undoes zigzag: 3 is odd, so 3 >> 1 = 1 is flipped by -1 and gives -2.
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// --- Writing ------------------------------------------------------------------------------

void putU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }
// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// Values below 128 take one byte, and a full 64-bit value takes ten.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        putU8(out, static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    putU8(out, static_cast<std::uint8_t>(v));
}
// Lowest byte first, made by shifts, so the file is the same whatever the byte order of the
// machine.
void putFixed(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) putU8(out, static_cast<std::uint8_t>(v >> (8 * i)));
}
void putF32(std::string& out, float v) { putFixed(out, bitCast<std::uint32_t>(v), 4); }
void putF64(std::string& out, double v) { putFixed(out, bitCast<std::uint64_t>(v), 8); }
void putText(std::string& out, std::string_view s) {
    putVarint(out, s.size());
    out.append(s);
}
void putPoint(std::string& out, Vec2 p) {
    putF32(out, p.x);
    putF32(out, p.y);
}

// --- Reading ------------------------------------------------------------------------------

// Reads from [at, end) of the bytes; every getter fails at the end instead of reading past it.
struct Cursor {
    std::string_view bytes;
    std::size_t at = 0;

    bool atEnd() const { return at >= bytes.size(); }
    bool u8(std::uint8_t& v) {
        if (atEnd()) return false;
        v = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }
    // A failed read may have moved `at` past some bytes, which is why callers note the position
    // beforehand for their error.
    bool varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!u8(b)) return false;
            // The tenth byte may carry only the top bit.
            if (shift == 63 && b > 1) return false;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool fixed(std::uint64_t& v, int n) {
        // The remaining bytes are found by subtraction, which cannot wrap once `at` is known to
        // lie within the bytes. On failure `at` stays where it was.
        if (at > bytes.size() || bytes.size() - at < static_cast<std::size_t>(n)) return false;
        v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
        at += static_cast<std::size_t>(n);
        return true;
    }
    bool f32(float& v) {
        std::uint64_t bits = 0;
        if (!fixed(bits, 4)) return false;
        v = bitCast<float>(static_cast<std::uint32_t>(bits));
        return true;
    }
    bool f64(double& v) {
        std::uint64_t bits = 0;
        if (!fixed(bits, 8)) return false;
        v = bitCast<double>(bits);
        return true;
    }
};

// Why a body could not be read: out of bytes (cut short) or a value out of its range.
struct BodyError {
    // When set, `what` is empty: parse() words the message itself, since running out of bytes
    // means something different with and without a good checksum.
    bool cutShort = false;
    std::string what;
    std::size_t at = 0;
};

class BodyReader {
public:
    // The cursor is shared, not copied: the caller reads its `at` afterwards to learn where the
    // start or an event ended.
    explicit BodyReader(Cursor& c) : c_(c) {}

    // A value out of its range, or the bytes ran out: the first error is kept.
    bool fail(std::string what, std::size_t at) {
        if (!error_) error_ = BodyError{false, std::move(what), at};
        return false;
    }
    bool cut(std::size_t at) {
        if (!error_) error_ = BodyError{true, "", at};
        return false;
    }
    const std::optional<BodyError>& error() const { return error_; }

    bool text(std::string& out, const char* what) {
        const std::size_t at = c_.at;
        std::uint64_t n = 0;
        if (!c_.varint(n)) return cut(at);
        // Checked before the bytes are looked for, so an absurd length is reported as a bad value
        // and not as a file cut short, and no text above the limit is ever copied.
        if (n > kMaxText) return fail(std::string(what) + " is longer than " + std::to_string(kMaxText) + " bytes", at);
        if (c_.bytes.size() - c_.at < n) return cut(at);
        out.assign(c_.bytes.substr(c_.at, n));
        c_.at += n;
        return true;
    }
    // The caller gives `at`, so that an error in a tap or pointer event names the byte of its code
    // rather than that of a coordinate.
    bool point(Vec2& p, std::size_t at) {
        if (!c_.f32(p.x) || !c_.f32(p.y)) return cut(at);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return fail("a point that is not a number", at);
        return true;
    }

    // Reads the fields in the order the Writer's constructor puts them down, from the game's
    // version on; the rules version before them is the caller's to read, and s.rules is left
    // alone.
    bool start(Start& s) {
        std::size_t at = c_.at;
        std::uint64_t v = 0;
        if (!text(s.gameVersion, "the game's version") || !text(s.scene, "the scene's name")) return false;
        if (s.scene.empty()) return fail("a night without a scene", at);
        at = c_.at;
        for (std::uint64_t& word : s.random) {
            if (!c_.fixed(word, 8)) return cut(at);
        }
        if (s.random == Random::State{}) return fail("a random generator stuck at zero", at);
        at = c_.at;
        std::uint8_t difficulty = 0;
        if (!c_.u8(difficulty)) return cut(at);
        // Checked before the cast, so that no DifficultyLevel outside the three comes out of a
        // file.
        if (difficulty > 2) return fail("a difficulty that is none of the three", at);
        s.difficulty = static_cast<DifficultyLevel>(difficulty);
        if (!text(s.language, "the language")) return false;
        at = c_.at;
        std::uint8_t flags = 0;
        if (!c_.u8(flags)) return cut(at);
        // The seven known flags fill the low bits, so only 0x80 can trip this.
        if (flags & ~kAllFlags) return fail("flags this game does not know", at);
        s.development = flags & kDevelopment;
        s.focus = flags & kFocus;
        s.held = flags & kHeld;
        s.pointer.held = flags & kPointerHeld;
        s.pointer.pressedThisFrame = flags & kPointerPressed;
        s.pointer.releasedThisFrame = flags & kPointerReleased;
        s.played = flags & kPlayed;
        at = c_.at;
        if (!c_.f64(s.time) || !c_.varint(s.frame)) return cut(at);
        // A start time of zero or more also matters to exact frames: the bit patterns of
        // non-negative doubles grow with their value, so a later time gives a positive difference.
        if (!std::isfinite(s.time) || s.time < 0) return fail("a start time that is not a time", at);
        if (!point(s.pointer.position, c_.at)) return false;
        at = c_.at;
        if (!c_.varint(v)) return cut(at);
        // Bounds the loop below before anything is stored.
        if (v > kMaxSettings) return fail("more than " + std::to_string(kMaxSettings) + " stored settings", at);
        s.settings.clear();
        for (std::uint64_t i = 0; i < v; ++i) {
            at = c_.at;
            StoredEntry e;
            if (!text(e.key, "a setting's key")) return false;
            // Strictly ascending, so a key that appears twice is refused along with one out of
            // place.
            if (e.key.empty() || (!s.settings.empty() && e.key <= s.settings.back().key)) {
                return fail("settings out of key order", at);
            }
            at = c_.at;
            std::uint8_t type = 0;
            if (!c_.u8(type)) return cut(at);
            if (type == kInt) {
                std::uint64_t z = 0;
                if (!c_.varint(z)) return cut(at);
                const std::int64_t n = unzigzag(z);
                // Tested while still 64 bits wide; after the cast below, a number out of range
                // could no longer be told from a valid one.
                if (n < INT32_MIN || n > INT32_MAX) return fail("a stored integer beyond 32 bits", at);
                e.value = static_cast<std::int32_t>(n);
            } else if (type == kFloat) {
                float f = 0;
                if (!c_.f32(f)) return cut(at);
                e.value = f;
            } else if (type == kText) {
                std::string t;
                if (!text(t, "a stored text")) return false;
                e.value = std::move(t);
            } else {
                return fail("a stored value of no known type", at);
            }
            s.settings.push_back(std::move(e));
        }
        return true;
    }

    // The next event, or false at the end mark (`ended`) or an error.
    bool event(Event& e, double& base, bool& ended) {
        ended = false;
        const std::size_t at = c_.at;
        std::uint8_t code = 0;
        if (!c_.u8(code)) return cut(at);
        e = Event{};
        // Has to come before the switch: the low 7 bits of such a code are part of the time, so it
        // can be any value from 0x80 to 0xFF.
        if (code & kFrameMicros) {
            std::uint64_t high = 0;
            if (!c_.varint(high)) return cut(at);
            // Tested before the shift below, which could otherwise push the top bits of a huge
            // value out and leave a small, plausible time.
            if (high > (kMaxMicros >> 7)) return fail("a frame of more than eleven days", at);
            e.kind = Event::Kind::Frame;
            // The same function the Writer tried before it chose this form, so the time comes back
            // bit for bit.
            e.time = afterMicroseconds(base, (high << 7) | (code & 0x7F));
            base = e.time;
            return true;
        }
        switch (code) {
        case kFrameExact: {
            std::uint64_t z = 0;
            if (!c_.varint(z)) return cut(at);
            e.kind = Event::Kind::Frame;
            // Adds the difference to the base's bit pattern, wrapping as unsigned. With a base of
            // 1.0, a stored 2 unzigzags to 1 and gives the very next double above 1.0.
            e.time = bitCast<double>(bitCast<std::uint64_t>(base) + static_cast<std::uint64_t>(unzigzag(z)));
            // A frame at the same time as the last one passes; only an earlier one is refused.
            if (!std::isfinite(e.time) || !(e.time >= base)) return fail("a frame that goes back in time", at);
            base = e.time;
            return true;
        }
        case kStillFrame: e.kind = Event::Kind::StillFrame; return true;
        case kTap:
        case kPointerDown:
        case kPointerMove:
        case kPointerUp:
            e.kind = code == kTap           ? Event::Kind::Tap
                     : code == kPointerDown ? Event::Kind::PointerDown
                     : code == kPointerMove ? Event::Kind::PointerMove
                                            : Event::Kind::PointerUp;
            // Only the two kinds of timed frame move `base`; input and still frames leave it for
            // the next frame to count from.
            return point(e.point, at);
        case kKeyTap: {
            std::uint8_t role = 0;
            std::uint64_t index = 0;
            if (!c_.u8(role) || !c_.varint(index)) return cut(at);
            if (index > kMaxRoleIndex) return fail("a control's index beyond any there is", at);
            e.kind = Event::Kind::KeyTap;
            e.role = static_cast<ControlRole>(role);
            e.roleIndex = static_cast<int>(index);
            return point(e.point, at);
        }
        case kFocusOff:
        case kFocusOn:
            e.kind = Event::Kind::Focus;
            e.on = code == kFocusOn;
            return true;
        case kHoldOff:
        case kHoldOn:
            e.kind = Event::Kind::Hold;
            e.on = code == kHoldOn;
            return true;
        // Returns false without recording an error, so a caller has to look at `ended` to tell the
        // end from a failure. The cursor now stands at the counts that follow the mark.
        case kEnd: ended = true; return false;
        default: {
            static const char* hex = "0123456789abcdef";
            // The two digits are the code's upper and lower four bits: 0x24 takes hex[2] and
            // hex[4].
            return fail(std::string("an event of unknown kind 0x") + hex[code >> 4] + hex[code & 15], at);
        }
        }
    }

private:
    Cursor& c_;
    std::optional<BodyError> error_;
};

std::string damaged(const BodyError& e) { return "is damaged: " + e.what + " at byte " + std::to_string(e.at); }

}  // namespace

// --- Writer -------------------------------------------------------------------------------

Writer::Writer(const Start& start) : base_(start.time) {
    bytes_.append(kMagic);
    putVarint(bytes_, kFormatVersion);
    putVarint(bytes_, start.rules);
    putText(bytes_, start.gameVersion);
    putText(bytes_, start.scene);
    for (const std::uint64_t word : start.random) putFixed(bytes_, word, 8);
    putU8(bytes_, static_cast<std::uint8_t>(start.difficulty));
    putText(bytes_, start.language);
    std::uint8_t flags = 0;
    if (start.development) flags |= kDevelopment;
    if (start.focus) flags |= kFocus;
    if (start.held) flags |= kHeld;
    if (start.pointer.held) flags |= kPointerHeld;
    if (start.pointer.pressedThisFrame) flags |= kPointerPressed;
    if (start.pointer.releasedThisFrame) flags |= kPointerReleased;
    if (start.played) flags |= kPlayed;
    putU8(bytes_, flags);
    putF64(bytes_, start.time);
    putVarint(bytes_, start.frame);
    putPoint(bytes_, start.pointer.position);
    putVarint(bytes_, start.settings.size());
    for (const StoredEntry& e : start.settings) {
        putText(bytes_, e.key);
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
            putU8(bytes_, kInt);
            putVarint(bytes_, zigzag(*i));
        } else if (const auto* f = std::get_if<float>(&e.value)) {
            putU8(bytes_, kFloat);
            putF32(bytes_, *f);
        } else {
            // The variant's remaining case is text; std::get would throw if it held anything else.
            putU8(bytes_, kText);
            putText(bytes_, std::get<std::string>(e.value));
        }
    }
}

bool Writer::add(const Event& e) {
    if (full_) return false;
    // The end mark needs at most 1 + 10 + 10 + 8 bytes, and the longest event 19.
    if (bytes_.size() + 64 > kMaxBytes) {
        // Nothing of this event has been written or counted yet, so the bytes still end on a whole
        // event and finish() can close them with counts that match.
        full_ = true;
        return false;
    }
    switch (e.kind) {
    case Event::Kind::Frame: {
        const double d = e.time - base_;
        const double micros = std::round(d * 1e6);
        // The range is tested before the casts, as turning a negative or too large double into an
        // unsigned integer is undefined. The short form is taken only if the reader's own sum
        // gives exactly e.time; a time that whole microseconds cannot reproduce goes the exact way
        // below.
        if (micros >= 0 && micros <= static_cast<double>(kMaxMicros) &&
            afterMicroseconds(base_, static_cast<std::uint64_t>(micros)) == e.time) {
            const auto whole = static_cast<std::uint64_t>(micros);
            // At 60 frames a second, 16667 microseconds split into 130 * 128 + 27: the code is
            // 0x80 | 27 = 0x9B and the varint of 130 is 0x82 0x01, three bytes in all.
            putU8(bytes_, static_cast<std::uint8_t>(kFrameMicros | (whole & 0x7F)));
            putVarint(bytes_, whole >> 7);
        } else {
            // The distance between the two bit patterns, counted in steps of the smallest change a
            // double can make, so no rounding creeps in. Times close together give a small
            // distance and a short varint; the worst case takes ten bytes after the code.
            putU8(bytes_, kFrameExact);
            putVarint(bytes_, zigzag(static_cast<std::int64_t>(bitCast<std::uint64_t>(e.time) -
                                                               bitCast<std::uint64_t>(base_))));
        }
        // The reader arrives at this same value, so the differences do not add up to a drift over
        // a long night.
        base_ = e.time;
        ++frames_;
        break;
    }
    case Event::Kind::StillFrame:
        // base_ stays as it is: the next timed frame is measured from the last one that passed
        // time, however many still frames lie between.
        putU8(bytes_, kStillFrame);
        ++frames_;
        break;
    case Event::Kind::Tap:
    case Event::Kind::PointerDown:
    case Event::Kind::PointerMove:
    case Event::Kind::PointerUp:
        putU8(bytes_, e.kind == Event::Kind::Tap           ? kTap
                      : e.kind == Event::Kind::PointerDown ? kPointerDown
                      : e.kind == Event::Kind::PointerMove ? kPointerMove
                                                           : kPointerUp);
        putPoint(bytes_, e.point);
        break;
    case Event::Kind::KeyTap:
        putU8(bytes_, kKeyTap);
        putU8(bytes_, static_cast<std::uint8_t>(e.role));
        // A negative index is stored as 0; cast as it is, it would become a huge number that the
        // reader refuses.
        putVarint(bytes_, static_cast<std::uint64_t>(std::max(0, e.roleIndex)));
        putPoint(bytes_, e.point);
        break;
    case Event::Kind::Focus: putU8(bytes_, e.on ? kFocusOn : kFocusOff); break;
    case Event::Kind::Hold: putU8(bytes_, e.on ? kHoldOn : kHoldOff); break;
    }
    // Counts frames too, so events_ is the total and frames_ a part of it; the reader compares
    // both.
    ++events_;
    return true;
}

// Works on a copy, so the Writer is left as it was and could still take events afterwards.
std::string Writer::finish() const {
    std::string out = bytes_;
    putU8(out, kEnd);
    putVarint(out, frames_);
    putVarint(out, events_);
    // The sum is taken before putFixed appends to `out`, so it covers everything from the magic to
    // the counts but not itself.
    putFixed(out, checksum(out), 8);
    return out;
}

// --- Replay -------------------------------------------------------------------------------

namespace {

// Reads the start and every event of `bytes` (which end where the
// checksum begins); sets where the events begin and how many there are.
std::optional<BodyError> readBody(std::string_view bytes, std::size_t afterRules, Start& start, std::size_t& firstEvent,
                                  std::uint64_t& frames, std::uint64_t& events, bool checksumFollows = false) {
    // With checksumFollows, `bytes` still has the 8 bytes of the checksum at its end; they are
    // only counted, not compared. Positions are offsets from the start of the file, as `bytes`
    // begins at the magic in both calls.
    Cursor c{bytes, afterRules};
    BodyReader reader(c);
    if (!reader.start(start)) return reader.error();
    firstEvent = c.at;
    frames = events = 0;
    double base = start.time;
    Event e;
    bool ended = false;
    while (reader.event(e, base, ended)) {
        ++events;
        if (e.kind == Event::Kind::Frame || e.kind == Event::Kind::StillFrame) ++frames;
    }
    // The loop stops at the end mark or at an error; without the mark there is an error to hand
    // back.
    if (!ended) return reader.error();
    std::uint64_t toldFrames = 0, toldEvents = 0;
    const std::size_t at = c.at;
    if (!c.varint(toldFrames) || !c.varint(toldEvents)) return BodyError{true, "", at};
    // Both counts are made again while reading, so events lost or added between the start and the
    // end mark show up even under a matching checksum.
    if (toldFrames != frames || toldEvents != events) {
        return BodyError{false, "an end mark that counts other events than there are", at};
    }
    const std::size_t left = bytes.size() - c.at;
    // With a checksum due, 3 bytes left mean the file was cut inside it, 8 are right, and 9 fall
    // to the next line as bytes too many.
    if (checksumFollows && left < 8) return BodyError{true, "", c.at};
    if (left != (checksumFollows ? 8 : 0)) return BodyError{false, "bytes after the end mark", c.at};
    return std::nullopt;
}

}  // namespace

Replay Replay::refusedAs(Refusal kind, std::string why, std::string bytes) {
    Replay r;
    r.bytes_ = std::move(bytes);
    r.refused_ = Refused{kind, std::move(why)};
    return r;
}

Replay Replay::parse(std::string bytes, std::uint32_t rules) {
    const std::string_view all = bytes;
    // Moves `bytes` into the refused Replay, which leaves `all` and the cursors over it stale.
    // Each use therefore returns at once, with its message built beforehand.
    auto refuse = [&](Refusal kind, std::string why) { return refusedAs(kind, std::move(why), std::move(bytes)); };
    if (all.size() > kMaxBytes) {
        return refuse(Refusal::TooLarge, "is too large for a replay (" + std::to_string(all.size()) +
                                             " bytes; a replay holds at most " + std::to_string(kMaxBytes) + ")");
    }
    if (all.empty()) return refuse(Refusal::NotAReplay, "is empty, not a replay");
    // Compares only as much of the magic as there are bytes. A file of just "QMRE" passes here,
    // finds no layout version below and is reported as cut short, not as some other kind of file.
    if (all.substr(0, kMagic.size()) != kMagic.substr(0, std::min(all.size(), kMagic.size()))) {
        return refuse(Refusal::NotAReplay, "is not a replay of this game (it does not begin with \"QMREPLAY\")");
    }
    const std::string cutShort = "is cut short: it ends after " + std::to_string(all.size()) +
                                 " bytes, before its end mark (the recording stopped early)";
    Cursor c{all, std::min(all.size(), kMagic.size())};
    std::uint64_t format = 0;
    if (!c.varint(format)) return refuse(Refusal::Damaged, cutShort);
    // Judged before the checksum, because a newer layout may end in another way and would
    // otherwise be called damaged.
    if (format > kFormatVersion) {
        return refuse(Refusal::OtherVersion, "was recorded by a newer version of the game (replay layout " +
                                                 std::to_string(format) + "; this one reads layout " +
                                                 std::to_string(kFormatVersion) + ")");
    }
    if (format == 0) return refuse(Refusal::Damaged, "is damaged: a replay layout of 0");
    const std::size_t afterFormat = c.at;

    Start start;
    std::size_t firstEvent = 0;
    std::uint64_t frames = 0, events = 0;
    std::uint64_t told = 0;
    // Starts at the last 8 bytes, or at 0 in a shorter file, where the plain subtraction would
    // wrap.
    Cursor tail{all, all.size() - std::min<std::size_t>(all.size(), 8)};
    // The size test comes first so that the bytes taken for the checksum cannot overlap the magic
    // or the layout version.
    const bool sums =
        all.size() >= afterFormat + 8 && tail.fixed(told, 8) && told == checksum(all.substr(0, all.size() - 8));
    if (!sums) {
        // Without a good checksum: cut short when reading it whole runs out of bytes first.
        Cursor whole{all, afterFormat};
        std::uint64_t ignoredRules = 0;
        std::optional<BodyError> error;
        if (!whole.varint(ignoredRules)) {
            error = BodyError{true, "", afterFormat};
        } else {
            // What this reads into start and the counts is thrown away: both ways out of this
            // block refuse the file.
            error = readBody(all, whole.at, start, firstEvent, frames, events, true);
        }
        if (error && error->cutShort) return refuse(Refusal::Damaged, cutShort);
        return refuse(Refusal::Damaged, "is damaged: its checksum does not match its contents");
    }
    const std::string_view body = all.substr(0, all.size() - 8);
    std::uint64_t ruleWord = 0;
    // The cursor runs over the whole file, so a varint could reach on into the checksum; the
    // second test catches a rules version that does not end within the body.
    if (!c.varint(ruleWord) || c.at > body.size()) {
        return refuse(Refusal::Damaged, "is damaged: it ends inside its rules version");
    }
    if (ruleWord != rules) {
        // Checked before the rest: a game of other rules may write what this one cannot read.
        return refuse(Refusal::OtherVersion, "was recorded by a version of the game whose rules differ (rules " +
                                                 std::to_string(ruleWord) + "; this game plays rules " +
                                                 std::to_string(rules) + ")");
    }
    if (const auto error = readBody(body, c.at, start, firstEvent, frames, events)) {
        // A good checksum over bytes that do not read: written wrong, not damaged on the way.
        if (error->cutShort) {
            return refuse(Refusal::Damaged, "is damaged: it ends inside a value at byte " + std::to_string(error->at));
        }
        return refuse(Refusal::Damaged, damaged(*error));
    }
    // Nothing is lost in the cast, since ruleWord was found equal to the 32-bit `rules`.
    start.rules = static_cast<std::uint32_t>(ruleWord);
    Replay r;
    // The views into `bytes` are not used from here on. firstEvent is an offset, not a pointer, so
    // it still holds after the move.
    r.bytes_ = std::move(bytes);
    r.start_ = std::move(start);
    r.firstEvent_ = firstEvent;
    r.frames_ = frames;
    r.events_ = events;
    return r;
}

// Starts at the first event with the start's time as base. The result points to this Replay, which
// has to stay alive and in place while it is read. A refused Replay has a count of 0, so its
// next() returns false at once.
Replay::Events Replay::events() const {
    Events e(*this, firstEvent_);
    e.left_ = events_;
    return e;
}

bool Replay::Events::next(Event& event) {
    // The count stops the reading before the end mark, so the mark and the checksum are not
    // decoded here.
    if (left_ == 0) return false;
    Cursor c{replay_->bytes_, at_};
    // A fresh reader for each call is enough: at_ and base_ hold all that carries over from one
    // event to the next.
    BodyReader reader(c);
    bool ended = false;
    if (!reader.event(event, base_, ended)) return false;  // every one was read at parse
    at_ = c.at;
    --left_;
    return true;
}

Replay readReplay(const std::string& path, std::uint32_t rules) {
    const FileContents file = readWholeFile(path, kMaxBytes, FileAccept::RegularOrPipe);
    // Tested before `bytes`, so a file over the limit is refused for its size and not as one that
    // cannot be read.
    if (file.tooLarge) {
        return Replay::refusedAs(Refusal::TooLarge, "is too large for a replay (a replay holds at most " +
                                                        std::to_string(kMaxBytes) + " bytes)");
    }
    if (!file.bytes) return Replay::refusedAs(Refusal::Unreadable, "cannot be read: " + file.error);
    return Replay::parse(*file.bytes, rules);
}

}  // namespace qm::replay
