/*
 * Moves birds in a loop of steps, each one choosing a room, drawing a wait and refreshing the
 * feed. Small helpers turn a bird's name into its position, its next room and its doors for walk,
 * while pollyCycle drives the base class's pose steps. Both loops test the hour only before a
 * step, so a wait under way at 6 runs out first.
 */
#include "enemies/StoryNight.h"

#include "office/GameController.h"

namespace qm {

void StoryNight::placeEnemies(bool withRonald) {
    bertPosition = "1-A";
    garryPosition = "1-A";
    pollyPosition = "1-B";
    ronaldPosition = withRonald ? "1-A" : "";
}

std::string& StoryNight::positionOf(const std::string& enemy) {
    if (enemy == "Bert") return bertPosition;
    if (enemy == "Ronald") return ronaldPosition;
    if (enemy == "Polly") return pollyPosition;
    return garryPosition;
}

// Meant for the three walkers: a name other than Bert or Ronald, Polly included, gets Garry's next
// room.
std::string StoryNight::nextPositionOf(const std::string& enemy) {
    if (enemy == "Bert") return getNextBertPosition();
    if (enemy == "Ronald") return getNextRonaldPosition();
    return getNextGarryPosition();
}

bool StoryNight::isDoorPosition(const std::string& enemy, const std::string& position) {
    if (position == "Right Door") return true;
    return enemy == "Garry" ? position == "3-A" : position == "Left Door";
}

void StoryNight::attack(const std::string& enemy) {
    // A second attack while the first one's picture shows would end the night twice.
    if (gameController->isGameOver) return;
    startRoutine(gameController->Attack(enemy));
}

Routine StoryNight::walk(std::string enemy, WalkerTimes times, bool firstWait, std::function<bool()> stop) {
    if (firstWait) co_await waitSeconds(draw(times.first));
    for (;;) {
        if (gameController->Hour() >= 6) co_return;
        if (stop && stop()) co_return;
        const std::string next = nextPositionOf(enemy);
        float t;
        if (isDoorPosition(enemy, next)) {
            t = draw(times.door);
            // The same t goes to the office and to the wait below, so a bird that draws 6 seconds
            // at a door stays there for those 6.
            startRoutine(gameController->ShowEnemy(enemy, next, t));
        } else {
            t = draw(times.room);
        }
        std::string& position = positionOf(enemy);
        // position refers to the live field, so the old room is copied before the overwrite.
        // moveEnemy comes after it because its redraw reads the new value.
        const std::string old = position;
        position = next;
        moveEnemy(old, next);
        co_await waitSeconds(t);
    }
}

Routine StoryNight::pollyCycle(float first, Range cycle) {
    co_await waitSeconds(first);
    for (;;) {
        if (gameController->Hour() >= 6) co_return;
        // Her pose is raised before this call returns, so movePolly below redraws the new one.
        startRoutine(getNextPollyPosition());
        const float t = draw(cycle);
        movePolly(pollyPosition);
        co_await waitSeconds(t);
    }
}

}  // namespace qm
