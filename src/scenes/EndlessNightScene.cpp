#include "enemies/EndlessNight.h"
#include "menus/EndlessGameController.h"
#include "scenes/OfficeScene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace qm {

// The office run by the endless controller; its end screen carries the time survived
// and a share button above the office's continue button.
void buildEndlessNightScene(SceneObject& root, Engine& engine) {
    EndlessGameController* endless = nullptr;
    OfficeScene office = buildOffice(root, engine, [&endless](SceneObject& object) -> GameController& {
        endless = &object.addScript<EndlessGameController>();
        return *endless;
    });
    EndlessNight& night = office.nightObject->addScript<EndlessNight>();
    attachNight(office, night);
    night.endlessGameController = endless;

    SceneObject& endScreen = *endless->endScreen;
    if (Picture* picture = endScreen.picture()) {
        picture->path = engine.loadPicture("Images/Office/endless end");
    }
    Text& finalTime = *addTextObject(endScreen, "FinalTimeText", {560, 360, 800, 200}, "", 150).text();
    finalTime.align = TextAlign::Center;
    finalTime.bold = true;
    endless->FinalTimeText = &finalTime;
    addButtonObject(endScreen, "ShareButton", {760, 800, 400, 110}, "Images/Office/share button")
        .button()
        ->addListener([endless] { endless->share(); });
}

}  // namespace qm
