// What the page shows, as JSON, for the browser tests and for a person at the console
// (quillmarsh.inspect()): the scene and its clock, the focus, where the logical screen
// sits on the canvas, the drawing totals and every active object with its place on the
// logical screen, picture, text, control role and, for tagged animations, its openness.
// Also the frame times the performance figures are made from.
#pragma once

#include <string>

#include "frontends/web/WebApp.h"
#include "platform/engine/Engine.h"

namespace qm::web {

std::string inspectJson(const Engine& engine, const WebApp& app);

// The frames' timing: how many frames drew, the 50th and 99th percentile and the longest
// of their work in milliseconds, the same of those that made a picture or text, when the
// first was drawn, the longest frame that stood still for pictures, and the wasm memory's size.
std::string frameStatsJson(const WebApp& app);

}  // namespace qm::web
