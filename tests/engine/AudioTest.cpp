// Audio players as the observer hears them: what was asked for, whether it was heard,
// when, and what an inactive object or a missing clip does.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace qm::test {
namespace {

// Root
//   Office
//     Phone      player with "audio/phone/call1" (4 s)
//   Closet       hidden
//     Radio      player with "audio/radio" (2 s), active only with Closet
//   Fan          player with "audio/fan" looping, playOnStart
//   Door         hidden; player with "audio/door" playOnStart
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // "audio/door" is in neither list and still counts as a valid clip: its play is expected
        // to be heard. Only the names in missing fail to load.
        h.resources.lengths = {{"audio/phone/call1", 4.0}, {"audio/radio", 2.0}, {"audio/fan", 3.0}};
        h.resources.missing = {"audio/none"};
        // The builder runs inside the start call below and fills in the player pointers, which are
        // null until then.
        h.engine.addScene("Office", [this](SceneObject& root, Engine& engine) {
            phone = &root.addChild("Office").addChild("Phone").addAudio();
            phone->clip = engine.loadClip("audio/phone/call1");
            SceneObject& closet = root.addChild("Closet");
            radio = &closet.addChild("Radio").addAudio();
            radio->clip = engine.loadClip("audio/radio");
            closet.hide();
            fan = &root.addChild("Fan").addAudio();
            fan->clip = engine.loadClip("audio/fan");
            fan->loop = true;
            fan->playOnStart = true;
            SceneObject& doorObject = root.addChild("Door");
            door = &doorObject.addAudio();
            door->clip = engine.loadClip("audio/door");
            door->playOnStart = true;
            // Hidden while the scene is still being built, so playOnStart has not fired for the
            // door when the tests begin.
            doorObject.hide();
        });
        ASSERT_TRUE(h.driver.start("Office"));
    }

    // Returns copies of the records made since the last clearPlays, oldest first. The result is a
    // snapshot: call it again after another play. Filtering by id keeps the fan's play at scene
    // start out of the other players' counts.
    std::vector<PlayRecord> playsOf(const AudioPlayer& player) const {
        std::vector<PlayRecord> out;
        for (const auto& p : h.driver.plays()) {
            if (p.playerId == player.id()) out.push_back(p);
        }
        return out;
    }

    Harness h;
    AudioPlayer* phone = nullptr;
    AudioPlayer* radio = nullptr;
    AudioPlayer* fan = nullptr;
    AudioPlayer* door = nullptr;
};

TEST_F(Audio, everyRequestIsReportedInOrderWithItsKindClipTimeAndLength) {
    // Moves the clock off zero, so the time check below cannot pass on a record whose time was
    // never filled in.
    h.driver.advance(1.5);
    h.driver.clearPlays();
    phone->play();
    phone->playOneShot(h.engine.loadClip("audio/radio"));
    phone->stop();

    const auto plays = playsOf(*phone);
    ASSERT_EQ(plays.size(), 3u);
    const PlayKind kinds[] = {PlayKind::Play, PlayKind::OneShot, PlayKind::Stop};
    // The one-shot reports the clip it was given but does not replace the player's own: the stop
    // after it names call1 again, with its 4 s.
    const char* clips[] = {"audio/phone/call1", "audio/radio", "audio/phone/call1"};
    const double lengths[] = {4.0, 2.0, 4.0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plays[i].kind, kinds[i]);
        EXPECT_EQ(plays[i].clip, clips[i]);
        EXPECT_EQ(plays[i].length, lengths[i]);
        EXPECT_EQ(plays[i].time, h.driver.time());
        EXPECT_EQ(plays[i].player, h.driver.find("Office/Phone"));
    }
    EXPECT_TRUE(plays[0].heard);
    EXPECT_TRUE(plays[1].heard);
    // A stop is recorded like any other request but makes no sound, so it counts as unheard.
    EXPECT_FALSE(plays[2].heard);
}

TEST_F(Audio, oneShotsOverlapEachHeardAsItsOwnPlay) {
    phone->playOneShot();
    phone->playOneShot();
    const auto plays = playsOf(*phone);
    ASSERT_EQ(plays.size(), 2u);
    for (const auto& p : plays) {
        EXPECT_EQ(p.kind, PlayKind::OneShot);
        EXPECT_TRUE(p.heard);
    }
}

