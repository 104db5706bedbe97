// Owns every running routine of a scene and wakes them: timed waits in deadline order
// (ties in the order they began to wait), then next-frame waits, then conditions. Time
// is the routines' logical time, so long chains of waits never drift.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/engine/Routine.h"

namespace qm {

class SceneObject;
class Scheduler;

struct RoutineState {
    enum class Wait { None, Timed, NextFrame, Condition, Forever };

    std::uint64_t id = 0;
    Routine::Handle handle;
    SceneObject* owner = nullptr;
    Scheduler* scheduler = nullptr;
    double logicalTime = 0;
    Wait wait = Wait::None;
    std::uint64_t waitToken = 0;  // changes with every wait, so stale queue entries are skipped
    std::function<bool()> condition;
    bool running = false;
    bool stopRequested = false;
};

class Scheduler {
public:
    // A deadline within this many seconds of a frame's time counts as reached: rounding
    // in a long chain of waits must not cost a frame.
    static constexpr double kDeadlineSlack = 1e-9;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Takes the routine and runs its first step now, at the current logical time: the
    // running routine's if one is running, otherwise `frameTime`.
    void start(Routine routine, SceneObject& owner);

    // Stops every routine of `owner`: at once where it waits, and at its next wait or
    // end where it is running right now.
    void stopAll(SceneObject& owner);
    void destroyAll();

    // Wakes what is due in the frame numbered `frame` at `time`.
    void runFrame(double time, std::uint64_t frame);

    // The time new routines and waits start from.
    double now() const { return current_ ? current_->logicalTime : frameTime_; }
    void setFrameTime(double time) { frameTime_ = time; }
    // Called as a frame begins, before its input and updates: a next-frame or condition
    // wait begun anywhere in frame `frame` is then first served in the frame after it.
    void beginFrame(double time, std::uint64_t frame) {
        frameTime_ = time;
        frame_ = frame;
    }
    double frameTime() const { return frameTime_; }

    std::size_t count() const { return routines_.size(); }
    std::size_t countOf(const SceneObject& owner) const;

    // Used by the awaiters.
    void waitSeconds(RoutineState& state, double seconds);
    void waitNextFrame(RoutineState& state);
    void waitUntil(RoutineState& state, std::function<bool()> condition);

private:
    struct TimedEntry {
        double deadline;
        std::uint64_t seq;
        std::uint64_t id;
        std::uint64_t token;
        bool operator>(const TimedEntry& o) const {
            return deadline != o.deadline ? deadline > o.deadline : seq > o.seq;
        }
    };
    struct FrameEntry {
        std::uint64_t id;
        std::uint64_t token;
        std::uint64_t frame;  // the frame in which the wait began
    };

    void resume(RoutineState& state, double logicalTime);
    void destroy(RoutineState& state);
    RoutineState* find(std::uint64_t id, std::uint64_t token);
    void runFrameWaiters(std::vector<FrameEntry>& list, double time, std::uint64_t frame, bool conditions);

    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineState>> routines_;
    std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>> timed_;
    std::vector<FrameEntry> nextFrame_;
    std::vector<FrameEntry> conditions_;
    std::unordered_map<const SceneObject*, std::vector<std::uint64_t>> byOwner_;
    RoutineState* current_ = nullptr;
    double frameTime_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t nextToken_ = 1;
};

}  // namespace qm
