// What a scene's cues do as the player meets them: a night's card fades in and out over
// the first seconds by game time, a win's sounds play when its screen shows (one a set
// time later), the office's loop runs while its object shows and its condition holds, and
// all of it goes to the front end's speakers, never through the engine that the traces hear.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "present/Cues.h"

namespace qm::present {
namespace {

// Plays a small scene through Engine and CuePlayer frame by frame and checks what reaches the
// front end. The fixture starts the scene and hands its root to CuePlayer; runTo then advances
// both on one clock. Speakers records the play and forget calls, a lambda collects the clips
// offered for captions, and Ears listens on the engine, where it must hear nothing. The tests
// change the scene or the powered flag between frames and read those records back.
struct Heard {
    PlayKind kind;
    std::string clip;
    AudioBus bus;
    std::uint64_t player;
    double time;
};

class Speakers : public AudioOut {
public:
    void play(const PlayRecord& r, AudioBus bus) override {
        heard.push_back({r.kind, r.clip, bus, r.playerId, r.time});
    }
    void forget(std::uint64_t playerId) override { forgotten.push_back(playerId); }
    void setVolumes(int, int, int) override {}
    void setPaused(bool) override {}
    void keepClips(const std::vector<std::string>&) override {}
    std::vector<Heard> heard;
    std::vector<std::uint64_t> forgotten;
};

class Ears : public AudioObserver {
public:
    void onPlay(const PlayRecord& r) override { clips.push_back(r.clip); }
    std::vector<std::string> clips;
};

class Cues : public ::testing::Test {
protected:
    void SetUp() override {
        // Attached before the scene starts, so a clip the engine played during the start would be
        // recorded too.
        engine.setAudioObserver(&ears);
        engine.addScene("Night", [this](SceneObject& root, Engine& e) {
            root.cues.push_back(Cue::card("ui.card.night2"));
            SceneObject& win = root.addChild("Win");
            win.cues.push_back(Cue::sound(e.loadClip("audio/front/chime"), AudioBus::Effects));
            win.cues.push_back(Cue::sound(e.loadClip("audio/front/fanfare"), AudioBus::Music, 1.0));
            win.hide();
            SceneObject& desk = root.addChild("Desk");
            // The condition reads powered when it is called, so a test can switch the loop in the
            // middle of a run.
            desk.cues.push_back(
                Cue::loop(e.loadClip("audio/front/hum"), AudioBus::Effects, [this] { return powered; }));
        });
        engine.addScene("Menu", [](SceneObject&, Engine&) {});
        engine.startScene("Night");
        cues.sceneStarted(*engine.root());
    }
    // Frames of 1/60 s up to `until`, as the presentation layer runs them.
    void runTo(double until) {
        // until is an absolute time, and time carries over between calls. The 1e-9 absorbs the
        // rounding of repeated 1/60 steps; without it a sum a hair below until would run one frame
        // too many.
        while (time + 1e-9 < until) {
            time += 1.0 / 60;
            // The engine runs first, so the cues see the scene as this frame left it.
            engine.runFrame(time);
            cues.update(time);
        }
    }
    std::vector<std::string> clipsHeard(PlayKind kind) const {
        std::vector<std::string> out;
        for (const Heard& h : speakers.heard) {
            if (h.kind == kind) out.push_back(h.clip);
        }
        return out;
    }