TEST_F(Audio, aPlayerOnAnInactiveObjectIsSilentButStillReported) {
    // First the player's own object is hidden, then its parent. Each round ends by showing the
    // object again, so the second one tests the parent alone.
    for (const char* hide : {"Office/Phone", "Office"}) {
        SCOPED_TRACE(hide);
        h.driver.find(hide)->hide();
        h.driver.clearPlays();
        phone->play();
        phone->playOneShot();
        const auto plays = playsOf(*phone);
        ASSERT_EQ(plays.size(), 2u);
        EXPECT_FALSE(plays[0].heard);
        EXPECT_FALSE(plays[1].heard);
        // The refused play must not start the main voice either, or the phone would seem to be
        // playing while hidden.
        EXPECT_FALSE(phone->isPlaying());
        h.driver.find(hide)->show();
    }
    radio->play();  // under the hidden closet
    EXPECT_FALSE(playsOf(*radio).back().heard);
}

TEST_F(Audio, aMissingClipIsAnInvalidClipThatPlaysUnheard) {
    const AudioClip none = h.engine.loadClip("audio/none");
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.length, 0.0);

    // An invalid clip can reach the player in two ways, as the argument of a one-shot and as its
    // own clip, and both are tried.
    phone->playOneShot(none);
    phone->clip = none;
    phone->play();
    const auto plays = playsOf(*phone);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FALSE(plays[0].heard);
    EXPECT_FALSE(plays[1].heard);
    EXPECT_FALSE(phone->isPlaying());
}

TEST_F(Audio, playOnStartPlaysWheneverTheObjectBecomesActive) {
    ASSERT_EQ(playsOf(*fan).size(), 1u);  // active at scene start
    EXPECT_TRUE(playsOf(*fan)[0].heard);
    EXPECT_TRUE(playsOf(*fan)[0].loop);
    EXPECT_TRUE(playsOf(*door).empty());  // hidden at scene start

    // Lets some frames pass so that the time checked below is that of the show, not of the scene
    // start.
    h.driver.step(3);
    h.driver.find("Door")->show();
    // No step comes between show and this check: the play is recorded during the call itself.
    ASSERT_EQ(playsOf(*door).size(), 1u);
    EXPECT_EQ(playsOf(*door)[0].kind, PlayKind::Play);
    EXPECT_TRUE(playsOf(*door)[0].heard);
    EXPECT_EQ(playsOf(*door)[0].time, h.driver.time());

    h.driver.find("Door")->hide();
    h.driver.find("Door")->show();
    // Hiding and showing again counts as a new activation, so the one play becomes two.
    EXPECT_EQ(playsOf(*door).size(), 2u);
}

TEST_F(Audio, theMainVoicePlaysForTheClipsLengthInGameTime) {
    h.driver.step();
    phone->play();  // 4 s, at 0
    // 3.9 s is just short of the 4 s clip and the next 0.2 s brings it to 4.1 s. The 0.1 s margin
    // on either side is several frames of 1/60 s, so rounding to whole frames cannot change the
    // outcome.
    h.driver.advance(3.9);
    EXPECT_TRUE(phone->isPlaying());
    h.driver.advance(0.2);
    EXPECT_FALSE(phone->isPlaying());

    phone->play();
    // Stop takes effect at once; the check after it needs no step.
    phone->stop();
    EXPECT_FALSE(phone->isPlaying());

    // Far beyond the fan's 3 s clip, so only looping can keep it playing.
    h.driver.advance(10);
    EXPECT_TRUE(fan->isPlaying());  // looping
}

TEST_F(Audio, hidingAPlayerSilencesItsMainVoice) {
    h.driver.step();
    EXPECT_TRUE(fan->isPlaying());
    // The voice falls silent within the call, before another frame runs.
    h.driver.find("Fan")->hide();
    EXPECT_FALSE(fan->isPlaying());

    phone->play();
    // Hides the parent, not the phone itself: a voice that is already playing must stop when
    // anything above its object goes inactive.
    h.driver.find("Office")->hide();
    EXPECT_FALSE(phone->isPlaying());
}

}  // namespace
}  // namespace qm::test
