/*
 * Clears the room pictures from the monitor and runs the noise burst, a routine that switches the
 * noise picture on, waits, and switches it off again.
 */
#include "office/CameraView.h"

#include "platform/engine/SceneObject.h"

namespace qm {

void CameraView::HideAllEnemies() {
    for (std::size_t i = 0; i < object().childCount(); ++i) object().childAt(i).hide();
}

Routine CameraView::showWhiteNoise() {
    if (whiteNoise) whiteNoise->enabled = true;
    if (AudioPlayer* staticSound = object().audio()) staticSound->playOneShot();
    if (whiteNoiseAnimation) whiteNoiseAnimation->play(now());
    co_await waitSeconds(0.75);
    if (whiteNoise) whiteNoise->enabled = false;
}

}  // namespace qm
