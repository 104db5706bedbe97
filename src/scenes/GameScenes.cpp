#include "scenes/GameScenes.h"

#include <string>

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

}  // namespace

void registerGameScenes(Engine& engine) {
    engine.addScene("StartScene", buildStartScene);
    engine.setHomeScene("StartScene");
    engine.addScene("Night1", nightScene<Night1>(addFool));
    engine.addScene("Night2", nightScene<Night2>());
    engine.addScene("Night3", nightScene<Night3>(addSuit));
    engine.addScene("Night4", nightScene<Night4>());
    engine.addScene("Night5", nightScene<Night5>(addGhost));
    engine.addScene("Night6", nightScene<Night6>(addBreakIn));
    engine.addScene("Night7", nightScene<Night7>());
    engine.addScene("EndlessNight", buildEndlessNightScene);
    engine.addScene("CustomNightmare", buildCustomNightmareScene);
    engine.addScene("MenuExtras", buildMenuExtrasScene);
}

}  // namespace qm
