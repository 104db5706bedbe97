// Renders an SVG file with librsvg at an exact pixel size, filling it (the picture's
// own preserveAspectRatio decides how it sits inside). Safe to call from several
// threads at once: each call parses its own handle.
#pragma once

#include <filesystem>
#include <string>

#include "frontends/desktop/Render/Raster.h"

namespace qm::desktop {

Raster rasteriseSvg(const std::filesystem::path& file, int width, int height);
// The same from the file's bytes, read already; `file` stays the base of its references.
Raster rasteriseSvgBytes(const std::string& bytes, const std::filesystem::path& file, int width, int height);

class DiskCache;

// The picture from the cache when it holds it at this size (keyed by the file's bytes, so
// an edited picture is drawn again), else rasterised and stored there. With `keep` false
// only the cache is filled: the result is empty, its error empty when that went well.
Raster cachedPicture(const std::filesystem::path& file, int width, int height, DiskCache* cache, bool keep = true);

}  // namespace qm::desktop
