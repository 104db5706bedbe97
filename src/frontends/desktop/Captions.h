// The caption lines for the sounds that tell the player something: a footstep in the
// halls, Polly setting off, a door. Keyed by the sound's resource path; sounds that only
// set the mood (the hum, the clicks, the theme, the screams over an attack) have none.
#pragma once

#include <optional>
#include <string_view>

namespace qm::desktop {

// How long a caption stays at the bottom of the screen, in real seconds.
inline constexpr double kCaptionSeconds = 2.5;

// The line shown when this sound is heard, if it carries information.
std::optional<std::string_view> captionFor(std::string_view clip);

}  // namespace qm::desktop
