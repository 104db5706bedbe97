// The replay file: what is written reads back exactly, and a file that is cut short,
// damaged, foreign, too large or of other rules is refused with one line saying why,
// never read as a night it is not.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace qm::replay {
namespace {

namespace fs = std::filesystem;
using K = Event::Kind;

// Builds replay files in memory in two ways and hands them to the parser. sampleStart and
// sampleEvents feed a Writer in sampleFile, and the tests read those bytes back, cut them, flip
// them or put them on disk. Bytes and build compose the layout by hand with a correct checksum, so
// that a single wrong value gets past the checksum and meets the check meant for it. A refusal
// comes back as a value inside the Replay, so ok() is asked before the content is used.
constexpr std::uint32_t kRules = 5;

// Picked to show a lossy round trip: random words with the top bit set, a time that needs all the
// digits of a double, text beyond ASCII, a negative integer, and a string holding a zero byte.
Start sampleStart() {
    Start s;
    s.rules = kRules;
    s.gameVersion = "0.9.0";
    s.scene = "Night3";
    s.random = {1, 0xffffffffffffffffull, 3, 0x8000000000000000ull};
    s.difficulty = DifficultyLevel::Hard;
    s.language = "Українська";
    s.development = true;
    s.time = 73.40000000000001;
    s.frame = 4406;
    s.pointer = {{961.5f, -3.25f}, true, false, true};
    s.focus = true;
    s.held = false;
    // Keys stand in byte order, capitals before small letters, so "odd" comes last; the reader
    // refuses settings out of key order. The bits of PollyDifficult form a NaN, which has to
    // survive unchanged.
    s.settings = {{"BertDifficult", 20.0f},
                  {"Language", std::string("Українська")},
                  {"MaxCompletedLevel", std::int32_t{-7}},
                  {"PollyDifficult", std::bit_cast<float>(0xFFFFFFFFu)},
                  {"odd", std::string("a\0b\xff", 4)}};
    return s;
}

// Every kind of event, frames in both forms: whole microseconds after the last, and
// times no whole number of microseconds reaches.
std::vector<Event> sampleEvents() {
    std::vector<Event> e;
    auto frame = [&e](double t) { e.push_back(Event::frame(t)); };
    frame(afterMicroseconds(73.40000000000001, 16667));
    e.push_back(Event::at(K::PointerDown, {10, 20}));
    e.push_back(Event::at(K::PointerMove, {-4000.5f, 1e30f}));
    // A sixtieth of a second is 16666.67 microseconds, so this frame cannot use the
    // whole-microsecond form.
    frame(e[0].time + 1.0 / 60.0);
    e.push_back(Event::at(K::PointerUp, {11, 21}));
    e.push_back(Event::at(K::Tap, {11, 21}));
    e.push_back(Event::keyTap(ControlRole::Camera, 8, {1200, 540}));
    e.push_back(Event::focus(false));
    e.push_back(Event::stillFrame());
    e.push_back(Event::focus(true));
    e.push_back(Event::hold(true));
    e.push_back(Event::stillFrame());
    e.push_back(Event::hold(false));
    frame(e[3].time);  // a frame of no time at all
    frame(e[3].time + 0.1);
    frame(1e9);
    return e;
}

// Another rules number gives a file that is whole and rightly checksummed but of other rules. Each
// add must succeed, or the comparisons in the tests would blame the reader for a missing event.
std::string sampleFile(std::uint32_t rules = kRules) {
    Start s = sampleStart();
    s.rules = rules;
    Writer w(s);
    for (const Event& e : sampleEvents()) EXPECT_TRUE(w.add(e));
    return w.finish();
}

// Walks the replay from its start until next returns false. The same e is refilled each time, so
// next must leave nothing of the previous event in it; the comparison with sampleEvents would show
// a leftover.
std::vector<Event> eventsOf(const Replay& r) {
    std::vector<Event> out;
    Replay::Events events = r.events();
    for (Event e; events.next(e);) out.push_back(e);
    return out;
}

TEST(ReplayFile, whatIsWrittenReadsBackExactlyToTheLastBit) {
    const Replay r = Replay::parse(sampleFile(), kRules);
    ASSERT_TRUE(r.ok()) << r.refused().why;
    const Start& s = r.start();
    const Start want = sampleStart();
    EXPECT_EQ(s.rules, kRules);
    EXPECT_EQ(s.gameVersion, want.gameVersion);
    EXPECT_EQ(s.scene, want.scene);
    EXPECT_EQ(s.random, want.random);
    EXPECT_EQ(s.difficulty, want.difficulty);
    EXPECT_EQ(s.language, want.language);
    EXPECT_EQ(s.development, want.development);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(s.time), std::bit_cast<std::uint64_t>(want.time));
    EXPECT_EQ(s.frame, want.frame);
    EXPECT_EQ(s.pointer.position, want.pointer.position);
    EXPECT_EQ(s.pointer.held, want.pointer.held);
    EXPECT_EQ(s.pointer.pressedThisFrame, want.pointer.pressedThisFrame);
    EXPECT_EQ(s.pointer.releasedThisFrame, want.pointer.releasedThisFrame);
    EXPECT_EQ(s.focus, want.focus);
    EXPECT_EQ(s.held, want.held);
    ASSERT_EQ(s.settings.size(), want.settings.size());
    for (std::size_t i = 0; i < s.settings.size(); ++i) {
        EXPECT_EQ(s.settings[i].key, want.settings[i].key);
        // Floats are compared as bits, since the NaN among the settings is unequal even to itself.
        if (const float* f = std::get_if<float>(&want.settings[i].value)) {
            ASSERT_TRUE(std::holds_alternative<float>(s.settings[i].value));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(s.settings[i].value)),
                      std::bit_cast<std::uint32_t>(*f));
        } else {
            EXPECT_EQ(s.settings[i].value, want.settings[i].value);
        }
    }
    const std::vector<Event> events = eventsOf(r);
    const std::vector<Event> wanted = sampleEvents();
    ASSERT_EQ(events.size(), wanted.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i], wanted[i]) << "event " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(events[i].time), std::bit_cast<std::uint64_t>(wanted[i].time));
    }
    // Five timed frames and two still ones make 7; the other nine of the sixteen events show up in
    // eventCount alone.
    EXPECT_EQ(r.frames(), 7u);
    EXPECT_EQ(r.eventCount(), wanted.size());
}

