// The browser game's resources: the table of pictures and sounds made at build time
// (lengths from the original WAV files) and the page-relative address of each file.
// Pictures stay SVG for the browser to rasterise; sounds are compressed copies.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Resources.h"

namespace qm::web {

struct BuiltSound {
    std::string_view path;
    double length;  // seconds, exactly as wavLength() reads the original file
};

// The generated table (build-web/generated/WebAssets.cpp).
const std::vector<std::string_view>& builtPictures();
const std::vector<BuiltSound>& builtSounds();

class WebResources final : public Resources {
public:
    WebResources();

    bool hasPicture(std::string_view path) const override;
    std::optional<double> soundLength(std::string_view path) const override;
    // "assets/<path>.svg" and "assets/<path>.mp3", relative to the page; empty when missing.
    std::filesystem::path pictureFile(std::string_view path) const override;
    std::filesystem::path soundFile(std::string_view path) const override;

    // Every picture path, sorted.
    std::vector<std::string> picturePaths() const;

private:
    std::unordered_map<std::string, bool> pictures_;
    std::unordered_map<std::string, double> sounds_;
};

}  // namespace qm::web
