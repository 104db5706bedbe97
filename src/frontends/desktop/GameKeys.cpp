/*
 * Builds the table that ties keyboard keys and gamepad controls to the scene paths of the buttons
 * they tap. InputRouter searches it in order and stops at the first entry for a key, so a scancode
 * should appear once; its help text follows the same order.
 */
#include "frontends/desktop/GameKeys.h"

#include "scenes/OfficeScene.h"

namespace qm {

std::vector<desktop::KeyBinding> gameKeyBindings() {
    using desktop::KeyBinding;
    // The fields are key, second key, path, action for the help, help group, gamepad button and
    // trigger. The lights use triggers, so their button is left invalid.
    std::vector<KeyBinding> keys = {
        {SDL_SCANCODE_A, SDL_SCANCODE_UNKNOWN, "Office/doorButtons/LeftDoorButton", "left door", "",
         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_AXIS_INVALID},
        {SDL_SCANCODE_D, SDL_SCANCODE_UNKNOWN, "Office/doorButtons/RightDoorButton", "right door", "",
         SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_AXIS_INVALID},
        {SDL_SCANCODE_Q, SDL_SCANCODE_UNKNOWN, "Office/doorButtons/LeftLightButton", "left light", "",
         SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
        {SDL_SCANCODE_E, SDL_SCANCODE_UNKNOWN, "Office/doorButtons/RightLightButton", "right light", "",
         SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
        {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN, "computer/MonitorButton", "monitor", "", SDL_CONTROLLER_BUTTON_Y,
         SDL_CONTROLLER_AXIS_INVALID},
    };
    const SDL_Scancode digits[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
                                   SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9};
    const SDL_Scancode keypad[] = {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3,
                                   SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6,
                                   SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};
    const std::vector<std::string>& rooms = cameraRooms();
    // The limit of 9 matches the two digit arrays; a tenth room would get no key.
    for (std::size_t i = 0; i < rooms.size() && i < 9; ++i) {
        // The group text must be the same for all the cameras: the help joins equal groups into
        // one line, such as "1 to 9", instead of nine.
        keys.push_back({digits[i], keypad[i], "camMenu/Map/" + rooms[i], "camera " + rooms[i],
                        "cameras " + rooms.front() + " to " + rooms.back() + ", in map order",
                        SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_INVALID});
    }
    keys.push_back({SDL_SCANCODE_R, SDL_SCANCODE_UNKNOWN, "HUD/ChargeButton", "recharge", "", SDL_CONTROLLER_BUTTON_X,
                    SDL_CONTROLLER_AXIS_INVALID});
    keys.push_back({SDL_SCANCODE_T, SDL_SCANCODE_UNKNOWN, "HUD/Transcript", "transcript", "",
                    SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID});
    return keys;
}

}  // namespace qm
