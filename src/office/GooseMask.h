// A tappable office object that makes its sound on every tap; taps overlap.
#pragma once

#include "platform/engine/Audio.h"
#include "platform/engine/Script.h"

namespace qm {

class GooseMask : public Script {
public:
    AudioPlayer* audioSource = nullptr;

protected:
    void start() override;
};

}  // namespace qm
