/*
 * Checks what a MemoryStore holds right after construction, with and without starting entries, by
 * reading it back.
 */
#include <gtest/gtest.h>

#include "platform/store/MemoryStore.h"

namespace qm {
namespace {

TEST(MemoryStore, startsFromTheGivenEntriesTheLastOfAKeyWinning) {
    MemoryStore store(
        {{"Language", std::string("pt")}, {"MaxCompletedLevel", std::int32_t{3}}, {"Language", std::string("hi")}});

    EXPECT_EQ(store.getString("Language"), "hi");
    EXPECT_EQ(store.getInt("MaxCompletedLevel", 0), 3);
    // Three entries went in, but the two for "Language" share one key, so "hi" replaced "pt" and
    // two remain.
    EXPECT_EQ(store.entries().size(), 2u);
}

TEST(MemoryStore, startsEmptyAndEveryReadGivesTheFallback) {
    MemoryStore store;

    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.hasKey("Language"));
    EXPECT_EQ(store.getString("Language", "en"), "en");
    EXPECT_EQ(store.getFloat("BertDifficult", 5.0f), 5.0f);
}

}  // namespace
}  // namespace qm
