// Makes the game's generated assets: every sound as a WAV file synthesised from a seed,
// with the exact length the game's timing relies on, and a plain stand-in SVG for every
// picture that has no drawing under assets/ yet.
//   quillmarsh-assetgen OUTPUT_DIR SOURCE_ASSETS_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "scenes/AssetList.h"

namespace fs = std::filesystem;
using qm::SoundShape;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

std::uint64_t hashOf(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::vector<float> synthesise(const qm::SoundAsset& sound) {
    const auto count = static_cast<std::size_t>(std::llround(sound.seconds * kRate));
    std::vector<float> out(count);
    qm::Random random(hashOf(sound.path));
    const double base = 110.0 * std::pow(2.0, random.rangeInt(0, 24) / 12.0);
    double low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double p = static_cast<double>(i) / static_cast<double>(count);
        const double noise = random.rangeFloat(-1, 1);
        low += 0.08 * (noise - low);
        double v = 0;
        switch (sound.shape) {
        case SoundShape::Click: v = noise * std::exp(-t * 60); break;
        case SoundShape::Tone: v = std::sin(2 * kPi * base * 2 * t) * (1 - p); break;
        case SoundShape::Noise: v = low * 2.5 * std::sin(kPi * p); break;
        case SoundShape::Hum:
            // Whole cycles of 60 Hz, so the loop joins itself without a click.
            v = 0.4 * std::sin(2 * kPi * 60 * t) + 0.15 * std::sin(2 * kPi * 180 * t);
            break;
        case SoundShape::Ring: {
            const bool on = std::fmod(t, 3.0) < 1.2;
            v = on ? 0.5 * std::sin(2 * kPi * 440 * t) * (std::sin(2 * kPi * 20 * t) > 0 ? 1 : 0.3) : 0;
            break;
        }
        case SoundShape::Voice: {
            const double f = base * (1.5 - p) * (1 + 0.05 * std::sin(2 * kPi * 7 * t));
            v = (0.6 * std::sin(2 * kPi * f * t) + 0.3 * low) * std::sin(kPi * p);
            break;
        }
        case SoundShape::Music: {
            const int step = static_cast<int>(t * 2);  // a note every half second
            static const int kNotes[] = {0, 3, 7, 3, 0, -2, 0, 3, 5, 3, 2, 0, -2, -5, -2, 0};
            const double f = 220 * std::pow(2.0, kNotes[step % 16] / 12.0);
            v = 0.3 * std::sin(2 * kPi * f * t) * (1 - std::fmod(t * 2, 1.0) * 0.7);
            break;
        }
        case SoundShape::Speech: v = 0.05 * low; break;
        }
        out[i] = static_cast<float>(std::clamp(v, -1.0, 1.0));
    }
    return out;
}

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
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (float s : samples) put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 30000)));
    return static_cast<bool>(f);
}

std::string xmlEscape(const std::string& s) {
    std::string out;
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
      << "  <rect x=\"4\" y=\"4\" width=\"392\" height=\"292\" fill=\"#1c1d1f\" stroke=\"#6b6f74\" stroke-width=\"6\"/>\n"
      << "  <text x=\"200\" y=\"160\" fill=\"#c8c4b8\" font-family=\"DejaVu Sans\" font-size=\"28\" "
         "text-anchor=\"middle\">"
      << label << "</text>\n</svg>\n";
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quillmarsh-assetgen OUTPUT_DIR SOURCE_ASSETS_DIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path source = argv[2];
    for (const auto& sound : qm::gameSounds()) {
        if (!writeWav(out / (sound.path + ".wav"), synthesise(sound))) {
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
