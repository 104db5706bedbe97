// Automatic players for the scenario runner and the balance report. A player sees only
// what a person at the screen would (active objects, lit doorways, sounds heard) and acts
// only by tapping; it never reads the enemies' hidden positions.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

namespace qm::player {

class Player {
public:
    virtual ~Player() = default;
    // Called before each frame with the sounds heard since the last call.
    virtual void beforeFrame(Engine& engine, double now, std::span<const PlayRecord> heard) = 0;
};

// "idle" (touches nothing) or "guard"; nullptr for any other name.
std::unique_ptr<Player> makePlayer(std::string_view policy);

// Taps the centre of the object at `path` if it is active; returns what received the tap.
SceneObject* tapPath(Engine& engine, std::string_view path);
bool isActive(const Engine& engine, std::string_view path);

}  // namespace qm::player
