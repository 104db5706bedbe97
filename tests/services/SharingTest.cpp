// Sharing a result: the message texts, and the share routine as the victory screen's
// share button runs it, on a device and in the development environment.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "services/Sharing.h"

namespace qm::test {
namespace {

// getline drops the line ends, and a newline at the very end adds no element: "a" and "a\n" both
// give one line. The tests that care about the exact ending compare the full text as well.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// --- The texts -----------------------------------------------------------------------------

TEST(ShareTexts, theStoreLinkIsTheBuildSetting) { EXPECT_EQ(storeLink(), QM_STORE_LINK); }

struct NightTextCase {
    int night;
    const char* firstLine;
};

class NightShareText : public ::testing::TestWithParam<NightTextCase> {};

TEST_P(NightShareText, boastsOfTheNightThenAsksThenLinksTheStoreOnItsOwnLine) {
    const std::string text = nightShareText(GetParam().night);
    EXPECT_EQ(lines(text), (std::vector<std::string>{GetParam().firstLine, "Can you beat it?", QM_STORE_LINK}));
    // Settles what the comparison by lines cannot see: no newline follows the link.
    EXPECT_EQ(text, std::string(GetParam().firstLine) + "\nCan you beat it?\n" + QM_STORE_LINK);
}

INSTANTIATE_TEST_SUITE_P(Sharing, NightShareText,
                         ::testing::Values(NightTextCase{1, "I've completed 1 night at Quillmarsh!"},
                                           NightTextCase{3, "I've completed 3 night at Quillmarsh!"},
                                           NightTextCase{7, "I've completed 7 night at Quillmarsh!"}));

struct EndlessTextCase {
    int hour;
    int min;
    // The time as it must appear in the message, between "is " and the line end.
    const char* result;
};

class EndlessShareText : public ::testing::TestWithParam<EndlessTextCase> {};

// Hour and minute are written as bare numbers: 2 and 5 give "2:5" where a padded format would give
// "2:05", and midnight is "0:0".
TEST_P(EndlessShareText, writesTheTimeInPlainDecimalWithoutLeadingZeros) {
    const EndlessTextCase& c = GetParam();
    EXPECT_EQ(endlessShareText(c.hour, c.min),
              std::string("My result in Endless Nightmare is ") + c.result + "\nCan you beat it?\n" + QM_STORE_LINK);
}

INSTANTIATE_TEST_SUITE_P(Sharing, EndlessShareText,
                         ::testing::Values(EndlessTextCase{2, 5, "2:5"}, EndlessTextCase{0, 0, "0:0"},
                                           EndlessTextCase{12, 30, "12:30"}));

// --- The share button ------------------------------------------------------------------------

class ShareButtonTest : public GameTest {
protected:
    // Plays `night` until it is won, with the victory screen up.
    void winNight(int night) {
        // The scene is named after the number, so 7 starts "Night7". The shared text later takes
        // its night from that scene.
        ASSERT_TRUE(driver.start("Night" + std::to_string(night)));
        driver.advance(1);
        office().victory();
        ASSERT_TRUE(driver.find("VictoryScreen/ShareButton")->activeInHierarchy());
    }
    // True when something took the tap, which does not mean that a share began: a second tap
    // during a running share also returns true.
    bool tapShare() { return driver.tap("VictoryScreen/ShareButton") != nullptr; }
};

TEST_F(ShareButtonTest, sharesTheNightOfTheSceneWithTheGamesSubjectAndTitle) {
    winNight(7);
    ASSERT_TRUE(tapShare());
    ASSERT_EQ(share.messages.size(), 1u);
    EXPECT_EQ(share.messages[0], (ShareMessage{"Quillmarsh", nightShareText(7), "Share your high score"}));
    // The line above builds its expectation with nightShareText itself, so this one checks the
    // wording literally. rfind with position 0 tests whether the text starts with it.
    EXPECT_EQ(share.messages[0].text.rfind("I've completed 7 night", 0), 0u);
}

// The first tap starts a share that lasts until its event is sent. The second falls into that time
// and is ignored, hence one message. After the event the button is free again, and the last tap
// brings the second message.
TEST_F(ShareButtonTest, twoTapsInTheSameMomentOpenOneSheetAndSendOneEventOnceTheFocusIsBack) {
    winNight(1);
    ASSERT_TRUE(tapShare());
    ASSERT_TRUE(tapShare());
    EXPECT_EQ(share.messages.size(), 1u);

    // The sheet covers the game: no focus, and the event waits for it.
    driver.setFocus(false);
    driver.step();
    driver.step();
    EXPECT_EQ(eventCount("Share"), 0);
    driver.setFocus(true);
    driver.step();
    EXPECT_EQ(eventCount("Share"), 1);
    // More frames with the focus back must not send the event again.
    driver.advance(2);
    EXPECT_EQ(eventCount("Share"), 1);

    // Once done, the button shares again.
    ASSERT_TRUE(tapShare());
    EXPECT_EQ(share.messages.size(), 2u);
}

TEST_F(ShareButtonTest, inTheDevelopmentEnvironmentNoSheetOpensYetTheEventIsSentWhenTheWaitEnds) {
    // Set before the night starts, so it already holds when the button is tapped.
    engine.setDevelopmentEnvironment(true);
    winNight(2);
    ASSERT_TRUE(tapShare());
    ASSERT_TRUE(tapShare());
    EXPECT_TRUE(share.messages.empty());
    // Not even the first platform step is taken, so the bridge is left out altogether and not
    // merely stopped before the sheet.
    EXPECT_TRUE(share.steps.empty());
    EXPECT_EQ(eventCount("Share"), 0);  // the wait is first tested in the next frame
    driver.step();
    EXPECT_EQ(eventCount("Share"), 1);
    // The second tap must not have queued an event of its own that turns up later.
    driver.advance(2);
    EXPECT_EQ(eventCount("Share"), 1);
}

TEST_F(ShareButtonTest, aShareCutShortByLeavingTheSceneSendsNoEvent) {
    winNight(1);
    ASSERT_TRUE(tapShare());
    driver.setFocus(false);
    driver.step();
    // Leaves the night while the share still waits for the focus. When the focus returns, the wait
    // is gone with its scene, so the condition that sends the event in the other test has no
    // effect here.
    ASSERT_TRUE(driver.start("StartScene"));
    driver.setFocus(true);
    driver.advance(2);
    EXPECT_EQ(eventCount("Share"), 0);
}

}  // namespace
}  // namespace qm::test
