/*
 * Runs coroutines for scene objects: start stores a state per routine, resume runs it to its next
 * suspension, and the awaiters call back into a wait method that queues an entry for a later
 * runFrame. Entries hold an id and a token, not a pointer, so stopping a routine needs no search
 * through the queues; find rejects what is out of date. current_ is the routine whose code is
 * executing and gives now() its time. A running routine is flagged rather than destroyed on the
 * spot, and goes once its code has returned.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace qm {

void WaitSeconds::await_suspend(Routine::Handle handle) const {
    RoutineState& state = *handle.promise().state;
    state.scheduler->waitSeconds(state, seconds);
}

void WaitUntil::await_suspend(Routine::Handle handle) {
    RoutineState& state = *handle.promise().state;
    state.scheduler->waitUntil(state, std::move(condition));
}

void WaitNextFrame::await_suspend(Routine::Handle handle) const {
    RoutineState& state = *handle.promise().state;
    state.scheduler->waitNextFrame(state);
}

Scheduler::~Scheduler() { destroyAll(); }

void Scheduler::start(Routine routine, SceneObject& owner) {
    Routine::Handle handle = routine.release();
    if (!handle) return;
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    state->handle = handle;
    state->owner = &owner;
    state->scheduler = this;
    handle.promise().state = state.get();
    RoutineState& ref = *state;
    routines_.emplace(ref.id, std::move(state));
    byOwner_[&owner].push_back(ref.id);
    // Both tables are filled first because the first step runs inside this call and may itself
    // call stopAll. The routine may also finish here, so ref can be dangling afterwards.
    resume(ref, now());
}

void Scheduler::resume(RoutineState& state, double logicalTime) {
    // Saved and put back because a running routine can start another, whose first step runs nested
    // inside this one.
    RoutineState* saved = current_;
    current_ = &state;
    state.logicalTime = logicalTime;
    state.wait = RoutineState::Wait::None;
    state.running = true;
    state.handle.resume();
    state.running = false;
    current_ = saved;
    if (state.handle.done() || state.stopRequested) destroy(state);
}

void Scheduler::destroy(RoutineState& state) {
    const std::uint64_t id = state.id;
    if (auto it = byOwner_.find(state.owner); it != byOwner_.end()) {
        auto& ids = it->second;
        if (auto pos = std::find(ids.begin(), ids.end(), id); pos != ids.end()) {
            *pos = ids.back();
            ids.pop_back();
        }
        if (ids.empty()) byOwner_.erase(it);
    }
    // Take the state out of the table before the frame goes, so that whatever the
    // frame's destructors do cannot reach it again.
    auto node = routines_.extract(id);
    Routine::Handle handle = state.handle;
    state.handle = {};
    if (handle) handle.destroy();
}

void Scheduler::stopAll(SceneObject& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    // A copy, because destroy edits this vector and may erase its map entry. Each id is looked up
    // again since destroying one frame can run destructors that end other routines.
    const std::vector<std::uint64_t> ids = it->second;
    for (std::uint64_t id : ids) {
        auto found = routines_.find(id);
        if (found == routines_.end()) continue;
        RoutineState& state = *found->second;
        if (state.running) {
            state.stopRequested = true;  // it stops at its next wait or its end
        } else {
            destroy(state);
        }
    }
}

void Scheduler::destroyAll() {
    std::vector<std::uint64_t> ids;
    ids.reserve(routines_.size());
    for (const auto& [id, state] : routines_) ids.push_back(id);
    for (std::uint64_t id : ids) {
        auto it = routines_.find(id);
        if (it == routines_.end()) continue;
        if (it->second->running) {
            it->second->stopRequested = true;  // destroyed when it suspends
        } else {
            destroy(*it->second);
        }
    }
    // While a flagged routine is still running the queues stay as they are; entries of destroyed
    // routines fail the lookup in find.
    if (routines_.empty()) {
        byOwner_.clear();
        timed_ = {};
        nextFrame_.clear();
        conditions_.clear();
    }
}

std::size_t Scheduler::countOf(const SceneObject& owner) const {
    auto it = byOwner_.find(&owner);
    return it == byOwner_.end() ? 0 : it->second.size();
}

void Scheduler::waitSeconds(RoutineState& state, double seconds) {
    const double start = state.logicalTime;
    // Counts from the logical time, not the frame's: a wait of 0.5 begun at 1.0 ends at 1.5, and
    // if the frame at 1.52 serves it, the next 0.5 ends at 2.0 rather than 2.02.
    const double deadline = start + seconds;
    state.waitToken = nextToken_++;
    // Zero, negative and NaN waits, and ones too small to change start, resume in the next frame.
    if (std::isnan(deadline) || !(deadline > start)) {
        waitNextFrame(state);
        return;
    }
    // No entry is queued, so only stopAll or destroyAll ends this wait.
    if (std::isinf(deadline)) {
        state.wait = RoutineState::Wait::Forever;
        return;
    }
    state.wait = RoutineState::Wait::Timed;
    timed_.push({deadline, nextSeq_++, state.id, state.waitToken});
}

void Scheduler::waitNextFrame(RoutineState& state) {
    state.wait = RoutineState::Wait::NextFrame;
    state.waitToken = nextToken_++;
    nextFrame_.push_back({state.id, state.waitToken, frame_});
}

void Scheduler::waitUntil(RoutineState& state, std::function<bool()> condition) {
    state.wait = RoutineState::Wait::Condition;
    state.waitToken = nextToken_++;
    state.condition = std::move(condition);
    conditions_.push_back({state.id, state.waitToken, frame_});
}

RoutineState* Scheduler::find(std::uint64_t id, std::uint64_t token) {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second->waitToken != token) return nullptr;
    return it->second.get();
}

void Scheduler::runFrame(double time, std::uint64_t frame) {
    frameTime_ = time;
    frame_ = frame;
    // A routine resumed here gets its deadline as logical time and may queue another that is
    // already due, which this same loop serves: with repeated waits of 0.25 from 0 and no frame in
    // between, a frame at 1.0 wakes it four times, at 0.25, 0.5, 0.75 and 1.0.
    while (!timed_.empty() && timed_.top().deadline <= time + kDeadlineSlack) {
        const TimedEntry entry = timed_.top();
        timed_.pop();
        RoutineState* state = find(entry.id, entry.token);
        if (!state || state->wait != RoutineState::Wait::Timed) continue;
        resume(*state, entry.deadline);
    }
    runFrameWaiters(nextFrame_, time, frame, false);
    runFrameWaiters(conditions_, time, frame, true);
}

void Scheduler::runFrameWaiters(std::vector<FrameEntry>& list, double time, std::uint64_t frame, bool conditions) {
    // Waits that began in this frame are left for the next one, and so is anything that
    // begins to wait while these run (it is appended to `list`).
    std::vector<FrameEntry> due;
    std::vector<FrameEntry> later;
    for (const FrameEntry& e : list) (e.frame < frame ? due : later).push_back(e);
    list = std::move(later);
    std::vector<FrameEntry> stillWaiting;
    for (const FrameEntry& e : due) {
        RoutineState* state = find(e.id, e.token);
        if (!state) continue;
        if (conditions) {
            // Marked running while its condition is tested: a condition that hides its
            // own owner must not destroy the function it is executing.
            RoutineState* saved = current_;
            current_ = state;
            state->logicalTime = time;
            state->running = true;
            const bool ready = state->condition && state->condition();
            state->running = false;
            current_ = saved;
            if (state->stopRequested) {
                destroy(*state);
                continue;
            }
            if (!ready) {
                stillWaiting.push_back(e);
                continue;
            }
            state->condition = nullptr;
        }
        resume(*state, time);
    }
    // Older waits go back ahead of the newer ones, with their original token, so conditions keep
    // being tested in the order they began.
    if (!stillWaiting.empty()) {
        stillWaiting.insert(stillWaiting.end(), list.begin(), list.end());
        list = std::move(stillWaiting);
    }
}

}  // namespace qm
