// Where the presentation layer puts what it lays over a scene without covering what the
// player must reach: a caption goes where it was meant to, or moves up (then down) until
// it covers no control a tap would find.
#pragma once

#include "platform/engine/Engine.h"

namespace qm::present {

inline constexpr float kPlacementGap = 12;  // logical pixels between a moved box and a control

// `preferred` itself when it covers no active control (a button, toggle, slider, dropdown
// or anything with a tap handler); else the nearest place clear of them straight above
// it, or below it when there is none above; `preferred` when there is none at all.
Rect clearOfControls(const Engine& engine, Rect preferred);

}  // namespace qm::present
