// Resources named by path without extension ("Images/Cams/2-B"), resolved by kind: a
// picture path to a picture file, a sound path to a sound file, wherever it lies. A
// missing picture is the empty picture and a missing sound plays nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

struct AudioClip {
    std::string path;    // the resource path it was loaded from; empty for no clip
    double length = 0;   // seconds
    std::string source;  // the recording behind it: `path`, or a variant of it
    bool valid() const { return !path.empty(); }
};

class Resources {
public:
    virtual ~Resources() = default;
    virtual bool hasPicture(std::string_view path) const = 0;
    // The clip's length in seconds, or nullopt when there is no such sound.
    virtual std::optional<double> soundLength(std::string_view path) const = 0;
    // The files behind a path, for the backend; empty when missing.
    virtual std::filesystem::path pictureFile(std::string_view path) const = 0;
    virtual std::filesystem::path soundFile(std::string_view path) const = 0;

    // A recording of `path` in a variant (a language's voice): "audio/calls/call3" in
    // variant "uk" is "audio/calls/uk/call3". The variant names come from our own
    // tables, never from stored text.
    static std::string variantPath(std::string_view path, std::string_view variant);
};

// Everything present, with the lengths a test gives (unlisted sounds last `defaultLength`).
class FakeResources : public Resources {
public:
    double defaultLength = 1.0;
    std::unordered_map<std::string, double> lengths;
    std::vector<std::string> missing;  // paths that do not exist

    bool hasPicture(std::string_view path) const override;
    std::optional<double> soundLength(std::string_view path) const override;
    std::filesystem::path pictureFile(std::string_view) const override { return {}; }
    std::filesystem::path soundFile(std::string_view) const override { return {}; }

private:
    bool isMissing(std::string_view path) const;
};

// The game's own files: pictures are .svg and sounds .wav files under any of
// the given roots (the source assets, then the generated ones), indexed once.
class FileResources : public Resources {
public:
    explicit FileResources(std::vector<std::filesystem::path> roots);

    bool hasPicture(std::string_view path) const override;
    std::optional<double> soundLength(std::string_view path) const override;
    std::filesystem::path pictureFile(std::string_view path) const override;
    std::filesystem::path soundFile(std::string_view path) const override;

    std::vector<std::string> picturePaths() const;
    std::vector<std::string> soundPaths() const;

private:
    struct Sound {
        std::filesystem::path file;
        double length;
    };
    std::unordered_map<std::string, std::filesystem::path> pictures_;
    std::unordered_map<std::string, Sound> sounds_;
};

// One entry of an asset list made when the program was built: the resource path, the
// file behind it and, for a sound, its length in seconds.
struct ListedAsset {
    std::string_view path;
    std::string_view file;
    double length = 0;
};

// Answers from lists made when the program was built, sorted by listedBefore, instead of
// looking at the asset folders: nothing on disk is touched until a backend opens a file.
// The lists say exactly what a FileResources over the same folders would have found.
class ListedResources : public Resources {
public:
    // The lists' order: shorter paths first, then by their bytes, so that most steps of a
    // search compare two lengths and never the characters.
    static bool listedBefore(std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }

    ListedResources(std::span<const ListedAsset> pictures, std::span<const ListedAsset> sounds)
        : pictures_(pictures), sounds_(sounds) {}

    bool hasPicture(std::string_view path) const override { return find(pictures_, path) != nullptr; }
    std::optional<double> soundLength(std::string_view path) const override;
    std::filesystem::path pictureFile(std::string_view path) const override;
    std::filesystem::path soundFile(std::string_view path) const override;

private:
    static const ListedAsset* find(std::span<const ListedAsset> list, std::string_view path);

    std::span<const ListedAsset> pictures_;
    std::span<const ListedAsset> sounds_;
};

// The length of a RIFF WAVE file in seconds, or nullopt when it is not one we can read.
std::optional<double> wavLength(const std::filesystem::path& file);

// The asset roots of this build: QM_ASSETS if set, else next to the executable's
// install prefix, else the source and build trees.
std::vector<std::filesystem::path> defaultAssetRoots();

}  // namespace qm
