// Every screen of the game in every language, as the layout report shows it with the
// desktop's own text layout: every text lies within its box, and nothing drawn over a
// scene covers what the player must see or press. One process reports them all, without
// a window and without rasterising a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/Birds.h"
#include "frontends/desktop/Render/TextRaster.h"
#include "office/GameController.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/ShareBridge.h"
#include "platform/store/MemoryStore.h"
#include "present/KeyMap.h"
#include "present/LayoutProbe.h"
#include "scenes/SoundCaptions.h"
#include "session/GameSession.h"
#include "settings/Languages.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::test {
namespace {

using present::LayoutItem;
using present::LayoutProbe;
using present::LayoutReport;

// The desktop's Pango layout, measuring only: the probe never asks it to rasterise.
class PangoMeasure : public present::TextRaster {
public:
    present::TextMetrics measure(const present::TextKey& key) override { return shaper_.measure(key); }
    Laid render(const present::TextKey&, int) override {
        ADD_FAILURE() << "a layout report rasterised a text";
        return {};
    }
    void release(present::RasterHandle) override {}

private:
    desktop::TextShaper shaper_;
};

// A screen of the game: its scene, what the store holds as it starts, and how the
// player gets from the scene's first frame to the screen (through its own controls).
struct Screenful {
    std::string name;
    std::string scene;
    std::vector<StoredEntry> stored;
    std::string shows;  // the path of something only that screen draws, to know it was reached
    std::function<void(LayoutProbe&, Engine&)> reach;
};

const std::vector<StoredEntry> kAllOpen = {{"MaxCompletedLevel", std::int32_t{8}}};

void tapThen(LayoutProbe& probe, std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        EXPECT_TRUE(probe.tap(path)) << path << " is not on the screen";
        probe.frames(3);
    }
}

void winNow(LayoutProbe& probe, Engine& engine) {
    probe.seconds(5);  // the night's card is gone by then
    engine.root()->find("GameController")->script<GameController>()->victory();
    probe.frames(2);
}

std::vector<Screenful> screens() {
    std::vector<Screenful> out = {
        {"menu, first start", "StartScene", {}, "canvas/Options/Label", nullptr},
        {"menu, every night open", "StartScene", kAllOpen, "canvas/Night7/Label", nullptr},
        {"difficulty panel", "StartScene", kAllOpen, "DifficultyButtons/Normal",
         [](LayoutProbe& p, Engine&) { tapThen(p, {"canvas/Night2"}); }},
        {"custom panel", "StartScene", kAllOpen, "CustomNightmareSettings/BertValue",
         [](LayoutProbe& p, Engine&) { tapThen(p, {"canvas/Custom"}); }},
        {"options panel",
         "StartScene",
         {},
         "options/title",
         [](LayoutProbe& p, Engine&) { tapThen(p, {"canvas/Options"}); }},
        // In a night the language row says why it stays, over the pause menu.
        {"options over the pause menu",
         "Night2",
         {},
         "options/title",
         [](LayoutProbe& p, Engine&) {
             p.seconds(5);
             p.handle(present::keyEvent(present::InputEvent::Kind::KeyDown, present::Key::Escape));
             p.handle(present::keyEvent(present::InputEvent::Kind::KeyDown, present::Key::Down));
             p.handle(present::keyEvent(present::InputEvent::Kind::KeyDown, present::Key::Enter));
             p.frames(2);
         }},
        {"key help",
         "Night1",
         {},
         "help/text",
         [](LayoutProbe& p, Engine&) {
             p.handle(present::keyEvent(present::InputEvent::Kind::KeyDown, present::Key::F1));
             p.frames(2);
         }},
        {"pause menu",
         "Night3",
         {},
         "panel/3",
         [](LayoutProbe& p, Engine&) {
             p.seconds(5);
             p.handle(present::keyEvent(present::InputEvent::Kind::KeyDown, present::Key::Escape));
             p.frames(2);
         }},
        {"extras", "MenuExtras", {}, "Back", nullptr},
        {"custom night", "CustomNightmare", {}, "HUD/TextTime", nullptr},
        {"endless night", "EndlessNight", {}, "HUD/TextTime", nullptr},
        // The idle guard loses the endless night at about 99.5 s...
        {"endless end screen",
         "EndlessNight",
         {},
         "endScreen/FinalTimeText",
         [](LayoutProbe& p, Engine&) { p.seconds(105); }},
        {"endless end screen, shared",
         "EndlessNight",
         {},
         "notice/text",
         [](LayoutProbe& p, Engine&) {
             p.seconds(105);
             tapThen(p, {"endScreen/ShareButton"});
         }},
        // ... and the first night at about 99 s, its game-over page two seconds on.
        {"game over", "Night1", {}, "endScreen/CloseLevelButton", [](LayoutProbe& p, Engine&) { p.seconds(105); }},
        // Six in the morning is minutes of play away; the clock's own call brings it.
        {"victory", "Night1", {}, "VictoryScreen/Title", [](LayoutProbe& p, Engine& e) { winNow(p, e); }},
        {"victory, shared",
         "Night1",
         {},
         "notice/text",
         [](LayoutProbe& p, Engine& e) {
             winNow(p, e);
             tapThen(p, {"VictoryScreen/ShareButton"});
         }},
    };
    for (int night = 1; night <= 7; ++night) {
        const std::string n = std::to_string(night);
        out.push_back(
            {"newspaper " + n, "StartScene", kAllOpen, "newspaper/StartNightButton", [n](LayoutProbe& p, Engine&) {
                 tapThen(p, {("canvas/Night" + n).c_str(), "DifficultyButtons/Normal"});
             }});
        out.push_back({"office", "Night" + n, {}, "computer/TextEnergy", nullptr});
        out.push_back({"monitor", "Night" + n, {}, "camMenu/Map/1-A/Label", [](LayoutProbe& p, Engine&) {
                           tapThen(p, {"computer/MonitorButton"});
                       }});
        out.push_back({"transcript", "Night" + n, {}, "HUD/Transcript/TranscriptText", [](LayoutProbe& p, Engine&) {
                           tapThen(p, {"HUD/Transcript"});
                           p.seconds(1);
                       }});
    }
    for (const Bird& bird : birds()) {
        const std::string name = bird.name;
        out.push_back({"extras with " + name, "MenuExtras", {}, "Description", [name](LayoutProbe& p, Engine&) {
                           tapThen(p, {name.c_str()});
                       }});
    }
    return out;
}

