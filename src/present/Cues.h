// Plays the cues a scene's objects are tagged with (platform/engine/Cues.h), by game
// time, so a pause holds them as it holds the night: a card fades in and out over the
// first seconds its object shows, a sound plays a set time after its object shows, a loop
// runs while its object is active and its condition holds. The sounds go to the front
// end's speakers under players of their own, never through the engine, so the game and
// its traces hear nothing of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "present/Backend.h"

namespace qm::present {

// The card showing now.
struct CardView {
    std::string textKey;
    float alpha = 0;  // 0..1
};

class CuePlayer {
public:
    static constexpr double kCardIn = 0.6;
    static constexpr double kCardHold = 2.2;
    static constexpr double kCardOut = 1.2;
    // Player ids of the cues' own sounds: far from the engine's, which count up from 1, and
    // still exact as a double, which is how the browser's speakers keep them.
    static constexpr std::uint64_t kFirstId = 1ull << 48;

    // `heard` hears every clip started, for the captions.
    CuePlayer(AudioOut& audio, std::function<void(const std::string& clip)> heard)
        : audio_(audio), heard_(std::move(heard)) {}
    ~CuePlayer() { stopAll(); }
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // A new scene: what the old one's cues sound stops; the new one's tagged objects are
    // found, none of them shown yet.
    void sceneStarted(const SceneObject& root);
    // After a frame at `gameTime`: what has shown since starts, what has gone stops.
    void update(double gameTime);
    // The card showing at `gameTime`, if any (the latest shown, when there are several).
    std::optional<CardView> card(double gameTime) const;
    // The clips the scene's cues may play, to make ready with the scene's own.
    std::vector<std::string> clips() const;

private:
    struct Tracked {
        const SceneObject* object = nullptr;
        const Cue* cue = nullptr;  // gone with its scene: only read while the scene stands
        bool sounds = false;       // kept apart for the old scene's end, when `cue` is gone
        std::uint64_t id = 0;
        bool active = false;
        double shownAt = 0;
        bool played = false;   // a sound: played since it last showed
        bool looping = false;  // a loop: sounding
    };

    void start(Tracked& t, double gameTime);
    void stopAll();

    AudioOut& audio_;
    std::function<void(const std::string&)> heard_;
    std::vector<Tracked> tracked_;
    std::uint64_t nextId_ = kFirstId;
};

}  // namespace qm::present
