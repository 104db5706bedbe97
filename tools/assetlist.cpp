// Lists the game's assets for the headless runner: every picture and sound found under
// the asset folders, found exactly as FileResources finds them, written as a C++ source
// of two tables (path, file, length) in the order ListedResources searches, so that the
// runner starts without reading a folder.
//   quillmarsh-assetlist OUTPUT.cpp ROOT...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// A C++ string literal of any bytes: everything but plain printable ASCII as a
// three-digit octal escape, which no following character can extend.
std::string literal(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", u);
            out += escape;
        }
    }
    return out + "\"";
}

// The length as a hexadecimal floating literal: the very same double when read back.
std::string exactDouble(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

void writeTable(std::ostream& out, const char* name, const std::vector<std::string>& paths,
                const qm::FileResources& files, bool sounds) {
    out << "constexpr ListedAsset " << name << "[] = {\n";
    for (const std::string& path : paths) {
        const fs::path file = sounds ? files.soundFile(path) : files.pictureFile(path);
        const double length = sounds ? files.soundLength(path).value_or(0) : 0;
        out << "    {" << literal(path) << ", " << literal(file.string()) << ", " << exactDouble(length) << "},\n";
    }
    // An empty list still makes a valid array.
    if (paths.empty()) out << "    {\"\", \"\", 0},\n";
    out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: quillmarsh-assetlist OUTPUT.cpp ROOT...\n";
        return 2;
    }
    const fs::path output = argv[1];
    const std::vector<fs::path> roots(argv + 2, argv + argc);
    const qm::FileResources files(roots);
    std::vector<std::string> pictures = files.picturePaths();
    std::vector<std::string> sounds = files.soundPaths();
    for (auto* list : {&pictures, &sounds}) std::sort(list->begin(), list->end(), qm::ListedResources::listedBefore);

    const fs::path partial = output.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << "// Made by quillmarsh-assetlist from the asset folders of this build; not to be edited.\n"
               "#include \"BuiltAssets.h\"\n\n"
               "namespace qm::sim {\n\nnamespace {\n\n";
        writeTable(out, "kPictures", pictures, files, false);
        out << "\n";
        writeTable(out, "kSounds", sounds, files, true);
        out << "\n}  // namespace\n\n"
            << "std::span<const ListedAsset> builtPictures() { return std::span(kPictures, " << pictures.size()
            << "); }\n"
            << "std::span<const ListedAsset> builtSounds() { return std::span(kSounds, " << sounds.size()
            << "); }\n\n}  // namespace qm::sim\n";
        out.flush();
        if (!out) {
            std::cerr << "quillmarsh-assetlist: cannot write " << partial << "\n";
            return 1;
        }
    }
    // Whole or not at all: a build stopped half-way never compiles half a list.
    std::error_code error;
    fs::rename(partial, output, error);
    if (error) {
        std::cerr << "quillmarsh-assetlist: cannot write " << output << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}