    // Declaration order matters: engine is built from resources and cues from speakers, so
    // resources and speakers must come first.
    FakeResources resources;
    Engine engine{resources};
    Ears ears;
    Speakers speakers;
    std::vector<std::string> captioned;
    CuePlayer cues{speakers, [this](const std::string& clip) { captioned.push_back(clip); }};
    double time = 0;
    bool powered = true;
};

TEST_F(Cues, theNightsCardFadesInHoldsAndFadesOutOverItsFirstSecondsOfGameTime) {
    cues.update(0);
    struct Sample {
        double at;
        float alphaFrom, alphaTo;  // within
    };
    const double in = CuePlayer::kCardIn, hold = CuePlayer::kCardHold, out = CuePlayer::kCardOut;
    // The middle of each fade may lie anywhere from 0.4 to 0.6, which leaves the exact curve open,
    // but 0.01 s inside either end of the hold alpha must be exactly 1.
    const Sample samples[] = {
        {in / 2, 0.4f, 0.6f}, {in + 0.01, 1, 1}, {in + hold - 0.01, 1, 1}, {in + hold + out / 2, 0.4f, 0.6f}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        const auto card = cues.card(s.at);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->textKey, "ui.card.night2");
        EXPECT_GE(card->alpha, s.alphaFrom);
        EXPECT_LE(card->alpha, s.alphaTo);
    }
    EXPECT_FALSE(cues.card(in + hold + out + 0.01)) << "gone after its few seconds";
}

TEST_F(Cues, theWinsSoundsPlayWhenItsScreenShowsTheSecondOneSecondLaterOnItsOwnBus) {
    // Five seconds is longer than the fanfare's 1.0 s delay, so a delay counted from the scene's
    // start instead of from show() would be caught here.
    runTo(5);
    EXPECT_TRUE(clipsHeard(PlayKind::OneShot).empty()) << "nothing while the screen is hidden";
    engine.root()->child("Win")->show();
    runTo(time + 1.0 / 60);  // the frame that shows it
    const double shownAt = time;
    runTo(shownAt + 0.99);
    EXPECT_EQ(clipsHeard(PlayKind::OneShot), std::vector<std::string>{"audio/front/chime"});
    runTo(shownAt + 1.01);
    ASSERT_EQ(clipsHeard(PlayKind::OneShot), (std::vector<std::string>{"audio/front/chime", "audio/front/fanfare"}));
    runTo(10);
    EXPECT_EQ(clipsHeard(PlayKind::OneShot).size(), 2u) << "once each";
    const Heard& fanfare = speakers.heard.back();
    EXPECT_EQ(fanfare.bus, AudioBus::Music);
    EXPECT_GE(fanfare.player, CuePlayer::kFirstId) << "a player of its own, clear of the engine's";
    EXPECT_EQ(captioned, (std::vector<std::string>{"audio/front/hum", "audio/front/chime", "audio/front/fanfare"}))
        << "each one offered to the captions";
    EXPECT_TRUE(ears.clips.empty()) << "the engine, and the traces with it, heard nothing";
}

TEST_F(Cues, theLoopRunsWhileItsObjectShowsAndItsConditionHoldsAndStopsWithTheScene) {
    runTo(1);
    ASSERT_EQ(clipsHeard(PlayKind::Play), std::vector<std::string>{"audio/front/hum"});
    // The loop is the first thing heard, since Win is hidden; its id is kept for the check after
    // the scene change.
    const std::uint64_t hum = speakers.heard.front().player;
    struct Step {
        const char* what;
        std::function<void()> change;
        int plays, stops;  // so far
    };
    // The steps build on one another and the counts are running totals: plays exceed stops by one
    // while the loop runs and equal them while it is silent, as in 1 and 1 with the power off,
    // then 2 and 1 once it is back.
    const Step steps[] = {
        {"the power goes", [this] { powered = false; }, 1, 1},
        {"and comes back", [this] { powered = true; }, 2, 1},
        {"its object hides", [this] { engine.root()->child("Desk")->hide(); }, 2, 2},
        {"and shows", [this] { engine.root()->child("Desk")->show(); }, 3, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        runTo(time + 0.5);
        EXPECT_EQ(clipsHeard(PlayKind::Play).size(), static_cast<std::size_t>(s.plays));
        EXPECT_EQ(clipsHeard(PlayKind::Stop).size(), static_cast<std::size_t>(s.stops));
    }
    // The last step left the loop running, so the scene change has a live sound to silence.
    engine.startScene("Menu");
    cues.sceneStarted(*engine.root());
    EXPECT_NE(std::find(speakers.forgotten.begin(), speakers.forgotten.end(), hum), speakers.forgotten.end())
        << "the old scene's loop is silenced";
    EXPECT_TRUE(ears.clips.empty());
}

}  // namespace
}  // namespace qm::present
