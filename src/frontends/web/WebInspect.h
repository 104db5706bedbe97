// What the page shows, as JSON, for the browser tests and for a person at the console
// (quillmarsh.inspect()): the scene and its clock, the focus, where the logical screen
// sits on the canvas, the drawing totals and every active object with its place on the
// logical screen, picture, text, control role and, for tagged animations, its openness.
#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "present/Presenter.h"

namespace qm::web {

std::string inspectJson(const Engine& engine, const present::Presenter& presenter, const present::Letterbox& cssBox);

}  // namespace qm::web
