// An animation controller: named bool flags that the backend's animations follow (a
// door's "isOpen"), and a simple animation that can be played again and again.
#pragma once

#include <map>
#include <string>

namespace qm {

class Animator {
public:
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
