// Makes the game's generated assets: every sound as a WAV file synthesised from a seed
// (tools/sound/: each sound designed from oscillators, noise, filters, ringing modes and
// a little reverb), with the exact length the game's timing relies on, and a plain
// stand-in SVG for every picture that has no drawing under assets/ yet.
//   quillmarsh-assetgen OUTPUT_DIR SOURCE_ASSETS_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "scenes/AssetList.h"
#include "sound/Sounds.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = qm::sound::kRate;

// Low byte first whatever the host's byte order, as WAV requires: 0x1234 goes out as 34 12.
void put16(std::ofstream& f, std::uint16_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const fs::path& file, const std::vector<float>& samples) {
    fs::create_directories(file.parent_path());
    std::ofstream f(file, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out the file's first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36. Ten samples give 20 data bytes, a size of 56 and a file of 64
    // bytes.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, kRate);
    // Bytes per second, for one channel of two bytes; the next two fields, bytes per frame and
    // bits per sample, must agree with it.
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (float s : samples) {
        // Samples beyond full scale are cut off rather than wrapped round: 1.5 scales to 49151 and
        // becomes 32767, while 0.5 becomes 16384.
        const long v = std::clamp(std::lround(s * 32767.0), -32767L, 32767L);
        put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(f);
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    // Going character by character never escapes an ampersand it has just added. Quotes pass
    // unchanged, so the result fits element text but not an attribute value.
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

bool writeStandIn(const fs::path& file, const std::string& path) {
    fs::create_directories(file.parent_path());
    std::ofstream f(file);
    const std::string label = xmlEscape(fs::path(path).filename().string());
    f << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 300\" preserveAspectRatio=\"none\">\n"
      << "  <rect x=\"4\" y=\"4\" width=\"392\" height=\"292\" fill=\"#1c1d1f\" stroke=\"#6b6f74\" "
         "stroke-width=\"6\"/>\n"
      << "  <text x=\"200\" y=\"160\" fill=\"#c8c4b8\" font-family=\"DejaVu Sans\" font-size=\"28\" "
         "text-anchor=\"middle\">"
      << label << "</text>\n</svg>\n";
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quillmarsh-assetgen OUTPUT_DIR SOURCE_ASSETS_DIR\n";
        // Status 2 means wrong arguments; a file that could not be written gives 1.
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path source = argv[2];
    for (const auto& sound : qm::gameSounds()) {
        if (!writeWav(out / (sound.path + ".wav"), qm::sound::synthesise(sound))) {
            std::cerr << "quillmarsh-assetgen: cannot write " << sound.path << "\n";
            return 1;
        }
    }
    for (const auto& picture : qm::gamePictures()) {
        const fs::path drawn = source / (picture + ".svg");
        const fs::path standIn = out / (picture + ".svg");
        if (fs::exists(drawn)) {
            fs::remove(standIn);
            continue;
        }
        if (!writeStandIn(standIn, picture)) {
            std::cerr << "quillmarsh-assetgen: cannot write " << picture << "\n";
            return 1;
        }
    }
    return 0;
}
