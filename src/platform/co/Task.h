// Resumable sequences as C++20 coroutines. A Task is lazy and move-only; it starts when handed to
// Component::StartCoroutine (or awaited by another Task) and suspends only on the waits below.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace lantern {

using CoroutineId = std::uint64_t;

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a task runs it inside the awaiting sequence; the awaiter resumes when it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits. Each suspends the whole sequence (however deeply awaited) until its condition holds.
struct Wait {  // game time, stopped by time scale 0
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WaitRealtime {  // unscaled time
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {  // after this frame's rendering
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct NextFixedStep {  // after the next fixed step's FixedUpdate and triggers
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Hands the predicate of an Until to the running sequence's scheduler, which keeps its own copy.
void SuspendUntil(std::coroutine_handle<> h, std::function<bool()> predicate);
// The same, checked after each frame's rendering (where EndOfFrame resumes) instead of after
// Update: for waits that stand in for a loop over EndOfFrame.
void SuspendUntilEndOfFrame(std::coroutine_handle<> h, std::function<bool()> predicate);

// A predicate an Until can carry: g++ 12 destroys the temporaries of a co_await expression a
// second time when the sequence is destroyed while waiting on it (a capturing lambda turned into
// a std::function, a captured shared_ptr or string: a double free). A predicate that copies as
// plain bytes and needs no destructor is immune, so only such predicates are accepted: capture
// pointers and numbers (`this`, `&flag`, an index), not objects that own memory.
template <class F>
concept UntilPredicate = std::is_invocable_r_v<bool, const F&> && std::is_trivially_copyable_v<F> &&
    std::is_trivially_destructible_v<F>;

// Checks the predicate once per frame from the next frame on; resumes in the first frame it holds.
//     co_await Until{[this] { return isDone; }};
template <UntilPredicate F>
struct Until {
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { SuspendUntil(h, predicate); }
    void await_resume() const noexcept {}
};
template <class F>
Until(F) -> Until<F>;

}  // namespace lantern
