// Picture files as the desktop rasterises them: a good one draws at the size asked, and
// anything else (missing, broken, a pipe in its place) gives an error, never a hang.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontends/desktop/Render/SvgRaster.h"

namespace qm::desktop {
namespace {

namespace fs = std::filesystem;

struct SvgCase {
    const char* name;
    const char* error;  // part of the error; empty when the picture draws
};

const SvgCase kSvgs[] = {
    {"good", ""},
    {"missing", "No such file"},
    {"broken", ""},  // some error, in librsvg's words
    {"pipe", "named pipe"},
};

class SvgFiles : public ::testing::TestWithParam<SvgCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qm-svg-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        alarm(20);  // a picture read that waits on a pipe would hang the suite
    }
    void TearDown() override {
        alarm(0);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_P(SvgFiles, drawOrSayWhyNot) {
    const std::string name = GetParam().name;
    const fs::path file = dir / "picture.svg";
    if (name == "good") {
        std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                               "<rect width='4' height='4' fill='#f00'/></svg>";
    }
    if (name == "broken") std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg'><rect";
    if (name == "pipe") {
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }

    const Raster r = rasteriseSvg(file, 8, 8);
    if (name == "good") {
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.width, 8);
        EXPECT_TRUE(r.opaque);
    } else {
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error, "");
        EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, SvgFiles, ::testing::ValuesIn(kSvgs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::desktop
