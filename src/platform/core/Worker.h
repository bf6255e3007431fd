// A background thread for work that must not hold up a frame (parsing the content tables): work
// handed to it runs in the order it was handed, and its result is collected on the main thread as
// a Job, awaited by a sequence without blocking the frame. Only the engine layer touches threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/co/Task.h"

namespace lantern {

// The result of one piece of work, once the worker has made it.
template <class T>
class Job {
public:
    Job() = default;
    bool Ready() const { return state_ && state_->ready.load(std::memory_order_acquire); }
    // Blocks until the result is there (for runs on a simulated clock, where a frame has no
    // time to lose and each run must take the same frames).
    void Wait() const {
        std::unique_lock lock(state_->mutex);
        state_->arrived.wait(lock, [&] { return state_->ready.load(); });
    }
    // Awaited by a sequence: resumes on the first frame the result is there.
    auto Arrival() const {
        const std::atomic<bool>* ready = &state_->ready;
        return Until{[ready] { return ready->load(std::memory_order_acquire); }};
    }
    // The result, moved out; waits for it first.
    T Take() {
        Wait();
        return std::move(*state_->value);
    }

private:
    friend class Worker;
    struct State {
        std::mutex mutex;
        std::condition_variable arrived;
        std::atomic<bool> ready{false};
        std::optional<T> value;
    };
    std::shared_ptr<State> state_;
};

class Worker {
public:
    Worker();
    // Work not yet started is dropped; the piece running is finished first.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `work` on the worker's thread after everything handed to it before.
    template <class T>
    Job<T> Run(std::function<T()> work) {
        Job<T> job;
        job.state_ = std::make_shared<typename Job<T>::State>();
        Post([state = job.state_, work = std::move(work)] {
            T value = work();
            {
                std::lock_guard lock(state->mutex);
                state->value.emplace(std::move(value));
                state->ready.store(true, std::memory_order_release);
            }
            state->arrived.notify_all();
        });
        return job;
    }

private:
    void Post(std::function<void()> work);
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lantern