TEST(ReplayFile, aFrameOfWholeMicrosecondsTakesThreeBytes) {
    Start s = sampleStart();
    s.settings.clear();
    Writer w(s);
    const std::size_t before = w.size();
    double t = s.time;
    for (int i = 0; i < 1000; ++i) {
        t = afterMicroseconds(t, 16000 + static_cast<std::uint64_t>(i % 1500));
        ASSERT_TRUE(w.add(Event::frame(t)));
    }
    EXPECT_LE(w.size() - before, 3000u);
}

TEST(ReplayFile, everyCutIsRefusedAsCutShort) {
    const std::string whole = sampleFile();
    // Starts at 1 because an empty file has a refusal of its own. Up to 7 bytes not even the
    // eight-byte magic is whole, and that still has to be told as cut short, not as a foreign
    // file.
    for (std::size_t n = 1; n < whole.size(); ++n) {
        const Replay r = Replay::parse(whole.substr(0, n), kRules);
        ASSERT_FALSE(r.ok()) << n;
        EXPECT_EQ(r.refused().kind, Refusal::Damaged) << n;
        EXPECT_NE(r.refused().why.find("cut short"), std::string::npos) << n << ": " << r.refused().why;
    }
}

TEST(ReplayFile, everyChangedByteIsRefusedNeverPlayed) {
    const std::string whole = sampleFile();
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // No mask is zero, so the byte does change. Both steps of FNV-1a, the xor and the
        // multiplication by an odd number, are one-to-one, so one changed byte always ends in
        // another hash.
        for (const unsigned char flip : {0x01, 0x80, 0xff}) {
            std::string bad = whole;
            bad[at] = static_cast<char>(static_cast<unsigned char>(bad[at]) ^ flip);
            const Replay r = Replay::parse(bad, kRules);
            ASSERT_FALSE(r.ok()) << "byte " << at << " ^ " << int(flip);
            EXPECT_EQ(r.refused().why.find('\n'), std::string::npos);
        }
    }
}

TEST(ReplayFile, aReplayOfOtherRulesOrANewerLayoutIsRefusedAsAnotherVersion) {
    const Replay other = Replay::parse(sampleFile(4), kRules);
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.refused().kind, Refusal::OtherVersion);
    EXPECT_EQ(other.refused().why,
              "was recorded by a version of the game whose rules differ (rules 4; this game plays rules 5)");

    std::string newer = sampleFile();
    newer[8] = static_cast<char>(kFormatVersion + 1);  // the layout's version, after the magic
    // The checksum no longer fits after this change, yet the answer must be OtherVersion: the
    // version has to be judged before the checksum, or a newer file would be called damaged.
    const Replay later = Replay::parse(newer, kRules);
    ASSERT_FALSE(later.ok());
    EXPECT_EQ(later.refused().kind, Refusal::OtherVersion);
    EXPECT_NE(later.refused().why.find("newer version"), std::string::npos);
}

