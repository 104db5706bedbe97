/*
 * Pairs sound clips with the translation keys of their captions in one constant table, handed out
 * whole as a read-only view.
 */
#include "scenes/SoundCaptions.h"

namespace qm {

namespace {

// Clip path without an extension, then caption key; the six scare noises share one key and so one
// caption.
constexpr SoundCaption kCaptions[] = {
    {"audio/enemy voice/polly run", "ui.caption.pollyRuns"},
    {"audio/enemy voice/polly move", "ui.caption.servo"},
    {"audio/scare noise/Garry cry", "ui.caption.cry"},
    {"audio/office/door", "ui.caption.door"},
    {"audio/office/phone ring", "ui.caption.phone"},
    {"audio/enemy voice/Fool Voise", "ui.caption.laugh"},
    // The birds moving about out of sight.
    {"audio/scare noise/scare noise1", "ui.caption.movement"},
    {"audio/scare noise/scare noise2", "ui.caption.movement"},
    {"audio/scare noise/scare noise3", "ui.caption.movement"},
    {"audio/scare noise/scare noise4", "ui.caption.movement"},
    {"audio/scare noise/scare noise5", "ui.caption.movement"},
    {"audio/scare noise/scare noise6", "ui.caption.movement"},
    // The front end's own sounds of the 6 AM win.
    {"audio/front/win chime", "ui.caption.chime"},
    {"audio/front/win fanfare", "ui.caption.fanfare"},
};

}  // namespace

// The table has static storage, so the view stays valid, and its length follows the rows.
std::span<const SoundCaption> soundCaptions() { return kCaptions; }

}  // namespace qm
