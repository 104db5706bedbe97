// Resources: paths without extension resolved by kind, what a missing one gives, and the
// game's own files indexed from asset roots on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(Resources, theEngineGivesAnEmptyPictureAndAnInvalidClipForWhatIsMissing) {
    FakeResources resources;
    resources.lengths = {{"audio/phone/call1", 12.5}};
    resources.missing = {"Images/Cams/9-Z", "audio/none"};
    Engine engine(resources);

    EXPECT_EQ(engine.loadPicture("Images/Cams/2-B"), "Images/Cams/2-B");
    EXPECT_EQ(engine.loadPicture("Images/Cams/9-Z"), "");
    EXPECT_EQ(engine.loadPicture(""), "");

    const AudioClip call = engine.loadClip("audio/phone/call1");
    EXPECT_TRUE(call.valid());
    EXPECT_EQ(call.path, "audio/phone/call1");
    EXPECT_EQ(call.length, 12.5);
    // A path listed neither in `lengths` nor in `missing` counts as present and gets the fake's
    // default length.
    EXPECT_EQ(engine.loadClip("audio/other").length, resources.defaultLength);
    const AudioClip none = engine.loadClip("audio/none");
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.length, 0.0);
}

// A temporary folder, removed afterwards.
class TempDir {
public:
    // mkdtemp creates the folder and writes its name over the six X's, so it needs a writable
    // buffer, and `pattern` holds the real path afterwards.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quillmarsh-resources-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code, a failed removal is not thrown out of the destructor, which would
        // end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    // An ofstream does not create folders, so a nested path would otherwise fail to open.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first, as RIFF requires: 0x1234 becomes 0x34, 0x12. Bits above the sixteenth are
// dropped.
void put16(std::vector<unsigned char>& b, std::uint32_t v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so `id` must have at least four.
void putId(std::vector<unsigned char>& b, const char* id) { b.insert(b.end(), id, id + 4); }

// A PCM RIFF WAVE file; `extra` puts an odd-sized chunk between "fmt " and "data", as
// some editors do.
std::vector<unsigned char> wav(std::uint32_t sampleRate, std::uint16_t channels, std::uint16_t bits,
                               std::uint32_t dataBytes, bool extra = false) {
    std::vector<unsigned char> b;
    putId(b, "RIFF");
    put32(b, 0);  // filled in below
    putId(b, "WAVE");
    putId(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, channels);
    put32(b, sampleRate);
    // Bytes per second: 44100 Hz, 2 channels and 16 bits give 176400. The field after it is the
    // size of one sample frame, 4 bytes in that case.
    put32(b, sampleRate * channels * bits / 8);
    put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    put16(b, bits);
    if (extra) {
        putId(b, "LIST");
        // The size says 5 though six bytes follow, because RIFF does not count the pad byte. A
        // reader that skips only 5 would look for "data" one byte too early.
        put32(b, 5);
        b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 0});  // five bytes and a pad byte
    }
    putId(b, "data");
    put32(b, dataBytes);
    b.insert(b.end(), dataBytes, 0);
    // The RIFF size leaves out its own field and the "RIFF" before it. With 8000 data bytes the
    // file has 8044 bytes and the field says 8036.
    const auto riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
    return b;
}

TEST(Resources, wavLengthReadsTheLengthOfAWaveFile) {
    TempDir dir;
    // The expected length is the data size divided by the bytes per second: 8000 / 16000 = 0.5,
    // 529200 / 176400 = 3 and 11025 / 22050 = 0.5.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        std::optional<double> length;
    } cases[] = {
        {"mono 16 bit", wav(8000, 1, 16, 8000), 0.5},
        {"stereo 16 bit", wav(44100, 2, 16, 44100 * 4 * 3), 3.0},
        {"mono 8 bit after an odd chunk", wav(22050, 1, 8, 11025, true), 0.5},
        {"not a wave file", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"cut short", {'R', 'I', 'F', 'F'}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path() / (std::string(c.name) + ".wav");
        writeBytes(file, c.bytes);
        EXPECT_EQ(wavLength(file), c.length);
    }
    EXPECT_EQ(wavLength(dir.path() / "absent.wav"), std::nullopt);
    // A pipe in a sound's place is refused unopened: opening it would wait for a writer.
    ASSERT_EQ(mkfifo((dir.path() / "pipe.wav").c_str(), 0600), 0);
    // If wavLength did block on the pipe, SIGALRM would end the process after 20 seconds instead
    // of leaving the test run hanging. The alarm is cancelled right after the call.
    alarm(20);
    EXPECT_EQ(wavLength(dir.path() / "pipe.wav"), std::nullopt);
    alarm(0);
}

