// The custom-night panel of the main menu: what it shows from the store, what Apply
// stores and starts, and that Back stores nothing.
#include "menus/CustomNightmareSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>

#include "MenuTestSupport.h"

namespace qm::test {
namespace {

// Plays the menu headlessly, opens the custom-night panel and checks what its toggles and sliders
// show and what reaches the store. A test seeds store.inner first, calls openPanel, works the
// controls by tap or setValue, then compares store.writes with the list that applied builds.
// Seeding has to come before openPanel, because the panel keeps its choices for as long as the
// menu stays loaded and does not read the store again on reopening. Both name lists share the
// order of their first four entries, so one index serves a slider and its toggle.
constexpr const char* kEnemies[] = {"Bert", "Ronald", "Polly", "Garry"};
constexpr const char* kToggles[] = {"Bert", "Ronald", "Polly", "Garry", "Toys"};

class CustomPanel : public MenuTest {
protected:
    // The menu with the custom night open (an endless night has ended), panel shown.
    CustomNightmareSettings& openPanel() {
        // Custom is gated entry 8, so progress of 8 is what lets the tap below open the panel.
        storeProgress(8);
        startScene("StartScene");
        EXPECT_TRUE(tap("canvas/Custom"));
        // Opening the menu can itself write, for instance the language, so the list is emptied
        // here and afterwards holds only what the panel does.
        store.writes.clear();
        return script<CustomNightmareSettings>("CustomNightmareSettings");
    }
    Toggle& toggle(std::string_view who) const {
        return *object("CustomNightmareSettings/" + std::string(who) + "Toggle").toggle();
    }
    Slider& slider(std::string_view who) const {
        return *object("CustomNightmareSettings/" + std::string(who) + "Slider").slider();
    }
    const std::string& sliderLabel(std::string_view who) const {
        return text("CustomNightmareSettings/" + std::string(who) + "Value");
    }
};

// What Apply stores, in the order it stores it.
std::vector<Write> applied(const float (&difficult)[4], const int (&here)[5]) {
    // Write compares the stored type as well as the number: a difficulty must be a float and a
    // presence an int. For {5, 5, 5, 5} and {1, 1, 1, 1, 1} the list runs from BertDifficult =
    // 5.0f to GarryDifficult, then from BertHere = 1 to ToysHere, nine writes in all.
    std::vector<Write> w;
    for (int i = 0; i < 4; ++i) w.push_back({std::string(kEnemies[i]) + "Difficult", difficult[i]});
    for (int i = 0; i < 5; ++i) w.push_back({std::string(kToggles[i]) + "Here", here[i]});
    return w;
}

TEST_F(CustomPanel, anEmptyStoreShowsEveryoneOnAtFive) {
    openPanel();
    for (const char* who : kToggles) EXPECT_TRUE(toggle(who).isOn()) << who;
    for (const char* who : kEnemies) {
        EXPECT_EQ(slider(who).value(), 5.0f) << who;
        EXPECT_EQ(sliderLabel(who), "5 / 20") << who;
        EXPECT_EQ(slider(who).minValue, 0.0f);
        EXPECT_EQ(slider(who).maxValue, 20.0f);
        EXPECT_TRUE(slider(who).wholeNumbers);
    }
}

TEST_F(CustomPanel, applyWithNoChangeStoresTheDefaultsInOrderAndStartsTheCustomNight) {
    openPanel();
    EXPECT_EQ(ads.showing(), Banners{BannerAnchor::BottomRight}) << "the panel keeps the menu's banner";
    ASSERT_TRUE(tap("CustomNightmareSettings/Apply"));
    EXPECT_EQ(store.writes, applied({5, 5, 5, 5}, {1, 1, 1, 1, 1}));
    EXPECT_TRUE(ads.showing().empty());
    EXPECT_EQ(sceneAfterTheFrame(), "CustomNightmare");
}

struct Choice {
    const char* name;
    std::vector<const char*> switchedOff;  // tapped once each
    // The value each slider is set to, in kEnemies order, and also what Apply must store.
    float difficult[4];
    // Expected presence in kToggles order: 0 for a name in switchedOff, 1 for the others.
    int here[5];
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

class ApplyingChoices : public CustomPanel, public ::testing::WithParamInterface<Choice> {};

TEST_P(ApplyingChoices, storesWhatThePlayerSetAndStartsTheCustomNight) {
    const Choice& c = GetParam();
    openPanel();
    // Toggles start on because nothing is stored, so one tap turns each named one off.
    for (const char* who : c.switchedOff) ASSERT_TRUE(tap(std::string("CustomNightmareSettings/") + who + "Toggle"));
    for (int i = 0; i < 4; ++i) slider(kEnemies[i]).setValue(c.difficult[i]);
    EXPECT_EQ(sliderLabel("Polly"), std::to_string(static_cast<int>(c.difficult[2])) + " / 20");

    ASSERT_TRUE(tap("CustomNightmareSettings/Apply"));
    EXPECT_EQ(store.writes, applied(c.difficult, c.here));
    EXPECT_EQ(sceneAfterTheFrame(), "CustomNightmare");
}

// The first case mixes on and off and takes in both ends of the slider, 0 and 20. The second
// leaves the sliders at their defaults and switches everyone off, and Apply must still store and
// start the night.
INSTANTIATE_TEST_SUITE_P(
    CustomPanel, ApplyingChoices,
    ::testing::Values(Choice{"some", {"Bert", "Polly", "Toys"}, {0, 20, 13, 1}, {0, 1, 0, 1, 0}},
                      Choice{"nobody", {"Bert", "Ronald", "Polly", "Garry", "Toys"}, {5, 5, 5, 5}, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomPanel, backStoresNothingAndKeepsTheChoicesUntilTheMenuIsLeft) {
    openPanel();
    slider("Garry").setValue(17);
    tap("CustomNightmareSettings/RonaldToggle");
    ASSERT_TRUE(tap("CustomNightmareSettings/Back"));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_TRUE(shown("canvas"));
    EXPECT_FALSE(shown("CustomNightmareSettings"));

    // Open again in the same visit: what the player set, not the store.
    ASSERT_TRUE(tap("canvas/Custom"));
    EXPECT_EQ(slider("Garry").value(), 17.0f);
    EXPECT_FALSE(toggle("Ronald").isOn());

    // The next visit to the menu reads the store again.
    tap("CustomNightmareSettings/Back");
    // Extras lies on the canvas, which Back has just brought up again; the trip there and back
    // loads the menu anew.
    tap("canvas/Extras");
    ASSERT_EQ(sceneAfterTheFrame(), "MenuExtras");
    tap("Back");
    ASSERT_EQ(sceneAfterTheFrame(), "StartScene");
    ASSERT_TRUE(tap("canvas/Custom"));
    EXPECT_EQ(slider("Garry").value(), 5.0f);
    EXPECT_TRUE(toggle("Ronald").isOn());
}

TEST_F(CustomPanel, showsTheStoredChoices) {
    const float difficult[4] = {0, 20, 12, 3};
    const int here[5] = {1, 0, 2, -1};  // anything but 1 is off
    for (int i = 0; i < 4; ++i) store.inner.setFloat(std::string(kEnemies[i]) + "Difficult", difficult[i]);
    // Stops at four although kToggles has five names: ToysHere stays unset, and the last check
    // needs that.
    for (int i = 0; i < 4; ++i) store.inner.setInt(std::string(kToggles[i]) + "Here", here[i]);
    openPanel();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slider(kEnemies[i]).value(), difficult[i]) << kEnemies[i];
        EXPECT_EQ(sliderLabel(kEnemies[i]), std::to_string(static_cast<int>(difficult[i])) + " / 20") << kEnemies[i];
    }
    EXPECT_TRUE(toggle("Bert").isOn());
    EXPECT_FALSE(toggle("Ronald").isOn());
    EXPECT_FALSE(toggle("Polly").isOn());
    EXPECT_FALSE(toggle("Garry").isOn());
    EXPECT_TRUE(toggle("Toys").isOn()) << "never stored";
}

class StoredPresence : public CustomPanel,
                       public ::testing::WithParamInterface<std::tuple<const char*, std::int32_t>> {};

// Any stored value but 1 is off: toys stored as 2 (or as anything else) show off.
TEST_P(StoredPresence, showsItsToggleOnExactlyWhenTheValueIsOne) {
    const auto [who, value] = GetParam();
    store.inner.setInt(std::string(who) + "Here", value);
    openPanel();
    EXPECT_EQ(toggle(who).isOn(), value == 1);
    for (const char* other : kToggles) {
        // Compares the characters, not the pointers, to skip the toggle that was seeded.
        if (std::string_view(other) == who) continue;
        EXPECT_TRUE(toggle(other).isOn()) << other << " was never stored";
    }
}

INSTANTIATE_TEST_SUITE_P(CustomPanel, StoredPresence,
                         ::testing::Combine(::testing::ValuesIn(kToggles),
                                            ::testing::Values(1, 0, 2, -1, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max())),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // minus sign becomes a word. The value is widened before it is
                             // negated, since the smallest int32 has no positive counterpart: Toys
                             // with that value gives ToysMinus2147483648.
                             const std::int32_t v = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)) + (v < 0 ? "Minus" : "") +
                                    std::to_string(v < 0 ? -static_cast<std::int64_t>(v) : v);
                         });

