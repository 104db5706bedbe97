// What a snapshot reads: the scripts of the current scene that hold the game's state,
// found once when the scene starts, and the table of state fields written from them.
// A field the scene does not have is null. A new field is one more row in the table.
#pragma once

#include <span>
#include <string_view>

#include "play/Json.h"

namespace qm {
class Engine;
class SettingsStore;
class SceneObject;
class GameController;
class NightController;
class CallTextScript;
class Night1;
class Night3;
class Night5;
class Night6;
class StartSceneController;
class MenuExtras;
class EndlessGameController;
class OfflineAdUnitSdk;
class OfflineAdNetwork;
class MemoryClipboard;
}  // namespace qm

namespace qm::play {

// What the run has around the game, whatever the scene: the advertising networks and
// the clipboard the share sheet writes to. Any of them may be null.
struct RunServices {
    const OfflineAdUnitSdk* adUnit = nullptr;
    const OfflineAdNetwork* placement = nullptr;
    const MemoryClipboard* clipboard = nullptr;
};

struct SceneView {
    const Engine* engine = nullptr;
    const SettingsStore* store = nullptr;
    RunServices services;
    const GameController* controller = nullptr;
    const NightController* night = nullptr;
    const CallTextScript* callText = nullptr;
    const SceneObject* whiteNoise = nullptr;
    // The nights with events of their own.
    const Night1* night1 = nullptr;
    const Night3* night3 = nullptr;
    const Night5* night5 = nullptr;
    const Night6* night6 = nullptr;
    // The menus.
    const StartSceneController* menu = nullptr;
    const MenuExtras* extras = nullptr;
    const EndlessGameController* endless = nullptr;

    // Walks the scene once for the scripts; what it lacks stays null.
    static SceneView of(const Engine& engine, const SettingsStore& store, RunServices services = {});
};

struct SnapshotField {
    std::string_view name;
    void (*write)(const SceneView& view, JsonWriter& out);
};

std::span<const SnapshotField> snapshotFields();

// Every field of the table, as members of the object being written.
void writeState(const SceneView& view, JsonWriter& out);

}  // namespace qm::play
