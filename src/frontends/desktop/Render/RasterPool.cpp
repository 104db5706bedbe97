#include "frontends/desktop/Render/RasterPool.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>

#include "frontends/desktop/Render/DiskCache.h"
#include "frontends/desktop/Render/SvgRaster.h"

namespace qm::desktop {

namespace {
// Finished pictures the frame loop has not collected yet, in bytes, past which the
// workers wait: rasters read from the cache come faster than they are made textures.
constexpr std::size_t kMaxWaitingBytes = 24u << 20;
}  // namespace

RasterPool::RasterPool(unsigned threads, DiskCache* cache) : cache_(cache && cache->enabled() ? cache : nullptr) {
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    if (cache_) filler_ = std::thread([this] { fillCache(); });
}

RasterPool::~RasterPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        preparing_.clear();
    }
    wake_.notify_all();
    wakeFiller_.notify_all();
    collected_.notify_all();
    for (auto& t : threads_) t.join();
    if (filler_.joinable()) filler_.join();
}

std::uint64_t RasterPool::submit(std::filesystem::path file, int width, int height) {
    std::uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        jobs_.push_back({ticket, std::move(file), width, height});
    }
    wake_.notify_one();
    return ticket;
}

void RasterPool::prepare(std::filesystem::path file, int width, int height) {
    if (!cache_) return;
    {
        std::lock_guard lock(mutex_);
        if (!queuedPrepares_.emplace(file, width, height).second) return;
        preparing_.push_back({0, std::move(file), width, height});
    }
    wakeFiller_.notify_one();
}

void RasterPool::fillCache() {
    // Idle priority: the frame loop and the pictures it waits for always come first.
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
    while (true) {
        RasterJob job;
        {
            std::unique_lock lock(mutex_);
            wakeFiller_.wait(lock, [&] { return stopping_ || !preparing_.empty(); });
            if (stopping_) return;
            job = std::move(preparing_.front());
            preparing_.pop_front();
        }
        cachedPicture(job.file, job.width, job.height, cache_, false);
    }
}

std::vector<RasterDone> RasterPool::collect() {
    std::vector<RasterDone> out;
    {
        std::lock_guard lock(mutex_);
        out.swap(done_);
        doneBytes_ = 0;
    }
    collected_.notify_all();
    return out;
}

std::vector<RasterDone> RasterPool::collectWaiting() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !done_.empty() || (jobs_.empty() && running_ == 0); });
    std::vector<RasterDone> out;
    out.swap(done_);
    doneBytes_ = 0;
    lock.unlock();
    collected_.notify_all();
    return out;
}

void RasterPool::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && running_ == 0; });
}

std::size_t RasterPool::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + static_cast<std::size_t>(running_) + done_.size();
}

void RasterPool::work() {
    while (true) {
        RasterJob job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        RasterDone done{job.ticket, cachedPicture(job.file, job.width, job.height, cache_)};
        {
            std::unique_lock lock(mutex_);
            collected_.wait(lock, [&] { return stopping_ || doneBytes_ < kMaxWaitingBytes; });
            doneBytes_ += done.raster.pixels.size() * 4;
            done_.push_back(std::move(done));
            --running_;
        }
        idle_.notify_all();
    }
}

}  // namespace qm::desktop
