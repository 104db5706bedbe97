// The player's progress as the front ends keep it beside their own preferences (the
// game's store holds the game's keys only): on which difficulties each night was won, and
// the longest a timed night lasted. Learnt from what the nights end with on the screen (a
// won screen, a final time) and shown on the objects the scene builders tag for it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace qm::present {

struct ProgressRecord {
    static constexpr int kEntries = 32;  // nights by their scene's build index
    static constexpr int kDifficulties = 3;

    std::array<std::uint8_t, kEntries> won{};  // bit d: won on difficulty d
    int bestMinutes = -1;                      // game minutes; -1 until a timed night ended

    bool wonOn(int entry, int difficulty) const;
    // Notes a win; false when it was known already or lies outside the record.
    bool addWin(int entry, int difficulty);
    // Notes a timed night's length; true when it is the longest yet.
    bool addTime(int minutes);
    friend bool operator==(const ProgressRecord&, const ProgressRecord&) = default;
};

// One line per night won ("won.3=easy,hard", by build index) and "bestTime=98" (game
// minutes), each ended by a newline; nothing for an empty record.
std::string formatProgress(const ProgressRecord& record);
// What formatProgress wrote. Blank lines and lines of other names are skipped (a later
// version's); a line that is not "name=value", or a known name whose value cannot be read,
// makes the whole record read as empty, with the first such line named in `problem`.
ProgressRecord parseProgress(std::string_view text, std::string* problem = nullptr);

// A final time as the game writes it ("01:38": two or more digits of hours, a colon, two
// of minutes under 60) in minutes; nullopt for any other text.
std::optional<int> minutesOf(std::string_view text);
// Minutes as the game writes a final time: "01:38", "100:05".
std::string timeText(int minutes);

// Where the record is kept (the desktop's preferences file, the browser's localStorage).
class ProgressKeeper {
public:
    virtual ~ProgressKeeper() = default;
    // Written before returning where the medium allows, so a crash later loses nothing.
    virtual void keep(const ProgressRecord& record) = 0;
};

// The record at work on the scene on show: it learns from a won screen coming up and
// from a final time, keeps what it learnt at once, and brings the tagged marks, locks,
// best time and notes up to date. It changes nothing but those objects' pictures' tint
// and enabled flag and those texts.
class ProgressBoard {
public:
    ProgressBoard(ProgressRecord record, ProgressKeeper* keeper);
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    // A scene has been built and started: finds its tagged objects and shows the record.
    void sceneStarted(SceneObject& root);
    // After a frame: learns what it showed and shows the record. A root it has not seen
    // is taken as a new scene.
    void afterFrame(SceneObject& root);

    const ProgressRecord& record() const { return record_; }
    // Off, nothing is learnt (a replay being watched); the record is still shown.
    void setLearning(bool on) { learning_ = on; }
    bool learning() const { return learning_; }

private:
    struct Watched {
        SceneObject* object = nullptr;
        bool wasActive = false;
    };

    void learn();
    void show();

    ProgressRecord record_;
    ProgressKeeper* keeper_;
    bool learning_ = true;
    SceneObject* root_ = nullptr;
    std::vector<Watched> watched_;  // won screens and final times
    std::vector<SceneObject*> shown_;
    // The entry of the night button pressed last in this scene, -1 before any: shared with
    // the listeners on those buttons, which live as long as the scene.
    std::shared_ptr<int> chosen_ = std::make_shared<int>(-1);
};

}  // namespace qm::present
