// The monitor's picture area: hiding every bird at once, and the burst of white noise
// with its static that covers a change of the picture.
#include <gtest/gtest.h>

#include "OfficeFixture.h"

namespace qm::test {
namespace {

// Checks the picture area with the monitor open, in two parts. Hiding the birds is judged by which
// children of the feed still show, while the room is the feed's own picture and stays. The noise
// is a routine run on the night script, judged by the clock, the static sounds recorded and the
// number of times its animation was played.
class CameraViewTest : public OfficeTest {
protected:
    std::vector<std::string> picturesShown() const {
        std::vector<std::string> out;
        SceneObject& feed = object(at::kFeed);
        for (std::size_t i = 0; i < feed.childCount(); ++i) {
            // Counts what can really be seen: a child that is itself switched on but lies under a
            // hidden parent is left out.
            if (feed.childAt(i).activeInHierarchy()) out.push_back(feed.childAt(i).name());
        }
        return out;
    }
};
using CameraView = CameraViewTest;

TEST_F(CameraView, hidingAllBirdsEmptiesThePictureAndDoesNothingToAnEmptyOne) {
    startNight();
    press(at::kMonitorButton);  // 1-A, with three birds in it
    ASSERT_EQ(picturesShown().size(), 3u);
    office.cameraView->HideAllEnemies();
    EXPECT_TRUE(picturesShown().empty());
    EXPECT_EQ(pictureOf(at::kFeed), "Images/Cams/1-A");  // the room itself stays
    office.cameraView->HideAllEnemies();
    EXPECT_TRUE(picturesShown().empty());
    EXPECT_TRUE(shown(at::kFeed));
}

TEST_F(CameraView, aBurstShowsTheNoiseForThreeQuartersOfASecondWithOneStatic) {
    startNight();
    press(at::kMonitorButton);
    runUntil(1);
    const double began = now();
    night->startRoutine(office.cameraView->showWhiteNoise());
    EXPECT_TRUE(whiteNoise());
    runUntil(began + 0.75 - kFrame);
    EXPECT_TRUE(whiteNoise());
    runUntil(began + 0.75);
    EXPECT_FALSE(whiteNoise());

    const auto statics = playsOf(sound::kStatic);
    // Counted from the start of the night, so this also shows that opening the monitor plays no
    // static.
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_TRUE(statics[0].heard);
    EXPECT_EQ(statics[0].kind, PlayKind::OneShot);
    EXPECT_EQ(object(at::kWhiteNoise).animator()->plays(), 1);
}

// Each burst restarts the animation and plays its own static, but the first one still hides the
// noise at 0.75 s. The second, begun at 0.5, does not carry it on to 1.25.
TEST_F(CameraView, twoBurstsHalfASecondApartPlayTwoStaticsAndEndWithTheFirst) {
    startNight();
    press(at::kMonitorButton);
    runUntil(1);
    const double began = now();
    night->startRoutine(office.cameraView->showWhiteNoise());
    runUntil(began + 0.5);
    night->startRoutine(office.cameraView->showWhiteNoise());

    // The samples run past 1.25 s, where the second burst ends, to show that the noise does not
    // come back.
    const std::pair<double, bool> samples[] = {{0.6, true},  {0.75 - kFrame, true}, {0.75, false},
                                               {1.0, false}, {1.25, false},         {1.5, false}};
    for (const auto& [t, noise] : samples) {
        runUntil(began + t);
        EXPECT_EQ(whiteNoise(), noise) << "at " << t << " s";
    }
    const auto statics = playsOf(sound::kStatic);
    ASSERT_EQ(statics.size(), 2u);
    EXPECT_NEAR(statics[1].time - statics[0].time, 0.5, 1e-9);
    EXPECT_EQ(object(at::kWhiteNoise).animator()->plays(), 2);
}

}  // namespace
}  // namespace qm::test