TEST(ReplayFile, otherFilesAreNotReplays) {
    // The explicit length keeps the zero byte that ends the SQLite header. QMREPLAX differs from
    // the magic in its last letter, so all eight bytes have to be compared.
    for (const std::string& foreign : {std::string("\x89PNG\r\n\x1a\n", 8), std::string("0.5 tap monitor\n"),
                                       std::string("QMREPLAX"), std::string("SQLite format 3\0", 16)}) {
        const Replay r = Replay::parse(foreign, kRules);
        ASSERT_FALSE(r.ok()) << foreign;
        EXPECT_EQ(r.refused().kind, Refusal::NotAReplay) << foreign;
    }
    EXPECT_EQ(Replay::parse("", kRules).refused().why, "is empty, not a replay");
}

TEST(ReplayFile, aFileLargerThanAReplayMayBeIsRefusedUnparsed) {
    // These bytes lack the magic as well; TooLarge instead of NotAReplay shows that the size is
    // judged first.
    const Replay r = Replay::parse(std::string(kMaxBytes + 1, 'Q'), kRules);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.refused().kind, Refusal::TooLarge);

    const fs::path file = fs::path(testing::TempDir()) / "huge.qmreplay";
    {
        // The block closes the stream and so flushes it before resize_file stretches the file,
        // which then begins as a good replay.
        std::ofstream out(file, std::ios::binary);
        out << sampleFile();
    }
    fs::resize_file(file, kMaxBytes + 1);  // sparse: no disk is spent
    const Replay huge = readReplay(file.string(), kRules);
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.refused().kind, Refusal::TooLarge);
    fs::remove(file);
}

TEST(ReplayFile, aFileIsReadFromDiskOrFromAPipeAndAPipeNobodyWritesToNeverWaits) {
    const fs::path dir = fs::path(testing::TempDir()) / "replay-files";
    fs::create_directories(dir);
    const fs::path file = dir / "night.qmreplay";
    {
        std::ofstream out(file, std::ios::binary);
        out << sampleFile();
    }
    EXPECT_TRUE(readReplay(file.string(), kRules).ok());

    const fs::path fifo = dir / "fifo";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a fifo to read normally waits for a writer. None comes here, so a waiting open would
    // hang the test; readReplay has to return and treat the pipe as an empty file.
    const Replay empty = readReplay(fifo.string(), kRules);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.refused().why, "is empty, not a replay");

    const Replay missing = readReplay((dir / "none").string(), kRules);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.refused().kind, Refusal::Unreadable);
    EXPECT_EQ(readReplay(dir.string(), kRules).refused().kind, Refusal::Unreadable);
    fs::remove_all(dir);
}

// --- Values out of their range under a good checksum -------------------------------------

