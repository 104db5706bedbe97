// The browser game's presentation: the Presenter with the canvas, text, Web Audio and
// options backends, fed the page's decoded input (in CSS pixels of the canvas, mapped
// to the logical screen through the letterbox) and run one frame per animation frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontends/web/CanvasBackend.h"
#include "frontends/web/LocalStorageStore.h"
#include "frontends/web/WebAudioOut.h"
#include "frontends/web/WebGame.h"
#include "present/Presenter.h"

namespace qm::web {

// The localStorage prefix of the players' options (volumes, captions...), beside the settings.
inline constexpr const char* kOptionsPrefix = "quillmarsh.options.";
// The player's progress (the nights won, the best endless time) as one text item under
// this prefix, apart from the settings and the options.
inline constexpr const char* kProgressPrefix = "quillmarsh.progress.";

// The options as stored, and back; a missing or foreign item keeps the default.
present::PlayerOptions loadOptions(const SettingsStore& store);
void saveOptions(SettingsStore& store, const present::PlayerOptions& options);

class WebApp final : private present::FrameClock, private present::OptionsKeeper, private present::ProgressKeeper {
public:
    static constexpr double kMaxFrameSeconds = 0.1;  // a longer real frame (a throttled tab) counts as this
    // The longest a scene stands still for picture files that do not arrive.
    static constexpr double kLongestWaitMs = 10000;

    explicit WebApp(WebGame& game);
    ~WebApp() override;
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // One animation frame at `milliseconds` of page time.
    void frame(double milliseconds);

    // Input from the page, points in CSS pixels of the canvas.
    void pointer(present::InputEvent::Kind kind, float x, float y, int pointerId);
    void key(bool down, const std::string& code, bool repeat, bool shift);
    void padButton(int index);
    void padStick(float value);
    void visibility(bool visible);
    // A notice the page asks for by its text key (offline play ready, how to keep progress);
    // a key that is not one of the page's notices is ignored.
    void pageNotice(std::string_view key);
    // The canvas changed size (CSS pixels and device pixel ratio already applied to it).
    void resized(int cssWidth, int cssHeight);

    present::Presenter& presenter() { return *presenter_; }
    const present::Presenter& presenter() const { return *presenter_; }
    // How long the page's work took in each frame that drew (milliseconds, in order), and
    // when the first frame was drawn (page time in milliseconds; negative before).
    const std::vector<float>& drawnFrameMs() const { return drawnFrameMs_; }
    // The same for the frames that also took in a new picture or laid out a new text.
    const std::vector<float>& makingFrameMs() const { return makingFrameMs_; }
    double firstFrameAt() const { return firstFrameAt_; }
    // The longest frame that stood still to make a scene's pictures (milliseconds).
    double longestStallMs() const { return longestStallMs_; }
    // Where the logical screen sits on the canvas, in CSS pixels.
    const present::Letterbox& cssBox() const { return cssBox_; }

private:
    double now() const override;
    void keep(const present::PlayerOptions& options) override;
    void keep(const present::ProgressRecord& record) override;
    void updatePageTexts();

    WebGame& game_;
    LocalStorageStore optionsStore_;
    LocalStorageStore progressStore_;
    CanvasPictures pictures_;
    CanvasTexts texts_;
    CanvasSink sink_;
    WebAudioOut audio_;
    std::unique_ptr<present::Presenter> presenter_;
    present::Letterbox cssBox_;
    double lastMs_ = -1;
    double clock_ = 0;
    bool firstFrame_ = true;
    std::string pageTextsLanguage_;
    std::vector<float> drawnFrameMs_;
    std::vector<float> makingFrameMs_;
    double firstFrameAt_ = -1;
    double longestStallMs_ = 0;
    double waitingSince_ = -1;  // page time the scene began to wait for picture files
};

}  // namespace qm::web
