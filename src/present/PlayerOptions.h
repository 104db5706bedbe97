// The players' options: they change what is shown and heard, never the rules of a night.
// Kept by each front end beside its own preferences, apart from the game's settings store.
#pragma once

namespace qm::present {

struct PlayerOptions {
    static constexpr int kMaxVolume = 100;
    int masterVolume = 100;        // 0..100, scales both below
    int musicVolume = 100;         // the music bus
    int effectsVolume = 100;       // the effects bus: every other sound
    bool captions = false;         // a caption line for the sounds that tell the player something
    bool reducedFlashing = false;  // gentle fades for the static and the doorway blinks
    bool warningSeen = false;      // the flashing-lights and loud-sounds warning was dismissed
    friend bool operator==(const PlayerOptions&, const PlayerOptions&) = default;
};

}  // namespace qm::present
