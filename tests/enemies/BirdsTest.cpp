// The bird table: every row is one a night can play (its walks never strand it, every
// place it can stand has its picture), and a name that no row has stops the night that
// asks for it instead of quietly standing for another bird.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>

#include "enemies/Birds.h"
#include "enemies/NightController.h"
#include "platform/engine/Headless.h"
#include "platform/engine/Resources.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "scenes/OfficeScene.h"
#include "session/GameSession.h"

namespace qm::test {
namespace {

bool isCameraRoom(const std::string& position) {
    const auto& rooms = cameraRooms();
    return std::find(rooms.begin(), rooms.end(), position) != rooms.end();
}

// Every position a walking bird can reach from its start room.
std::set<std::string> reachable(const Bird& bird) {
    std::set<std::string> seen{bird.startRoom};
    std::deque<std::string> next{bird.startRoom};
    while (!next.empty()) {
        for (const std::string& to : bird.exitsFrom(next.front())) {
            if (seen.insert(to).second) next.push_back(to);
        }
        next.pop_front();
    }
    return seen;
}

TEST(Birds, everyPlaceABirdCanStandHasItsPictureAndLeadsOn) {
    std::set<std::string> names;
    for (const Bird& bird : birds()) {
        SCOPED_TRACE(bird.name);
        EXPECT_TRUE(names.insert(bird.name).second) << "two rows named " << bird.name;
        EXPECT_TRUE(isCameraRoom(bird.startRoom));
        const auto onFeed = [&bird](const std::string& room) {
            return std::find(bird.feedRooms.begin(), bird.feedRooms.end(), room) != bird.feedRooms.end();
        };
        if (bird.graph.empty()) {
            // A bird that keeps to its room is seen there.
            EXPECT_TRUE(onFeed(bird.startRoom));
            continue;
        }
        for (const std::string& position : reachable(bird)) {
            SCOPED_TRACE(position);
            // A room its graph has no row for would leave it nowhere for the rest of the night.
            EXPECT_FALSE(bird.exitsFrom(position).empty());
            // A camera room shows it; anywhere else, the office sees it at a door.
            if (isCameraRoom(position)) {
                EXPECT_TRUE(onFeed(position));
            } else {
                EXPECT_TRUE(bird.isDoorRoom(position));
            }
        }
    }
}

class BirdsInTheOffice : public ::testing::Test {
protected:
    void start(SceneBuilder night) {
        session.emplace(SessionSetup{
            .resources = resources,
            .store = store,
            .deviceLanguage = language,
            .advertising = Advertising::Given,
            .scenes = [night](Engine& engine) { engine.addScene("Night1", night); },
        });
        driver.emplace(session->engine());
        ASSERT_TRUE(driver->start("Night1"));
    }

    FakeResources resources;
    MemoryStore store;
    FixedDeviceLanguage language{SystemLanguage::English};
    std::optional<GameSession> session;
    std::optional<HeadlessDriver> driver;
};

TEST_F(BirdsInTheOffice, everyPictureOfTheTableIsInTheOffice) {
    start(nightScene<PlainNight>());
    for (const Bird& bird : birds()) {
        SCOPED_TRACE(bird.name);
        for (const std::string& picture : bird.feedPictures()) {
            EXPECT_NE(driver->find("camMenu/camView/" + picture), nullptr) << picture;
        }
        // Each door-like position needs a doorway in the office to show the bird in.
        for (const std::string& door : bird.doorRooms) {
            EXPECT_NE(driver->find("enemies/" + bird.name + " " + door), nullptr) << door;
        }
        EXPECT_NE(driver->find("enemies/" + bird.name), nullptr) << "its attack picture";
    }
}

// A night script that sends a bird the table does not know.
class StrangerNight : public NightController {
protected:
    void start() override {
        NightController::start();
        startRoutine(walk(&birdNamed("Goose"), storyWalk({Range{1, 2}, {3, 4}, {5, 6}})));
    }
};

using BirdsInTheOfficeDeathTest = BirdsInTheOffice;

TEST_F(BirdsInTheOfficeDeathTest, aBirdNotInTheTableStopsTheNightThatNamesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(start(nightScene<StrangerNight>()), "no bird named \"Goose\" in the bird table");
}

}  // namespace
}  // namespace qm::test
