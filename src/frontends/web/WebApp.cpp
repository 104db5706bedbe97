#include "frontends/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>

#include "frontends/web/WebKeys.h"
#include "present/KeyMap.h"
#include "scenes/SoundCaptions.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::web {

// clang-format off
// The page's own texts (the portrait notice), in the player's language.
EM_JS(void, qm_page_texts, (const char* rotate, const char* language), {
    const element = document.getElementById("qm-rotate-text");
    if (element) element.textContent = UTF8ToString(rotate);
    document.documentElement.lang = UTF8ToString(language);
});
// Whether the page is used by finger only (a phone or tablet): no key hints then.
EM_JS(int, qm_touch_only, (), {
    return window.matchMedia && matchMedia("(pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches ? 1 : 0;
});
// clang-format on

namespace {

// The page's own notices, by text key; the page may ask for these and no others.
constexpr std::string_view kPageNotices[] = {"ui.web.keepProgress", "ui.web.offline"};

// The one item of the progress record, under kProgressPrefix.
constexpr std::string_view kProgressRecord = "record";
constexpr std::string_view kMaster = "master", kMusic = "music", kEffects = "effects", kCaptions = "captions",
                           kReducedFlashing = "reducedFlashing", kWarningSeen = "warningSeen";

// The page's language tag for a language name, for the browser's own choices (fonts,
// line breaks): the language's voice folder is its ISO 639-1 code.
std::string languageTag(std::string_view name) {
    const std::string_view voice = Localization::voiceOf(name);
    return voice.empty() ? "en" : std::string(voice);
}

void report(std::string_view line) { std::cerr << line << '\n'; }

}  // namespace

present::PlayerOptions loadOptions(const SettingsStore& store) {
    present::PlayerOptions o;
    o.masterVolume = store.getInt(kMaster, o.masterVolume);
    o.musicVolume = store.getInt(kMusic, o.musicVolume);
    o.effectsVolume = store.getInt(kEffects, o.effectsVolume);
    o.captions = store.getInt(kCaptions, o.captions ? 1 : 0) != 0;
    o.reducedFlashing = store.getInt(kReducedFlashing, o.reducedFlashing ? 1 : 0) != 0;
    o.warningSeen = store.getInt(kWarningSeen, o.warningSeen ? 1 : 0) != 0;
    return o;
}

void saveOptions(SettingsStore& store, const present::PlayerOptions& o) {
    store.setInt(kMaster, o.masterVolume);
    store.setInt(kMusic, o.musicVolume);
    store.setInt(kEffects, o.effectsVolume);
    store.setInt(kCaptions, o.captions ? 1 : 0);
    store.setInt(kReducedFlashing, o.reducedFlashing ? 1 : 0);
    store.setInt(kWarningSeen, o.warningSeen ? 1 : 0);
}

WebApp::WebApp(WebGame& game)
    : game_(game),
      optionsStore_(kOptionsPrefix, report),
      progressStore_(kProgressPrefix, report),
      pictures_(game.resources()),
      audio_(game.resources()) {
    present::PresenterSetup setup;
    setup.keys = present::gameKeyMap();
    setup.captions = soundCaptions();
    setup.pictures = game.resources().picturePaths();
    setup.ads = game.houseAds();
    setup.options = loadOptions(optionsStore_);
    // A record that cannot be read is taken as empty, and the next win writes a good one.
    setup.progress = present::parseProgress(progressStore_.getString(kProgressRecord));
    setup.firstStartWarning = true;
    setup.hints = qm_touch_only() == 0;  // "F1: keys" means nothing to a finger
    present::Backends backends{pictures_, texts_, sink_, audio_, *this, this};
    backends.progressKeeper = this;
    presenter_ = std::make_unique<present::Presenter>(game.engine(), backends, std::move(setup), std::cerr);
    game.onNotice([this](const std::string& notice) { presenter_->notify(notice); });
    updatePageTexts();
}

WebApp::~WebApp() { game_.onNotice({}); }

double WebApp::now() const { return emscripten_get_now() / 1000.0; }

void WebApp::keep(const present::PlayerOptions& options) { saveOptions(optionsStore_, options); }

void WebApp::pageNotice(std::string_view key) {
    for (std::string_view known : kPageNotices) {
        if (known == key) presenter_->notify(std::string(Parameters::Localization().localize(known)));
    }
}

void WebApp::keep(const present::ProgressRecord& record) {
    progressStore_.setString(kProgressRecord, present::formatProgress(record));
}

void WebApp::updatePageTexts() {
    const std::string& language = Parameters::Localization().Language();
    if (language == pageTextsLanguage_) return;
    pageTextsLanguage_ = language;
    const std::string rotate(Parameters::Localization().localize("ui.web.rotate"));
    qm_page_texts(rotate.c_str(), languageTag(language).c_str());
}

void WebApp::frame(double milliseconds) {
    const double started = emscripten_get_now();
    const double real = lastMs_ < 0 ? 0.0 : std::clamp((milliseconds - lastMs_) / 1000.0, 0.0, kMaxFrameSeconds);
    lastMs_ = milliseconds;
    if (pictures_.waitingForFiles() || pictures_.inFlight() > 0) {
        // A scene whose pictures are still arriving stands still, undrawn, as a desktop
        // scene does while its pictures are rasterised; what has arrived is made now. A
        // file that never comes holds the game up for kLongestWaitMs at most.
        presenter_->screen().finishPending();
        if (waitingSince_ < 0) waitingSince_ = started;
        const bool stillComing = pictures_.waitingForFiles() && started - waitingSince_ < kLongestWaitMs;
        longestStallMs_ = std::max(longestStallMs_, emscripten_get_now() - started);
        if (stillComing) return;
    }
    waitingSince_ = -1;
    presenter_->update(real);
    const double candidate = firstFrame_ ? 0.0 : clock_ + real;
    double dt = 0;
    if (game_.engine().runFrame(candidate)) {
        dt = firstFrame_ ? 0.0 : candidate - clock_;
        clock_ = candidate;
        firstFrame_ = false;
    }
    presenter_->afterFrame(dt, clock_);
    updatePageTexts();
    if (presenter_->screen().lastFrame().drawn) {
        const double finished = emscripten_get_now();
        // A night of an hour at 60 frames a second is 216000 numbers: kept whole.
        drawnFrameMs_.push_back(static_cast<float>(finished - started));
        const present::FrameStats& last = presenter_->screen().lastFrame();
        if (last.rasterised > 0 || last.laidOut > 0) makingFrameMs_.push_back(static_cast<float>(finished - started));
        if (firstFrameAt_ < 0) firstFrameAt_ = finished;
    }
}

void WebApp::pointer(present::InputEvent::Kind kind, float x, float y, int pointerId) {
    presenter_->handle(present::pointerEvent(kind, cssBox_.toLogical(x, y), pointerId));
}

void WebApp::key(bool down, const std::string& code, bool repeat, bool shift) {
    const present::Key k = keyFromCode(code);
    if (k == present::Key::Unknown) return;
    using K = present::InputEvent::Kind;
    presenter_->handle(present::keyEvent(down ? K::KeyDown : K::KeyUp, k, repeat, shift));
}

void WebApp::padButton(int index) {
    if (auto button = padButtonFromIndex(index)) presenter_->handle(present::padEvent(*button));
}

void WebApp::padStick(float value) {
    present::InputEvent stick;
    stick.kind = present::InputEvent::Kind::PadStick;
    stick.value = std::clamp(value, -1.0f, 1.0f);
    presenter_->handle(stick);
}

void WebApp::visibility(bool visible) { presenter_->setWindowFocus(visible); }

void WebApp::resized(int cssWidth, int cssHeight) {
    cssBox_ = present::Letterbox::fit(cssWidth, cssHeight);
    presenter_->screen().invalidate();
}

}  // namespace qm::web
