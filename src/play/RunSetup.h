// What one scripted run of the game is: the scene it starts on, the seed, the frame step
// and end time, the difficulty and device language it starts with, the automatic player,
// the advertising networks and the timed actions. The runner's command line fills it in;
// the browser's headless page does the same from its address.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/DeviceLanguage.h"
#include "play/Actions.h"
#include "settings/DifficultyLevel.h"

namespace qm::play {

// What the offline advertising networks do: answer every request, or fail every one
// (initialisation, loads and shows), as with no network at all.
enum class AdsMode { Load, Fail };

struct RunSetup {
    std::string scene;
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    double until = 400;
    // What Parameters holds when the game starts.
    DifficultyLevel difficulty = DifficultyLevel::Easy;
    SystemLanguage deviceLanguage = SystemLanguage::English;
    // The automatic player that plays along with the script ("idle" or "guard").
    std::string policy = "idle";
    AdsMode ads = AdsMode::Load;
    ActionScript actions;  // in the order they run
};

}  // namespace qm::play
