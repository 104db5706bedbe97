// Every picture and sound the game can load, by resource path. The asset generator
// makes the sounds (and stand-ins for pictures not drawn yet) from this list, and a test
// checks that each path resolves, so a new path without its asset is caught.
#pragma once

#include <string>
#include <vector>

namespace qm {

enum class SoundShape {
    Click,   // a short transient
    Tone,    // a pitched beep or chime
    Noise,   // filtered noise: static, scrapes, footsteps
    Hum,     // a steady loop
    Ring,    // the office phone
    Voice,   // a creature's cry or scream
    Music,   // the menu theme
    Speech,  // a recorded call (voiced later; a quiet stand-in until then)
};

struct SoundAsset {
    std::string path;
    double seconds;  // the length the game's timing relies on
    SoundShape shape;
};

const std::vector<SoundAsset>& gameSounds();
const std::vector<std::string>& gamePictures();

}  // namespace qm
