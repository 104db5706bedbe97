// quillmarsh-sim --replay: plays a replay headlessly in a session that touches nothing
// (replay/Playback.h) and writes the runner's end line for the state the night ends in,
// "t" being the game time since the night began.
#pragma once

#include <optional>
#include <string>

#include "play/Trace.h"
#include "platform/engine/Resources.h"
#include "replay/Replay.h"

namespace qm::play {

// Plays `replay` to its end and writes its "end" line (reason "replay") to `trace`.
// Returns why the night did not play as it was recorded, if it did not; the line then
// shows where it stopped.
std::optional<std::string> playReplay(const replay::Replay& replay, Resources& resources, Trace& trace);

}  // namespace qm::play
