// What an object tells or shows of the player's progress, for a front end that keeps its
// own record of it beside its preferences (the game's store keeps only the game's keys).
// The scene builders tag; the game's scripts never read the tags.
#pragma once

#include <cstdint>

namespace qm {

enum class ProgressRole : std::uint8_t {
    None,
    WonScreen,   // shown when a night is won: `entry` is won on `difficulty`
    FinalTime,   // a text with the time a timed night lasted, as "01:38"
    WonMark,     // a picture lit when `entry` was won on `difficulty`, dim when not
    Lock,        // a picture shown while the button it lies on cannot be pressed
    BestTime,    // a text for the longest a timed night lasted
    ChosenNote,  // a text telling whether the night last picked was won on `difficulty`
};

struct ProgressTag {
    ProgressRole role = ProgressRole::None;
    int entry = -1;       // a night by its scene's build index
    int difficulty = -1;  // 0 Easy, 1 Normal, 2 Hard
};

}  // namespace qm
