// A night in the office played headlessly: the office over stand-in resources (or the
// game's own files), an in-memory store, recorded analytics and the headless driver at
// 60 frames a second, with handles on the office controller and the night's script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "enemies/NightController.h"
#include "office/CameraView.h"
#include "office/Doors.h"
#include "office/GameController.h"
#include "office/PlayAudio.h"
#include "platform/engine/Headless.h"
#include "platform/engine/Resources.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "scenes/OfficeScene.h"
#include "session/GameSession.h"
#include "settings/SettingsKeys.h"

namespace qm {
// Difficulty values read as names in failure messages.
inline void PrintTo(const EnumValue& v, std::ostream* os) { *os << v.name << " (" << v.value << ")"; }
}  // namespace qm

namespace qm::test {

using Values = std::vector<std::pair<std::string, EventValue>>;

inline constexpr double kFrame = 1.0 / 60.0;

inline EnumValue easy() { return {"Easy", 0}; }
inline EnumValue normal() { return {"Normal", 1}; }
inline EnumValue hard() { return {"Hard", 2}; }

// Where the office's controls and pictures lie.
namespace at {
inline constexpr const char* kLeftDoorButton = "Office/doorButtons/LeftDoorButton";
inline constexpr const char* kRightDoorButton = "Office/doorButtons/RightDoorButton";
inline constexpr const char* kLeftLightButton = "Office/doorButtons/LeftLightButton";
inline constexpr const char* kRightLightButton = "Office/doorButtons/RightLightButton";
inline constexpr const char* kDoorButtons = "Office/doorButtons";
inline constexpr const char* kLeftDoor = "Office/LeftDoor";
inline constexpr const char* kRightDoor = "Office/RightDoor";
inline constexpr const char* kGooseMask = "Office/GooseMask";
inline constexpr const char* kMonitorButton = "computer/MonitorButton";
inline constexpr const char* kComputer = "computer";
inline constexpr const char* kEnergyText = "computer/TextEnergy";
inline constexpr const char* kClockText = "HUD/TextTime";
inline constexpr const char* kChargeButton = "HUD/ChargeButton";
inline constexpr const char* kTranscript = "HUD/Transcript";
inline constexpr const char* kTranscriptText = "HUD/Transcript/TranscriptText";
inline constexpr const char* kCamMenu = "camMenu";
inline constexpr const char* kFeed = "camMenu/camView";
inline constexpr const char* kCaption = "camMenu/CameraText";
inline constexpr const char* kWhiteNoise = "camMenu/WhiteNoise";
inline constexpr const char* kLeftDark = "enemies/leftDark";
inline constexpr const char* kRightDark = "enemies/rightDark";
inline constexpr const char* kDark = "dark";
inline constexpr const char* kVictory = "VictoryScreen";
inline constexpr const char* kEndScreen = "endScreen";
inline constexpr const char* kNight = "Night";
inline constexpr const char* kCamera = "Main Camera";
inline std::string roomButton(const std::string& room) { return "camMenu/Map/" + room; }
inline std::string enemy(const std::string& name) { return "enemies/" + name; }
}  // namespace at

// The sounds the office and the birds make.
namespace sound {
inline constexpr std::string_view kDoor = "audio/office/door";
inline constexpr std::string_view kClick = "audio/office/button click";
inline constexpr std::string_view kSwitch = "audio/office/camera switch";
inline constexpr std::string_view kHum = "audio/office/electricity";
inline constexpr std::string_view kStatic = "audio/office/static";
inline constexpr std::string_view kRing = "audio/office/phone ring";
inline constexpr std::string_view kGooseMask = "audio/office/goose mask";
inline constexpr std::string_view kPollyRun = "audio/enemy voice/polly run";
inline constexpr std::string_view kPollyMove = "audio/enemy voice/polly move";
inline constexpr std::string_view kGarryCry = "audio/scare noise/Garry cry";
inline constexpr std::string_view kScareNoisePrefix = "audio/scare noise/scare noise";
}  // namespace sound

class OfficeTest : public ::testing::Test {
protected:
    OfficeTest() {
        // The lengths the game's own files have (src/scenes/AssetList.cpp).
        fake.lengths[std::string(sound::kRing)] = 6.0;
        fake.lengths[std::string(sound::kPollyRun)] = 3.5;
        fake.lengths[std::string(sound::kStatic)] = 0.75;
        fake.lengths[std::string(sound::kGooseMask)] = 0.7;
    }
    ~OfficeTest() override {
        driver.reset();
        session.reset();
    }

    // Plays on the game's own pictures and sounds instead of stand-ins.
    void useGameFiles() { files = std::make_unique<FileResources>(defaultAssetRoots()); }

