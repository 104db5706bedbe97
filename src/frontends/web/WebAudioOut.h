// The speakers in a browser: Web Audio, with a gain for each bus under a master gain.
// The browser lets sound start only from a tap, so the page resumes the audio context
// in its first tap handler (and again after the page was hidden); until then voices are
// silent but their requests are kept as on a phone. Clips are the compressed copies;
// their lengths, which time the game, never come from here. JavaScript side: js/audio.js.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "present/Backend.h"

namespace qm::web {

class WebAudioOut final : public present::AudioOut {
public:
    explicit WebAudioOut(const Resources& resources) : resources_(resources) {}

    void play(const PlayRecord& record, AudioBus bus) override;
    void forget(std::uint64_t playerId) override;
    void setVolumes(int master, int music, int effects) override;
    void setPaused(bool paused) override;
    void keepClips(const std::vector<std::string>& clips) override;

private:
    // The address of the recording that plays: the player's language's voice when it has one.
    std::string urlOf(const PlayRecord& record) const;

    const Resources& resources_;
};

}  // namespace qm::web
