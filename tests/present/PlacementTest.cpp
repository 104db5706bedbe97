// Where a caption goes: where it was meant to when no control lies there, else straight
// above whatever controls are in the way (below when there is no room above), and never
// away on account of a panel that only stops taps or a control that is hidden.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "present/Placement.h"

namespace qm::present {
namespace {

// Runs clearOfControls against small scenes and checks where it puts one fixed caption. Each case
// builds a scene in a fresh engine, with one child object per control, and starts it before
// asking. Only y may change; x and width must come back as they went in. The caption spans y 996
// to 1060 and x 460 to 1460, so the cases place their controls across that band or across the
// place it would move to.
const Rect kCaption{460, 996, 1000, 64};

struct Control {
    Rect rect;
    enum Kind { Button, TapHandler, Toggle, BlockingPanel, HiddenButton } kind;
};

struct Case {
    const char* what;
    std::vector<Control> controls;
    float expectedY;
};

class Placement : public ::testing::TestWithParam<Case> {};

TEST_P(Placement, putsTheCaptionClearOfEveryControl) {
    const Case& c = GetParam();
    FakeResources resources;
    Engine engine(resources);
    engine.addScene("Screen", [&c](SceneObject& root, Engine&) {
        int n = 0;
        for (const Control& control : c.controls) {
            SceneObject& o = root.addChild("control" + std::to_string(n++));
            o.position = {control.rect.x, control.rect.y, 0};
            o.size = {control.rect.w, control.rect.h};
            switch (control.kind) {
            case Control::Button: o.addButton(); break;
            case Control::TapHandler: o.onTap = [] {}; break;
            case Control::Toggle: o.addToggle(); break;
            case Control::BlockingPanel: o.blocksTaps = true; break;
            // The rectangle overlaps the caption just as the visible button's does, so a result of
            // 996 can come only from the hiding.
            case Control::HiddenButton:
                o.addButton();
                o.hide();
                break;
            }
        }
    });
    engine.startScene("Screen");
    const Rect placed = clearOfControls(engine, kCaption);
    EXPECT_FLOAT_EQ(placed.y, c.expectedY);
    EXPECT_FLOAT_EQ(placed.x, kCaption.x);
    EXPECT_FLOAT_EQ(placed.w, kCaption.w);
}

// Expected places are worked out from the gap. In the chained case, clearing the tap handler at
// 950 would put the caption from 886 - gap to 950 - gap, across the toggle at 840 to 900, so it
// moves again to 840 - gap - 64.
const float kGap = kPlacementGap;
INSTANTIATE_TEST_SUITE_P(
    Captions, Placement,
    ::testing::Values(
        Case{"nothing in the way", {{{0, 0, 300, 300}, Control::Button}}, 996},
        Case{"the monitor button under it", {{{610, 975, 700, 90}, Control::Button}}, 975 - kGap - 64},
        Case{"a tap handler, then a toggle above it",
             {{{900, 950, 100, 100}, Control::TapHandler}, {{1200, 840, 100, 60}, Control::Toggle}},
             840 - kGap - 64},
        Case{"a panel over the whole screen that only stops taps", {{{0, 0, 1920, 1080}, Control::BlockingPanel}}, 996},
        Case{"a hidden button", {{{610, 975, 700, 90}, Control::HiddenButton}}, 996},
        Case{"no room above: below instead", {{{900, 0, 100, 1000}, Control::Button}}, 1000 + kGap},
        Case{"no room anywhere: where it was meant to", {{{610, 0, 700, 1080}, Control::Button}}, 996}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names. The cast matters
        // because std::isalnum is undefined for a negative char.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
}  // namespace qm::present
