// The pictures' cache on disk: what is written is read back as it was; an entry that is
// cut, damaged, foreign or not a file at all is a miss, never shown and never waited on;
// a picture whose file changed is drawn again; the folder stays under its limit, keeping
// what was used last.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "frontends/desktop/Render/DiskCache.h"
#include "frontends/desktop/Render/SvgRaster.h"

namespace qm::desktop {
namespace {

namespace fs = std::filesystem;

class CacheDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qm-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        alarm(20);  // a read that waits on a pipe would hang the suite
    }
    void TearDown() override {
        alarm(0);
        fs::remove_all(dir);
    }
    // The only entry file in the folder.
    fs::path entryFile() const {
        fs::path found;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() == ".qmc") found = e.path();
        }
        return found;
    }
    fs::path dir;
};

std::vector<std::uint32_t> pixels(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint32_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint32_t>(i * 2654435761u) ^ seed;
    return out;
}

TEST_F(CacheDir, anEntryIsReadBackAsItWasWritten) {
    DiskCache cache(dir);
    const auto bulk = pixels(5000, 7);
    EXPECT_FALSE(cache.read("svg one 10x10"));
    cache.write("svg one 10x10", "head", bulk.data(), bulk.size());
    auto entry = cache.read("svg one 10x10");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->head, "head");
    EXPECT_EQ(entry->bulk, bulk);
    EXPECT_FALSE(cache.read("svg one 10x11")) << "another key";
    // Without a folder nothing is kept.
    DiskCache none{fs::path()};
    none.write("svg one 10x10", "head", bulk.data(), bulk.size());
    EXPECT_FALSE(none.read("svg one 10x10"));
}

struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

void flipAt(const fs::path& file, std::streamoff from_end) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(-from_end, std::ios::end);
    char c;
    f.get(c);
    f.seekp(-from_end, std::ios::end);
    f.put(static_cast<char>(c ^ 0x40));
}

const Damage kDamages[] = {
    {"cutShort", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 10); }},
    {"cutToNothing", [](const fs::path& f) { fs::resize_file(f, 0); }},
    {"aPixelChanged", [](const fs::path& f) { flipAt(f, 7); }},
    {"itsHeadChanged", [](const fs::path& f) { flipAt(f, 4 * 5000 + 2); }},
    {"itsMagicChanged", [](const fs::path& f) { flipAt(f, static_cast<std::streamoff>(fs::file_size(f))); }},
    {"somethingAppended", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "x"; }},
    {"anotherKeysEntry",
     [](const fs::path& f) {
         DiskCache other(f.parent_path());
         const auto bulk = pixels(5000, 9);
         other.write("svg two 10x10", "head", bulk.data(), bulk.size());
         for (const auto& e : fs::directory_iterator(f.parent_path())) {
             if (e.path() != f && e.path().extension() == ".qmc") fs::rename(e.path(), f);
         }
     }},
    {"aPipe",
     [](const fs::path& f) {
         fs::remove(f);
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
     }},
    {"aFolder",
     [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
     }},
};

class DamagedEntry : public CacheDir, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedEntry, isAMissAndIsWrittenOverWithAGoodOne) {
    DiskCache cache(dir);
    const auto bulk = pixels(5000, 7);
    cache.write("svg one 10x10", "head", bulk.data(), bulk.size());
    const fs::path file = entryFile();
    ASSERT_FALSE(file.empty());
    GetParam().apply(file);
    EXPECT_FALSE(cache.read("svg one 10x10"));
    if (fs::is_directory(file)) return;  // nothing renames over a folder; it stays a miss
    cache.write("svg one 10x10", "head", bulk.data(), bulk.size());
    auto entry = cache.read("svg one 10x10");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->bulk, bulk);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DamagedEntry, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CacheDir, theFolderStaysUnderItsLimitAndKeepsWhatWasUsedLast) {
    const std::size_t words = 64 * 1024;  // a quarter of a megabyte an entry
    DiskCache cache(dir, 4u << 20);
    const auto bulk = pixels(words, 1);
    cache.write("first", "", bulk.data(), words);
    for (int i = 0; i < 40; ++i) {
        // The first entry is used all along; the others once.
        ASSERT_TRUE(cache.read("first")) << "entry " << i;
        cache.write("entry " + std::to_string(i), "", bulk.data(), words);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the folder's clock tells them apart
    }
    std::uint64_t onDisk = 0;
    for (const auto& e : fs::directory_iterator(dir)) onDisk += e.file_size();
    EXPECT_LE(onDisk, 4u << 20);
    EXPECT_EQ(onDisk, cache.size());
    EXPECT_TRUE(cache.read("first"));
    EXPECT_TRUE(cache.read("entry 39"));
    EXPECT_FALSE(cache.read("entry 0"));
}

TEST_F(CacheDir, writersOfOneEntryAtOnceLeaveAGoodOne) {
    DiskCache cache(dir);
    const auto bulk = pixels(200000, 3);
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) writers.emplace_back([&] { cache.write("svg one", "head", bulk.data(), bulk.size()); });
    for (auto& w : writers) w.join();
    auto entry = cache.read("svg one");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->bulk, bulk);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

// A picture file as the game ships them: one colour over the whole of it.
void writeSvg(const fs::path& file, const char* colour) {
    std::ofstream(file)
        << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' fill='" << colour
        << "'/></svg>";
}

TEST_F(CacheDir, aPictureComesFromTheCacheUntilItsFileChangesAndAnEntryDamagedIsDrawnAgain) {
    DiskCache cache(dir / "rasters");
    const fs::path svg = dir / "picture.svg";
    writeSvg(svg, "#ff0000");
    Raster red = cachedPicture(svg, 8, 8, &cache);
    ASSERT_TRUE(red.ok()) << red.error;
    EXPECT_EQ(red.pixels[0], 0xffff0000u);
    // The cache answers without the file being drawn: what it holds is what was drawn.
    Raster again = cachedPicture(svg, 8, 8, &cache);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.pixels, red.pixels);

    writeSvg(svg, "#0000ff");  // the picture is edited: the old entry is stale
    Raster blue = cachedPicture(svg, 8, 8, &cache);
    ASSERT_TRUE(blue.ok());
    EXPECT_EQ(blue.pixels[0], 0xff0000ffu);

    for (const auto& e : fs::directory_iterator(dir / "rasters")) {
        if (e.path().extension() == ".qmc") flipAt(e.path(), 3);  // every entry damaged
    }
    Raster drawn = cachedPicture(svg, 8, 8, &cache);
    ASSERT_TRUE(drawn.ok());
    EXPECT_EQ(drawn.pixels, blue.pixels) << "a damaged entry was shown";
    // Filling the cache ahead of need leaves a good entry and hands back nothing.
    writeSvg(svg, "#00ff00");
    EXPECT_FALSE(cachedPicture(svg, 8, 8, &cache, false).ok());
    EXPECT_EQ(cachedPicture(svg, 8, 8, &cache).pixels[0], 0xff00ff00u);
}

}  // namespace
}  // namespace qm::desktop
