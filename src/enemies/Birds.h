// The birds as data: one row per bird with its name, the room every night places it in,
// its room graph, the positions at which the office sees it at a door, the pictures of
// its positions on the camera feed and its keys in the custom night's settings. The night
// scripts, the office builder and the asset list all read this table, so a fifth bird is
// one more row plus its art, its texts and its voice (docs/architecture.md).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The rooms a bird may go to next from one position, each drawn with equal chance; the
// order is the order of the draw.
struct RoomExits {
    std::string from;
    std::vector<std::string> to;
};

struct Bird {
    // "Bert". The office's pictures and objects are named after it ("Bert Left Door",
    // the attack picture "Bert"), and so are its files ("Images/Attacks/Bert",
    // "audio/enemy voice/Bert scream", "Images/Info/Bert1").
    std::string name;
    std::string startRoom;
    // Empty for a bird that does not walk (Polly keeps to her room and poses).
    std::vector<RoomExits> graph = {};
    // The positions at which the office shows it at a door for the time of its door wait.
    std::vector<std::string> doorRooms = {};
    // The camera rooms with a picture of it on the feed, in the feed's order.
    std::vector<std::string> feedRooms = {};
    // A bird that poses (Polly) has one feed picture per pose in each of its rooms.
    int poses = 0;
    // Its keys in the settings store: whether it comes to the custom night, and how fast.
    std::string_view hereKey;
    std::string_view difficultKey;

    // The candidates after `from`; empty when the graph has no row for it.
    std::span<const std::string> exitsFrom(std::string_view from) const;
    bool isDoorRoom(std::string_view position) const;
    // The feed's picture of it in `room`: "Bert 2-A", or "Polly 1-B 3" at pose 3.
    std::string feedPicture(std::string_view room, int pose) const;
    // Every feed picture of it, in the feed's order.
    std::vector<std::string> feedPictures() const;
};

// Every bird, in the game's order: Bert, Ronald, Polly, Garry.
std::span<const Bird> birds();

// The row of `name`. A name that is not in the table is a bug in the night script that
// asked: the program stops with a message that names it.
const Bird& birdNamed(std::string_view name);

// Its place in birds().
std::size_t indexOf(const Bird& bird);

}  // namespace qm
