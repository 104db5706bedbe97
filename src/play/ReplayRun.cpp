/*
 * Steps a replay through a session of its own until it stops, then writes a single line with the
 * state reached. The session is built from what `watching` sets up, so `watching` is declared
 * first and outlives it.
 */
#include "play/ReplayRun.h"

#include "play/Snapshot.h"
#include "platform/services/AdSdks.h"
#include "replay/Playback.h"
#include "session/GameSession.h"

namespace qm::play {

std::optional<std::string> playReplay(const replay::Replay& replay, Resources& resources, Trace& trace) {
    replay::Watching watching(replay);
    GameSession session(watching.setup(resources, nullptr));
    replay::Watching::silence(session);
    Engine& engine = session.engine();
    replay::Playback playback(engine, replay);
    if (playback.start()) {
        while (playback.step()) {
        }
    }
    // Reached even when start() fails, so there is an end line in that case too.
    trace.setTime(playback.played());
    JsonWriter line = trace.beginLine("end");
    line.key("reason").string("replay");
    const RunServices services{session.offlineAdUnit(), session.offlinePlacement(), &watching.clipboard()};
    writeState(SceneView::of(engine, watching.store(), services), line);
    trace.endLine(line);
    trace.flush();
    return playback.parted();
}

}  // namespace qm::play
