// The share bridge: the platform steps in their order, the recording bridge, and the
// desktop's clipboard bridge, which never reports a copy that did not happen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/ShareBridge.h"

namespace qm {
namespace {

using Steps = std::vector<std::string>;

TEST(ShareBridge, shareTextTakesThePlatformStepsInTheirOrder) {
    RecordingShareBridge bridge;
    bridge.ShareTextInAnroid("Quillmarsh", "line one\nline two", "Share your high score");
    // The list is compared whole, so a step that is added, left out or moved fails the test.
    EXPECT_EQ(bridge.steps, (Steps{"class android.content.Intent", "create", "setAction ACTION_SEND",
                                   "setType text/plain", "putExtra EXTRA_SUBJECT", "putExtra EXTRA_TEXT",
                                   "currentActivity", "createChooser", "startActivity"}));
    // Stops here when nothing was recorded, because the next line reads element 0.
    ASSERT_EQ(bridge.messages.size(), 1u);
    EXPECT_EQ(bridge.messages[0], (ShareMessage{"Quillmarsh", "line one\nline two", "Share your high score"}));
}

// A platform side without the Intent class: nothing reaches the sheet.
class NothingThere : public RecordingShareBridge {
public:
    // The base call keeps the step recorded, but its result is dropped for an empty reference. The
    // steps that follow are not overridden and so have to cope with that reference.
    JavaRef findClass(const std::string& name) override {
        RecordingShareBridge::findClass(name);
        return {};
    }
};

TEST(ShareBridge, stepsOverAMissingClassShareNothing) {
    NothingThere bridge;
    bridge.ShareTextInAnroid("s", "t", "c");
    EXPECT_TRUE(bridge.messages.empty());
}

struct ClipboardCase {
    const char* name;
    // Makes the write to the clipboard fail, while the steps of the share stay the same.
    bool clipboardFails;
    // Drives the bridge; a full share unless a case breaks the steps.
    std::function<void(ShareBridge&)> share;
    // The text expected on the clipboard afterwards; "before" means that it was left untouched.
    std::string clipboard;
    std::string notice;
};

class ClipboardBridge : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(ClipboardBridge, tellsThePlayerWhatReallyHappened) {
    const ClipboardCase& c = GetParam();
    MemoryClipboard clipboard;
    // A known earlier text tells a clipboard that was left alone from one that was overwritten,
    // even with an empty string.
    clipboard.text = "before";
    clipboard.fails = c.clipboardFails;
    std::vector<std::string> told;
    ClipboardShareBridge bridge(clipboard, [&told](const std::string& notice) { told.push_back(notice); });
    c.share(bridge);
    EXPECT_EQ(clipboard.text, c.clipboard);
    // Exactly one notice per share: neither silence nor a success followed by a failure would
    // pass.
    EXPECT_EQ(told, std::vector<std::string>{c.notice});
    EXPECT_EQ(bridge.lastNotice(), c.notice);
}

const auto fullShare = [](ShareBridge& b) { b.ShareTextInAnroid("Quillmarsh", "the message", "title"); };

// The last row starts the activity without any message put in first. The clipboard itself would
// work there, yet the player must be told that the copy failed, since nothing was written.
INSTANTIATE_TEST_SUITE_P(Sharing, ClipboardBridge,
                         ::testing::Values(ClipboardCase{"written", false, fullShare, "the message", kCopiedNotice},
                                           ClipboardCase{"writeFails", true, fullShare, "before", kCopyFailedNotice},
                                           ClipboardCase{
                                               "startedWithoutAMessage", false,
                                               [](ShareBridge& b) { b.startActivity(b.currentActivity(), JavaRef{}); },
                                               "before", kCopyFailedNotice}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
