// Worker threads that rasterise SVG pictures off the frame loop, in the order asked;
// finished rasters wait in a queue until the frame loop collects them. With a cache on
// disk a picture drawn before is read from it, and a thread at idle priority fills the
// cache ahead of need with pictures nobody waits for yet.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "frontends/desktop/Render/Raster.h"

namespace qm::desktop {

class DiskCache;

struct RasterJob {
    std::uint64_t ticket = 0;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

struct RasterDone {
    std::uint64_t ticket = 0;
    Raster raster;
    std::size_t reserved = 0;  // what the pool counted in flight for it
};

class RasterPool {
public:
    // 0 threads: as many as help, at most four. `cache` may be null.
    explicit RasterPool(unsigned threads = 0, DiskCache* cache = nullptr);
    ~RasterPool();
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    std::uint64_t submit(std::filesystem::path file, int width, int height);
    // Drops the job if it has not begun; false when it has (its raster will come).
    bool cancel(std::uint64_t ticket);
    // Rasterises the picture into the cache unless it is there already, when no thread
    // has anything else to do; nothing comes back. Nothing happens without a cache.
    void prepare(std::filesystem::path file, int width, int height);
    // Finished rasters, in the order they finished: all of them, or as many as hold at
    // most `maxBytes` of pixels (at least one), the rest left for the next call.
    std::vector<RasterDone> collect(std::size_t maxBytes = SIZE_MAX);
    // Waits for at least one finished raster, or for no job to be left, and takes what
    // has finished: a caller uploading as rasters arrive never holds them all at once.
    std::vector<RasterDone> collectWaiting();
    // Blocks until every job has finished.
    void waitIdle();
    // Jobs asked for and not yet collected... or still being drawn.
    std::size_t pending() const;

private:
    void work();
    void fillCache();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<RasterJob> jobs_;
    std::vector<RasterDone> done_;
    std::size_t reserved_ = 0;  // bytes of the jobs begun and not collected (RasterDone::reserved)
    int running_ = 0;
    bool stopping_ = false;
    std::uint64_t nextTicket_ = 1;
    std::vector<std::thread> threads_;
    DiskCache* cache_ = nullptr;
    std::deque<RasterJob> preparing_;
    std::set<std::tuple<std::filesystem::path, int, int>> queuedPrepares_;
    std::condition_variable wakeFiller_;
    std::thread filler_;
};

}  // namespace qm::desktop
