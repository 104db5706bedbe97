// Every kind of thing that can stand where the game expects a file: regular files are
// read, pipes only where they are wanted, and nothing ever waits for a writer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/ReadableFile.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qm-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // A read that blocks would hang the suite; the watchdog turns it into a failure.
        alarm(20);
    }
    void TearDown() override {
        alarm(0);
        fs::remove_all(dir);
    }
    fs::path write(const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    fs::path fifo(const char* name) {
        EXPECT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
        return dir / name;
    }
    fs::path dir;
};

struct KindCase {
    const char* name;
    FileAccept accept;
    bool read;            // the contents come back
    const char* refusal;  // else part of the reason given
};

const KindCase kKinds[] = {
    {"regular", FileAccept::Regular, true, ""},
    {"linkToRegular", FileAccept::Regular, true, ""},
    {"fifo", FileAccept::Regular, false, "is a named pipe, not a regular file"},
    {"linkToFifo", FileAccept::Regular, false, "is a named pipe"},
    {"fifoAsPipe", FileAccept::RegularOrPipe, true, ""},
    {"directory", FileAccept::RegularOrPipe, false, "is a directory"},
    {"devNull", FileAccept::Regular, false, "is a character device"},
    {"devNullAsPipe", FileAccept::RegularOrPipe, false, "is a character device"},
    {"missing", FileAccept::Regular, false, "No such file or directory"},
    {"tooBig", FileAccept::Regular, false, "holds more than 8 bytes"},
};

class EveryKind : public Files, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, isReadOrRefusedWithoutWaiting) {
    const KindCase& c = GetParam();
    const std::string name = c.name;
    fs::path path = dir / "file";
    std::string expected = "12345678";
    if (name == "regular") path = write("file", expected);
    if (name == "linkToRegular") fs::create_symlink(write("target", expected), path);
    if (name == "fifo" || name == "fifoAsPipe") path = fifo("file");
    if (name == "linkToFifo") fs::create_symlink(fifo("target"), path);
    if (name == "directory") fs::create_directory(path);
    if (name.starts_with("devNull")) path = "/dev/null";
    if (name == "tooBig") path = write("file", expected + "9");
    if (name == "fifoAsPipe") expected = "";  // nobody writes to it: it reads as empty

    const FileContents got = readWholeFile(path, 8, c.accept);
    if (c.read) {
        ASSERT_TRUE(got.bytes) << got.error;
        EXPECT_EQ(*got.bytes, expected);
    } else {
        EXPECT_FALSE(got.bytes);
        EXPECT_NE(got.error.find(c.refusal), std::string::npos) << got.error;
    }
    EXPECT_EQ(got.missing, name == "missing");
}

INSTANTIATE_TEST_SUITE_P(Files, EveryKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, aPipeIsReadUntilItsWriterCloses) {
    const fs::path path = fifo("script");
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        for (int i = 0; i < 3; ++i) {
            (void)!::write(fd, "0 tap\n", 6);
            usleep(2000);
        }
        _exit(0);
    }
    // Opening first would see no writer yet and read nothing; the writer may come later,
    // so wait for it to be in place, as a shell's `<(…)` is before the runner starts.
    std::string got;
    for (int attempt = 0; attempt < 2000 && got.empty(); ++attempt) {
        const FileContents contents = readWholeFile(path, 1024, FileAccept::RegularOrPipe);
        ASSERT_TRUE(contents.bytes) << contents.error;
        got = *contents.bytes;
        if (got.empty()) usleep(1000);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_EQ(got, "0 tap\n0 tap\n0 tap\n");
}

TEST_F(Files, aFileIsReadInPiecesAndSkippedThrough) {
    const fs::path path = write("wave", "RIFF....WAVEdata");
    std::string why;
    ReadableFile file = ReadableFile::open(path, FileAccept::Regular, &why);
    ASSERT_TRUE(file) << why;
    char head[4];
    ASSERT_EQ(file.read(head, 4), 4u);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    ASSERT_TRUE(file.skip(8));
    char rest[8];
    EXPECT_EQ(file.read(rest, 8), 4u);  // only four are left
    EXPECT_EQ(std::string(rest, 4), "data");
    EXPECT_EQ(nonRegularKind(path), "");
    EXPECT_EQ(nonRegularKind(dir), "a directory");
    EXPECT_EQ(nonRegularKind(dir / "nothing"), "");
}

}  // namespace
}  // namespace qm
