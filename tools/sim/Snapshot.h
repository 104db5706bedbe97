// What a snapshot reads: the scripts of the current scene that hold the game's state,
// found once when the scene starts, and the table of state fields written from them.
// A field the scene does not have is null. A new field is one more row in the table.
#pragma once

#include <span>
#include <string_view>

#include "Json.h"

namespace qm {
class Engine;
class SettingsStore;
class SceneObject;
class GameController;
class NightController;
class CallTextScript;
}  // namespace qm

namespace qm::sim {

struct SceneView {
    const Engine* engine = nullptr;
    const SettingsStore* store = nullptr;
    const GameController* controller = nullptr;
    const NightController* night = nullptr;
    const CallTextScript* callText = nullptr;
    const SceneObject* whiteNoise = nullptr;

    // Walks the scene once for the scripts; what it lacks stays null.
    static SceneView of(const Engine& engine, const SettingsStore& store);
};

struct SnapshotField {
    std::string_view name;
    void (*write)(const SceneView& view, JsonWriter& out);
};

std::span<const SnapshotField> snapshotFields();

// Every field of the table, as members of the object being written.
void writeState(const SceneView& view, JsonWriter& out);

}  // namespace qm::sim
