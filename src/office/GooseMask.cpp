/*
 * Makes a tap play the clip of the object's own audio player.
 */
#include "office/GooseMask.h"

#include "platform/engine/SceneObject.h"

namespace qm {

void GooseMask::start() {
    audioSource = object().audio();
    object().onTap = [this] {
        if (audioSource) audioSource->playOneShot();
    };
}

}  // namespace qm
