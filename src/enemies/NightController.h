// The base of every scene's enemy script: where each bird stands, which room it walks to
// next (by the bird table's graphs), what a move looks and sounds like, Polly's
// pose-and-run cycle, Garry's cry, and the two routine shapes every night builds its birds
// from: the walker and Polly's cycle. When a bird moves is the night script's to say, with
// the pace it gives each routine.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/Birds.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Script.h"

namespace qm {

class CameraView;
class GameController;

// Seconds, drawn as a real number from the closed range.
struct Range {
    float low;
    float high;
};

// How a night paces one bird's routine, and when the routine ends. Each wait is drawn
// when the routine comes to it, so a night keeps its order of random draws.
struct Pace {
    std::function<float()> first = {};  // the first wait; empty: the first step comes at once
    std::function<float()> step = {};   // after a move inside the building, or between Polly's steps
    Range door{};                       // a walker at a door: the office's wait before its door check
    std::function<bool()> stop = {};    // asked before every step; empty: the routine never ends
};

// A story night's walker: its first wait (none: the first step comes at once), its wait
// after a move inside the building and its wait at a door.
struct WalkerTimes {
    std::optional<Range> first;
    Range room;
    Range door;
};

class NightController : public Script {
public:
    CameraView* cameraView = nullptr;
    GameController* gameController = nullptr;

private:
    // One position per row of the bird table, in its order, each at its start room when
    // the script is made. Never resized, so the named positions below stay valid.
    std::vector<std::string> positions_ = startRooms();
    static std::vector<std::string> startRooms();

public:
    // The positions by the game's names for them: a room, "" (nowhere) or "garryBrecking".
    std::string& bertPosition = positionOf(birdNamed("Bert"));
    std::string& garryPosition = positionOf(birdNamed("Garry"));
    std::string& pollyPosition = positionOf(birdNamed("Polly"));
    std::int32_t pollyPose = 1;
    std::string& ronaldPosition = positionOf(birdNamed("Ronald"));
    AudioPlayer* audioSource = nullptr;

    std::string& positionOf(const Bird& bird) { return positions_[indexOf(bird)]; }
    const std::string& positionOf(const Bird& bird) const { return positions_[indexOf(bird)]; }

    // Draws the birds standing in `cam` on the camera feed. Night scripts add to it.
    virtual void ShowEnemies(std::string cam);

    // The sound and camera refresh of a move from cam1 to cam2 (or of Polly's pose).
    void moveEnemy(const std::string& cam1, const std::string& cam2);
    void movePolly(const std::string& cam1);

    // The next room by the bird's graph, drawn with equal chance; "" from a position its
    // graph does not list. They only read the position.
    std::string getNextBertPosition();
    std::string getNextRonaldPosition();
    std::string getNextGarryPosition();
    std::string nextPositionOf(const Bird& bird);
    // Polly's step; its first part runs inside the call that starts it.
    Routine getNextPollyPosition();
    std::string getRandom(std::span<const std::string> elements);

    Routine GarryCry();

protected:
    // Every subclass runs this first.
    void start() override;

    // The walker: waits, asks the graph for the next room, has the office show the bird
    // at a door for its door wait, moves, and goes on until the pace says stop.
    Routine walk(const Bird* bird, Pace pace);
    // Polly's cycle: waits, then takes a step of her pose-and-run cycle, until the pace
    // says stop.
    Routine pollyCycle(Pace pace);

    // The story nights' paces: waits drawn from fixed ranges (Polly's first one fixed),
    // and the routine ends at its first step at or after 6 AM.
    Pace storyWalk(WalkerTimes times);
    Pace storyPolly(float first, Range cycle);

    // Every bird in its start room, or nowhere for those left out.
    void placeBirds(std::initializer_list<std::string_view> absent = {});
    float draw(Range r);
    bool pastSix() const;
    // Starts the office's attack, unless the night is already over.
    void attack(const std::string& enemy);
};

// An enemy script with no enemies of its own: the office plays with the birds standing
// in their first rooms (Garry still cries).
class PlainNight : public NightController {};

}  // namespace qm
