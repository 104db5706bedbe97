#include "scenes/SoundCaptions.h"

namespace qm {

namespace {

constexpr SoundCaption kCaptions[] = {
    {"audio/enemy voice/polly run", "Polly is running!"},
    {"audio/enemy voice/polly move", "a servo whirrs on stage"},
    {"audio/scare noise/Garry cry", "a rasping cry somewhere"},
    {"audio/office/door", "a door slams"},
    {"audio/office/phone ring", "the phone rings"},
    {"audio/enemy voice/Fool Voise", "someone laughs"},
    // The birds moving about out of sight.
    {"audio/scare noise/scare noise1", "something moves in the halls"},
    {"audio/scare noise/scare noise2", "something moves in the halls"},
    {"audio/scare noise/scare noise3", "something moves in the halls"},
    {"audio/scare noise/scare noise4", "something moves in the halls"},
    {"audio/scare noise/scare noise5", "something moves in the halls"},
    {"audio/scare noise/scare noise6", "something moves in the halls"},
};

}  // namespace

std::span<const SoundCaption> soundCaptions() { return kCaptions; }

}  // namespace qm
