// The office's sound-effect players: the button click, the camera switch, the door and
// the hum of a lit door light.
#pragma once

#include "platform/engine/Audio.h"
#include "platform/engine/Script.h"

namespace qm {

class PlayAudio : public Script {
public:
    AudioPlayer* ButtonClick = nullptr;
    AudioPlayer* CmaraSwitch = nullptr;
    AudioPlayer* Door = nullptr;
    AudioPlayer* Electricity = nullptr;

    void playButtonClick();
    void playCmaraSwitch();
    void playDoor();
    void startPlayElectricity();  // from the clip's beginning, even if it runs already
    void stopPlayElectricity();
};

}  // namespace qm
