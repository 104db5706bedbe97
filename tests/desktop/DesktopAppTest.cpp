// The desktop game in a headless window: every scene draws, a tap or a bound key works a
// door exactly as a tap would, a bound key for a hidden or covered button does nothing,
// focus loss stops game time, and a frame in which nothing changed is neither
// rasterised, laid out nor drawn.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "DesktopTestSupport.h"
#include "office/Doors.h"
#include "office/GameController.h"
#include "scenes/GameScenes.h"

namespace qm::test {
namespace {

template <class F>
void forEach(SceneObject& o, F&& f) {
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) forEach(o.childAt(i), f);
}

// The last active, enabled picture of a useful size that lies on the screen: drawn over
// everything before it.
SceneObject* topPicture(SceneObject& root) {
    SceneObject* found = nullptr;
    forEach(root, [&](SceneObject& o) {
        const Picture* p = o.picture();
        const Rect r = o.screenRect();
        if (o.activeInHierarchy() && p && p->enabled && !p->path.empty() && r.w >= 40 && r.h >= 40 && r.x >= 0 &&
            r.y >= 0 && r.x + r.w <= kLogicalWidth && r.y + r.h <= kLogicalHeight) {
            found = &o;
        }
    });
    return found;
}

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, startsAndDrawsItsPicturesWhereTheyBelong) {
    DesktopRig rig;
    rig.start(GetParam());
    rig.seconds(0.5);
    const DesktopRig::Frame shown = rig.capture();
    const std::set<std::uint32_t> colours(shown.pixels.begin(), shown.pixels.end());
    SceneObject* picture = topPicture(*rig.engine().root());
    if (!picture) GTEST_SKIP() << GetParam() << " shows no picture yet";
    EXPECT_GT(colours.size(), 1u) << "the frame is blank";

    picture->picture()->enabled = false;
    const DesktopRig::Frame without = rig.capture();
    EXPECT_GT(rig.differing(shown, without, picture->screenRect()), 0)
        << picture->path() << " is not drawn in its rectangle";
    EXPECT_EQ(rig.engine().activeSceneName(), GetParam());
}

// The scene list alone: no window is opened while the tests are being listed.
std::vector<std::string> sceneNames() {
    FakeResources resources;
    Engine engine(resources);
    registerGameScenes(engine);
    return engine.sceneNames();
}

INSTANTIATE_TEST_SUITE_P(Desktop, EveryScene, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) { return info.param; });

// --- Doors by tap and by key ---------------------------------------------------------

class OfficeDoor : public ::testing::Test {
protected:
    void SetUp() override {
        rig.start("Night1");
        // The stand-in darkness is opaque; out of the way, the door itself shows.
        rig.at("enemies/leftDark").hide();
        rig.frame();
    }
    bool leftDoorClosed() { return rig.at("Office/LeftDoor").animator()->getBool("isOpen") == false; }
    // The part of the left door that is on the screen when the view is at rest.
    Rect leftDoorOnScreen() {
        Rect r = rig.at("Office/LeftDoor").screenRect();
        const float cut = std::max(0.0f, -r.x);
        return {r.x + cut, r.y, r.w - cut, r.h};
    }
    DesktopRig rig;
};

TEST_F(OfficeDoor, aTapOnItsButtonClosesTheDoorAndTheDoorSlidesDown) {
    const DesktopRig::Frame open = rig.capture();
    rig.clickOn("Office/doorButtons/LeftDoorButton");
    rig.frame();
    EXPECT_TRUE(leftDoorClosed());
    rig.seconds(0.1);
    const float midway = *rig.app().screen().openness(rig.at("Office/LeftDoor"));
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    rig.seconds(0.3);
    EXPECT_EQ(*rig.app().screen().openness(rig.at("Office/LeftDoor")), 0.0f);
    EXPECT_GT(rig.differing(open, rig.capture(), leftDoorOnScreen()), 0) << "the closed door is not drawn";
}

TEST_F(OfficeDoor, itsKeyClosesTheDoorAsTheTapDoes) {
    rig.key(SDL_SCANCODE_A);
    rig.frame();
    EXPECT_TRUE(leftDoorClosed());
    rig.key(SDL_SCANCODE_A);
    rig.frame();
    EXPECT_FALSE(leftDoorClosed());
}

