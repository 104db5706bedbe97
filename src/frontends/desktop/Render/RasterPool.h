// Worker threads that rasterise SVG pictures off the frame loop, in the order asked;
// finished rasters wait in a queue until the frame loop collects them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "frontends/desktop/Render/Raster.h"

namespace qm::desktop {

struct RasterJob {
    std::uint64_t ticket = 0;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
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

    std::uint64_t submit(std::filesystem::path file, int width, int height);
    // Finished rasters, in the order they finished.
    std::vector<RasterDone> collect();
    // Waits for at least one finished raster, or for no job to be left, and takes what
    // has finished: a caller uploading as rasters arrive never holds them all at once.
    std::vector<RasterDone> collectWaiting();
    // Blocks until every job has finished.
    void waitIdle();
    // Jobs asked for and not yet collected... or still being drawn.
    std::size_t pending() const;

private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<RasterJob> jobs_;
    std::vector<RasterDone> done_;
    int running_ = 0;
    bool stopping_ = false;
    std::uint64_t nextTicket_ = 1;
    std::vector<std::thread> threads_;
};

}  // namespace qm::desktop
