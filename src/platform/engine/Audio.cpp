/*
 * Turns every play and stop into a record in report(), which updates the main voice's state, tells
 * the observer, and hands the backend only stops and plays that are heard.
 */
#include "platform/engine/Audio.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qm {

AudioPlayer::AudioPlayer(SceneObject& object) : object_(object), id_(object.engine().nextPlayerId()) {}

AudioPlayer::~AudioPlayer() {
    // Reaches the engine through the object, so both must still exist when the player is
    // destroyed.
    if (AudioBackend* backend = object_.engine().audioBackend()) backend->forget(id_);
}

void AudioPlayer::report(PlayKind kind, const AudioClip& which) {
    Engine& engine = object_.engine();
    PlayRecord record;
    record.kind = kind;
    record.clip = which.path;
    record.source = which.source.empty() ? which.path : which.source;
    record.player = &object_;
    record.playerId = id_;
    record.heard = kind != PlayKind::Stop && object_.activeInHierarchy() && which.valid();
    record.loop = kind == PlayKind::Play && loop;
    record.time = engine.scheduler().now();
    record.length = which.length;
    if (kind == PlayKind::Play) {
        // A play on an inactive object or without a valid clip leaves the voice not playing;
        // one-shots never change this state.
        playing_ = record.heard;
        playingSince_ = record.time;
    } else if (kind == PlayKind::Stop) {
        playing_ = false;
    }
    if (AudioObserver* observer = engine.audioObserver()) observer->onPlay(record);
    if (AudioBackend* backend = engine.audioBackend(); backend && (record.heard || kind == PlayKind::Stop)) {
        backend->play(record);
    }
}

void AudioPlayer::playOneShot(const AudioClip& oneShot) { report(PlayKind::OneShot, oneShot); }
void AudioPlayer::play() { report(PlayKind::Play, clip); }
void AudioPlayer::stop() { report(PlayKind::Stop, clip); }

bool AudioPlayer::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    // A 3-second clip started at 10 counts as playing until just before 13.
    return object_.engine().scheduler().now() < playingSince_ + clip.length;
}

}  // namespace qm