TEST_F(OfficeDoor, aDragThatEndsOnTheButtonDoesNotTapIt) {
    const Vec2 button = rig.at("Office/doorButtons/LeftDoorButton").screenRect().center();
    const Vec2 from = rig.window({960, 500}), to = rig.window(button);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(from.x);
    e.button.y = static_cast<int>(from.y);
    rig.app().handleEvent(e);
    rig.frame();
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = static_cast<int>(to.x);
    e.button.y = static_cast<int>(to.y);
    rig.app().handleEvent(e);
    rig.frame();
    EXPECT_FALSE(leftDoorClosed());
}

struct CoveredCase {
    const char* name;
    void (*cover)(DesktopRig&);
    SDL_Scancode key;
    bool (*unchanged)(DesktopRig&);
};

bool leftDoorStillOpen(DesktopRig& rig) { return rig.at("Office/LeftDoor").animator()->getBool("isOpen"); }
bool cameraStillFirst(DesktopRig& rig) {
    const GameController* gc = rig.at("GameController").script<GameController>();
    return gc && gc->CurCam() == "1-A";
}

const CoveredCase kCovered[] = {
    {"doorKeyWhileTheMonitorIsOpen",
     [](DesktopRig& rig) {
         rig.key(SDL_SCANCODE_SPACE);
         rig.frame();
         ASSERT_TRUE(rig.at("camMenu").activeInHierarchy());
     },
     SDL_SCANCODE_A, leftDoorStillOpen},
    {"doorKeyUnderAnotherButton",
     [](DesktopRig& rig) {
         // A button over the door button: the key must press neither.
         SceneObject& cover = rig.engine().root()->addChild("Cover");
         cover.size = {kLogicalWidth, kLogicalHeight};
         cover.addButton().addListener([&rig] { rig.at("Cover").hide(); });
     },
     SDL_SCANCODE_A, [](DesktopRig& rig) { return leftDoorStillOpen(rig) && rig.at("Cover").activeInHierarchy(); }},
    {"cameraKeyWhileTheMonitorIsClosed", [](DesktopRig&) {}, SDL_SCANCODE_4, cameraStillFirst},
};

class CoveredButton : public ::testing::TestWithParam<CoveredCase> {};

TEST_P(CoveredButton, itsKeyDoesNothing) {
    DesktopRig rig;
    rig.start("Night1");
    GetParam().cover(rig);
    rig.key(GetParam().key);
    rig.frames(2);
    EXPECT_TRUE(GetParam().unchanged(rig));
}

INSTANTIATE_TEST_SUITE_P(Desktop, CoveredButton, ::testing::ValuesIn(kCovered),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopKeys, aRoomKeyPicksThatCameraWhileTheMonitorIsOpen) {
    DesktopRig rig;
    rig.start("Night1");
    rig.key(SDL_SCANCODE_SPACE);
    rig.frame();
    rig.key(SDL_SCANCODE_4);
    rig.frame();
    EXPECT_EQ(rig.at("camMenu/camView").picture()->path, "Images/Cams/2-B");
}

TEST(DesktopKeys, holdingCLooksRightAndZLooksLeftAsADragWould) {
    DesktopRig rig;
    rig.start("Night1");
    const float rest = rig.at("Main Camera").position.x;
    rig.hold(SDL_SCANCODE_C, true);
    rig.seconds(0.3);
    rig.hold(SDL_SCANCODE_C, false);
    rig.frame();
    const float right = rig.at("Main Camera").position.x;
    EXPECT_GT(right, rest);
    rig.hold(SDL_SCANCODE_Z, true);
    rig.seconds(0.6);
    rig.hold(SDL_SCANCODE_Z, false);
    rig.frame();
    EXPECT_LT(rig.at("Main Camera").position.x, rest);
}

TEST(DesktopKeys, escapeTapsTheActiveBackButton) {
    DesktopRig rig;
    rig.start("MenuExtras");
    rig.key(SDL_SCANCODE_ESCAPE);
    rig.frames(2);
    EXPECT_EQ(rig.engine().activeSceneName(), "StartScene");
}

TEST(DesktopKeys, arrowsMoveAVisibleFocusOverReachableButtonsAndEnterPressesIt) {
    DesktopRig rig;
    rig.start("StartScene");
    rig.key(SDL_SCANCODE_DOWN);
    const SceneObject* first = rig.app().presenter().input().focused();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path(), "canvas/Night1");
    rig.key(SDL_SCANCODE_RIGHT);
    ASSERT_NE(rig.app().presenter().input().focused(), nullptr);
    EXPECT_EQ(rig.app().presenter().input().focused()->path(), "canvas/Extras")
        << "the locked entries cannot take the focus";
    rig.key(SDL_SCANCODE_RETURN);
    rig.frames(2);
    EXPECT_EQ(rig.engine().activeSceneName(), "MenuExtras");
}

