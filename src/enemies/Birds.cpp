/*
 * Keeps the birds' fixed data in one table and answers questions about it by plain linear search.
 * A caller gets a row by name or walks the whole span, then asks that row for its exits, its door
 * rooms or its feed pictures. Rooms and names are matched as exact text, so a room must be spelled
 * alike in a row's graph, door list and feed list. Nothing changes after the table is built.
 */
#include "enemies/Birds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "settings/SettingsKeys.h"

namespace qm {

// The static vector is never resized, so spans and row references taken from it stay valid while
// the program runs. In each graph, every room named as an exit also has a row of its own, so a
// walking bird cannot reach a position with no way on; a new room needs both.
std::span<const Bird> birds() {
    // Built on first use, when the first night starts.
    static const std::vector<Bird> table = {
        {
            .name = "Bert",
            .startRoom = "1-A",
            .graph =
                {
                    {"1-A", {"2-A"}},
                    {"2-A", {"2-B", "4-A", "4-B", "3-A"}},
                    {"2-B", {"2-A"}},
                    {"3-A", {"2-A", "Left Door"}},
                    {"3-B", {"2-A", "4-B", "Right Door"}},
                    {"4-A", {"2-A"}},
                    {"4-B", {"2-A", "3-B", "Right Door"}},
                    {"Left Door", {"3-A"}},
                    {"Right Door", {"3-B", "2-A"}},
                },
            .doorRooms = {"Left Door", "Right Door"},
            .feedRooms = {"1-A", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B"},
            .hereKey = keys::kBertHere,
            .difficultKey = keys::kBertDifficult,
        },
        {
            .name = "Ronald",
            .startRoom = "1-A",
            .graph =
                {
                    {"1-A", {"2-A"}},
                    {"2-A", {"2-B", "4-B", "3-A"}},
                    {"2-B", {"2-A", "4-C"}},
                    {"3-A", {"2-A", "Left Door"}},
                    {"3-B", {"2-A", "4-B", "Right Door"}},
                    {"4-B", {"2-A", "3-B", "Right Door"}},
                    {"4-C", {"2-B"}},
                    {"Left Door", {"3-A"}},
                    {"Right Door", {"3-B", "2-A"}},
                },
            .doorRooms = {"Left Door", "Right Door"},
            .feedRooms = {"1-A", "2-A", "2-B", "3-A", "3-B", "4-B", "4-C"},
            .hereKey = keys::kRonaldHere,
            .difficultKey = keys::kRonaldDifficult,
        },
        {
            // She does not walk: she poses in her room and runs for the right door.
            .name = "Polly",
            .startRoom = "1-B",
            .feedRooms = {"1-B"},
            .poses = 4,
            .hereKey = keys::kPollyHere,
            .difficultKey = keys::kPollyDifficult,
        },
        {
            // Seen from the office in the pantry window ("3-A"), he attacks through the
            // left door from there; he never reaches "Left Door" itself.
            .name = "Garry",
            .startRoom = "1-A",
            .graph =
                {
                    {"1-A", {"2-A"}},
                    {"2-A", {"2-B", "3-A", "4-B", "4-A"}},
                    {"2-B", {"2-A", "4-C"}},
                    {"3-A", {"2-A"}},
                    {"3-B", {"2-A", "4-B", "Right Door"}},
                    {"4-A", {"2-A"}},
                    {"4-B", {"2-A", "3-B", "Right Door"}},
                    {"4-C", {"2-B"}},
                    {"Right Door", {"3-B", "2-A"}},
                },
            .doorRooms = {"3-A", "Right Door"},
            .feedRooms = {"1-A", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C"},
            .hereKey = keys::kGarryHere,
            .difficultKey = keys::kGarryDifficult,
        },
    };
    return table;
}

const Bird& birdNamed(std::string_view name) {
    for (const Bird& bird : birds()) {
        if (bird.name == name) return bird;
    }
    // A string_view need not end in a null, so the length goes along as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "quillmarsh: no bird named \"%.*s\" in the bird table (src/enemies/Birds.cpp)\n",
                 static_cast<int>(name.size()), name.data());
    std::fflush(stderr);
    std::abort();
}

// Works by address, so the argument must be a row of the table itself, as birdNamed returns it,
// and not a copy. Polly's row gives 2.
std::size_t indexOf(const Bird& bird) { return static_cast<std::size_t>(&bird - birds().data()); }

// The span points into this bird's own graph and must not outlive it.
std::span<const std::string> Bird::exitsFrom(std::string_view from) const {
    for (const RoomExits& exits : graph) {
        if (exits.from == from) return exits.to;
    }
    return {};
}

// Garry at "3-A" is at a door by this test though the room is also on his feed; "Left Door" is not
// in his list.
bool Bird::isDoorRoom(std::string_view position) const {
    return std::find(doorRooms.begin(), doorRooms.end(), position) != doorRooms.end();
}

// The pose is not checked against the count: pose 0 for Polly gives "Polly 1-B 0", which
// feedPictures never lists.
std::string Bird::feedPicture(std::string_view room, int pose) const {
    std::string picture = name + " " + std::string(room);
    if (poses > 0) picture += " " + std::to_string(pose);
    return picture;
}

std::vector<std::string> Bird::feedPictures() const {
    std::vector<std::string> pictures;
    for (const std::string& room : feedRooms) {
        if (poses == 0) pictures.push_back(feedPicture(room, 0));
        // Poses count from 1, and with none this loop does not run, so each room adds one picture
        // or one per pose: 7 for Bert, 4 for Polly.
        for (int pose = 1; pose <= poses; ++pose) pictures.push_back(feedPicture(room, pose));
    }
    return pictures;
}

}  // namespace qm
