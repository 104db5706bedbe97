// The players' options: they change what is shown and heard, never the rules of a night.
// Kept by each front end beside its own preferences, apart from the game's settings store.
#pragma once

#include <cmath>

namespace qm::present {

struct PlayerOptions {
    static constexpr int kMaxVolume = 100;
    static constexpr int kNeutralBrightness = 50;
    int masterVolume = 100;               // 0..100, scales both below
    int musicVolume = 100;                // the music bus
    int effectsVolume = 100;              // the effects bus: every other sound
    bool captions = false;                // a caption line for the sounds that tell the player something
    bool reducedFlashing = false;         // gentle fades for the static and the doorway blinks
    int brightness = kNeutralBrightness;  // 0..100: the frame through a gamma curve, 50 as drawn
    bool warningSeen = false;             // the flashing-lights and loud-sounds warning was dismissed
    friend bool operator==(const PlayerOptions&, const PlayerOptions&) = default;
};

// The exponent of the gamma curve the frame is shown through (each channel c in 0..1
// becomes c to this power): 1 at the neutral 50, down to 0.5 at 100, which lifts the
// darks (a 10% grey shows as 32%), and up to 2 at 0.
inline float brightnessGamma(int brightness) {
    return std::exp2(static_cast<float>(PlayerOptions::kNeutralBrightness - brightness) /
                     static_cast<float>(PlayerOptions::kNeutralBrightness));
}

}  // namespace qm::present
