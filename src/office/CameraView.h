// The picture area of the camera monitor: its direct children are the enemy pictures of
// the rooms (and nothing else), and it plays the burst of white noise that covers a change.
#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Script.h"
#include "platform/engine/Widgets.h"

namespace qm {

class CameraView : public Script {
public:
    Picture* whiteNoise = nullptr;            // not a child of this view
    Animator* whiteNoiseAnimation = nullptr;  // the white-noise object's animation

    // Hides every direct child, in order; grandchildren are left alone.
    void HideAllEnemies();
    // Shows the noise for 0.75 s with one static one-shot. Bursts do not queue.
    Routine showWhiteNoise();
};

}  // namespace qm
