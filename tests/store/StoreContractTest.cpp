// What every settings store promises, checked on the in-memory store and on the SQLite
// file (which is closed and opened again between writing and reading); the browser build
// checks its localStorage store instead of the file, in a real browser (tests/web).
#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "StoreTestSupport.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#ifdef __EMSCRIPTEN__
#include "frontends/web/LocalStorageStore.h"
#endif

namespace qm {
namespace {

using test::TempDir;

enum class Kind { Memory, Sqlite, LocalStorage };

// GoogleTest finds this by its name and uses it for the test name suffix, so each result must be
// unique and hold only letters, digits or underscores.
void PrintTo(Kind kind, std::ostream* out) {
    *out << (kind == Kind::Memory ? "Memory" : kind == Kind::Sqlite ? "Sqlite" : "LocalStorage");
}

// By memcpy: the browser build's libc++ has no std::bit_cast.
float floatOf(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
// Lets floats be compared as integers: a NaN is unequal even to itself, and 0.0f == -0.0f would
// hide a lost sign.
std::uint32_t bitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Only the browser build uses it; the attribute keeps the native build free of an unused-variable
// warning.
[[maybe_unused]] constexpr const char* kLocalStoragePrefix = "quillmarsh.contract-test.";

// Runs each test once per store kind. A test writes through store_, calls reopen() and reads back,
// so a persistent store has to answer from what it saved.
class StoreContract : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        // Browser storage outlives a page, so keys left by an earlier run have to go before the
        // store opens and reads them.
        web::LocalStorageStore::clear(kLocalStoragePrefix);
#endif
        reopen();
    }

    // The SQLite store is closed and read back from its file; memory stays as it is.
    void reopen() {
        // The first call, from SetUp(), makes the store; later ones keep it, since a new
        // MemoryStore would have lost the values.
        if (GetParam() == Kind::Memory) {
            if (!store_) store_ = std::make_unique<MemoryStore>();
            return;
        }
        // The old store must be gone before the next one opens, so that the new one reads what
        // closing left behind and the two never overlap.
        store_.reset();
#ifdef __EMSCRIPTEN__
        store_ = std::make_unique<web::LocalStorageStore>(kLocalStoragePrefix, reports_.sink());
#else
        auto result = SqliteStore::open(dir_ / "settings.sqlite3", {.report = reports_.sink()});
        ASSERT_EQ(result.status, SqliteStore::OpenStatus::Opened) << result.reason;
        store_ = std::move(result.store);
#endif
    }

    void TearDown() override {
        // Covers every store the test opened, as they share one recorder: the values here must all
        // be saved without a complaint.
        EXPECT_TRUE(reports_.lines.empty());
#ifdef __EMSCRIPTEN__
        web::LocalStorageStore::clear(kLocalStoragePrefix);
#endif
    }

