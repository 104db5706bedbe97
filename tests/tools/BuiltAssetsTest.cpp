// The runner's lists of pictures and sounds, made when it was built: they must say what
// a scan of the asset folders says, path for path, or a run would see other nights than
// the game plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuiltAssets.h"
#include "SimProcess.h"
#include "platform/engine/Resources.h"

namespace qm::sim {
namespace {

using test::runSim;

TEST(BuiltAssets, answerForEveryPathExactlyAsAScanOfTheAssetFoldersDoes) {
    const FileResources scan({QM_SOURCE_ASSETS, QM_BUILD_ASSETS});
    const ListedResources listed(builtPictures(), builtSounds());
    ASSERT_FALSE(scan.picturePaths().empty());
    ASSERT_FALSE(scan.soundPaths().empty());

    ASSERT_EQ(builtPictures().size(), scan.picturePaths().size());
    for (const std::string& path : scan.picturePaths()) {
        EXPECT_TRUE(listed.hasPicture(path)) << path;
        EXPECT_EQ(listed.pictureFile(path), scan.pictureFile(path)) << path;
        EXPECT_FALSE(listed.soundLength(path)) << path;
    }
    ASSERT_EQ(builtSounds().size(), scan.soundPaths().size());
    for (const std::string& path : scan.soundPaths()) {
        EXPECT_EQ(listed.soundLength(path), scan.soundLength(path)) << path;  // to the last bit
        EXPECT_EQ(listed.soundFile(path), scan.soundFile(path)) << path;
        EXPECT_FALSE(listed.hasPicture(path)) << path;
    }
}

TEST(BuiltAssets, knowNothingOfPathsThatNameNoAsset) {
    const ListedResources listed(builtPictures(), builtSounds());
    const std::string firstPicture(builtPictures().front().path);
    const std::string firstSound(builtSounds().front().path);
    const std::vector<std::string> missing = {
        "",
        "Images",
        "Images/",
        firstPicture + ".svg",
        firstPicture.substr(0, firstPicture.size() - 1),
        firstPicture + "/",
        "/" + firstPicture,
        firstSound + ".wav",
        "../assets/" + firstPicture,
        std::string(1, '\0'),
        "\xff\xfe",
    };
    for (const std::string& path : missing) {
        EXPECT_FALSE(listed.hasPicture(path)) << path;
        EXPECT_FALSE(listed.soundLength(path)) << path;
        EXPECT_TRUE(listed.pictureFile(path).empty()) << path;
        EXPECT_TRUE(listed.soundFile(path).empty()) << path;
    }
}

TEST(BuiltAssets, giveWayToTheFolderThatQmAssetsNames) {
    // An empty folder has no phone to ring; the build's own lists have.
    const std::string ring = R"("clip":"audio/office/phone ring","player":"GameController","heard":true)";
    const std::string silence = R"("clip":null,"player":"GameController","heard":false)";
    const test::TempDir empty;
    const std::vector<std::string> args = {"--scene", "Night1", "--until", "0"};
    const test::SimResult built = runSim(args);
    const test::SimResult elsewhere = runSim(args, {"QM_ASSETS=" + empty.path().string()});
    ASSERT_EQ(built.status, 0) << built.err;
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_NE(built.out.find(ring), std::string::npos) << built.out;
    EXPECT_NE(elsewhere.out.find(silence), std::string::npos) << elsewhere.out;
}

}  // namespace
}  // namespace qm::sim
