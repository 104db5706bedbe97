// Routines: C++20 coroutines that the engine's scheduler owns and resumes. A routine
// waits with `co_await waitSeconds(s)`, `co_await until(pred)` or `co_await nextFrame()`.
// It is lazy until Script::startRoutine runs its first step, inside that call.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace qm {

struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaiters. Each registers the suspended routine with its scheduler.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Wakes in the first frame whose time reaches start + seconds; never early. A wait that
// ends no later than it starts (zero, negative, NaN) waits for the next frame instead;
// an infinite one never wakes.
inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }
// First tested in the next frame, then once per frame after the timed wakes.
inline WaitUntil until(std::function<bool()> condition) { return {std::move(condition)}; }
inline WaitNextFrame nextFrame() { return {}; }

}  // namespace qm
