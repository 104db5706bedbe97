/*
 * Makes pictures on worker threads and hands them back to the caller in batches. `submit` queues a
 * job under a ticket, a worker gets its raster from `cachedPicture` outside the lock, and the
 * result waits in `done_` until `collect` or `collectWaiting` takes it. `reserved_` carries a
 * job's bytes from its start until its collection, so uncollected results hold the workers back.
 * With an enabled cache, one more thread works through the `prepare` queue, whose results are not
 * handed back.
 */
#include "frontends/desktop/Render/RasterPool.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>

#include "frontends/desktop/Render/DiskCache.h"
#include "frontends/desktop/Render/SvgRaster.h"

namespace qm::desktop {

namespace {
// The pixels of the pictures being drawn or read and of those waiting to be collected,
// past which no more are begun (unless none is): workers each holding a full-screen
// raster, and rasters read from the cache faster than they are made textures, would
// otherwise hold a scene's pictures twice over for a moment.
constexpr std::size_t kMaxPixelsInFlight = 8u << 20;

// Worked out from the size asked for, as the charge is made before the raster exists. 1920 by 1080
// comes to 8,294,400 bytes, just under the limit of 8,388,608, so a second such picture waits for
// the first to be collected. A negative side counts as zero instead of turning into a huge
// unsigned number.
std::size_t bytesOf(const RasterJob& job) {
    return static_cast<std::size_t>(std::max(job.width, 0)) * static_cast<std::size_t>(std::max(job.height, 0)) * 4;
}
}  // namespace

RasterPool::RasterPool(unsigned threads, DiskCache* cache) : cache_(cache && cache->enabled() ? cache : nullptr) {
    // `hardware_concurrency` may return 0 when the count is unknown; the clamp turns that into one
    // worker, and 16 cores into four.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    if (cache_) filler_ = std::thread([this] { fillCache(); });
}

// Queued jobs are dropped, but a picture already begun is finished before its thread can be
// joined. The flag is set under the lock so that a thread about to sleep can't miss it.
RasterPool::~RasterPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        preparing_.clear();
    }
    wake_.notify_all();
    wakeFiller_.notify_all();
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

// Reaches only jobs still in the queue. On false for a job already begun, its result still arrives
// through `collect`.
bool RasterPool::cancel(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const RasterJob& j) { return j.ticket == ticket; });
    if (it == jobs_.end()) return false;
    jobs_.erase(it);
    return true;
}

void RasterPool::prepare(std::filesystem::path file, int width, int height) {
    if (!cache_) return;
    {
        std::lock_guard lock(mutex_);
        // The same file at the same size is queued only once, even after it has been worked
        // through. `emplace` copies the path here, so it can still be moved below.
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

std::vector<RasterDone> RasterPool::collect(std::size_t maxBytes) {
    std::vector<RasterDone> out;
    {
        std::lock_guard lock(mutex_);
        std::size_t taken = 0, bytes = 0;
        while (taken < done_.size()) {
            const std::size_t next = done_[taken].raster.pixels.size() * 4;
            // The first result is taken whatever its size, or one larger than `maxBytes` would
            // never leave. With a limit of 10 MB and two results of 6 MB, each call takes one.
            if (taken > 0 && bytes + next > maxBytes) break;
            bytes += next;
            ++taken;
        }
        out.assign(std::make_move_iterator(done_.begin()),
                   std::make_move_iterator(done_.begin() + static_cast<std::ptrdiff_t>(taken)));
        done_.erase(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(taken));
        // Gives back the amount charged at the start, not the raster's actual size, so the sum
        // returns to zero once everything is collected.
        for (const RasterDone& d : out) reserved_ -= std::min(reserved_, d.reserved);
    }
    // The room given back may be enough for several workers.
    wake_.notify_all();
    return out;
}

// Blocks until there is a result and then takes all of them, without a byte limit. An empty answer
// means that nothing was queued or running.
std::vector<RasterDone> RasterPool::collectWaiting() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !done_.empty() || (jobs_.empty() && running_ == 0); });
    std::vector<RasterDone> out;
    out.swap(done_);
    for (const RasterDone& d : out) reserved_ -= std::min(reserved_, d.reserved);
    lock.unlock();
    wake_.notify_all();
    return out;
}

void RasterPool::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && running_ == 0; });
}

// Counts results not yet collected too, but not the pictures queued by `prepare`.
std::size_t RasterPool::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + static_cast<std::size_t>(running_) + done_.size();
}

void RasterPool::work() {
    while (true) {
        RasterJob job;
        {
            std::unique_lock lock(mutex_);
            // With nothing reserved, a job over the limit may still run, alone. Only the front job
            // is looked at, so a large one holds back smaller ones behind it and the order of
            // starting is kept.
            wake_.wait(lock, [&] {
                return stopping_ ||
                       (!jobs_.empty() && (reserved_ == 0 || reserved_ + bytesOf(jobs_.front()) <= kMaxPixelsInFlight));
            });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the same lock as the removal from the queue, so a waiter never sees an
            // empty queue and no running job while this one is in hand.
            ++running_;
            reserved_ += bytesOf(job);
        }
        RasterDone done{job.ticket, cachedPicture(job.file, job.width, job.height, cache_), bytesOf(job)};
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(done));
            --running_;
        }
        idle_.notify_all();
    }
}

}  // namespace qm::desktop