    // Members are destroyed in reverse order, so the store goes first, while its report sink and
    // its directory still exist.
    TempDir dir_;
    test::ReportRecorder reports_;
    std::unique_ptr<SettingsStore> store_;
};

struct FloatCase {
    const char* key;
    std::uint32_t bits;
};

// Bit patterns, so that NaNs with payloads and the sign of zero are checked exactly.
const FloatCase kFloats[] = {
    {"zero", 0x00000000u},
    {"negativeZero", 0x80000000u},
    {"one", 0x3f800000u},
    {"tenth", 0x3dcccccdu},
    {"negative", 0xbfc00000u},
    {"smallestNormal", 0x00800000u},
    {"smallestSubnormal", 0x00000001u},
    {"largest", 0x7f7fffffu},
    {"mostNegative", 0xff7fffffu},
    {"infinity", 0x7f800000u},
    {"negativeInfinity", 0xff800000u},
    {"quietNaN", 0x7fc00000u},
    {"negativeNaN", 0xffc00000u},
    {"nanWithPayload", 0x7fc12345u},
    {"signallingNaN", 0x7f800001u},
    {"allOnes", 0xffffffffu},  // the largest pattern the file can hold
};

const std::pair<const char*, std::int32_t> kInts[] = {
    {"intZero", 0},
    {"intOne", 1},
    {"intMinusOne", -1},
    {"intMin", std::numeric_limits<std::int32_t>::min()},
    {"intMax", std::numeric_limits<std::int32_t>::max()},
};

// Both halves are std::string so that a length can be given: "before", the NUL and "after" make 6
// + 1 + 5 = 12 bytes, where a C string would end after 6. Keys must stay distinct across the three
// tables, because the test counts entries.
const std::pair<std::string, std::string> kTexts[] = {
    {"empty", ""},
    {"portuguese", "Configurações"},
    {"chinese", "设置已保存"},
    {"hindi", "सेटिंग्स"},
    {"ukrainian", "Налаштування"},
    {"emoji", "\xF0\x9F\x91\xBB"},
    {"withNul", std::string("before\0after", 12)},
    {"sqlLooking", "x'); DROP TABLE settings; --"},
    {"long", std::string(200000, 'q')},
    {"", "the empty key"},
    {"ключ с пробелом", "a key with spaces in Cyrillic"},
};

TEST_P(StoreContract, everyValueReadsBackExactlyAfterReopen) {
    for (const auto& c : kFloats) store_->setFloat(c.key, floatOf(c.bits));
    for (const auto& [key, value] : kInts) store_->setInt(key, value);
    for (const auto& [key, value] : kTexts) store_->setString(key, value);
    reopen();

    for (const auto& c : kFloats) {
        // The fallback 7.0f is not in kFloats, so a lost value cannot pass for a stored one.
        EXPECT_EQ(bitsOf(store_->getFloat(c.key, 7.0f)), c.bits) << c.key;
    }
    for (const auto& [key, value] : kInts) EXPECT_EQ(store_->getInt(key, 7), value) << key;
    for (const auto& [key, value] : kTexts) {
        EXPECT_EQ(store_->getString(key, "fallback"), value) << key;
        // Checked apart from the value, as a stored empty text must still count as present.
        EXPECT_TRUE(store_->hasKey(key)) << key;
    }
    // 16 floats, 5 integers and 11 texts make 32 entries; fewer would mean two keys had merged,
    // more that one was split.
    EXPECT_EQ(store_->entries().size(), std::size(kFloats) + std::size(kInts) + std::size(kTexts));
}

// Nothing is converted between types: the integer 3 read as a float gives -9.5, not 3.0, and the
// text "4" read as an integer gives -9.
TEST_P(StoreContract, aReadOfAnotherTypeOrAMissingKeyGivesTheFallback) {
    store_->setInt("int", 3);
    store_->setFloat("real", 2.5f);
    store_->setString("text", "4");
    reopen();

    struct Case {
        const char* key;
        bool isInt, isReal, isText;
    };
    const Case cases[] = {
        {"int", true, false, false},
        {"real", false, true, false},
        {"text", false, false, true},
        {"missing", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store_->getInt(c.key, -9), c.isInt ? 3 : -9) << c.key;
        EXPECT_EQ(store_->getFloat(c.key, -9.5f), c.isReal ? 2.5f : -9.5f) << c.key;
        EXPECT_EQ(store_->getString(c.key, "none"), c.isText ? "4" : "none") << c.key;
        EXPECT_EQ(store_->hasKey(c.key), c.isInt || c.isReal || c.isText) << c.key;
    }
}

// The second write replaces value and type together. Reading with the old type gives the fallback,
// and four writes to two keys leave two entries.
TEST_P(StoreContract, aKeyWrittenWithAnotherTypeTakesTheNewType) {
    store_->setInt("Language", 1);
    store_->setString("Language", "uk");
    store_->setFloat("BertDifficult", 5.0f);
    store_->setInt("BertDifficult", 6);
    reopen();

    EXPECT_EQ(store_->getInt("Language", 0), 0);
    EXPECT_EQ(store_->getString("Language"), "uk");
    EXPECT_EQ(store_->getFloat("BertDifficult", 1.0f), 1.0f);
    EXPECT_EQ(store_->getInt("BertDifficult", 0), 6);
    EXPECT_EQ(store_->entries().size(), 2u);
}

// Bytes compare as unsigned: "B" is 0x42, "a" 0x61, "b" 0x62 and the accented letter starts with
// 0xC3. Signed bytes would put that last key first, and a locale's order could put "a" before "B".
TEST_P(StoreContract, entriesAreSortedByKeyBytes) {
    store_->setInt("b", 2);
    store_->setString("\xC3\xA9", "e acute sorts after every ASCII key");
    store_->setFloat("B", 1.0f);
    store_->setInt("a", 1);
    store_->setInt("ab", 3);
    store_->setInt("a", 4);  // an overwrite keeps one entry
    reopen();

    const auto entries = store_->entries();
    std::vector<std::string> keys;
    for (const auto& entry : entries) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9"}));
    // StoredValue compares the type as well as the number, so a 4 that came back as a float would
    // fail.
    EXPECT_EQ(entries[1].value, StoredValue(std::int32_t{4}));
    EXPECT_EQ(entries[0].value, StoredValue(1.0f));
}

#ifdef __EMSCRIPTEN__
// The browser build swaps the SQLite file for localStorage; the in-memory store runs in both
// builds.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(Kind::Memory, Kind::LocalStorage),
                         ::testing::PrintToStringParamName());
#else
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         ::testing::PrintToStringParamName());
#endif

}  // namespace
}  // namespace qm
