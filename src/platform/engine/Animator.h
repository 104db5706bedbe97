// An animation controller: named bool flags that the backend's animations follow (a
// door's "isOpen"), and a simple animation that can be played again and again. The
// scene builder says which animation a front end plays and which flag it follows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace qm {

// The presentational animation a front end plays for an object; the game's timings are
// the same whatever it plays.
enum class AnimationKind : std::uint8_t {
    None,
    DoorSlide,        // slides up out of its rectangle while the flag is set, down while it is not
    TranscriptSlide,  // slides open while the flag is set, shut to its tab while it is not
    Flicker,          // rolls and flickers from each play of the simple animation on
    Lunge,            // from each time it shows: zooms in with a shake and a flash, then holds still
};

class Animator {
public:
    AnimationKind kind = AnimationKind::None;
    std::string flag;  // the flag a slide follows
    // Tags the animation: what a front end plays, and the flag it follows.
    void present(AnimationKind what, std::string followed = {}) {
        kind = what;
        flag = std::move(followed);
    }
    bool flagSet() const { return getBool(flag); }

    bool getBool(const std::string& name) const {
        auto it = flags_.find(name);
        return it != flags_.end() && it->second;
    }
    void setBool(const std::string& name, bool value) { flags_[name] = value; }
    const std::map<std::string, bool>& flags() const { return flags_; }

    // Starts the object's simple animation from its beginning.
    void play(double now) {
        ++plays_;
        lastPlay_ = now;
    }
    int plays() const { return plays_; }
    double lastPlay() const { return lastPlay_; }

private:
    std::map<std::string, bool> flags_;
    int plays_ = 0;
    double lastPlay_ = -1;
};

}  // namespace qm
