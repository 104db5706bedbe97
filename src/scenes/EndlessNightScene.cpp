#include "enemies/EndlessNight.h"
#include "menus/EndlessGameController.h"
#include "scenes/OfficeScene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace qm {

// The office run by the endless controller; its end screen carries the time survived
// under its label and a share button above the office's continue button.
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
    SceneObject& finalTimeObject = addTextObject(endScreen, "FinalTimeText", {560, 384, 800, 200}, "", 150);
    Text& finalTime = *finalTimeObject.text();
    finalTime.align = TextAlign::Center;
    finalTime.bold = true;
    endless->FinalTimeText = &finalTime;
    finalTimeObject.progress = {ProgressRole::FinalTime};
    addEndButton(endScreen, "ShareButton", {760, 800, 400, 110}, "Images/Office/share button", "ui.common.share")
        .button()
        ->addListener([endless] { endless->share(); });
    // Last, after the screen's own objects: what the number on the board is.
    addTranslatedText(endScreen, "TimeSurvived", {560, 340, 800, 44}, "ui.endless.timeSurvived", 34);
}

}  // namespace qm
