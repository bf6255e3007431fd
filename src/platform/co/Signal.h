// A one-shot end that a sequence can await: a tween's end, a dialog's close. The owner fires it,
// and destroying the owner fires it too, so a waiter is never left behind. The awaiter carries only
// a number, which makes it safe when the waiting sequence is destroyed mid-wait (g++ 12 destroys a
// co_await expression's temporaries a second time then): nothing of the awaited thing is owned.
//
//     co_await panel->closed.Wait();
#pragma once

#include <coroutine>
#include <cstdint>

namespace lantern {

// Waits until the signal numbered `id` has fired; 0 names one that has, so it goes on at once.
// Checked once per frame, after Update, like Until.
struct SignalWait {
    std::uint64_t id = 0;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

class Signal {
public:
    Signal() = default;
    ~Signal() { Fire(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Ends every wait on it, now and later. Firing twice does nothing more.
    void Fire();
    bool fired() const { return fired_; }
    // A wait for the fire; the number is taken only when first awaited, so a signal nobody
    // awaits costs nothing.
    SignalWait Wait() const;

    // Whether the signal numbered `id` is still to fire.
    static bool Pending(std::uint64_t id);

private:
    mutable std::uint64_t id_ = 0;
    bool fired_ = false;
};

}  // namespace lantern