    // A fresh start of the game on night `n` (1 to 7) at `difficulty`. The scene list is
    // the start scene and seven office nights whose birds stay in their first rooms.
    // The store carries over from an earlier start, as on one device; the events and the
    // clock start anew.
    void startNight(int n = 1, DifficultyLevel difficulty = DifficultyLevel::Normal, std::uint64_t seed = 1) {
        restart(difficulty, seed, [this](Engine& e) {
            e.addScene("StartScene", [](SceneObject&, Engine&) {});
            for (int i = 1; i <= 7; ++i) {
                e.addScene("Night" + std::to_string(i),
                           nightScene<PlainNight>([this](OfficeScene& built, PlainNight& plain) {
                               office = built;
                               night = &plain;
                           }));
            }
        });
        EXPECT_TRUE(driver->start("Night" + std::to_string(n)));
        gc = office.controller;
    }

    // The same on the game's own scene list, whose nights hold the story scripts.
    void startGameScene(const std::string& scene, DifficultyLevel difficulty = DifficultyLevel::Normal) {
        restart(difficulty, 1, {});
        EXPECT_TRUE(driver->start(scene));
        gc = script<GameController>("GameController");
        night = nullptr;
        office = {};
    }

    template <class T>
    T* script(std::string_view path) const {
        SceneObject* o = driver->find(path);
        return o ? o->script<T>() : nullptr;
    }

    // --- What the player sees and does ------------------------------------------------

    SceneObject& object(std::string_view path) const {
        SceneObject* o = driver->find(path);
        if (!o) throw std::runtime_error("the office has no object at \"" + std::string(path) + "\"");
        return *o;
    }
    bool shown(std::string_view path) const { return object(path).activeInHierarchy(); }
    const std::string& textOf(std::string_view path) const { return object(path).text()->text; }
    const std::string& pictureOf(std::string_view path) const { return object(path).picture()->path; }
    // An enemy picture of the camera feed is set to show (the monitor may be closed).
    bool onFeed(const std::string& picture) const { return object(std::string(at::kFeed) + "/" + picture).visible(); }
    bool whiteNoise() const { return object(at::kWhiteNoise).picture()->enabled; }
    // Whoever received the tap, or nullptr when the object is not there to tap.
    SceneObject* tap(std::string_view path) { return driver->tap(path); }
    // A tap that the object itself must receive.
    void press(std::string_view path) {
        SceneObject* target = &object(path);
        EXPECT_EQ(tap(path), target) << "the tap on " << path << " did not reach it";
    }
    void runUntil(double time) { driver->runUntil(time); }
    double now() const { return driver->time(); }
    bool humming() const { return gc->PlayAudio->Electricity->isPlaying(); }

    // --- What was heard and reported ----------------------------------------------------

    std::size_t mark() const { return driver->plays().size(); }
    // Every request to play `clip` (stops left out) since `from`.
    std::vector<PlayRecord> playsSince(std::size_t from, std::string_view clip) const {
        std::vector<PlayRecord> out;
        const auto& all = driver->plays();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].clip == clip && all[i].kind != PlayKind::Stop) out.push_back(all[i]);
        }
        return out;
    }
    std::vector<PlayRecord> playsOf(std::string_view clip) const { return playsSince(0, clip); }
    // The requests to play any clip whose path starts with `prefix`.
    std::vector<PlayRecord> playsStartingWith(std::size_t from, std::string_view prefix) const {
        std::vector<PlayRecord> out;
        const auto& all = driver->plays();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].clip.starts_with(prefix) && all[i].kind != PlayKind::Stop) out.push_back(all[i]);
        }
        return out;
    }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> out;
        for (const auto& e : analytics.events) out.push_back(e.name);
        return out;
    }
    std::vector<AnalyticsEvent> eventsNamed(std::string_view name) const {
        std::vector<AnalyticsEvent> out;
        for (const auto& e : analytics.events) {
            if (e.name == name) out.push_back(e);
        }
        return out;
    }
    static Values valuesOf(const AnalyticsEvent& e) { return e.values.items(); }

    int storedProgress() const { return store.getInt(keys::kMaxCompletedLevel, -1); }

    double frameDt = kFrame;
    FakeResources fake;
    std::unique_ptr<FileResources> files;
    MemoryStore store;
    RecordingAnalytics analytics;
    FixedDeviceLanguage language{SystemLanguage::English};
    std::ostringstream errors;
    std::optional<GameSession> session;
    Engine* engine = nullptr;  // the session's
    std::unique_ptr<HeadlessDriver> driver;
    OfficeScene office;
    PlainNight* night = nullptr;
    GameController* gc = nullptr;

private:
    // `scenes` empty: the game's own list.
    void restart(DifficultyLevel difficulty, std::uint64_t seed, std::function<void(Engine&)> scenes) {
        driver.reset();
        session.reset();
        analytics.events.clear();
        Resources& resources = files ? static_cast<Resources&>(*files) : fake;
        session.emplace(SessionSetup{
            .resources = resources,
            .store = store,
            .deviceLanguage = language,
            .analytics = &analytics,
            .advertising = Advertising::Given,
            .difficulty = difficulty,
            .seed = seed,
            .errors = &errors,
            .scenes = std::move(scenes),
        });
        engine = &session->engine();
        driver = std::make_unique<HeadlessDriver>(*engine, frameDt);
    }
};

}  // namespace qm::test
