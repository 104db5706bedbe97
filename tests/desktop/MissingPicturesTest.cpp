// The desktop names each missing picture once and goes on; with no pictures at all it
// says that once instead of once per picture.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontends/desktop/DesktopGame.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture, so the message count starts from zero and root names an empty
// directory that TearDown deletes with whatever the test put in it.
class MissingPictures : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and
        // root is set only once the final name is known.
        std::string pattern = (fs::temp_directory_path() / "qm-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    // Counts line ends, so a message is counted once its newline has been written.
    long lines() const {
        const std::string said = err.str();
        return std::count(said.begin(), said.end(), '\n');
    }
    fs::path root;
    std::ostringstream err;
};

TEST_F(MissingPictures, eachIsNamedOnceAndPresentOnesSayNothing) {
    fs::create_directories(root / "Images" / "Cams");
    std::ofstream(root / "Images" / "Cams" / "1-A.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    const FileResources files({root});
    const ToldMissingPictures told(files, {root}, err);
    EXPECT_TRUE(told.hasPicture("Images/Cams/1-A"));
    EXPECT_EQ(err.str(), "");
    // Three rounds of two missing names make six lookups, yet only two lines may come out.
    for (int asked = 0; asked < 3; ++asked) {
        EXPECT_FALSE(told.hasPicture("Images/Cams/2-B"));
        EXPECT_FALSE(told.hasPicture("Images/Info/Bert2"));
    }
    EXPECT_EQ(lines(), 2) << err.str();
    EXPECT_NE(err.str().find("picture \"Images/Cams/2-B\" is missing"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("picture \"Images/Info/Bert2\" is missing"), std::string::npos) << err.str();
}

TEST_F(MissingPictures, aGameWithoutItsPictureFolderSaysSoOnceAndStillPlays) {
    const char* old = std::getenv("QM_ASSETS");
    // The value is copied because setenv may invalidate the pointer getenv returned; afterwards
    // old only tells whether the variable was set at all.
    const std::string keep = old ? old : "";
    // Nothing creates "gone" under root, so the game is pointed at a folder that does not exist.
    setenv("QM_ASSETS", (root / "gone").c_str(), 1);
    {
        DesktopGame game(PlayerFiles::Leave, err);
        ASSERT_TRUE(game.engine().startScene("StartScene"));
        // runFrame gets a rising value, from 1/60 on the first frame to 1.0 on the sixtieth.
        for (int frame = 1; frame <= 60; ++frame) game.engine().runFrame(frame / 60.0);
    }
    if (old) setenv("QM_ASSETS", keep.c_str(), 1);
    else unsetenv("QM_ASSETS");
    // The whole text is compared, so a single extra line about one picture would fail the test.
    EXPECT_EQ(err.str(),
              "quillmarsh: no pictures found in " + (root / "gone").string() + "; the game is drawn without them\n");
}

}  // namespace
}  // namespace qm
