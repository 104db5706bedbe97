// Widgets: buttons, dropdowns, toggles and sliders, as a player's taps and the scripts
// drive them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineTestSupport.h"

namespace qm::test {
namespace {

// A panel that takes taps, with a button lying on it.
struct ButtonOnPanel {
    Harness h;
    Log log;
    // Null until the scene's builder has run, so a test may use it only after `start` in the
    // constructor has succeeded.
    Button* button = nullptr;

    ButtonOnPanel() {
        // The builder and the panel's tap handler both capture `this`, so a ButtonOnPanel must
        // stay where it was constructed: a copy's handlers would still write to the first object's
        // log.
        h.engine.addScene("Menu", [this](SceneObject& root, Engine&) {
            SceneObject& panel = root.addChild("Panel");
            panel.size = {kLogicalWidth, kLogicalHeight};
            // Makes a tap that falls through the button visible: "panel" would then turn up in the
            // log and break the tests' exact comparisons.
            panel.onTap = [this] { log.push_back("panel"); };
            SceneObject& play = panel.addChild("Play");
            play.position = {800, 500, 0};
            play.size = {300, 100};
            button = &play.addButton();
        });
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and gtest
        // does not allow that in a constructor.
        EXPECT_TRUE(h.driver.start("Menu"));
    }
};

TEST(Buttons, runTheirClickHandlersInTheOrderAdded) {
    ButtonOnPanel menu;
    for (const char* name : {"first", "second", "third"}) {
        // `name` is captured by value because the loop variable changes; the literal it points to
        // lives as long as the program.
        menu.button->addListener([&menu, name] { menu.log.push_back(name); });
    }
    EXPECT_EQ(menu.h.driver.tap("Panel/Play"), menu.h.driver.find("Panel/Play"));
    EXPECT_EQ(menu.log, (Log{"first", "second", "third"}));
}

TEST(Buttons, aNonInteractableButtonTakesTheTapAndIgnoresIt) {
    ButtonOnPanel menu;
    menu.button->addListener([&menu] { menu.log.push_back("play"); });
    menu.button->interactable = false;

    EXPECT_EQ(menu.h.driver.tap("Panel/Play"), menu.h.driver.find("Panel/Play"));
    // The same tap again, this time through the engine's own queue, which the following step works
    // off. The empty log then covers both routes, and both the button's handler and the panel's.
    menu.h.engine.queueTap(menu.h.driver.find("Panel/Play")->screenRect().center());
    menu.h.driver.step();
    EXPECT_TRUE(menu.log.empty());

    // Exactly one "play" afterwards shows that the handler outlived the disabled spell and that
    // the two ignored taps were not saved up.
    menu.button->interactable = true;
    menu.h.driver.tap("Panel/Play");
    EXPECT_EQ(menu.log, (Log{"play"}));
}

struct DropdownCase {
    int index;
    int selected;  // the selection afterwards
    // Runs of each handler, not of both together; the test attaches two.
    int handlerRuns;
};

class Dropdowns : public ::testing::TestWithParam<DropdownCase> {};

// Starting from "pt" (index 1) of {"en", "pt", "hi"}.
TEST_P(Dropdowns, selectAnIndexItHasOrKeepTheSelectionAndRunNoHandler) {
    const DropdownCase& c = GetParam();
    Dropdown language;
    language.options = {"en", "pt", "hi"};
    // Done before the handlers are attached, so this first change is not in `heard`.
    language.select(1);
    std::vector<int> heard;
    language.onValueChanged.push_back([&heard](Dropdown& d) { heard.push_back(d.value()); });
    // The factor of ten tells the two handlers apart: selecting 2 must give {2, 20}, which also
    // fixes their order. Selecting 0 gives {0, 0}, so that case proves only the count.
    language.onValueChanged.push_back([&heard](Dropdown& d) { heard.push_back(d.value() * 10); });

    language.select(c.index);
    EXPECT_EQ(language.value(), c.selected);
    EXPECT_EQ(language.selectedText(), language.options[static_cast<std::size_t>(c.selected)]);
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(c.handlerRuns) * 2);
    if (c.handlerRuns) {
        EXPECT_EQ(heard, (std::vector<int>{c.selected, c.selected * 10}));
    }
}

// -1 and 3 lie just outside the three options, 1 is already selected, and the smallest int is the
// far extreme; all four leave index 1 without a handler run.
INSTANTIATE_TEST_SUITE_P(Widgets, Dropdowns,
                         ::testing::Values(DropdownCase{-1, 1, 0}, DropdownCase{3, 1, 0}, DropdownCase{1, 1, 0},
                                           DropdownCase{2, 2, 1}, DropdownCase{0, 0, 1},
                                           DropdownCase{std::numeric_limits<int>::min(), 1, 0}));

TEST(Widgets, aDropdownAskedForATextItLacksKeepsItsSelection) {
    Dropdown language;
    language.options = {"en", "pt", "hi"};
    // Starts away from index 0, so that a fall back to the first option could not pass for a kept
    // selection.
    language.select(2);
    int runs = 0;
    language.onValueChanged.push_back([&runs](Dropdown&) { ++runs; });

    EXPECT_EQ(language.indexOf("zh"), -1);
    // The -1 for a missing text goes straight into `select`, which has to accept it as a harmless
    // no-op.
    language.select(language.indexOf("zh"));
    EXPECT_EQ(language.selectedText(), "hi");
    language.select(language.indexOf("en"));
    EXPECT_EQ(language.selectedText(), "en");
    // Only the move from "hi" to "en" counts; the missing text ran nothing.
    EXPECT_EQ(runs, 1);
}

TEST(Widgets, aTappedToggleFlipsAndReportsItsNewState) {
    Harness h;
    Toggle* toggle = nullptr;
    h.engine.addScene("Menu", [&](SceneObject& root, Engine&) {
        SceneObject& o = root.addChild("Sound");
        o.size = {100, 100};
        toggle = &o.addToggle();
    });
    ASSERT_TRUE(h.driver.start("Menu"));
    std::vector<bool> heard;
    toggle->onValueChanged.push_back([&heard](bool on) { heard.push_back(on); });
    // The expected reports depend on this starting state: from on, two taps give false, then true.
    ASSERT_TRUE(toggle->isOn());

    h.driver.tap("Sound");
    EXPECT_FALSE(toggle->isOn());
    h.driver.tap("Sound");
    EXPECT_TRUE(toggle->isOn());
    toggle->setIsOn(true);  // no change, nothing to report
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

struct SliderCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    float min, max;
    bool wholeNumbers;
    float set;
    float expected;
};

class Sliders : public ::testing::TestWithParam<SliderCase> {};

TEST_P(Sliders, keepTheirValueInsideTheirRange) {
    const SliderCase& c = GetParam();
    Slider slider;
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.wholeNumbers;
    // Gives 10.25 for 0 to 20 and -5.75 for -10 to -2. No case expects its starting value, so the
    // next call is a real change and has to be reported.
    slider.setValue((c.min + c.max) / 2 + 0.25f);  // somewhere else first
    std::vector<float> heard;
    slider.onValueChanged.push_back([&heard](float v) { heard.push_back(v); });

    slider.setValue(c.set);
    // Exact comparison is fine here, since every expected value is a bound, a whole number or 7.5,
    // all exact in a float. It also catches a stored NaN, which equals nothing.
    EXPECT_EQ(slider.value(), c.expected);
    EXPECT_GE(slider.value(), c.min);
    EXPECT_LE(slider.value(), c.max);
    // Handlers hear the value that was kept, not the one asked for: setting 25 reports 20, once.
    EXPECT_EQ(heard, (std::vector<float>{c.expected}));

    slider.setValue(c.expected);  // the same value again: nothing to report
    EXPECT_EQ(heard.size(), 1u);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// NaN has no nearest bound and is expected to land on the minimum. 40.7 must end at 20, although
// rounding alone would give 41.
INSTANTIATE_TEST_SUITE_P(Widgets, Sliders,
                         ::testing::Values(SliderCase{"Inside", 0, 20, false, 7.5f, 7.5f},
                                           SliderCase{"BelowTheRange", 0, 20, false, -3, 0},
                                           SliderCase{"AboveTheRange", 0, 20, false, 25, 20},
                                           SliderCase{"NaN", 0, 20, false, kNaN, 0},
                                           SliderCase{"PlusInfinity", 0, 20, false, kInf, 20},
                                           SliderCase{"MinusInfinity", 0, 20, false, -kInf, 0},
                                           SliderCase{"NegativeRange", -10, -2, false, 0, -2},
                                           SliderCase{"WholeNumbersRoundDown", 0, 20, true, 2.4f, 2},
                                           SliderCase{"WholeNumbersRoundUp", 0, 20, true, 2.6f, 3},
                                           SliderCase{"WholeNumbersAboveTheRange", 0, 20, true, 40.7f, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::test
