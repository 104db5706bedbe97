// The two routine shapes every story night shares: the walker (Bert, Ronald and Garry
// walk the room graph, stopping at the doors) and Polly's pose-and-run cycle. A night
// gives each a few ranges of seconds.
#pragma once

#include <functional>
#include <string>

#include "enemies/NightController.h"
#include "platform/engine/Random.h"

namespace qm {

// Seconds, drawn as a real number from the closed range.
struct Range {
    float low;
    float high;
};

struct WalkerTimes {
    Range first;  // the first wait
    Range room;   // after a move inside the building
    Range door;   // at a door: the time the office waits before its door check
};

class StoryNight : public NightController {
protected:
    void placeEnemies(bool withRonald = true);

    // `enemy` is "Bert", "Ronald" or "Garry". Without `firstWait` the first step runs at
    // once. `stop`, if given, ends the routine at its next step when it holds.
    Routine walk(std::string enemy, WalkerTimes times, bool firstWait = true, std::function<bool()> stop = {});
    Routine pollyCycle(float first, Range cycle);

    float draw(Range r) { return random().rangeFloat(r.low, r.high); }
    std::string& positionOf(const std::string& enemy);
    std::string nextPositionOf(const std::string& enemy);
    // "Left Door" and "Right Door" for Bert and Ronald; "3-A" and "Right Door" for Garry.
    static bool isDoorPosition(const std::string& enemy, const std::string& position);
    // Starts the office's attack, unless the night is already over.
    void attack(const std::string& enemy);
};

}  // namespace qm
