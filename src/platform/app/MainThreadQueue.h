// Actions handed to the main thread from any thread; the engine drains the queue once per frame,
// in the order the actions were queued.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace lantern {

class MainThreadQueue {
public:
    void Enqueue(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(action));
    }

    // Runs what was queued before this call; actions queued while draining wait for the next frame.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& action : batch) action();
    }

    // Drops what is queued without running it (the engine's end).
    void Clear() {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(pending_);
        }
    }

    std::size_t Pending() const {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace lantern
