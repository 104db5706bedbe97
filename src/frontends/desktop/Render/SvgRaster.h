// Renders an SVG file with librsvg at an exact pixel size, filling it (the picture's
// own preserveAspectRatio decides how it sits inside). Safe to call from several
// threads at once: each call parses its own handle.
#pragma once

#include <filesystem>

#include "frontends/desktop/Render/Raster.h"

namespace qm::desktop {

Raster rasteriseSvg(const std::filesystem::path& file, int width, int height);

}  // namespace qm::desktop
