#include "frontends/desktop/Render/RasterPool.h"

#include <algorithm>

#include "frontends/desktop/Render/SvgRaster.h"

namespace qm::desktop {

RasterPool::RasterPool(unsigned threads) {
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

RasterPool::~RasterPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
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

std::vector<RasterDone> RasterPool::collect() {
    std::lock_guard lock(mutex_);
    std::vector<RasterDone> out;
    out.swap(done_);
    return out;
}

std::vector<RasterDone> RasterPool::collectWaiting() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !done_.empty() || (jobs_.empty() && running_ == 0); });
    std::vector<RasterDone> out;
    out.swap(done_);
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
        RasterDone done{job.ticket, rasteriseSvg(job.file, job.width, job.height)};
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(done));
            --running_;
        }
        idle_.notify_all();
    }
}

}  // namespace qm::desktop
