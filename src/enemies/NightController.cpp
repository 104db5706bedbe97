#include "enemies/NightController.h"

#include <algorithm>
#include <utility>

#include "office/CameraView.h"
#include "office/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qm {

std::vector<std::string> NightController::startRooms() {
    std::vector<std::string> rooms;
    for (const Bird& bird : birds()) rooms.push_back(bird.startRoom);
    return rooms;
}

void NightController::start() {
    audioSource = object().audio();
    startRoutine(GarryCry());
}

Routine NightController::GarryCry() {
    for (;;) {
        co_await waitSeconds(random().rangeFloat(100, 150));
        if (audioSource) audioSource->playOneShot(engine().loadClip("audio/scare noise/Garry cry"));
    }
}

std::string NightController::getRandom(std::span<const std::string> elements) {
    if (elements.empty()) return {};
    return elements[static_cast<std::size_t>(random().rangeInt(0, static_cast<int>(elements.size())))];
}

std::string NightController::nextPositionOf(const Bird& bird) {
    // No draw from a position the graph does not list.
    const std::span<const std::string> next = bird.exitsFrom(positionOf(bird));
    return next.empty() ? std::string() : getRandom(next);
}

std::string NightController::getNextBertPosition() { return nextPositionOf(birdNamed("Bert")); }
std::string NightController::getNextRonaldPosition() { return nextPositionOf(birdNamed("Ronald")); }
std::string NightController::getNextGarryPosition() { return nextPositionOf(birdNamed("Garry")); }

void NightController::moveEnemy(const std::string& cam1, const std::string& cam2) {
    const int n = random().rangeInt(1, 7);
    if (audioSource) {
        audioSource->playOneShot(engine().loadClip("audio/scare noise/scare noise" + std::to_string(n)));
    }
    // The last room selected on the monitor, open or not.
    const std::string watched = gameController->CurCam();
    if (watched == cam1 || watched == cam2) {
        if (cameraView) startRoutine(cameraView->showWhiteNoise());
        ShowEnemies(watched);
    }
}

void NightController::movePolly(const std::string& cam1) {
    const std::string watched = gameController->CurCam();
    if (watched == cam1) {
        if (cameraView) startRoutine(cameraView->showWhiteNoise());
        ShowEnemies(watched);
    }
}

void NightController::ShowEnemies(std::string cam) {
    if (!cameraView) return;
    cameraView->HideAllEnemies();
    SceneObject& view = cameraView->object();
    // Several birds in one room are all shown; a picture the scene lacks is skipped.
    for (const Bird& bird : birds()) {
        if (positionOf(bird) != cam) continue;
        if (SceneObject* picture = view.child(bird.feedPicture(cam, pollyPose))) picture->show();
    }
}

Routine NightController::getNextPollyPosition() {
    ++pollyPose;
    if (pollyPose == 5) {
        const std::string room = pollyPosition;
        pollyPosition = "Right Door";
        movePolly(room);
        const AudioClip run = engine().loadClip("audio/enemy voice/polly run");
        if (audioSource) audioSource->playOneShot(run);
        startRoutine(gameController->LightBlink());
        co_await waitSeconds(run.length);
        // Only the door's state at the end of the run counts. Once the night is over
        // (another bird's attack under way, or the end screen up) she starts no second one.
        if (!gameController->RightDoorIsClosed() && !gameController->isGameOver) {
            startRoutine(gameController->Attack("Polly"));
        }
        pollyPosition = room;
        pollyPose = 1;
    } else {
        if (audioSource) audioSource->playOneShot(engine().loadClip("audio/enemy voice/polly move"));
    }
}

// --- The two routine shapes ------------------------------------------------------------

Routine NightController::walk(const Bird* bird, Pace pace) {
    if (pace.first) co_await waitSeconds(pace.first());
    for (;;) {
        if (pace.stop && pace.stop()) co_return;
        const std::string next = nextPositionOf(*bird);
        float wait;
        if (bird->isDoorRoom(next)) {
            // The office shows the bird at the door for as long as the bird waits there.
            wait = draw(pace.door);
            startRoutine(gameController->ShowEnemy(bird->name, next, wait));
        } else {
            wait = pace.step();
        }
        // Position first, then the move, so that a redraw shows the bird where it went.
        std::string& position = positionOf(*bird);
        const std::string old = position;
        position = next;
        moveEnemy(old, next);
        co_await waitSeconds(wait);
    }
}

Routine NightController::pollyCycle(Pace pace) {
    if (pace.first) co_await waitSeconds(pace.first());
    for (;;) {
        if (pace.stop && pace.stop()) co_return;
        startRoutine(getNextPollyPosition());
        const float wait = pace.step();
        // A watched 1-B shows her new pose; during a run she is at the door and nothing redraws.
        movePolly(pollyPosition);
        co_await waitSeconds(wait);
    }
}

Pace NightController::storyWalk(WalkerTimes times) {
    Pace pace;
    if (times.first) pace.first = [this, first = *times.first] { return draw(first); };
    pace.step = [this, room = times.room] { return draw(room); };
    pace.door = times.door;
    pace.stop = [this] { return pastSix(); };
    return pace;
}

Pace NightController::storyPolly(float first, Range cycle) {
    return {
        .first = [first] { return first; },
        .step = [this, cycle] { return draw(cycle); },
        .stop = [this] { return pastSix(); },
    };
}

void NightController::placeBirds(std::initializer_list<std::string_view> absent) {
    for (const Bird& bird : birds()) positionOf(bird) = bird.startRoom;
    for (std::string_view name : absent) positionOf(birdNamed(name)).clear();
}

float NightController::draw(Range r) { return random().rangeFloat(r.low, r.high); }

bool NightController::pastSix() const { return gameController->Hour() >= 6; }

void NightController::attack(const std::string& enemy) {
    // A second attack while the first one's picture shows would end the night twice.
    if (gameController->isGameOver) return;
    startRoutine(gameController->Attack(enemy));
}

}  // namespace qm
