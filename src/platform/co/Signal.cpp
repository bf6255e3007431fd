// The signals awaited now, by number. Numbers are never reused, so a wait on a signal that has
// gone reads as fired.
#include "platform/co/Signal.h"

#include <unordered_set>

#include "platform/co/Task.h"

namespace lantern {

namespace {

std::unordered_set<std::uint64_t>& PendingIds() {
    static std::unordered_set<std::uint64_t> ids;
    return ids;
}

std::uint64_t gNextId = 1;

}  // namespace

bool Signal::Pending(std::uint64_t id) {
    return id != 0 && PendingIds().count(id) > 0;
}

void Signal::Fire() {
    if (fired_) return;
    fired_ = true;
    if (id_ != 0) PendingIds().erase(id_);
}

SignalWait Signal::Wait() const {
    if (fired_) return {};
    if (id_ == 0) {
        id_ = gNextId++;
        PendingIds().insert(id_);
    }
    return {id_};
}

bool SignalWait::await_ready() const noexcept {
    return !Signal::Pending(id);
}

void SignalWait::await_suspend(std::coroutine_handle<> h) const {
    const std::uint64_t awaited = id;
    SuspendUntil(h, [awaited] { return !Signal::Pending(awaited); });
}

}  // namespace lantern
