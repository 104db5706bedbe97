// The localStorage store's own promises, beyond the contract every store keeps: items it
// did not write read as the defaults, and a write the browser refuses is kept for the
// visit and told once. Runs in Chromium (tests/web/browser_tests.py).
#include <gtest/gtest.h>
#include <emscripten.h>

#include <string>

#include "frontends/web/LocalStorageStore.h"

namespace qm::web {
namespace {

constexpr const char* kPrefix = "quillmarsh.store-test.";

// clang-format off
EM_JS(void, putRawItem, (const char* key, const char* value), {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// Compares with null because getItem gives null for a missing key, while a stored empty string is
// falsy too and still counts as an item.
EM_JS(int, rawItemExists, (const char* key), { return localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0; });
// clang-format on

struct Reports {
    std::vector<std::string> lines;
    // The sink keeps a pointer to this object, so a Reports must outlive each store given its
    // sink; the tests declare it first. Every line is copied, since a string_view owns nothing.
    LocalStorageStore::Report sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

class LocalStorageStoreTest : public ::testing::Test {
protected:
    // localStorage outlasts the page, so items left by a run that broke off are cleared before a
    // test as well as after it.
    void SetUp() override { LocalStorageStore::clear(kPrefix); }
    void TearDown() override { LocalStorageStore::clear(kPrefix); }
    static void put(const std::string& key, const char* value) { putRawItem((kPrefix + key).c_str(), value); }
};

TEST_F(LocalStorageStoreTest, anItemItDidNotWriteReadsAsTheDefault) {
    struct Case {
        const char* key;
        const char* item;
    };
    // Several of these miss a written spelling narrowly: 2147483648 is one past the largest 32-bit
    // integer, 3f80000 and 3f8000000 have seven and nine hex digits instead of eight, and ~41
    // escapes an A that needs no escape.
    const Case foreign[] = {
        {"plusSign", "i:+1"},
        {"leadingZero", "i:01"},
        {"negativeZero", "i:-0"},
        {"tooLarge", "i:2147483648"},
        {"notANumber", "i:12a"},
        {"emptyInt", "i:"},
        {"upperHex", "f:3F800000"},
        {"shortBits", "f:3f80000"},
        {"longBits", "f:3f8000000"},
        {"unknownTag", "x:1"},
        {"noTag", "5"},
        {"empty", ""},
        {"badEscape", "s:~zz"},
        {"needlessEscape", "s:~41"},
        {"oddEscape", "s:~4"},
    };
    for (const Case& c : foreign) put(c.key, c.item);
    put("good", "i:7");
    put("~41", "i:8");  // a key in a spelling we never write

    Reports reports;
    LocalStorageStore store(kPrefix, reports.sink());
    for (const Case& c : foreign) {
        EXPECT_FALSE(store.hasKey(c.key)) << c.key;
        EXPECT_EQ(store.getInt(c.key, -3), -3) << c.key;
        EXPECT_EQ(store.getFloat(c.key, 2.5f), 2.5f) << c.key;
        EXPECT_EQ(store.getString(c.key, "default"), "default") << c.key;
    }
    EXPECT_EQ(store.getInt("good", 0), 7);
    // The key ~41 would decode to A, so finding A here would mean that one key could have two
    // spellings.
    EXPECT_FALSE(store.hasKey("A"));
    EXPECT_EQ(store.entries().size(), 1u);
    ASSERT_EQ(reports.lines.size(), 1u);  // one line for all of them
}

TEST_F(LocalStorageStoreTest, itemsReadBackAsTheTypeTheyWereWrittenWith) {
    // The lowest integer is a subtraction because 2147483648 does not fit an int. Text that begins
    // with a tilde or is not valid UTF-8 becomes a tilde and two hex digits for each byte.
    const std::pair<StoredValue, const char*> cases[] = {
        {std::int32_t{-2147483647 - 1}, "i:-2147483648"},
        {1.0f, "f:3f800000"},
        {-0.0f, "f:80000000"},
        {std::string("Українська"), "s:Українська"},
        {std::string("~tilde"), "s:~7e74696c6465"},
        {std::string("\xff\xfe"), "s:~fffe"},
    };
    for (const auto& [value, item] : cases) {
        EXPECT_EQ(LocalStorageStore::encode(value), item);
        StoredValue back;
        ASSERT_TRUE(LocalStorageStore::decode(item, back)) << item;
        // Compares encoded text, not values: -0.0f == 0.0f holds, yet their bits, and so their
        // items, differ.
        EXPECT_EQ(LocalStorageStore::encode(back), item);
    }
}

TEST_F(LocalStorageStoreTest, aRefusedWriteIsKeptForTheVisitAndToldOnce) {
    Reports reports;
    LocalStorageStore store(kPrefix, reports.sink());
    const std::string huge(12 * 1024 * 1024, 'q');  // past every browser's quota
    store.setString("huge", huge);
    store.setString("huge2", huge);
    EXPECT_EQ(store.getString("huge"), huge);
    EXPECT_EQ(reports.lines.size(), 1u);
    EXPECT_FALSE(rawItemExists((std::string(kPrefix) + "huge").c_str()));

    store.setInt("small", 4);  // what still fits is still written
    // A second store over the same prefix can know just what reached localStorage, which tells
    // written values from kept ones.
    LocalStorageStore reopened(kPrefix, reports.sink());
    EXPECT_EQ(reopened.getInt("small", 0), 4);
    EXPECT_FALSE(reopened.hasKey("huge"));
}

}  // namespace
}  // namespace qm::web