TEST(DesktopMouse, theWheelScrollsAnOpenTranscriptTooLongForItsPanelAndNeverLooksAround) {
    DesktopRig rig;
    rig.start("Night1");
    SceneObject& text = rig.at("HUD/Transcript/TranscriptText");
    std::string call;
    for (int line = 0; line < 60; ++line) call += "A line of the call that runs on and on. ";
    text.text()->text = call;
    rig.key(SDL_SCANCODE_T);
    rig.seconds(0.5);
    const float rest = rig.at("Main Camera").position.x;
    const auto scrolled = [&] { return rig.app().screen().scrolls().offset(text); };
    auto wheel = [&](Vec2 logical, float notches) {
        const Vec2 w = rig.window(logical);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.mouseX = static_cast<Sint32>(w.x);
        e.wheel.mouseY = static_cast<Sint32>(w.y);
        rig.app().handleEvent(e);
        rig.frame();
    };
    const DesktopRig::Frame before = rig.capture();
    wheel(text.screenRect().center(), -2);
    EXPECT_GT(scrolled(), 0) << "turned toward the player, the text moves up";
    const DesktopRig::Frame after = rig.capture();
    EXPECT_GT(rig.differing(before, after, text.screenRect()), 0);
    wheel(text.screenRect().center(), 5);
    EXPECT_EQ(scrolled(), 0);
    wheel({200, 900}, -2);  // away from the transcript: nothing scrolls
    EXPECT_EQ(scrolled(), 0);
    EXPECT_EQ(rig.at("Main Camera").position.x, rest);
    EXPECT_TRUE(rig.at("HUD/Transcript").animator()->getBool("IsOpen")) << "and the panel stays open";
}

TEST(DesktopCaptions, aCaptionInTheOfficeLeavesTheMonitorButtonInSight) {
    DesktopRig rig;
    rig.start("Night1");
    desktop::DesktopPrefs o = rig.app().prefs();
    o.captions = true;
    rig.app().setOptions(o);
    rig.seconds(5);  // past the night's card
    const Rect button = rig.at("computer/MonitorButton").screenRect();
    const DesktopRig::Frame before = rig.capture();
    rig.key(SDL_SCANCODE_A);  // the left door slams: a caption
    rig.frame();
    ASSERT_FALSE(rig.app().caption().empty());
    const DesktopRig::Frame after = rig.capture();
    EXPECT_EQ(rig.differing(before, after, button), 0);
    EXPECT_GT(rig.differing(before, after, {button.x, button.y - 100, button.w, 100}), 0) << "it shows just above";
}

// --- House advertisements ---------------------------------------------------------------

TEST(HouseAdvertisements, theCardTakesEveryTapAndKeyUntilItsCloseButtonIsTapped) {
    DesktopRig rig;
    rig.start("Night1");
    auto card = rig.adUnit().createInterstitial("test card");
    card->load({});
    rig.seconds(1);
    ASSERT_TRUE(card->isLoaded());
    card->show();
    ASSERT_TRUE(rig.adUnit().interstitialShown());
    rig.clickOn("Office/doorButtons/LeftDoorButton");
    rig.key(SDL_SCANCODE_D);
    rig.frames(2);
    EXPECT_TRUE(rig.at("Office/LeftDoor").animator()->getBool("isOpen"));
    EXPECT_TRUE(rig.at("Office/RightDoor").animator()->getBool("isOpen"));
    EXPECT_TRUE(rig.adUnit().interstitialShown());
    rig.click(present::cardCloseRect().center());
    EXPECT_FALSE(rig.adUnit().interstitialShown());
    rig.clickOn("Office/doorButtons/LeftDoorButton");
    rig.frame();
    EXPECT_FALSE(rig.at("Office/LeftDoor").animator()->getBool("isOpen"));
}

