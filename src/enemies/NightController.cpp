#include "enemies/NightController.h"

#include <map>
#include <utility>

#include "office/CameraView.h"
#include "office/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qm {

namespace {

using Graph = std::map<std::string, std::vector<std::string>>;

const Graph& bertGraph() {
    static const Graph g = {
        {"1-A", {"2-A"}},
        {"2-A", {"2-B", "4-A", "4-B", "3-A"}},
        {"2-B", {"2-A"}},
        {"3-A", {"2-A", "Left Door"}},
        {"3-B", {"2-A", "4-B", "Right Door"}},
        {"4-A", {"2-A"}},
        {"4-B", {"2-A", "3-B", "Right Door"}},
        {"Left Door", {"3-A"}},
        {"Right Door", {"3-B", "2-A"}},
    };
    return g;
}

const Graph& ronaldGraph() {
    static const Graph g = {
        {"1-A", {"2-A"}},
        {"2-A", {"2-B", "4-B", "3-A"}},
        {"2-B", {"2-A", "4-C"}},
        {"3-A", {"2-A", "Left Door"}},
        {"3-B", {"2-A", "4-B", "Right Door"}},
        {"4-B", {"2-A", "3-B", "Right Door"}},
        {"4-C", {"2-B"}},
        {"Left Door", {"3-A"}},
        {"Right Door", {"3-B", "2-A"}},
    };
    return g;
}

const Graph& garryGraph() {
    static const Graph g = {
        {"1-A", {"2-A"}},
        {"2-A", {"2-B", "3-A", "4-B", "4-A"}},
        {"2-B", {"2-A", "4-C"}},
        {"3-A", {"2-A"}},
        {"3-B", {"2-A", "4-B", "Right Door"}},
        {"4-A", {"2-A"}},
        {"4-B", {"2-A", "3-B", "Right Door"}},
        {"4-C", {"2-B"}},
        {"Right Door", {"3-B", "2-A"}},
    };
    return g;
}

}  // namespace

std::span<const std::string> NightController::candidates(const std::string& enemy, const std::string& from) {
    const Graph* graph = enemy == "Bert"     ? &bertGraph()
                         : enemy == "Ronald" ? &ronaldGraph()
                         : enemy == "Garry"  ? &garryGraph()
                                             : nullptr;
    if (!graph) return {};
    auto it = graph->find(from);
    if (it == graph->end()) return {};
    return it->second;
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

std::string NightController::getNextBertPosition() {
    auto next = candidates("Bert", bertPosition);
    return next.empty() ? std::string() : getRandom(next);
}

std::string NightController::getNextRonaldPosition() {
    auto next = candidates("Ronald", ronaldPosition);
    return next.empty() ? std::string() : getRandom(next);
}

std::string NightController::getNextGarryPosition() {
    auto next = candidates("Garry", garryPosition);
    return next.empty() ? std::string() : getRandom(next);
}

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
    auto showPicture = [&view](const std::string& name) {
        // A picture the scene lacks is skipped.
        if (SceneObject* picture = view.child(name)) picture->show();
    };
    if (bertPosition == cam) showPicture("Bert " + cam);
    if (garryPosition == cam) showPicture("Garry " + cam);
    if (pollyPosition == cam) showPicture("Polly " + cam + " " + std::to_string(pollyPose));
    if (ronaldPosition == cam) showPicture("Ronald " + cam);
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

}  // namespace qm
