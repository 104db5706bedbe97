#include "frontends/desktop/Captions.h"

#include <array>
#include <utility>

namespace qm::desktop {

namespace {

// Exact paths first; the numbered scare noises share one line below.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kCaptions{{
    {"audio/enemy voice/polly run", "Polly is running!"},
    {"audio/enemy voice/polly move", "a servo whirrs on stage"},
    {"audio/scare noise/Garry cry", "a rasping cry somewhere"},
    {"audio/office/door", "a door slams"},
    {"audio/office/phone ring", "the phone rings"},
    {"audio/enemy voice/Fool Voise", "someone laughs"},
}};

constexpr std::string_view kScareNoise = "audio/scare noise/scare noise";

}  // namespace

std::optional<std::string_view> captionFor(std::string_view clip) {
    for (const auto& [path, line] : kCaptions) {
        if (clip == path) return line;
    }
    // "scare noise1" to "scare noise6": the birds moving about out of sight.
    if (clip.size() > kScareNoise.size() && clip.substr(0, kScareNoise.size()) == kScareNoise) {
        const std::string_view rest = clip.substr(kScareNoise.size());
        bool digits = true;
        for (char c : rest) digits = digits && c >= '0' && c <= '9';
        if (digits) return "something moves in the halls";
    }
    return std::nullopt;
}

}  // namespace qm::desktop