TEST(HouseAdvertisements, aBannerIsDrawnAtItsAnchorOnceItHasLoaded) {
    DesktopRig rig;
    rig.start("Night1");
    // The night's card has faded before the first look.
    rig.seconds(present::CuePlayer::kCardIn + present::CuePlayer::kCardHold + present::CuePlayer::kCardOut);
    const DesktopRig::Frame before = rig.capture();
    auto banner = rig.adUnit().createBanner("test banner", BannerAnchor::BottomCenter);
    banner->load({});
    rig.seconds(1);
    const DesktopRig::Frame after = rig.capture();
    EXPECT_GT(rig.differing(before, after, present::bannerRect(BannerAnchor::BottomCenter)), 0);
    // Below the clock and above the banner nothing moved.
    EXPECT_EQ(rig.differing(before, after, {0, 120, kLogicalWidth, 840}), 0);
}

// --- Focus -----------------------------------------------------------------------------

class FocusLoss : public ::testing::TestWithParam<std::pair<SDL_WindowEventID, SDL_WindowEventID>> {};

TEST_P(FocusLoss, pausesGameTimeAndTheNightComesBackPaused) {
    DesktopRig rig;
    rig.start("Night1");
    for (int i = 0; i < 30; ++i) rig.app().step(1.0 / 60);
    const double before = rig.engine().time();
    const std::string clock = rig.at("HUD/TextTime").text()->text;
    rig.windowEvent(GetParam().first);
    for (int i = 0; i < 200; ++i) rig.app().step(0.05);  // ten seconds away
    EXPECT_EQ(rig.engine().time(), before);
    EXPECT_EQ(rig.app().gameClock(), before);
    EXPECT_EQ(rig.at("HUD/TextTime").text()->text, clock);
    rig.windowEvent(GetParam().second);
    // Back in the window, the night waits behind its pause menu until the player resumes.
    rig.app().step(1.0 / 60);
    EXPECT_TRUE(rig.app().presenter().pauseShown());
    EXPECT_EQ(rig.engine().time(), before);
    rig.key(SDL_SCANCODE_ESCAPE);
    rig.app().step(1.0 / 60);
    rig.app().step(1.0 / 60);
    EXPECT_GT(rig.engine().time(), before);
    EXPECT_LT(rig.engine().time(), before + 0.1);
}

