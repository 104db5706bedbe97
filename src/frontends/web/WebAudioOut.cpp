/*
 * Carries play requests, volumes, pauses and the list of clips to keep across to the qm_audio
 * functions in JavaScript, holding no playing state of its own. Both play() and keepClips() look
 * paths up through the shared resource table, and a path with no address there is skipped. Player
 * ids tie a later stop or forget to an earlier play.
 */
#include "frontends/web/WebAudioOut.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

// js/audio.js
extern "C" {
// kind: 0 one-shot, 1 the player's main voice (started over), 2 stop.
void qm_audio_play(int kind, double playerId, const char* url, int bus, double volume, int loop);
void qm_audio_forget(double playerId);
void qm_audio_volumes(double master, double music, double effects);
void qm_audio_paused(int paused);
// Addresses separated by a line break: decoded now, the others dropped unless sounding.
void qm_audio_keep(const char* urls);
}

namespace qm::web {

std::string WebAudioOut::urlOf(const PlayRecord& record) const {
    const std::string& path = record.source.empty() ? record.clip : record.source;
    std::string url = resources_.soundFile(path).string();
    // A source without a file falls back to the plain clip; when the path already is the clip, a
    // second lookup would give nothing new.
    if (url.empty() && path != record.clip) url = resources_.soundFile(record.clip).string();
    return url;
}

void WebAudioOut::play(const PlayRecord& record, AudioBus bus) {
    const auto id = static_cast<double>(record.playerId);
    // Handled before the address lookup, so a stop gets through even for a record whose recording
    // has no file.
    if (record.kind == PlayKind::Stop) {
        qm_audio_play(2, id, "", 0, 0, 0);
        return;
    }
    const std::string url = urlOf(record);
    if (url.empty()) return;
    // A record may come without a player, or with one that has no audio: it then sounds at full
    // volume.
    const float volume = record.player && record.player->audio() ? record.player->audio()->volume : 1.0f;
    qm_audio_play(record.kind == PlayKind::Play ? 1 : 0, id, url.c_str(), bus == AudioBus::Music ? 1 : 0,
                  std::clamp(volume, 0.0f, 1.0f), record.kind == PlayKind::Play && record.loop ? 1 : 0);
}

void WebAudioOut::forget(std::uint64_t playerId) { qm_audio_forget(static_cast<double>(playerId)); }

void WebAudioOut::setVolumes(int master, int music, int effects) {
    // Percent to gain: 35 gives 0.35 and 150 is held to 1.0. Dividing by 100.0 keeps the fraction
    // an integer division would lose.
    auto unit = [](int v) { return std::clamp(v, 0, 100) / 100.0; };
    qm_audio_volumes(unit(master), unit(music), unit(effects));
}

void WebAudioOut::setPaused(bool paused) { qm_audio_paused(paused ? 1 : 0); }

void WebAudioOut::keepClips(const std::vector<std::string>& clips) {
    std::string urls;
    for (const std::string& clip : clips) {
        const std::string url = resources_.soundFile(clip).string();
        if (url.empty()) continue;
        if (!urls.empty()) urls += '\n';
        urls += url;
    }
    qm_audio_keep(urls.c_str());
}

}  // namespace qm::web
