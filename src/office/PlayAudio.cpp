/*
 * Passes each sound to its player if one is set: three as overlapping one-shots, the hum as a
 * voice that can be stopped.
 */
#include "office/PlayAudio.h"

namespace qm {

void PlayAudio::playButtonClick() {
    if (ButtonClick) ButtonClick->playOneShot();
}
void PlayAudio::playCmaraSwitch() {
    if (CmaraSwitch) CmaraSwitch->playOneShot();
}
void PlayAudio::playDoor() {
    if (Door) Door->playOneShot();
}
void PlayAudio::startPlayElectricity() {
    if (Electricity) Electricity->play();
}
void PlayAudio::stopPlayElectricity() {
    if (Electricity) Electricity->stop();
}

}  // namespace qm