TEST(Resources, fileResourcesIndexPicturesAndSoundsByPathWithoutExtensionUnderEveryRoot) {
    TempDir dir;
    const fs::path source = dir.path() / "assets";
    const fs::path generated = dir.path() / "generated-assets";
    writeBytes(source / "Images/Cams/2-B.svg", {'<', 's', 'v', 'g', '/', '>'});
    writeBytes(source / "Images/menu click.wav", wav(8000, 1, 16, 4000));  // a sound under Images/
    writeBytes(source / "Images/Door.svg", {'<', 's', 'v', 'g', '/', '>'});
    writeBytes(source / "Images/Door.wav", wav(8000, 1, 16, 16000));  // same path, other kind
    writeBytes(source / "Images/notes.txt", {'x'});
    writeBytes(source / "audio/broken.wav", {'n', 'o', 'p', 'e'});
    writeBytes(generated / "audio/scare noise/scare noise3.wav", wav(8000, 1, 16, 12000));
    // It shares its path with the source root's Door.wav but lasts 5 seconds instead of 1, so the
    // length found tells which file was indexed.
    writeBytes(generated / "Images/Door.wav", wav(8000, 1, 16, 80000));  // the source root wins

    // The order of the roots is their priority. The last one does not exist, and indexing has to
    // pass over it without failing.
    FileResources resources({source, generated, dir.path() / "missing-root"});

    EXPECT_TRUE(resources.hasPicture("Images/Cams/2-B"));
    EXPECT_FALSE(resources.hasPicture("Images/Cams/2-B.svg"));
    // Pictures and sounds are indexed apart: a sound lying under Images/ is not a picture, while
    // Images/Door below is found as both.
    EXPECT_FALSE(resources.hasPicture("Images/menu click"));
    EXPECT_FALSE(resources.hasPicture("Images/notes"));
    EXPECT_EQ(resources.pictureFile("Images/Cams/2-B"), source / "Images/Cams/2-B.svg");
    EXPECT_EQ(resources.pictureFile("Images/Cams/9-Z"), fs::path());

    // These files hold 16000 bytes per second, so 4000, 12000 and 16000 data bytes give 0.25, 0.75
    // and 1.0 seconds.
    EXPECT_EQ(resources.soundLength("Images/menu click"), 0.25);
    EXPECT_EQ(resources.soundLength("audio/scare noise/scare noise3"), 0.75);
    EXPECT_EQ(resources.soundLength("Images/Door"), 1.0);
    EXPECT_EQ(resources.soundFile("Images/Door"), source / "Images/Door.wav");
    EXPECT_TRUE(resources.hasPicture("Images/Door"));
    EXPECT_EQ(resources.soundLength("Images/Cams/2-B"), std::nullopt);
    // The extension alone is not enough: a .wav whose content cannot be read as a wave file has
    // neither a length nor a file.
    EXPECT_EQ(resources.soundLength("audio/broken"), std::nullopt);
    EXPECT_EQ(resources.soundFile("audio/broken"), fs::path());

    // The lists are sorted and have no extensions. Images/Door appears once among the sounds
    // although both roots have one, and the broken sound is absent.
    EXPECT_EQ(resources.picturePaths(), (std::vector<std::string>{"Images/Cams/2-B", "Images/Door"}));
    EXPECT_EQ(resources.soundPaths(),
              (std::vector<std::string>{"Images/Door", "Images/menu click", "audio/scare noise/scare noise3"}));

    // Through the engine, as a script asks for them.
    Engine engine(resources);
    EXPECT_EQ(engine.loadClip("audio/scare noise/scare noise3").length, 0.75);
    EXPECT_FALSE(engine.loadClip("audio/scare noise/scare noise9").valid());
    EXPECT_EQ(engine.loadPicture("Images/Cams/2-B"), "Images/Cams/2-B");
    EXPECT_EQ(engine.loadPicture("Images/menu click"), "");
}

}  // namespace
}  // namespace qm
