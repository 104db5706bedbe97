// The base of every scene's enemy script: where each bird stands, which rooms each may
// walk to next (the room graph), what a move looks and sounds like, Polly's pose-and-run
// cycle and Garry's cry. It never decides when an enemy moves; the night scripts do.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Script.h"

namespace qm {

class CameraView;
class GameController;

class NightController : public Script {
public:
    CameraView* cameraView = nullptr;
    GameController* gameController = nullptr;
    std::string bertPosition = "1-A";
    std::string garryPosition = "1-A";
    std::string pollyPosition = "1-B";
    std::int32_t pollyPose = 1;
    std::string ronaldPosition = "1-A";
    AudioPlayer* audioSource = nullptr;

    // Draws the enemies standing in `cam` on the camera feed. Night scripts add to it.
    virtual void ShowEnemies(std::string cam);

    // The sound and camera refresh of a move from cam1 to cam2 (or of Polly's pose).
    void moveEnemy(const std::string& cam1, const std::string& cam2);
    void movePolly(const std::string& cam1);

    // The next room by the graph, drawn with equal chance; "" from a room the enemy's
    // table does not list. They only read the position.
    std::string getNextBertPosition();
    std::string getNextRonaldPosition();
    std::string getNextGarryPosition();
    // Polly's step; its first part runs inside the call that starts it.
    Routine getNextPollyPosition();
    std::string getRandom(std::span<const std::string> elements);

    Routine GarryCry();

    // The candidate rooms of an enemy ("Bert", "Ronald", "Garry") from `from`; empty when
    // the table has no such row.
    static std::span<const std::string> candidates(const std::string& enemy, const std::string& from);

protected:
    // Every subclass runs this first.
    void start() override;
};

// An enemy script with no enemies of its own: the office plays with the birds standing
// in their first rooms (Garry still cries).
class PlainNight : public NightController {};

}  // namespace qm
