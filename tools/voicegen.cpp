// Voices the phone calls: each call of every language's text table spoken by espeak-ng
// and filtered to sound like a phone line (band-passed, a little compressed, with some
// crackle), written as audio/calls/<voice>/callN.wav, the English ones also as the
// default audio/calls/callN.wav.
//   quillmarsh-voicegen OUTPUT_DIR [ESPEAK]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "settings/Languages.h"
#include "settings/text/TextTables.h"

// Makes one recording per non-empty call text. For each language and call number, main looks up
// the text and writes it to a scratch file, speak runs the synthesiser on it, readWav loads the
// result, phoneLine treats it and writeWav stores it. Pcm carries the sound between those last
// steps. A call that can't be voiced is reported and skipped, while an output that can't be
// written ends the run with exit code 1.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The first row with the key wins. A missing key gives an empty view, just like a row with empty
// text, and main skips both.
std::string_view lookup(std::span<const qm::text::TextRow> rows, std::string_view key) {
    for (const auto& row : rows) {
        if (row.key == key) return row.text;
    }
    return {};
}

// Runs espeak-ng with an argument vector (no shell), text from a file.
bool speak(const std::string& espeak, std::string_view voice, const fs::path& textFile, const fs::path& wav) {
    std::vector<std::string> args = {espeak,       "-v", std::string(voice), "-s", "150", "-p", "38", "-w",
                                     wav.string(), "-f", textFile.string()};
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not grow or change until the
    // spawn is done.
    for (auto& a : args) argv.push_back(a.data());
    // The spawned program finds the end of its arguments by this null.
    argv.push_back(nullptr);
    pid_t pid;
    // The p variant searches PATH for a bare name such as the default "espeak-ng"; a name with a
    // slash is used as a path.
    if (posix_spawnp(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waiting makes the WAV complete before readWav opens it, and reaps the child. Death by a
    // signal counts as failure, like a non-zero exit.
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Pcm {
    // Stays in force when readWav meets no usable "fmt " chunk before the samples.
    int rate = 22050;
    std::vector<float> samples;
};

std::uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned first, since as an int a value of 128 or more would be
    // shifted into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Walks the RIFF chunks from byte 12, past the file header, and stops at the first "data" chunk.
// Only 16-bit samples are accepted, and of several channels just the first is kept.
bool readWav(const fs::path& file, Pcm& out) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    std::size_t at = 12;
    int channels = 1, bits = 16;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = le32(&bytes[at + 4]);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
            channels = bytes[at + 10] | (bytes[at + 11] << 8);
            out.rate = static_cast<int>(le32(&bytes[at + 12]));
            bits = bytes[at + 22] | (bytes[at + 23] << 8);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (bits != 16 || channels < 1) return false;
            // A streamed header may not know its size: take what the file holds.
            const std::size_t end = std::min<std::size_t>(bytes.size(), at + 8 + static_cast<std::size_t>(size));
            // Steps a whole frame at a time, and a frame cut off at the end is dropped. In stereo
            // the step is 4 bytes, so the right channel's 2 are passed over.
            for (std::size_t i = at + 8; i + 2 * static_cast<std::size_t>(channels) <= end;
                 i += 2 * static_cast<std::size_t>(channels)) {
                const auto v = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
                out.samples.push_back(static_cast<float>(v) / 32768.0f);
            }
            return true;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return false;
}

// Low byte first, as WAV requires, whatever the byte order of the host.
void put16(std::ofstream& f, std::uint16_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const fs::path& file, const Pcm& pcm) {
    fs::create_directories(file.parent_path());
    std::ofstream f(file, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size omits its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36. With 100 samples it's 236, in a file of 244 bytes.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, static_cast<std::uint32_t>(pcm.rate));
    put32(f, static_cast<std::uint32_t>(pcm.rate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (float s : pcm.samples) {
        // Clamping comes first because a float beyond the 16-bit range has no defined conversion.
        // Full scale maps to 32767 and -32767, and the unsigned cast keeps the bits of negative
        // values.
        put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767)));
    }
    return static_cast<bool>(f);
}

// A second-order section (RBJ biquad).
struct Biquad {
    // The coefficients come first so that make can fill just those five and leave the history at
    // zero. The history belongs to one signal, so each stage and each call needs its own section.
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad make(bool highPass, double f, double rate, double q = 0.707) {
        const double w = 2 * 3.14159265358979 * f / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
        // Everything is divided by this leading feedback coefficient, which is why run needs no
        // division.
        const double n = 1 + a;
        if (highPass) return {(1 + c) / 2 / n, -(1 + c) / n, (1 + c) / 2 / n, -2 * c / n, (1 - a) / n};
        return {(1 - c) / 2 / n, (1 - c) / n, (1 - c) / 2 / n, -2 * c / n, (1 - a) / n};
    }
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The phone line: 300 to 3400 Hz, soft-clipped, with hiss and the odd crackle, and half a
// second of line noise before and after.
Pcm phoneLine(const Pcm& in, std::uint64_t seed) {
    Pcm out;
    out.rate = in.rate;
    qm::Random random(seed);
    // Two equal sections in series double the slope at each edge to 24 dB per octave.
    Biquad hp1 = Biquad::make(true, 300, in.rate), hp2 = Biquad::make(true, 300, in.rate);
    Biquad lp1 = Biquad::make(false, 3400, in.rate), lp2 = Biquad::make(false, 3400, in.rate);
    const std::size_t pad = static_cast<std::size_t>(in.rate / 2);
    const std::size_t total = in.samples.size() + 2 * pad;
    out.samples.reserve(total);
    for (std::size_t i = 0; i < total; ++i) {
        double x = (i >= pad && i - pad < in.samples.size()) ? in.samples[i - pad] : 0.0;
        x = lp2.run(lp1.run(hp2.run(hp1.run(x))));
        // Lifts quiet speech and flattens loud: 0.1 becomes about 0.17, but 1.0 only about 0.78.
        // Hiss and crackle are added afterwards, so they stay unfiltered and unclipped.
        x = std::tanh(2.2 * x) * 0.8;
        x += 0.012 * random.rangeFloat(-1, 1);
        if (random.rangeInt(0, 4000) == 0) x += 0.35 * random.rangeFloat(-1, 1);
        out.samples.push_back(static_cast<float>(x));
    }
    // Crackle may poke over the limiter: bring the loudest sample down to -1 dBFS.
    float peak = 0;
    for (float v : out.samples) peak = std::max(peak, std::fabs(v));
    const float ceiling = 0.891f;  // -1 dBFS
    if (peak > ceiling) {
        // Scales the whole call by one factor, so the balance of speech and noise is kept.
        for (float& v : out.samples) v *= ceiling / peak;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: quillmarsh-voicegen OUTPUT_DIR [ESPEAK]\n";
        return 2;
    }
    const fs::path out = argv[1];
    const std::string espeak = argc == 3 ? argv[2] : "espeak-ng";
    const fs::path work = out / ".voices";
    fs::create_directories(work);
    int made = 0;
    // Every language of the table, in its order; English's recordings are also the default.
    for (const qm::Language& language : qm::languages()) {
        const std::string folder(language.voice);
        for (int n = 1; n <= 8; ++n) {
            const std::string key = "call" + std::to_string(n);
            const std::string_view text = lookup(language.gameTexts(), key);
            if (text.empty()) continue;
            const fs::path textFile = work / (folder + key + ".txt");
            const fs::path raw = work / (folder + key + ".wav");
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the synthesiser reads it.
            std::ofstream(textFile) << text << "\n";
            Pcm pcm;
            // The order matters: the file is read only after a successful run, and pcm is filled
            // only by that read.
            if (!speak(espeak, language.speaker, textFile, raw) || !readWav(raw, pcm) || pcm.samples.empty()) {
                std::cerr << "quillmarsh-voicegen: espeak-ng could not voice " << folder << "/" << key
                          << "; that call keeps its stand-in\n";
                continue;
            }
            // The seed varies the noise between calls yet repeats from run to run. It counts the
            // calls made so far, so one skipped call changes the noise of those after it.
            const Pcm line = phoneLine(pcm, static_cast<std::uint64_t>(n) * 977 + static_cast<std::uint64_t>(made));
            bool ok = writeWav(out / "audio/calls" / folder / (key + ".wav"), line);
            // The default set comes from whichever language is first in the table, told by its
            // address, so reordering the table changes the default.
            if (&language == &qm::languages().front()) {
                // The write stands before "&& ok" so that it's tried even when the first one
                // failed.
                ok = writeWav(out / "audio/calls" / (key + ".wav"), line) && ok;
            }
            if (!ok) {
                std::cerr << "quillmarsh-voicegen: cannot write " << folder << "/" << key << "\n";
                return 1;
            }
            ++made;
        }
    }
    fs::remove_all(work);
    return 0;
}
