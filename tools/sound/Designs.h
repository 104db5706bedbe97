// Every designed sound of the game: each returns exactly `take.count` samples at kRate,
// not yet levelled (Sounds.cpp brings them to their loudness).
#pragma once

#include "sound/Kit.h"

namespace qm::sound {

// The office.
Signal phoneRing(Take& take);
Signal cameraSwitch(Take& take);
Signal buttonClick(Take& take);
Signal shutterDoor(Take& take);
Signal electricityHum(Take& take);  // a seamless loop of whole mains cycles
Signal feedStatic(Take& take);
Signal gooseMask(Take& take);
Signal pictureGlitch(Take& take);

// The scare noises.
Signal metalScrape(Take& take);
Signal distantFootsteps(Take& take);
Signal clank(Take& take);
Signal machineGroan(Take& take);
Signal woodKnocks(Take& take);
Signal whisperSweep(Take& take);

// The birds.
Signal garryCry(Take& take);
Signal pollyRun(Take& take);
Signal pollyMove(Take& take);
Signal foolVoice(Take& take);
Signal bertScream(Take& take);
Signal ronaldScream(Take& take);
Signal pollyScream(Take& take);
Signal garryScream(Take& take);

// The menu.
constexpr double kThemePeriod = 8.0;  // the menu starts the theme again every 8 s
Signal menuTheme(Take& take);

// The front end's own: the 6 AM win and the office's ambience.
Signal winChime(Take& take);
Signal winFanfare(Take& take);
Signal officeAmbience(Take& take);  // a seamless loop: a desk fan and the mains hum

// A quiet stand-in for a recorded call, used only when the calls cannot be voiced.
Signal callStandIn(Take& take);

}  // namespace qm::sound