struct OddDifficulty {
    const char* name;
    float stored;
    float shown;
};

void PrintTo(const OddDifficulty& d, std::ostream* os) { *os << "stored " << d.stored; }

class StoredDifficultyOutOfRange : public CustomPanel, public ::testing::WithParamInterface<OddDifficulty> {};

TEST_P(StoredDifficultyOutOfRange, isShownWithinTheSliderAndAppliedAsShown) {
    store.inner.setFloat(keys::kRonaldDifficult, GetParam().stored);
    openPanel();
    EXPECT_EQ(slider("Ronald").value(), GetParam().shown);
    EXPECT_EQ(sliderLabel("Ronald"), std::to_string(static_cast<int>(GetParam().shown)) + " / 20");
    tap("CustomNightmareSettings/Apply");
    // The store began with the odd value, so this passes only if Apply wrote over it. A NaN left
    // in place would equal nothing, not even itself.
    EXPECT_EQ(store.getFloat(keys::kRonaldDifficult, -1), GetParam().shown);
}

// Values past an end land on that end (-3 on 0, 50 on 20), 7.6 goes to the whole number 8, and NaN
// has to come out as 0.
INSTANTIATE_TEST_SUITE_P(CustomPanel, StoredDifficultyOutOfRange,
                         ::testing::Values(OddDifficulty{"negative", -3, 0}, OddDifficulty{"tooHigh", 50, 20},
                                           OddDifficulty{"notANumber", std::numeric_limits<float>::quiet_NaN(), 0},
                                           OddDifficulty{"infinite", std::numeric_limits<float>::infinity(), 20},
                                           OddDifficulty{"minusInfinite", -std::numeric_limits<float>::infinity(), 0},
                                           OddDifficulty{"between", 7.6f, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::test
