// Builds the office of every night scene: the doors and lights, the camera monitor with
// its map and feed, the clock, energy, recharge, transcript, goose mask, the enemies at
// the doors, the attack pictures and the end screens, wired to a GameController.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qm {

class GameController;
class NightController;
class CameraView;

// The nine camera rooms, in map order.
const std::vector<std::string>& cameraRooms();

struct OfficeScene {
    GameController* controller = nullptr;
    CameraView* cameraView = nullptr;
    SceneObject* office = nullptr;       // the panning office, world space
    SceneObject* cameraFeed = nullptr;   // parent of the enemy pictures on the monitor
    SceneObject* nightObject = nullptr;  // where the night script goes
};

using ControllerFactory = std::function<GameController&(SceneObject& object)>;

// Everything but the night script. `makeController` adds the office script (default:
// a plain GameController) to the object it is given.
OfficeScene buildOffice(SceneObject& root, Engine& engine, const ControllerFactory& makeController = {});

// A button of the end screens: its picture's glyph at the left end, the translation of
// `key` beside it.
SceneObject& addEndButton(SceneObject& screen, const char* name, Rect rect, const char* picture, const char* key);

// Puts a night script in place: on the night object, wired both ways.
void attachNight(OfficeScene& office, NightController& night);

// A night scene whose enemy script is `T` (default scene start of its own).
template <class T>
SceneBuilder nightScene(std::function<void(OfficeScene&, T&)> extra = {}) {
    return [extra](SceneObject& root, Engine& engine) {
        OfficeScene office = buildOffice(root, engine);
        T& night = office.nightObject->addScript<T>();
        attachNight(office, night);
        if (extra) extra(office, night);
    };
}

}  // namespace qm
