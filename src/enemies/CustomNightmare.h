// The enemy script of the custom night: which birds take part, whether the office toys
// show, and how fast each bird acts, all as the player set them on the menu's panel.
// Each difficulty's square root divides that bird's waits inside the building.
#pragma once

#include <string>
#include <string_view>

#include "enemies/NightController.h"
#include "platform/engine/Routine.h"

namespace qm {

class SceneObject;

class CustomNightmare : public NightController {
public:
    // The panel's range of difficulties.
    static constexpr float kMinDifficult = 0;
    static constexpr float kMaxDifficult = 20;

    float BertDifficult = 5;
    float RonaldDifficult = 5;
    float PollyDifficult = 5;
    float GarryDifficult = 5;
    SceneObject* toys = nullptr;  // set by the scene

    // A stored difficulty brought into the panel's range; not a number counts as 0.
    static float clampDifficult(float stored);

protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
    Routine garryUpdate();

    // The bird comes when its stored key says so: in its start room, at its stored
    // difficulty, with its routine started; otherwise it is nowhere.
    void takePart(const Bird& bird, float& difficult, Routine (CustomNightmare::*update)());
    // The waits inside the building divided by the root of the difficulty; the door
    // waits never change. The routine ends at 6 AM.
    Pace scaledPace(float difficult, Range step, Range door);
    bool isHere(std::string_view key) const;
    float readDifficult(std::string_view key) const;
};

}  // namespace qm
