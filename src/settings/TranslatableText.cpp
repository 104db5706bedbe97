#include "settings/TranslatableText.h"

#include "platform/engine/Widgets.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm {

void TranslatableText::Key(std::string_view newKey) {
    key = std::string(newKey);
    localize();
}

void TranslatableText::onEnable() { localize(); }

void TranslatableText::localize() {
    // A scene that forgot to wire the widget shows nothing rather than crashing.
    if (!text) return;
    text->text.assign(Parameters::Localization().localize(key));
}

}  // namespace qm
