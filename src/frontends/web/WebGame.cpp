#include "frontends/web/WebGame.h"

#include <algorithm>
#include <iostream>

#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::web {

namespace {
// The longest step one frame takes, as on the desktop: a tab that was throttled does not
// jump the night forward.
constexpr double kLongestStep = 0.1;

void reportLine(std::string_view line) { std::cerr << line << '\n'; }
}  // namespace

WebGame::WebGame()
    : store_(kSettingsPrefix, reportLine), share_([this](ShareOutcome outcome) {
          const std::string_view key = noticeKey(outcome);
          if (!key.empty()) notice_ = std::string(Parameters::Localization().localize(key));
      }) {
    session_.emplace(SessionSetup{
        .resources = resources_,
        .store = store_,
        .deviceLanguage = language_,
        .share = &share_,
        .errors = &std::cerr,
    });
    // The game opens on the first scene of its list, build index 0.
    if (!engine().sceneNames().empty()) engine().startScene(engine().sceneNames().front());
}

WebGame::~WebGame() = default;

void WebGame::frame(double seconds) {
    const double step = lastFrame_ ? std::clamp(seconds - *lastFrame_, 0.0, kLongestStep) : 0.0;
    lastFrame_ = seconds;
    // A frame without focus passes no game time: the clock stays where it was.
    if (engine().runFrame(gameTime_ + step)) gameTime_ += step;
}

void WebGame::visibility(bool visible) { engine().queueFocus(visible); }

std::string WebGame::takeNotice() { return std::exchange(notice_, {}); }

}  // namespace qm::web
