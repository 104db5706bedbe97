/*
 * Turns game values into event values and passes events to the engine's analytics service, which
 * is looked up again at each send.
 */
#include "services/AnalyticsEvents.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace qm {

std::int32_t energyTenths(float energy) {
    // nearbyint rounds in the default mode: to nearest, ties to even (45 -> 4, 55 -> 6).
    return static_cast<std::int32_t>(std::nearbyint(energy / 10.0f));
}

// Carries the name together with the enumerator's number, so Hard gives "Hard" and 2.
EnumValue difficultyValue(DifficultyLevel level) {
    return {std::string(difficultyName(level)), static_cast<std::int32_t>(level)};
}

// Without a service the event is dropped, not kept for later.
void sendEvent(Engine& engine, const std::string& name) {
    if (AnalyticsService* analytics = engine.services().analytics) analytics->customEvent(name);
}

void sendEvent(Engine& engine, const std::string& name, const EventValues& values) {
    if (AnalyticsService* analytics = engine.services().analytics) {
        analytics->customEvent(name, values);
    }
}

}  // namespace qm