INSTANTIATE_TEST_SUITE_P(Desktop, FocusLoss,
                         ::testing::Values(std::pair{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           std::pair{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}),
                         [](const auto& info) {
                             return info.param.first == SDL_WINDOWEVENT_FOCUS_LOST ? "focus" : "minimised";
                         });

TEST(DesktopLoop, aStalledFrameCountsAsATenthOfASecondAtMost) {
    DesktopRig rig;
    rig.start("Night1");
    rig.app().step(1.0 / 60);
    const double before = rig.app().gameClock();
    rig.app().step(5.0);
    EXPECT_DOUBLE_EQ(rig.app().gameClock(), before + desktop::DesktopApp::kMaxFrameSeconds);
}

// --- Work per frame -------------------------------------------------------------------

// Every text and picture state the player could see, to tell frames apart.
std::string visibleState(SceneObject& root) {
    std::string s;
    forEach(root, [&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (const Text* t = o.text()) s += t->text + '|';
        if (const Picture* p = o.picture()) s += p->path + (p->enabled ? "+" : "-");
    });
    return s;
}

TEST(DesktopRendering, aFrameWhereNothingChangedIsNeitherRasterisedNorLaidOut) {
    DesktopRig rig;
    rig.start("Night1");
    std::string last = visibleState(*rig.engine().root());
    int quiet = 0;
    for (int i = 0; i < 240; ++i) {
        rig.frame();
        const std::string now = visibleState(*rig.engine().root());
        const auto& stats = rig.app().screen().lastFrame();
        if (now == last && i > 30) {
            ++quiet;
            EXPECT_EQ(stats.rasterised, 0) << "frame " << i;
            EXPECT_EQ(stats.laidOut, 0) << "frame " << i;
        }
        last = now;
    }
    EXPECT_GT(quiet, 100);
    // And the menu, standing still, is not drawn again at all.
    rig.engine().startScene("StartScene");
    rig.seconds(2);
    rig.frame();
    EXPECT_FALSE(rig.app().screen().lastFrame().drawn);
}

// A frame drawn only where it changed, over a base composed in parts, shows exactly the
// pixels of the same frame drawn whole, item by item: through a round of play that looks
// right, opens the monitor there and looks at every room, blinks the lights, slides the
// doors and the transcript and pans the office both ways, letterboxed or not.
struct PartsCase {
    int width, height;
    int brightness;  // the curve goes over what each frame drew, never twice over a pixel
};

class DrawnInParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(DrawnInParts, looksExactlyLikeTheFrameDrawnWhole) {
    DesktopRig rig(nullptr, GetParam().width, GetParam().height);
    desktop::DesktopPrefs options = rig.app().prefs();
    options.brightness = GetParam().brightness;
    rig.app().setOptions(options);
    rig.start("Night1");
    const SDL_Scancode rooms[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
                                  SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9};
    int compared = 0, partial = 0;
    for (int frame = 0; frame < 1440; ++frame) {
        if (frame % 6 == 0) {
            const int t = frame / 6;                     // tenths of a second
            if (t == 5) rig.hold(SDL_SCANCODE_C, true);  // looked right from the start
            if (t == 12) rig.hold(SDL_SCANCODE_C, false);
            if (t == 20 || t == 90) rig.key(SDL_SCANCODE_SPACE);
            if (t > 20 && t < 90 && t % 7 == 0) rig.key(rooms[(t / 7) % 9]);
            if (t == 100 || t == 112) rig.key(SDL_SCANCODE_Q);
            if (t == 120 || t == 132) rig.key(SDL_SCANCODE_E);
            if (t == 140 || t == 160) rig.key(SDL_SCANCODE_A);
            if (t == 150 || t == 170) rig.key(SDL_SCANCODE_D);
            if (t == 175 || t == 190) rig.key(SDL_SCANCODE_T);
            if (t == 195) rig.hold(SDL_SCANCODE_Z, true);
            if (t == 215) rig.hold(SDL_SCANCODE_Z, false);
            if (t == 216) rig.hold(SDL_SCANCODE_C, true);
            if (t == 226) rig.hold(SDL_SCANCODE_C, false);
        }
        rig.frame();
        const auto& stats = rig.app().screen().lastFrame();
        partial += stats.drawn && !stats.full;
        if (frame % 23 != 11) continue;
        // A picture arriving between the two would rightly change the frame: what is on
        // its way arrives first, and is drawn where it goes.
        if (rig.app().screen().picturesInFlight() > 0) {
            rig.app().screen().finishPending();
            rig.frame();
        }
        if (rig.app().screen().picturesInFlight() > 0) continue;
        DesktopRig::Frame asDrawn;
        ASSERT_TRUE(rig.app().capture(asDrawn.pixels, asDrawn.width, asDrawn.height));
        rig.app().redraw();
        DesktopRig::Frame whole;
        ASSERT_TRUE(rig.app().capture(whole.pixels, whole.width, whole.height));
        ++compared;
        std::size_t first = 0;
        while (first < whole.pixels.size() && whole.pixels[first] == asDrawn.pixels[first]) ++first;
        ASSERT_EQ(first, whole.pixels.size())
            << "frame " << frame << " differs first at " << first % static_cast<std::size_t>(whole.width) << ","
            << first / static_cast<std::size_t>(whole.width);
    }
    EXPECT_GT(compared, 40);
    EXPECT_GT(partial, 100) << "frames were drawn only in full";
}

INSTANTIATE_TEST_SUITE_P(Desktop, DrawnInParts,
                         ::testing::Values(PartsCase{1280, 720, present::PlayerOptions::kNeutralBrightness},
                                           PartsCase{1000, 700, present::PlayerOptions::kNeutralBrightness},
                                           PartsCase{1280, 720, 80}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    "_brightness" + std::to_string(info.param.brightness);
                         });

TEST(DesktopRendering, aScenesPicturesAreReadyBeforeItsFirstFrame) {
    // With room for every picture, all of them are.
    DesktopRig rig(nullptr, 1280, 720, false, 1, present::PictureBudget{});
    rig.start("Night1");
    const std::uint64_t afterStart = rig.app().screen().totals().rasterised;
    EXPECT_GT(afterStart, 0u);
    // Opening the monitor and every room shows pictures already rasterised.
    rig.key(SDL_SCANCODE_SPACE);
    rig.frame();
    for (SDL_Scancode k : {SDL_SCANCODE_1, SDL_SCANCODE_3, SDL_SCANCODE_5, SDL_SCANCODE_7, SDL_SCANCODE_9}) {
        rig.key(k);
        rig.frames(2);
    }
    EXPECT_EQ(rig.app().screen().totals().rasterised, afterStart);
}

// Within the window's budget a night holds what it shows and, before its first frame,
// the monitor, every room and the static over them, so a camera switch never waits; what
// shows later (an attack) is asked for when it shows and drawn once it arrives, and the
// night holds no more than its budget beyond what it shows.
TEST(DesktopRendering, withinItsBudgetANightHoldsTheMonitorAndEveryRoomAhead) {
    DesktopRig rig;
    rig.start("Night1");
    // Straight from the first frame: the monitor, a room and the static over it at once.
    rig.key(SDL_SCANCODE_SPACE);
    const SDL_Scancode rooms[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
                                  SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9};
    for (SDL_Scancode k : rooms) {
        const std::uint64_t before = rig.app().screen().totals().rasterised;
        rig.key(k);
        rig.frame();
        rig.app().screen().finishPending();
        rig.frame();
        // Only the birds a room shows may come on demand; the room and the static never.
        SceneObject& feed = rig.at("camMenu/camView");
        std::uint64_t birds = 0;
        for (std::size_t i = 0; i < feed.childCount(); ++i) birds += feed.childAt(i).activeInHierarchy();
        EXPECT_LE(rig.app().screen().totals().rasterised - before, birds) << feed.picture()->path;
    }
    EXPECT_EQ(rig.app().screen().lastFrame().rasterised, 0);
    // The whole budget is in use, and no more.
    rig.seconds(1);
    EXPECT_LE(rig.app().screen().pictureBytes(), rig.app().screen().budgetBytes() + (1u << 20));
    EXPECT_GT(rig.app().screen().pictureBytes(), rig.app().screen().budgetBytes() / 2);
}

TEST(DesktopRendering, aResizeRasterisesThePicturesAgainAtTheNewSize) {
    DesktopRig rig;
    rig.start("StartScene");
    const std::uint64_t before = rig.app().screen().totals().rasterised;
    SDL_SetWindowSize(rig.app().window(), 1920, 1080);
    rig.windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    rig.seconds(0.5);
    EXPECT_GT(rig.app().screen().totals().rasterised, before);
    EXPECT_FLOAT_EQ(rig.app().screen().letterbox().scale(), 1.0f);
    EXPECT_EQ(rig.app().prefs().width, 1920);
}

// --- Missing and broken files ---------------------------------------------------------

// The built assets, with some files gone or damaged behind the engine's back.
class DamagedResources : public Resources {
public:
    explicit DamagedResources(std::filesystem::path junk) : files_(defaultAssetRoots()), junk_(std::move(junk)) {}
    bool hasPicture(std::string_view path) const override { return files_.hasPicture(path); }
    std::optional<double> soundLength(std::string_view path) const override { return files_.soundLength(path); }
    std::filesystem::path pictureFile(std::string_view path) const override {
        if (path == "Images/Office/office") return "/nonexistent/office.svg";
        if (path == "Images/Office/monitor") return junk_;
        return files_.pictureFile(path);
    }
    std::filesystem::path soundFile(std::string_view path) const override {
        if (path == "audio/office/phone ring") return "/nonexistent/ring.wav";
        if (path == "audio/office/button click") return junk_;
        return files_.soundFile(path);
    }

private:
    FileResources files_;
    std::filesystem::path junk_;
};

TEST(DesktopResources, missingOrBrokenPicturesAndSoundsLeaveTheGameRunning) {
    const auto junk = std::filesystem::temp_directory_path() / ("qm-junk-" + std::to_string(::getpid()));
    { std::ofstream(junk) << "this is neither a picture nor a sound"; }
    DamagedResources resources(junk);
    DesktopRig rig(&resources);
    rig.start("Night1");
    rig.clickOn("Office/doorButtons/LeftDoorButton");  // the click sound is broken
    rig.key(SDL_SCANCODE_SPACE);                       // the monitor picture is broken
    rig.seconds(7);                                    // past the missing ring
    EXPECT_GT(rig.engine().time(), 6.9);
    EXPECT_TRUE(rig.at("camMenu").activeInHierarchy());
    // Each damaged file is told once, not every frame.
    const std::string errors = rig.errors.str();
    for (const char* path :
         {"Images/Office/office", "Images/Office/monitor", "audio/office/phone ring", "audio/office/button click"}) {
        EXPECT_NE(errors.find(path), std::string::npos) << path;
    }
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 4) << errors;
    std::filesystem::remove(junk);
}

}  // namespace
}  // namespace qm::test