// One screen in one language, as its last frame showed it.
LayoutReport reportOf(const Screenful& screen, std::string_view language, present::TextRaster& texts) {
    FileResources files(defaultAssetRoots());
    MemoryStore store;
    for (const StoredEntry& e : screen.stored) store.setInt(e.key, std::get<std::int32_t>(e.value));
    FixedDeviceLanguage device{SystemLanguage::English};
    MemoryClipboard clipboard;
    std::ostringstream errors;
    LayoutProbe* shown = nullptr;  // the share sheet's notice goes where the player sees it
    GameSession session(SessionSetup{.resources = files,
                                     .store = store,
                                     .deviceLanguage = device,
                                     .clipboard = &clipboard,
                                     .notice =
                                         [&shown](const std::string& notice) {
                                             if (shown) shown->presenter().notify(notice);
                                         },
                                     .errors = &errors});
    Parameters::Localization().Language(language);
    present::PresenterSetup setup;
    setup.keys = present::gameKeyMap();
    setup.captions = soundCaptions();
    setup.ads = {session.offlineAdUnit(), session.offlinePlacement()};
    LayoutProbe probe(session.engine(), texts, std::move(setup), errors);
    shown = &probe;
    EXPECT_TRUE(session.engine().startScene(screen.scene));
    probe.frames(2);
    if (screen.reach) screen.reach(probe, session.engine());
    probe.frames(1);
    return probe.report();
}

std::string where(const Screenful& s, std::string_view language) {
    return s.name + " (" + s.scene + ") in " + std::string(language);
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool coversTheScreen(const Rect& r) { return r.x <= 0 && r.y <= 0 && r.x + r.w >= 1920 && r.y + r.h >= 1080; }

// The scene's items the player sees: a full-screen picture drawn later (a screen or a
// page over the office) hides what lies under it.
std::vector<const LayoutItem*> seenSceneItems(const LayoutReport& report) {
    std::vector<const LayoutItem*> seen;
    for (const LayoutItem& item : report) {
        if (item.layer != present::kSceneLayer) continue;
        if (item.kind == LayoutItem::Kind::Picture && coversTheScreen(item.rect)) seen.clear();
        seen.push_back(&item);
    }
    return seen;
}

// The layers over the scene that cover it on purpose while they are up: panels the
// player dismisses, over a shade, and the night's name over the office for its first
// seconds, which takes no taps.
bool modal(const std::string& layer) {
    return layer == "card" || layer == "options" || layer == "warning" || layer == "help" || layer == "panel" ||
           layer == "title card";
}

// What may lie under a layer's item. A short-lived note at the screen's edge (the key
// hint, a notice) may lie over the scene's pictures, never over a text or a control; a
// standing banner only over a picture that fills the screen.
bool mayLieUnder(const std::string& layer, const LayoutItem& under) {
    if (under.control || under.kind == LayoutItem::Kind::Text) return false;
    if (layer == "hint" || layer == "notice") return true;
    return under.kind == LayoutItem::Kind::Picture && coversTheScreen(under.rect);
}

class EveryScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { texts_ = new PangoMeasure(); }
    static void TearDownTestSuite() {
        delete texts_;
        texts_ = nullptr;
    }
    static PangoMeasure* texts_;
};
PangoMeasure* EveryScreen::texts_ = nullptr;

TEST_F(EveryScreen, inEveryLanguageShowsEveryTextWithinItsBoxAndCoversNothingByMistake) {
    for (const Screenful& screen : screens()) {
        for (std::string_view language : languageNames()) {
            const LayoutReport report = reportOf(screen, language, *texts_);
            EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                                    [&](const LayoutItem& item) { return item.path == screen.shows; }))
                << where(screen, language) << " draws no " << screen.shows;
            for (const LayoutItem& item : report) {
                if (item.kind != LayoutItem::Kind::Text) continue;
                EXPECT_TRUE(item.fits) << where(screen, language) << ": " << item.path << " \"" << item.text << "\" is "
                                       << item.measured.x << " x " << item.measured.y << " at " << item.size
                                       << " px in a box of " << item.box.w << " x " << item.box.h;
            }
            const std::vector<const LayoutItem*> seen = seenSceneItems(report);
            for (const LayoutItem& over : report) {
                if (over.layer == present::kSceneLayer || modal(over.layer)) continue;
                for (const LayoutItem* under : seen) {
                    EXPECT_FALSE(overlaps(over.rect, under->rect) && !mayLieUnder(over.layer, *under))
                        << where(screen, language) << ": " << over.path << " covers " << under->path;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qm::test
