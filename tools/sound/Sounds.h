// The game's sounds, designed: each listed sound's own synthesis (or, for a sound the
// list gains before it has a design, a generic one for its shape), at kRate, exactly as
// long as the list says, levelled to its loudness with its peak under -1 dBFS.
#pragma once

#include <vector>

#include "scenes/AssetList.h"
#include "sound/Dsp.h"

namespace qm::sound {

constexpr double kCeilingDb = -1.5;  // peak ceiling, a little under the -1 dBFS the game allows

std::vector<float> synthesise(const SoundAsset& sound);

}  // namespace qm::sound
