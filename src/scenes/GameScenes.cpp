#include "scenes/GameScenes.h"

#include <string>
#include <string_view>

#include "enemies/Night1.h"
#include "enemies/Night2.h"
#include "enemies/Night3.h"
#include "enemies/Night4.h"
#include "enemies/Night5.h"
#include "enemies/Night6.h"
#include "enemies/Night7.h"
#include "scenes/OfficeScene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace qm {

namespace {

// An office object shown by a night's own event, hidden until then.
SceneObject& addNightObject(SceneObject& parent, const char* name, Rect rect, const char* picture) {
    SceneObject& o = addPictureObject(parent, name, rect, picture);
    o.hide();
    return o;
}

void addFool(OfficeScene& office, Night1&) {
    for (int pose = 1; pose <= 2; ++pose) {
        const std::string name = "Fool 4-A " + std::to_string(pose);
        addNightObject(*office.cameraFeed, name.c_str(), {0, 0, 1280, 720}, ("Images/Cams/Enemies/" + name).c_str());
    }
}

void addSuit(OfficeScene& office, Night3& night) {
    night.Suit = &addNightObject(*office.office, "Suit", {1560, 260, 300, 560}, "Images/Office/Suit");
}

void addGhost(OfficeScene& office, Night5& night) {
    night.Goast = &addNightObject(*office.office, "Goast", {560, 200, 360, 640}, "Images/Office/Goast");
}

void addBreakIn(OfficeScene& office, Night6& night) {
    // Shown together: the code only ever hides Garry, when he gets in.
    SceneObject& glass =
        addNightObject(*office.office, "GarryBreckingGlass", {1500, 150, 420, 380}, "Images/Office/broken glass");
    night.GarryBreckingGlass = &glass;
    night.GarryBrecking = &addPictureObject(glass, "GarryBrecking", {40, 20, 340, 360}, "Images/Office/Garry breaking");
}

// A night scene whose card, fading over its first seconds, bears the words of `cardKey`.
SceneBuilder withCard(SceneBuilder build, std::string cardKey) {
    return [build = std::move(build), cardKey = std::move(cardKey)](SceneObject& root, Engine& engine) {
        build(root, engine);
        root.cues.push_back(Cue::card(cardKey));
    };
}

// The scene list in build-index order: a night's index is its night number.
struct GameScene {
    const char* name;
    SceneBuilder (*builder)();
    SceneKind kind = SceneKind::Other;
};
constexpr GameScene kScenes[] = {
    {"StartScene", [] { return SceneBuilder(buildStartScene); }},
    {"Night1", [] { return withCard(nightScene<Night1>(addFool), "ui.card.night1"); }, SceneKind::Night},
    {"Night2", [] { return withCard(nightScene<Night2>(), "ui.card.night2"); }, SceneKind::Night},
    {"Night3", [] { return withCard(nightScene<Night3>(addSuit), "ui.card.night3"); }, SceneKind::Night},
    {"Night4", [] { return withCard(nightScene<Night4>(), "ui.card.night4"); }, SceneKind::Night},
    {"Night5", [] { return withCard(nightScene<Night5>(addGhost), "ui.card.night5"); }, SceneKind::Night},
    {"Night6", [] { return withCard(nightScene<Night6>(addBreakIn), "ui.card.night6"); }, SceneKind::Night},
    {"Night7", [] { return withCard(nightScene<Night7>(), "ui.card.night7"); }, SceneKind::Night},
    {"EndlessNight", [] { return withCard(buildEndlessNightScene, "ui.card.endless"); }, SceneKind::Night},
    {"CustomNightmare", [] { return withCard(buildCustomNightmareScene, "ui.card.custom"); }, SceneKind::Night},
    {"MenuExtras", [] { return SceneBuilder(buildMenuExtrasScene); }},
};

}  // namespace

void registerGameScenes(Engine& engine) {
    for (const GameScene& scene : kScenes) engine.addScene(scene.name, scene.builder(), scene.kind);
    // The hub: the game opens on it and every other scene goes back to it.
    engine.setHomeScene("StartScene");
}

bool isGameScene(std::string_view name) {
    for (const GameScene& scene : kScenes) {
        if (scene.name == name) return true;
    }
    return false;
}

}  // namespace qm
