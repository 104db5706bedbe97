// Sending the game's analytics events from scripts, and the value conventions they
// share: an energy is reported in tenths rounded half to even, a difficulty by name.
#pragma once

#include <string>

#include "platform/services/Analytics.h"
#include "settings/DifficultyLevel.h"

namespace qm {

class Engine;

// The energy (0 to 100) divided by 10, to the nearest whole number, halves to even.
std::int32_t energyTenths(float energy);
EnumValue difficultyValue(DifficultyLevel level);

// To the engine's analytics service, if it has one.
void sendEvent(Engine& engine, const std::string& name);
void sendEvent(Engine& engine, const std::string& name, const EventValues& values);

}  // namespace qm
