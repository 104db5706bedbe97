// What the runner's own work in a frame allocates: the guard's look at the office before
// it taps, and a snapshot of the state, over whole nights. Neither may allocate once its
// scene has started, or a night played many thousand times faster than real time would
// spend its frames in the allocator. This program counts every operator new.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "play/GuardPlayer.h"
#include "play/Runner.h"
#include "play/Snapshot.h"
#include "play/Trace.h"
#include "platform/engine/SceneObject.h"
#include "platform/store/MemoryStore.h"

namespace {

bool gCounting = false;
std::size_t gAllocations = 0;

}  // namespace

namespace {

void* counted(std::size_t size, std::size_t alignment) {
    if (gCounting) ++gAllocations;
    size = size == 0 ? 1 : size;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* countedOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = counted(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every form of operator new, so that nothing reaches the library's (or a sanitizer's)
// own; all of them end in malloc and free.
void* operator new(std::size_t size) { return countedOrThrow(size, 0); }
void* operator new[](std::size_t size) { return countedOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace qm::play {
namespace {

// Counts the allocations between start() and stop().
struct Counting {
    void start() {
        gAllocations = 0;
        gCounting = true;
    }
    std::size_t stop() {
        gCounting = false;
        return gAllocations;
    }
};

struct NightRun {
    RunSetup setup;
    FakeResources resources;
    MemoryStore store;
    Trace trace{[](std::string_view) { return true; }};

    NightRun(std::string scene, double until, std::string policy, SystemLanguage language = SystemLanguage::English) {
        setup.scene = std::move(scene);
        setup.until = until;
        setup.policy = std::move(policy);
        setup.deviceLanguage = language;
    }
};

// The guard, played alongside a run by the test itself: each frame it looks at the office
// and taps; what it allocates is counted from the start of its turn to its first tap,
// which hands the game a tap (what the game does with it is the game's own).
TEST(FrameAllocations, theGuardLooksAtTheOfficeWithoutAllocatingInAnyFrameOfAnyNight) {
    for (const char* night : {"Night1", "Night2", "Night3", "Night4", "Night5", "Night6", "Night7", "EndlessNight"}) {
        SCOPED_TRACE(night);
        NightRun run(night, 400, "idle");
        Runner runner(run.setup, run.resources, run.store, run.trace);
        GuardPlayer guard;
        Counting counting;
        std::set<std::string> tapped;
        guard.onTap = [&](std::string_view path, const SceneObject*) {
            counting.stop();  // the rest of the tap is the game's
            tapped.insert(std::string(path));
        };
        std::vector<PlayRecord> heard;
        runner.onSound = [&](const PlayRecord& record) { heard.push_back(record); };
        long frames = 0;
        std::size_t allocating = 0;
        runner.beforeFrame = [&](Engine& engine, double now) {
            const std::vector<PlayRecord> sounds = std::move(heard);
            heard.clear();
            heard.reserve(16);
            counting.start();
            guard.beforeFrame(engine, now, sounds);
            const std::size_t made = counting.stop();
            // Its first look in a scene finds what it will watch.
            if (frames++ > 0 && made > 0) ++allocating;
        };
        runner.run();
        EXPECT_EQ(allocating, 0u) << "frames in which the guard allocated, of " << frames;
        // It did play: doors, lights, the monitor and its cameras, the recharge.
        for (const char* control : {"Office/doorButtons/LeftDoorButton", "Office/doorButtons/RightLightButton",
                                    "computer/MonitorButton", "camMenu/Map/3-A", "camMenu/Map/1-B"}) {
            EXPECT_EQ(tapped.count(control), 1u) << control;
        }
    }
}

// A snapshot in every frame, of every kind of scene, written as the trace writes it.
TEST(FrameAllocations, aSnapshotAllocatesNothingInAnyFrame) {
    struct Case {
        const char* scene;
        const char* policy;
        SystemLanguage language;
    };
    const Case cases[] = {
        {"Night1", "guard", SystemLanguage::English},     {"Night7", "guard", SystemLanguage::Ukrainian},
        {"EndlessNight", "guard", SystemLanguage::Hindi}, {"CustomNightmare", "idle", SystemLanguage::Chinese},
        {"StartScene", "idle", SystemLanguage::Russian},  {"MenuExtras", "idle", SystemLanguage::Spanish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        NightRun run(c.scene, 400, c.policy, c.language);
        Runner runner(run.setup, run.resources, run.store, run.trace);
        std::string line;
        line.reserve(64 * 1024);
        Counting counting;
        long frames = 0;
        std::size_t allocating = 0;
        runner.beforeFrame = [&](Engine&, double) {
            line.clear();
            JsonWriter out(line);
            out.beginObject();
            counting.start();
            writeState(runner.view(), out);
            if (counting.stop() > 0) ++allocating;
            out.endObject();
            ++frames;
        };
        runner.run();
        EXPECT_EQ(allocating, 0u) << "frames whose snapshot allocated, of " << frames;
        EXPECT_NE(line.find("\"language\":\""), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace qm::play
