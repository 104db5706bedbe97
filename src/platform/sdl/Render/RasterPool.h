// Worker threads that rasterise SVG pictures off the frame loop. Jobs are picked in
// order of priority (a scene's own pictures before speculative ones); finished rasters
// wait in a queue until the frame loop collects them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/Render/Raster.h"

namespace qm::desktop {

struct RasterJob {
    std::uint64_t ticket = 0;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
    bool urgent = true;  // urgent jobs go before speculative ones
};

struct RasterDone {
    std::uint64_t ticket = 0;
    Raster raster;
};

class RasterPool {
public:
    // 0 threads: as many as help, at most four.
    explicit RasterPool(unsigned threads = 0);
    ~RasterPool();
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    std::uint64_t submit(std::filesystem::path file, int width, int height, bool urgent);
    // Finished rasters, in the order they finished.
    std::vector<RasterDone> collect();
    // Waits for at least one finished raster, or for no urgent job to be left, and takes
    // what has finished: a caller uploading as rasters arrive never holds them all at once.
    std::vector<RasterDone> collectWaiting();
    // Blocks until every urgent job (or every job, with `all`) has finished.
    void waitIdle(bool all);
    // Drops speculative jobs that have not started.
    void dropSpeculative();
    std::size_t pending() const;

private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<RasterJob> urgent_;
    std::deque<RasterJob> speculative_;
    std::vector<RasterDone> done_;
    int runningUrgent_ = 0;
    int running_ = 0;
    bool stopping_ = false;
    std::uint64_t nextTicket_ = 1;
    std::vector<std::thread> threads_;
};

}  // namespace qm::desktop
