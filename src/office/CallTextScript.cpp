/*
 * Fills the transcript with the text keyed by the night's number, so night 3 reads "call3", and
 * makes taps flip the animator flag that the sliding panel follows.
 */
#include "office/CallTextScript.h"

#include "office/GameController.h"
#include "platform/engine/SceneObject.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm {

void CallTextScript::start() {
    anim = object().animator();
    if (text) {
        const std::string key = "call" + std::to_string(gameController->Night());
        text->text = std::string(Parameters::Localization().localize(key));
    }
    object().onTap = [this] {
        if (gameController->CamMenuIsOpen() || !anim) return;
        anim->setBool("IsOpen", !anim->getBool("IsOpen"));
    };
}

}  // namespace qm