// The layout by hand, as docs/runner.md describes it, so the reader is checked against
// the description and not only against the writer.
class Bytes {
public:
    Bytes& u8(unsigned v) {
        s_.push_back(static_cast<char>(v));
        return *this;
    }
    // Seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes
    // 0xAC 0x02. Zero still takes one byte.
    Bytes& varint(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7) u8(static_cast<unsigned>((v & 0x7f) | 0x80));
        return u8(static_cast<unsigned>(v));
    }
    // Lowest byte first: fixed(0x0102, 4) gives 02 01 00 00. n may be at most 8, as a shift by 64
    // bits is undefined.
    Bytes& fixed(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) u8(static_cast<unsigned>((v >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes& f32(float v) { return fixed(std::bit_cast<std::uint32_t>(v), 4); }
    Bytes& f64(double v) { return fixed(std::bit_cast<std::uint64_t>(v), 8); }
    // The length in front counts bytes, not characters, which differ for text beyond ASCII.
    Bytes& text(std::string_view t) {
        varint(t.size());
        s_.append(t);
        return *this;
    }
    Bytes& raw(std::string_view t) {
        s_.append(t);
        return *this;
    }
    // The end mark's checksum: 64-bit FNV-1a of every byte before it.
    std::string sealed() const {
        std::uint64_t h = 0xcbf29ce484222325ull;
        // Where char is signed, a byte such as 0x90 would be sign-extended without the cast and
        // would flip the upper bits of h too.
        for (const char c : s_) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        Bytes out = *this;
        out.fixed(h, 8);
        return out.s_;
    }

private:
    std::string s_;
};

// The defaults describe a file that reads. A case names just the fields it changes, in the order
// declared here, as designated initializers require. A case with other events also sets frames and
// count to suit them, unless the refusal comes before the end mark.
struct Tweak {
    const char* name;
    unsigned difficulty = 1;
    double startTime = 2.5;
    std::uint64_t randomWord = 42;
    unsigned flags = 2;
    // One setting: key length 8, the key, type 2, text length 7, the text, 19 bytes in all. The
    // literal is split before English because a hex escape swallows the hex digits after it, and E
    // is one.
    std::string settings = std::string(
        "\x01\x08Language\x02\x07"
        "English",
        19);
    std::string events = std::string("\x90\x82\x01\x10", 4) + std::string(8, '\0') + "\x03";
    std::uint64_t frames = 2, count = 3;
    const char* refusal = nullptr;  // what the refusal says; null: it reads
};

// Writes the header, settings, events and end mark in the order the reader expects, then seals
// them. The layout version is a literal 1, so these files do not follow kFormatVersion when that
// is raised.
std::string build(const Tweak& t) {
    Bytes b;
    b.raw("QMREPLAY").varint(1).varint(kRules).text("1.0").text("Night1");
    // The other three words are zero, so a randomWord of 0 leaves the whole state at zero.
    b.fixed(t.randomWord, 8).fixed(0, 8).fixed(0, 8).fixed(0, 8);
    b.u8(t.difficulty).text("English").u8(t.flags).f64(t.startTime).varint(100).f32(960).f32(540);
    b.raw(t.settings).raw(t.events).u8(0x7f).varint(t.frames).varint(t.count);
    return b.sealed();
}

TEST(ReplayFile, aValueOutOfItsRangeIsRefusedEvenUnderAGoodChecksum) {
    // A point whose first coordinate is NaN; substr keeps the two floats and drops the checksum
    // that sealed appends.
    const std::string nan = Bytes().f32(std::numeric_limits<float>::quiet_NaN()).f32(1).sealed().substr(0, 8);
    // Each refused case sits just past a limit: difficulties are 0 to 2, so 3 is refused, and
    // flags 0x82 are the accepted 2 with one more bit. The 33-bit integer carries 0x20 shifted
    // left by 28, which is 2 to the 33rd.
    const Tweak cases[] = {
        {.name = "as described"},
        {.name = "a fourth difficulty", .difficulty = 3, .refusal = "a difficulty that is none of the three"},
        {.name = "no random state", .randomWord = 0, .refusal = "a random generator stuck at zero"},
        {.name = "a start before time", .startTime = -1, .refusal = "a start time that is not a time"},
        {.name = "an endless start", .startTime = INFINITY, .refusal = "a start time that is not a time"},
        {.name = "unknown flags", .flags = 0x82, .refusal = "flags this game does not know"},
        {.name = "settings out of order",
         .settings = std::string("\x02\x01"
                                 "b\x00\x00\x01"
                                 "a\x00\x00",
                                 10),
         .refusal = "settings out of key order"},
        {.name = "a stored value of a fourth type",
         .settings = std::string("\x01\x01k\x07", 4),
         .refusal = "a stored value of no known type"},
        {.name = "a 33-bit integer",
         .settings = std::string("\x01\x01k\x00\x80\x80\x80\x80\x20", 9),
         .refusal = "a stored integer beyond 32 bits"},
        {.name = "an unknown event",
         .events = "\x55",
         .frames = 0,
         .count = 0,
         .refusal = "an event of unknown kind 0x55"},
        {.name = "a point that is no number",
         .events = "\x12" + nan,
         .frames = 0,
         .count = 1,
         .refusal = "a point that is not a number"},
        {.name = "a frame back in time",
         .events = std::string("\x02\x03", 2),
         .frames = 1,
         .count = 1,
         .refusal = "a frame that goes back in time"},
        {.name = "a miscounted end", .count = 4, .refusal = "an end mark that counts other events than there are"},
    };
    for (const Tweak& t : cases) {
        const Replay r = Replay::parse(build(t), kRules);
        if (!t.refusal) {
            ASSERT_TRUE(r.ok()) << t.name << ": " << r.refused().why;
            EXPECT_EQ(r.start().settings.size(), 1u);
            EXPECT_EQ(eventsOf(r).size(), 3u);
            continue;
        }
        ASSERT_FALSE(r.ok()) << t.name;
        EXPECT_EQ(r.refused().kind, Refusal::Damaged) << t.name;
        EXPECT_NE(r.refused().why.find(t.refusal), std::string::npos) << t.name << ": " << r.refused().why;
    }
}

}  // namespace
}  // namespace qm::replay
