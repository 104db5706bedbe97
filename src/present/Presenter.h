// What the player sees and hears around the engine, for every front end: the frame
// (the scene and the layers over it), input decoded by the front end routed through
// the layers to the game, focus, options, captions, notices and the sounds on their
// buses. A front end owns one, hands it its backends and its events, and runs the loop.
#pragma once

#include <functional>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "present/Backend.h"
#include "present/Captions.h"
#include "present/Cues.h"
#include "present/HouseAds.h"
#include "present/InputRouter.h"
#include "present/Layers.h"
#include "present/PauseLayer.h"
#include "present/Progress.h"
#include "present/ReplayLayer.h"
#include "present/ScrollLayer.h"
#include "present/Screen.h"

namespace qm::present {

struct Backends {
    PictureRaster& pictures;
    TextRaster& texts;
    DrawSink& sink;
    AudioOut& audio;
    FrameClock& clock;
    OptionsKeeper* keeper = nullptr;           // none: the options are not remembered
    Display* display = nullptr;                // none: the options cannot change the full screen
    ProgressKeeper* progressKeeper = nullptr;  // none: the progress is not remembered
};

struct PresenterSetup {
    std::vector<KeyBinding> keys;
    PictureBudget pictureBudget;  // unlimited unless the front end sets it
    CaptionTable captions;
    std::vector<std::string> pictures;  // every picture path there is (see Screen::setCatalogue)
    HouseAds ads;
    PlayerOptions options;
    ProgressRecord progress;         // as remembered from earlier runs
    bool hints = true;               // the "F1" reminder at the start of a scene with bound keys
    bool firstStartWarning = false;  // the flashing and loud-sounds warning until it is dismissed
    // How the player's keyboard prints a key, for the help; unset: the key's own name.
    std::function<std::string(Key)> keyLabel;
    // Each night's random seed: this one for every night when set, so that a night plays
    // again exactly from the same input; else a fresh one from `freshSeed` whenever a
    // night loads (a player's nights differ); with neither the engine keeps its own.
    std::optional<std::uint64_t> seed;
    std::function<std::uint64_t()> freshSeed;
    // Watching a night again; none: the game-over screen offers nothing.
    ReplayHooks replays;
};

class Presenter : private AudioBackend {
public:
    static constexpr double kHintSeconds = 6;
    static constexpr double kNoticeSeconds = 3;

    Presenter(Engine& engine, Backends backends, PresenterSetup setup, std::ostream& err);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // One decoded event: the layers over the game first, top down, then the game.
    void handle(const InputEvent& event);
    // The window's own focus (lost, minimised, hidden): the game's focus, of which the
    // engine hears every change. Losing it in a night opens the pause menu, so the player
    // comes back to a paused night. The game also stands still under a layer that pauses
    // it (pause, options, help), held without a word to its scripts.
    void setWindowFocus(bool focused);
    bool gameFocused() const { return focused_; }
    // Keeps held-key and stick panning going with the real time passed (not under the card).
    void update(double realSeconds);
    // After a frame that passed `dt` of game time: animations on, then the frame drawn
    // at `gameTime` unless `draw` is false. Shown unless `show` is false.
    void afterFrame(double dt, double gameTime, bool draw = true, bool show = true);
    // Draws the current state in full without showing it, for a capture.
    void redraw(double gameTime);
    // What the last frame showed, item by item (see LayoutReport.h), made without drawing
    // or rasterising anything.
    LayoutReport layout();

    // A short message for the player (the share sheet's "Copied to the clipboard").
    void notify(std::string notice);
    // The message showing now, or "".
    std::string notice() const;
    // The caption line showing now (captions on and a telling sound heard lately), or "".
    std::string caption() const;

    const PlayerOptions& options() const { return options_; }
    // Takes the options whole, held within their ranges, applies them to the sound and
    // the drawing at once, and keeps them.
    void setOptions(const PlayerOptions& options);
    bool optionsOpen() const { return optionsLayer_->up(); }
    const OptionsPanel& optionsPanel() const { return optionsLayer_->panel(); }
    // What the options panel shows now, beyond the options: full screen, the language.
    OptionsState optionsState() const { return optionsLayer_->state(); }
    bool warningShown() const { return warningLayer_->up(); }
    bool helpShown() const { return helpLayer_->up(); }
    bool pauseShown() const { return pauseLayer_->up(); }
    // A replay plays on the engine: the game hears no input, focus or pause from here,
    // and the presenter only shows it (gameFocused() tells whether to play it on).
    void setWatching(bool watching);
    bool watching() const { return replayLayer_->watching(); }
    bool watchAgainOffered() const { return replayLayer_->offered(); }
    const PauseLayer& pauseMenu() const { return *pauseLayer_; }
    // The seed the last night started from, if the presenter gave it one.
    std::optional<std::uint64_t> nightSeed() const { return nightSeed_; }
    bool cardUp() const { return cardLayer_->up(); }
    // The key help for the current scene: its bound keys and the general ones.
    std::string helpText() const;

    // The player's progress as this front end keeps it.
    ProgressBoard& progress() { return *progress_; }
    const ProgressBoard& progress() const { return *progress_; }

    Screen& screen() { return *screen_; }
    const Screen& screen() const { return *screen_; }
    InputRouter& input() { return *input_; }

private:
    void sceneLoading(int index);
    void sceneStarted();
    void updateFocus();
    void optionsChanged();
    Overlay overlay();
    // A notice when the store starts to hold writes back (another copy of the game has the
    // file) or cannot save at all.
    void watchSaving();
    std::string keyLabel(Key key) const;
    void heard(const std::string& clip);
    void play(const PlayRecord& record) override;
    void forget(std::uint64_t playerId) override;

    Engine& engine_;
    Backends backends_;
    PresenterSetup setup_;
    std::ostream& err_;
    PlayerOptions options_;

    std::unique_ptr<Screen> screen_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<ProgressBoard> progress_;
    std::unique_ptr<CardLayer> cardLayer_;
    std::unique_ptr<OptionsLayer> optionsLayer_;
    std::unique_ptr<WarningLayer> warningLayer_;
    std::unique_ptr<HelpLayer> helpLayer_;
    std::unique_ptr<ScrollLayer> scrollLayer_;
    std::unique_ptr<CuePlayer> cues_;
    std::unique_ptr<PauseLayer> pauseLayer_;
    std::unique_ptr<ReplayLayer> replayLayer_;
    LayerStack layers_;
    std::function<void(const std::string&, int)> previousSceneHook_;
    std::function<void(const std::string&, int)> previousLoadingHook_;
    // What the scene's options controls reach the presenter by: gone with it, so a scene
    // that outlives the presenter taps nothing that is gone.
    std::shared_ptr<Presenter*> self_ = std::make_shared<Presenter*>(this);

    bool windowFocus_ = true;
    bool engineFocus_ = true;  // what the engine was last told
    bool focused_ = true;      // game time runs
    std::optional<std::uint64_t> nightSeed_;
    double sceneStartedAt_ = 0;
    int scenesStarted_ = 0;
    double gameTime_ = 0;  // of the last frame drawn
    SaveState saveState_ = SaveState::UpToDate;
    std::string notice_;
    double noticeUntil_ = 0;
    std::string caption_;
    double captionUntil_ = 0;
};

}  // namespace qm::present
