// Automatic players for the scenario runner and the balance report. A player sees only
// what a person at the screen would (active objects, lit doorways, sounds heard) and acts
// only by tapping; it never reads the enemies' hidden positions.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

namespace qm::play {

class Player {
public:
    virtual ~Player() = default;
    // Called before each frame the game plays, with the seconds of game time since the
    // scene started and the sounds heard since the last call.
    virtual void beforeFrame(Engine& engine, double now, std::span<const PlayRecord> heard) = 0;

    // Told of every tap the player makes: the path it aimed at and what received it
    // (nullptr when nothing did). Set by whoever watches the player, such as the runner.
    std::function<void(std::string_view path, const SceneObject* hit)> onTap;

protected:
    // Taps the centre of the object at `path` if it is active; returns what received the tap.
    SceneObject* tap(Engine& engine, std::string_view path);
    // The same for an object already found at `path` (null for none).
    SceneObject* tap(Engine& engine, SceneObject* target, std::string_view path);
};

// "idle" (touches nothing) or "guard"; nullptr for any other name.
std::unique_ptr<Player> makePlayer(std::string_view policy);
// The names makePlayer knows, for messages.
inline constexpr std::string_view kPolicies[] = {"idle", "guard"};

bool isActive(const Engine& engine, std::string_view path);

}  // namespace qm::play
