// The presenter around a scene, reported headlessly: what it tells the player of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/engine/Resources.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "present/LayoutProbe.h"
#include "session/GameSession.h"

namespace qm::present {
namespace {

// Every text ten pixels a character and one line of its size.
class CharTexts : public TextRaster {
public:
    // The width counts bytes, so it equals ten a character only for ASCII. The single line runs
    // from 0 to the end of the text, whatever breaks it holds.
    TextMetrics measure(const TextKey& key) override {
        return {static_cast<int>(key.text.size()) * 10, key.pixelSize, {{0, key.text.size()}}};
    }
    // No pixels are made: the test reads texts from the layout report, which needs measurements
    // alone.
    Laid render(const TextKey&, int) override { return {}; }
    void release(RasterHandle) override {}
};

// A store whose saving the test decides.
class SavingStore : public SettingsStore {
public:
    SaveState state = SaveState::UpToDate;
    std::int32_t getInt(std::string_view k, std::int32_t f) const override { return values.getInt(k, f); }
    float getFloat(std::string_view k, float f) const override { return values.getFloat(k, f); }
    std::string getString(std::string_view k, std::string_view f) const override { return values.getString(k, f); }
    void setInt(std::string_view k, std::int32_t v) override { values.setInt(k, v); }
    void setFloat(std::string_view k, float v) override { values.setFloat(k, v); }
    void setString(std::string_view k, std::string_view v) override { values.setString(k, v); }
    bool hasKey(std::string_view k) const override { return values.hasKey(k); }
    std::vector<StoredEntry> entries() const override { return values.entries(); }
    // Answers with the test's own field and never asks the MemoryStore, so a state lasts until the
    // test sets another.
    SaveState saveState() const override { return state; }
    MemoryStore values;
};

// Walks the store through Delayed, UpToDate, MemoryOnly and Delayed again, running frames after
// each change so the presenter can see it. A notice belongs to the change of state, not to the
// state itself.
TEST(Presenter, tellsOnceEachTimeSavingWaitsForAnotherCopyOrFails) {
    FakeResources resources;
    SavingStore store;
    FixedDeviceLanguage device{SystemLanguage::English};
    GameSession session(
        SessionSetup{.resources = resources, .store = store, .deviceLanguage = device, .scenes = [](Engine& e) {
                         e.addScene("Room", [](SceneObject&, Engine&) {});
                     }});
    CharTexts texts;
    std::ostringstream errors;
    LayoutProbe probe(session.engine(), texts, {}, errors);
    ASSERT_TRUE(session.engine().startScene("Room"));
    // Takes a fresh report on each call and gives the shown notice, or an empty string when the
    // report has no such item.
    auto notice = [&]() -> std::string {
        const LayoutReport report = probe.report();
        auto it =
            std::find_if(report.begin(), report.end(), [](const LayoutItem& i) { return i.path == "notice/text"; });
        return it == report.end() ? "" : it->text;
    };
    probe.frames(2);
    EXPECT_EQ(notice(), "");
    store.state = SaveState::Delayed;
    probe.frames(1);
    EXPECT_EQ(notice(), "Another copy of the game is open. Saving will wait until it closes.");
    // The state is still Delayed here, so the notice has to go by its own time, and the half
    // second carries the probe past that time.
    probe.seconds(Presenter::kNoticeSeconds + 0.5);
    EXPECT_EQ(notice(), "") << "told once, not for as long as it lasts";
    store.state = SaveState::UpToDate;
    probe.frames(1);
    EXPECT_EQ(notice(), "") << "catching up needs no word";
    store.state = SaveState::MemoryOnly;
    probe.frames(1);
    EXPECT_EQ(notice(), "Could not save. Your last change may be lost.");
    // No UpToDate and no waiting come between the two troubles, so the second notice must replace
    // the first while that one may still be showing.
    store.state = SaveState::Delayed;
    probe.frames(1);
    EXPECT_EQ(notice(), "Another copy of the game is open. Saving will wait until it closes.");
    EXPECT_EQ(errors.str(), "");
}

}  // namespace
}  // namespace qm::present
