// The camera monitor: opening and closing it, choosing rooms on its map, the picture,
// the translated caption and who is seen standing in the watched room.
#include <gtest/gtest.h>

#include "OfficeFixture.h"

namespace qm::test {
namespace {

using Monitor = OfficeTest;

TEST_F(Monitor, openingItForTheFirstTimeShowsOneAWithAClickAndASwitchAndHidesTheDoorButtons) {
    startNight();
    ASSERT_FALSE(shown(at::kCamMenu));

    press(at::kMonitorButton);
    EXPECT_TRUE(gc->CamMenuIsOpen());
    EXPECT_TRUE(shown(at::kCamMenu));
    EXPECT_EQ(pictureOf(at::kFeed), "Images/Cams/1-A");
    EXPECT_EQ(textOf(at::kCaption), "1-A Scene");
    EXPECT_FALSE(shown(at::kDoorButtons));
    // playsOf counts from the first entry of the driver's log, and startNight makes a new driver,
    // so these are totals for the night: one click after opening, two after closing.
    EXPECT_EQ(playsOf(sound::kClick).size(), 1u);
    EXPECT_EQ(playsOf(sound::kSwitch).size(), 1u);

    press(at::kMonitorButton);
    EXPECT_FALSE(gc->CamMenuIsOpen());
    EXPECT_FALSE(shown(at::kCamMenu));
    EXPECT_TRUE(shown(at::kDoorButtons));
    EXPECT_EQ(playsOf(sound::kClick).size(), 2u);
    EXPECT_EQ(playsOf(sound::kSwitch).size(), 1u);  // closing switches no camera
}

// Room 3-B is picked because it differs from 1-A, the room of a first opening: a monitor that
// reopened on its default would fail here. The third press closes the monitor, the fourth opens it
// again.
TEST_F(Monitor, reopeningItShowsTheRoomWatchedLast) {
    startNight();
    press(at::kMonitorButton);
    press(at::roomButton("3-B"));
    press(at::kMonitorButton);
    press(at::kMonitorButton);
    EXPECT_EQ(gc->CurCam(), "3-B");
    EXPECT_EQ(pictureOf(at::kFeed), "Images/Cams/3-B");
    EXPECT_EQ(textOf(at::kCaption), "3-B Storage");
}

TEST_F(Monitor, eachRoomButtonOfTheMapShowsItsRoomWithTheSwitchSoundEvenWhenAlreadyShown) {
    startNight();
    press(at::kMonitorButton);
    for (const std::string& room : cameraRooms()) {
        SCOPED_TRACE(room);
        // The second round presses the button of the room already on the feed. Marking the log
        // before the press limits the count to that press, so a repeated choice must also give
        // exactly one switch sound.
        for (int time = 0; time < 2; ++time) {
            const std::size_t before = mark();
            press(at::roomButton(room));
            EXPECT_EQ(gc->CurCam(), room);
            EXPECT_EQ(pictureOf(at::kFeed), "Images/Cams/" + room);
            EXPECT_EQ(playsSince(before, sound::kSwitch).size(), 1u);
        }
    }
}

TEST_F(Monitor, theCaptionNamesTheRoomInThePlayersLanguage) {
    struct Case {
        SystemLanguage device;
        const char* caption;
    };
    const Case cases[] = {
        {SystemLanguage::English, "2-B Exit"},
        {SystemLanguage::Spanish, "2-B Entrada"},
        {SystemLanguage::Russian, "2-B Выход"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // startNight carries the store over between starts, so without this the next case would
        // begin with whatever the previous one had saved. Store and language are set before
        // startNight because the session is built from them there.
        store = MemoryStore();  // a first start on this device
        language.set(c.device);
        startNight();
        press(at::kMonitorButton);
        press(at::roomButton("2-B"));
        EXPECT_EQ(textOf(at::kCaption), c.caption);
    }
}

TEST_F(Monitor, theFeedShowsEveryBirdStandingInTheWatchedRoomAndNoOther) {
    startNight();  // Bert, Ronald and Garry start in 1-A, Polly in 1-B
    press(at::kMonitorButton);
    EXPECT_TRUE(shown(std::string(at::kFeed) + "/Bert 1-A"));
    EXPECT_TRUE(shown(std::string(at::kFeed) + "/Ronald 1-A"));
    EXPECT_TRUE(shown(std::string(at::kFeed) + "/Garry 1-A"));
    EXPECT_FALSE(shown(std::string(at::kFeed) + "/Polly 1-B 1"));

    press(at::roomButton("1-B"));
    EXPECT_TRUE(shown(std::string(at::kFeed) + "/Polly 1-B 1"));
    EXPECT_FALSE(shown(std::string(at::kFeed) + "/Bert 1-A"));

    // None of the four birds starts in 2-A and the quiet night keeps them in their first rooms, so
    // the whole list of feed children must be inactive, not just the pictures named above.
    press(at::roomButton("2-A"));
    SceneObject& feed = object(at::kFeed);
    for (std::size_t i = 0; i < feed.childCount(); ++i) {
        EXPECT_FALSE(feed.childAt(i).activeInHierarchy()) << feed.childAt(i).name();
    }
}

TEST_F(Monitor, aPoseTheFeedHasNoPictureForShowsAnEmptyRoom) {
    startNight();
    // Polly's pictures in 1-B end in a pose number from 1 to 4, so pose 9 matches none of them.
    // The room's own picture must still appear, with no bird over it.
    night->pollyPose = 9;
    press(at::kMonitorButton);
    press(at::roomButton("1-B"));
    SceneObject& feed = object(at::kFeed);
    for (std::size_t i = 0; i < feed.childCount(); ++i) {
        EXPECT_FALSE(feed.childAt(i).activeInHierarchy()) << feed.childAt(i).name();
    }
    EXPECT_EQ(pictureOf(at::kFeed), "Images/Cams/1-B");
}

}  // namespace
}  // namespace qm::test
