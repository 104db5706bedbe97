/*
 * Answers lookups from the built-in asset lists, which the constructor copies into two hash maps.
 * The file methods consult those maps before composing an address, and no file is opened here.
 */
#include "frontends/web/WebResources.h"

namespace qm::web {

WebResources::WebResources() {
    for (std::string_view path : builtPictures()) pictures_.emplace(path, true);
    for (const BuiltSound& sound : builtSounds()) sounds_.emplace(sound.path, sound.length);
}

bool WebResources::hasPicture(std::string_view path) const { return pictures_.count(std::string(path)) != 0; }

std::optional<double> WebResources::soundLength(std::string_view path) const {
    auto it = sounds_.find(std::string(path));
    if (it == sounds_.end()) return std::nullopt;
    return it->second;
}

std::filesystem::path WebResources::pictureFile(std::string_view path) const {
    if (!hasPicture(path)) return {};
    return "assets/" + std::string(path) + ".svg";
}

std::filesystem::path WebResources::soundFile(std::string_view path) const {
    // Tests whether a length exists, not its value, so a listed sound of length 0 still gets its
    // address.
    if (!soundLength(path)) return {};
    return "assets/" + std::string(path) + ".mp3";
}

std::vector<std::string> WebResources::picturePaths() const {
    // Copies the built list because the hash map would lose its order.
    return std::vector<std::string>(builtPictures().begin(), builtPictures().end());
}

}  // namespace qm::web
