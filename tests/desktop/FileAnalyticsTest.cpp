// The desktop's analytics file: one JSON line per event with its values in order and the
// time in UTC, appended across runs; a file that cannot be written costs one message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/services/FileAnalytics.h"

namespace qm {
namespace {

// Takes milliseconds since the Unix epoch, negative for earlier times, so a test can fix the clock
// and compare whole lines exactly.
std::chrono::system_clock::time_point at(long long ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

// A file that is missing or can't be opened gives an empty list, not an error, so callers assert
// the count before they index.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class EventsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folder. It is only cleared here, not created, so the first event has to work from a
        // missing directory.
        dir =
            std::filesystem::temp_directory_path() / ("qm-events-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::ostringstream err;
};

TEST_F(EventsFile, eachEventIsOneLineWithItsValuesInOrderAndTheUtcTime) {
    {
        // The inner scope destroys the writer before the file is read back. The fixed clock's
        // 1714566896789 ms is 2024-05-01T12:34:56 plus 789 ms, which is the time both lines must
        // carry.
        FileAnalytics analytics(dir, err, [] { return at(1714566896789); });
        // The enum value must come out as its name, "Hard", not its number 2.
        analytics.customEvent("Night start",
                              EventValues().add("Night", 3).add("Difficulty", EnumValue{"Hard", 2}).add("First", true));
        analytics.customEvent("Menu \"open\"");
    }
    const auto written = lines(dir / kEventsFileName);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0],
              "{\"name\":\"Night start\",\"values\":{\"Night\":3,\"Difficulty\":\"Hard\",\"First\":true},"
              "\"time\":\"2024-05-01T12:34:56.789Z\"}");
    EXPECT_EQ(written[1], "{\"name\":\"Menu \\\"open\\\"\",\"values\":{},\"time\":\"2024-05-01T12:34:56.789Z\"}");
    EXPECT_TRUE(err.str().empty());
}

TEST_F(EventsFile, aLaterRunAppendsAndTheFileIsThePlayersAlone) {
    for (int run = 0; run < 2; ++run) {
        // Each pass builds a new writer on the same folder, standing in for a new run. Run 1's
        // clock reads 1000 ms, hence the 00:00:01.000Z expected in the second line.
        FileAnalytics analytics(dir, err, [run] { return at(1000LL * run); });
        analytics.customEvent("Run " + std::to_string(run));
    }
    const auto written = lines(dir / kEventsFileName);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[0].find("\"Run 0\""), std::string::npos);
    EXPECT_NE(written[1].find("1970-01-01T00:00:01.000Z"), std::string::npos);
    const auto perms = std::filesystem::status(dir / kEventsFileName).permissions();
    // The mask keeps only the group and others bits, so the owner's own permissions are left
    // unchecked.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(EventsFile, aDirectoryThatCannotBeUsedIsToldOnceAndTheGameGoesOn) {
    std::filesystem::create_directories(dir.parent_path());
    // A regular file now holds the directory's path, so no events file can be made beneath it.
    std::ofstream(dir) << "a file where the directory should be";
    FileAnalytics analytics(dir, err);
    for (int i = 0; i < 5; ++i) analytics.customEvent("Lost");
    const std::string told = err.str();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    std::filesystem::remove(dir);
}

TEST_F(EventsFile, aNamedPipeInThePlaceOfTheFileIsRefusedWithoutWaiting) {
    std::filesystem::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / kEventsFileName).c_str(), 0600), 0);
    // If the open did block, SIGALRM would end the test process after 20 seconds.
    alarm(20);  // opening the pipe to write would wait for a reader forever
    {
        FileAnalytics analytics(dir, err);
        for (int i = 0; i < 3; ++i) analytics.customEvent("Lost");
    }
    // Cancels the alarm, which would otherwise fire during a later test.
    alarm(0);
    const std::string told = err.str();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_TRUE(std::filesystem::is_fifo(dir / kEventsFileName));
}

// A text from a hand-edited store or a bad build may hold bytes that are not UTF-8; the
// line stays valid JSON, each bad byte written as U+FFFD, exactly as the runner's trace
// writes it.
TEST(EventLine, bytesThatAreNotUtf8BecomeTheReplacementCharacterAsInTheTrace) {
    // The bytes C0 AF are an overlong form of "/", which UTF-8 forbids; each is replaced
    // separately, giving two U+FFFD, while the lone FF gives one.
    const std::string line = eventLine("Night\xff", EventValues().add("Enemy", std::string("Gar\xc0\xafry")), at(0));
    EXPECT_EQ(line,
              "{\"name\":\"Night\xEF\xBF\xBD\",\"values\":{\"Enemy\":\"Gar\xEF\xBF\xBD\xEF\xBF\xBDry\"},"
              "\"time\":\"1970-01-01T00:00:00.000Z\"}");
}

TEST(IsoUtc, writesMillisecondsAndHandlesTimesBeforeTheEpoch) {
    EXPECT_EQ(isoUtc(at(0)), "1970-01-01T00:00:00.000Z");
    // One millisecond before the epoch must round down to the previous second, leaving .999;
    // truncating towards zero would leave a negative millisecond part.
    EXPECT_EQ(isoUtc(at(-1)), "1969-12-31T23:59:59.999Z");
    // 2000 is divisible by 400, so it is a leap year despite being a century.
    EXPECT_EQ(isoUtc(at(951782400000)), "2000-02-29T00:00:00.000Z");
}

}  // namespace
}  // namespace qm
