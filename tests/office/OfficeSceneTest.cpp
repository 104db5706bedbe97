// The office scene as the builder lays it out: every object the scripts look up by
// name, the game's own files behind every picture and sound, the night's first frame,
// the screens at its end and the way back to the main menu.
#include <gtest/gtest.h>

#include <string_view>

#include "OfficeFixture.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::test {
namespace {

// A picture's name on the feed is put together from both fields: "Bert" and "2-A" give "Bert 2-A".
// Polly's suffixes carry a pose number after the room, as in "Polly 1-B 3".
struct FeedPictures {
    const char* enemy;
    std::vector<std::string> suffixes;  // after the name and one blank
};
// The rooms differ from bird to bird: Bert has no picture for 4-C, Ronald none for 4-A, and Polly
// has four poses in one room. A picture added to the feed needs its suffix here too, because the
// check in the other direction looks just at the bird's name and would not miss it.
const FeedPictures kFeedPictures[] = {
    {"Bert", {"1-A", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B"}},
    {"Ronald", {"1-A", "2-A", "2-B", "3-A", "3-B", "4-B", "4-C"}},
    {"Garry", {"1-A", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C"}},
    {"Polly", {"1-B 1", "1-B 2", "1-B 3", "1-B 4"}},
};
// These are looked up as direct children of the office's enemies object, by exact name, and must
// be there but inactive when a night starts.
const char* const kOfficeEnemies[] = {
    // At the doors, as the night scripts show them.
    "Bert Left Door",
    "Ronald Left Door",
    "Bert Right Door",
    "Ronald Right Door",
    "Garry Right Door",
    "Garry 3-A",
    // The attack pictures.
    "Bert",
    "Ronald",
    "Polly",
    "Garry",
};

// The alias below gives the suite the name OfficeScene and, inside this namespace, hides the scene
// type of the same name that the fixture uses for its office member. The class therefore needs a
// name of its own.
class OfficeSceneTest : public OfficeTest {
protected:
    void expectEveryNameTheScriptsLookUp(GameController& gc);
};
using OfficeScene = OfficeSceneTest;

// The parameter hides the fixture's gc, yet the night script and the map buttons are found through
// the fixture's driver, so the controller passed in must belong to the scene now running. ASSERT
// stands where later lines go through the pointer; it leaves this helper alone, and the caller
// goes on with its next night. EXPECT elsewhere lets one run report several missing names.
void OfficeSceneTest::expectEveryNameTheScriptsLookUp(GameController& gc) {
    // The office's own references.
    EXPECT_NE(gc.leftDoor, nullptr);
    EXPECT_NE(gc.rightDoor, nullptr);
    ASSERT_NE(gc.PlayAudio, nullptr);
    EXPECT_NE(gc.PlayAudio->ButtonClick, nullptr);
    EXPECT_NE(gc.PlayAudio->CmaraSwitch, nullptr);
    EXPECT_NE(gc.PlayAudio->Door, nullptr);
    EXPECT_NE(gc.PlayAudio->Electricity, nullptr);
    EXPECT_NE(gc.TextEnergy, nullptr);
    EXPECT_NE(gc.TextTime, nullptr);
    EXPECT_NE(gc.CameraText, nullptr);
    EXPECT_NE(gc.camMenu, nullptr);
    ASSERT_NE(gc.camView, nullptr);
    EXPECT_NE(gc.camView->picture(), nullptr);
    EXPECT_NE(gc.leftDark, nullptr);
    EXPECT_NE(gc.rightDark, nullptr);
    ASSERT_NE(gc.enemies, nullptr);
    ASSERT_NE(gc.endScreen, nullptr);
    EXPECT_NE(gc.endScreen->picture(), nullptr);
    EXPECT_NE(gc.doorButtons, nullptr);
    EXPECT_NE(gc.computer, nullptr);
    EXPECT_NE(gc.dark, nullptr);
    EXPECT_NE(gc.ChargeButton, nullptr);
    EXPECT_NE(gc.VictoryScreen, nullptr);
    ASSERT_NE(gc.audioSource, nullptr);
    EXPECT_TRUE(gc.audioSource->clip.valid());  // the phone's ring sets when the call begins

    // The night script, wired both ways, on the camera view that holds the feed.
    NightController* night = script<NightController>(at::kNight);
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(gc.nightController, night);
    EXPECT_EQ(night->gameController, &gc);
    // The feed is reached through the night script's camera view and must be the very object the
    // controller calls camView, or the script and the monitor would work on different pictures.
    ASSERT_NE(night->cameraView, nullptr);
    SceneObject& feed = night->cameraView->object();
    EXPECT_EQ(&feed, gc.camView);

    for (const auto& [enemy, suffixes] : kFeedPictures) {
        for (const auto& suffix : suffixes) {
            const std::string name = std::string(enemy) + " " + suffix;
            SceneObject* picture = feed.child(name);
            EXPECT_NE(picture, nullptr) << "the feed lacks " << name;
            if (picture) {
                // visible() reads the picture's own setting. activeInHierarchy() would be false
                // here in any case, because the monitor around the feed is closed at the start of
                // a night.
                EXPECT_FALSE(picture->visible()) << name;
            }
        }
    }
    // The feed's direct children are the birds' pictures and nothing else, since hiding
    // every bird hides every child.
    for (std::size_t i = 0; i < feed.childCount(); ++i) {
        const std::string& name = feed.childAt(i).name();
        // The blank after the name is part of the test: "Bert 1-A" passes, a child called just
        // "Bert" does not. Names beginning with "Fool " are accepted although the table above
        // requires none.
        const bool aBird = name.starts_with("Bert ") || name.starts_with("Ronald ") || name.starts_with("Garry ") ||
                           name.starts_with("Polly ") || name.starts_with("Fool ");
        EXPECT_TRUE(aBird) << name;
    }
    for (const char* name : kOfficeEnemies) {
        SceneObject* o = gc.enemies->child(name);
        EXPECT_NE(o, nullptr) << "the office lacks " << name;
        if (o) {
            EXPECT_FALSE(o->activeInHierarchy()) << name;
        }
    }
    for (const std::string& room : cameraRooms()) {
        SceneObject* button = driver->find(at::roomButton(room));
        EXPECT_NE(button, nullptr) << "the map lacks " << room;
        if (button) {
            EXPECT_NE(button->button(), nullptr) << room;
        }
    }
}

// startGameScene builds the nights from the game's own scene list, while startNight at the end
// builds the fixture's quiet night. Checking both keeps the scene that the other tests play on in
// step with the real ones.
TEST_F(OfficeScene, everyNightSceneHoldsEveryObjectTheScriptsLookUp) {
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("the game's Night" + std::to_string(n));
        startGameScene("Night" + std::to_string(n));
        // script() gives nullptr when the scene has no such object, and the next line dereferences
        // the pointer.
        ASSERT_NE(gc, nullptr);
        expectEveryNameTheScriptsLookUp(*gc);
    }
    SCOPED_TRACE("a quiet night");
    startNight();
    expectEveryNameTheScriptsLookUp(*gc);
}

TEST_F(OfficeScene, everyPictureAndSoundOfTheOfficeIsAmongTheGamesFiles) {
    useGameFiles();
    startNight();
    // An explicit stack walks the whole scene tree from the root. Inactive children are visited as
    // well, so the pictures of the closed monitor and of the hidden end screens are checked too.
    std::vector<SceneObject*> stack{engine->root()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(&o->childAt(i));
        const std::string path = o->path();
        // The end screen's page is chosen at the attack; the night's player has no clip of its own.
        if (o->picture() && path != at::kEndScreen) {
            EXPECT_FALSE(o->picture()->path.empty()) << path;
        }
        if (o->audio() && path != at::kNight) {
            EXPECT_TRUE(o->audio()->clip.valid()) << path;
        }
        for (const Cue& cue : o->cues) {  // the front end's own sounds too
            // A card announces itself with a text key instead of a sound, so it has no clip to
            // check.
            if (cue.kind != Cue::Kind::Card) {
                EXPECT_TRUE(cue.clip.valid()) << path << ": " << cue.clip.path;
            }
        }
    }
}

// What the office tags for a front end to add of its own: nothing the game or its traces
// hear of, everything the player sees or hears around the night.
TEST_F(OfficeScene, theClockAndTheEnergyShowOverTheOpenMonitorButUnderTheAttack) {
    startNight();
    press(at::kMonitorButton);
    ASSERT_TRUE(shown(at::kCamMenu));
    // shown() tells that an object is active, not that it is uncovered, so the order of drawing is
    // compared by layer. Both readouts must lie strictly between the monitor and the attack
    // picture, for which Garry's stands here.
    const int monitor = object(at::kCamMenu).effectiveLayer();
    for (const char* readout : {at::kClockText, at::kEnergyText}) {
        SCOPED_TRACE(readout);
        EXPECT_TRUE(shown(readout));
        EXPECT_GT(object(readout).effectiveLayer(), monitor);
        EXPECT_LT(object(readout).effectiveLayer(), object(at::enemy("Garry")).effectiveLayer());
    }
}

TEST_F(OfficeScene, theMapMarksTheCameraBeingWatchedAndNoOther) {
    startNight();
    press(at::kMonitorButton);
    // The first round presses the room the monitor opens on; the other two move away from it, so
    // the mark has to leave the old button as well as reach the new one.
    for (const std::string& watched : {std::string("1-A"), std::string("3-B"), std::string("4-C")}) {
        SCOPED_TRACE(watched);
        press(at::roomButton(watched));
        runUntil(now() + kFrame);
        for (const std::string& room : cameraRooms()) {
            const Button& b = *object(at::roomButton(room)).button();
            // marked is a callable that a button may lack, so it is checked for being set before
            // it is called. In each round the watched room must answer true and the other rooms
            // false.
            ASSERT_TRUE(b.marked) << room;
            EXPECT_EQ(b.marked(), room == watched) << room;
        }
    }
}

TEST_F(OfficeScene, theDoorButtonsLookDeadWhileHiddenTheBirdsLungeAndTheTranscriptScrolls) {
    startNight();
    for (const char* button :
         {at::kLeftDoorButton, at::kRightDoorButton, at::kLeftLightButton, at::kRightLightButton}) {
        EXPECT_TRUE(object(button).picture()->deadWhenHidden) << button;
    }
    for (const char* bird : {"Bert", "Ronald", "Polly", "Garry"}) {
        ASSERT_NE(object(at::enemy(bird)).animator(), nullptr) << bird;
        EXPECT_EQ(object(at::enemy(bird)).animator()->kind, AnimationKind::Lunge) << bird;
    }
    const SceneObject& text = object(at::kTranscriptText);
    // The text must end at least 64 units before the panel's far edge. For a panel at y 100 with
    // height 400, whose edge is at 500, the text's own edge may lie at 436 at most.
    EXPECT_TRUE(text.text()->scrolls);
    const Rect box = text.screenRect(), panel = object(at::kTranscript).screenRect();
    EXPECT_LE(box.y + box.h, panel.y + panel.h - 64) << "off the strip that a shut panel shows";
}

TEST_F(OfficeScene, theWinRingsAChimeThenAFanfareAndTheAmbienceHumsUntilTheNightEnds) {
    startNight();
    // Cues are descriptions attached to objects, so they can be read from the victory screen while
    // it is still hidden, long before the win.
    const std::vector<Cue>& win = object(at::kVictory).cues;
    ASSERT_EQ(win.size(), 2u);
    EXPECT_EQ(win[0].clip.path, "audio/front/win chime");
    EXPECT_EQ(win[1].clip.path, "audio/front/win fanfare");
    EXPECT_GT(win[1].delay, win[0].delay) << "the fanfare follows the chime";
    EXPECT_EQ(win[1].bus, AudioBus::Music);

    const std::vector<Cue>& office = object(at::kComputer).cues;
    ASSERT_EQ(office.size(), 1u);
    EXPECT_EQ(office[0].kind, Cue::Kind::Loop);
    EXPECT_EQ(office[0].clip.path, "audio/front/office ambience");
    // holds is a condition asked anew at each call. The same cue answers true at the start and
    // false after the win, which is why the reference is kept across runUntil.
    ASSERT_TRUE(office[0].holds);
    EXPECT_TRUE(office[0].holds());
    runUntil(359);
    ASSERT_TRUE(shown(at::kVictory));
    EXPECT_FALSE(office[0].holds()) << "silent once the night is won";
    // The front end's sounds must stay out of the driver's play log, because tests count the
    // entries of that log to tell what the game itself played.
    for (const PlayRecord& r : driver->plays()) EXPECT_FALSE(r.clip.starts_with("audio/front/")) << r.clip;
}

TEST_F(OfficeScene, everyNightOfTheGameOpensOnACardBearingItsName) {
    // The endless and custom nights exist just in the game's own scene list, hence startGameScene
    // below. The card hangs on the scene's root, which must carry that single cue.
    const std::pair<const char*, const char*> cards[] = {{"Night1", "ui.card.night1"},
                                                         {"Night4", "ui.card.night4"},
                                                         {"Night7", "ui.card.night7"},
                                                         {"EndlessNight", "ui.card.endless"},
                                                         {"CustomNightmare", "ui.card.custom"}};
    for (const auto& [scene, key] : cards) {
        SCOPED_TRACE(scene);
        startGameScene(scene);
        const std::vector<Cue>& cues = engine->root()->cues;
        ASSERT_EQ(cues.size(), 1u);
        EXPECT_EQ(cues[0].kind, Cue::Kind::Card);
        EXPECT_EQ(cues[0].textKey, key);
        EXPECT_FALSE(Parameters::Localization().localize(key).empty());
    }
}

TEST_F(OfficeScene, aNightStartsAtTwelveWithFullEnergyTheDoorsOpenTheLightsOffAndTheMonitorClosed) {
    // No frame is stepped after the start, so these are the values the player meets first. The
    // clock text already reads 00:01 AM at that point.
    startNight();
    EXPECT_EQ(textOf(at::kEnergyText), "100%");
    EXPECT_EQ(textOf(at::kClockText), "00:01 AM");
    EXPECT_FALSE(gc->leftDoor->isClosed);
    EXPECT_FALSE(gc->RightDoorIsClosed());
    // A dark side picture that is shown goes with a light that is off; switching the light on is
    // not part of this test.
    EXPECT_TRUE(shown(at::kLeftDark));
    EXPECT_TRUE(shown(at::kRightDark));
    EXPECT_FALSE(humming());
    EXPECT_FALSE(shown(at::kCamMenu));
    EXPECT_TRUE(shown(at::kDoorButtons));
    EXPECT_TRUE(shown(at::kComputer));
    EXPECT_FALSE(shown(at::kDark));
    EXPECT_FALSE(shown(at::kVictory));
    EXPECT_FALSE(shown(at::kEndScreen));
    EXPECT_EQ(gc->CurCam(), "1-A");
    EXPECT_TRUE(gc->ChargeButton->interactable);
}

TEST_F(OfficeScene, aNightsStartReportsItsNumberAndDifficulty) {
    struct Case {
        int night;
        DifficultyLevel difficulty;
        EnumValue reported;
    };
    const Case cases[] = {
        {1, DifficultyLevel::Normal, normal()}, {3, DifficultyLevel::Hard, hard()}, {7, DifficultyLevel::Easy, easy()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.night);
        startNight(c.night, c.difficulty);
        // startNight clears the recorded events, so the list holds this start's report alone.
        // ASSERT protects the access to the first event below.
        ASSERT_EQ(eventNames(), std::vector<std::string>{"Night start"});
        // The values are compared as an ordered list, Night before Difficulty. The second case
        // expects Night 3 followed by Difficulty "Hard" with the number 2.
        EXPECT_EQ(valuesOf(analytics.events[0]), (Values{{"Night", c.night}, {"Difficulty", c.reported}}));
        EXPECT_EQ(gc->Difficulty, c.difficulty);
        // The office keeps its copy: the menu's later choice does not change this night.
        Parameters::Difficulty = DifficultyLevel::Easy;
        // The shared setting now says Easy, which differs from the night's own difficulty in the
        // first two cases. Letting the night run on for about a minute shows that the controller
        // does not pick the new value up along the way.
        runUntil(61);
        EXPECT_EQ(gc->Difficulty, c.difficulty);
    }
}

TEST_F(OfficeScene, theVictoryAndGameOverScreensTakeTheTapsMeantForWhatLiesUnderThem) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        startNight();
        if (won) {
            runUntil(359);
        } else {
            // The birds of the quiet night stay in their first rooms, so the attack is started by
            // hand as a routine on the controller. Two seconds are enough for the end screen to
            // appear, which the assertion below confirms.
            gc->startRoutine(gc->Attack("Ronald"));
            runUntil(2);
        }
        const std::string screen = won ? at::kVictory : at::kEndScreen;
        ASSERT_TRUE(shown(screen));
        for (const char* under : {at::kChargeButton, at::kMonitorButton}) {
            // tap() is used instead of press(), which would fail as soon as another object
            // received the tap. The receiver may be the screen itself or something inside it, so
            // its path is compared by its beginning.
            SceneObject* receiver = tap(under);
            ASSERT_NE(receiver, nullptr) << under;
            EXPECT_TRUE(receiver->path().starts_with(screen)) << under << " went to " << receiver->path();
        }
        // The second proof that nothing came through: no recharge was reported and the monitor did
        // not open.
        EXPECT_TRUE(eventsNamed("Charge Energy").empty());
        EXPECT_FALSE(gc->CamMenuIsOpen());
    }
}

TEST_F(OfficeScene, theButtonOfEitherEndScreenLeavesForTheMainMenu) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        startNight();
        if (won) {
            runUntil(359);
        } else {
            gc->startRoutine(gc->Attack("Bert"));
            runUntil(2);
        }
        // Both screens have a button of the same name, so the path differs just in its first part,
        // as in "VictoryScreen/CloseLevelButton".
        const std::string button = std::string(won ? at::kVictory : at::kEndScreen) + "/CloseLevelButton";
        press(button);
        EXPECT_EQ(engine->activeSceneName(), "Night1");  // the load waits for the end of the frame
        driver->step();
        // The engine is asked directly because the fixture sets gc and office when a night is
        // started, not when the scene changes.
        EXPECT_EQ(engine->activeSceneName(), "StartScene");
    }
}

}  // namespace
}  // namespace qm::test
