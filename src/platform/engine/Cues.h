// What a front end adds of its own around a scene object, which the game never hears of:
// a card with a few words over the first seconds the object shows, a sound when it shows,
// a loop while it stays shown. Scene builders tag them; they play through the front
// end's own speakers, never through an engine audio player, so no trace lists them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Resources.h"

namespace qm {

struct Cue {
    enum class Kind : std::uint8_t {
        Card,   // the words of `textKey`, fading in and out over the first seconds
        Sound,  // `clip` once, `delay` seconds of game time after the object shows
        Loop,   // `clip` looping while the object is active and `holds` says so
    };
    Kind kind = Kind::Sound;
    std::string textKey;
    AudioClip clip;
    AudioBus bus = AudioBus::Effects;
    double delay = 0;
    std::function<bool()> holds;  // unset: always

    static Cue card(std::string key) {
        Cue c;
        c.kind = Kind::Card;
        c.textKey = std::move(key);
        return c;
    }
    static Cue sound(AudioClip clip, AudioBus bus, double delay = 0) {
        Cue c;
        c.kind = Kind::Sound;
        c.clip = std::move(clip);
        c.bus = bus;
        c.delay = delay;
        return c;
    }
    static Cue loop(AudioClip clip, AudioBus bus, std::function<bool()> holds = {}) {
        Cue c;
        c.kind = Kind::Loop;
        c.clip = std::move(clip);
        c.bus = bus;
        c.holds = std::move(holds);
        return c;
    }
};

}  // namespace qm
