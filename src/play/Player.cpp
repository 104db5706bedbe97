/*
 * Makes the player for a policy name and carries out players' taps, which aim at the centre of an
 * object but go to whatever the hit test finds there.
 */
#include "play/Player.h"

#include "play/GuardPlayer.h"
#include "platform/engine/SceneObject.h"

namespace qm::play {

namespace {
class IdlePlayer : public Player {
public:
    void beforeFrame(Engine&, double, std::span<const PlayRecord>) override {}
};
}  // namespace

std::unique_ptr<Player> makePlayer(std::string_view policy) {
    if (policy == "idle") return std::make_unique<IdlePlayer>();
    if (policy == "guard") return std::make_unique<GuardPlayer>();
    return nullptr;
}

bool isActive(const Engine& engine, std::string_view path) {
    SceneObject* o = engine.root() ? engine.root()->find(path) : nullptr;
    return o && o->activeInHierarchy();
}

SceneObject* Player::tap(Engine& engine, std::string_view path) {
    return tap(engine, engine.root() ? engine.root()->find(path) : nullptr, path);
}

// The result can be another object than `o`, one lying over its centre. nullptr means either that
// `o` was missing or inactive, which onTap is not told, or that nothing took the tap, which it is.
SceneObject* Player::tap(Engine& engine, SceneObject* o, std::string_view path) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    SceneObject* hit = engine.hitTest(o->screenRect().center());
    // The watcher hears of the tap first, so whatever the tap plays comes after it.
    if (onTap) onTap(path, hit);
    if (hit) hit->tap();
    return hit;
}

}  // namespace qm::play
