/*
 * Builds the game session over the page's store, resources, language and share bridge, and turns
 * share outcomes into localized notices.
 */
#include "frontends/web/WebGame.h"

#include <iostream>

#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::web {

namespace {
void reportLine(std::string_view line) { std::cerr << line << '\n'; }
}  // namespace

WebGame::WebGame()
    : store_(kSettingsPrefix, reportLine), share_([this](ShareOutcome outcome) {
          // An outcome without a text key stays silent, and so does one arriving while no notice
          // handler is set.
          const std::string_view key = noticeKey(outcome);
          if (!key.empty() && notice_) notice_(std::string(Parameters::Localization().localize(key)));
      }) {
    session_.emplace(SessionSetup{
        .resources = resources_,
        .store = store_,
        .deviceLanguage = language_,
        .share = &share_,
        .errors = &std::cerr,
    });
}

WebGame::~WebGame() = default;

}  // namespace qm::web
