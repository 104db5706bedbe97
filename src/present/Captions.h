// Captions: a line along the bottom of the screen when a sound that tells the player
// something is heard and captions are on. Which sounds have one, and what it says, is
// the game's to tell: the scene builders hand over a table from clip to line.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/engine/Audio.h"

namespace qm::present {

// How long a caption stays at the bottom of the screen, in real seconds.
inline constexpr double kCaptionSeconds = 2.5;

using CaptionTable = std::span<const SoundCaption>;

// The text key of the line shown when `clip` is heard, if the table gives it one.
std::optional<std::string_view> captionFor(CaptionTable table, std::string_view clip);

}  // namespace qm::present
