// Blocking the story as a lease: whoever blocks (a dialog panel, a walk, a camera move, a map
// change, a timed wait, a puzzle, a scripted scene) holds a move-only token from the event
// engine, and the block ends when the token is released, moved out of or destroyed with its
// owner, on every path. The engine's flags read on while a lease of their kind is held.
#pragma once

#include <cstdint>

#include "platform/scene/Ref.h"

namespace lantern {

class EventManager;

enum class LeaseKind {
    RunEvent,      // isRunEvent: a blocking action or a timed wait
    RunAutoEvent,  // isRunAutoEvent: an automatic sequence owns the interpreter
    CameraMove,    // isCameraMove: the camera stops following the player
    AutoPlot,      // isAutoPlot: a puzzle plays a scripted scene
};

// How a blocking flag is seen from outside: on while at least one lease of its kind is held.
// Only the event engine changes it.
class LeaseFlag {
public:
    operator bool() const { return count_ > 0; }

private:
    friend class EventManager;
    int count_ = 0;
};

class Lease {
public:
    Lease() = default;
    ~Lease() { Release(); }
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    // Gives the block back (nothing when none is held, or when the engine is gone).
    void Release();
    bool held() const { return id_ != 0; }
    LeaseKind kind() const { return kind_; }

private:
    friend class EventManager;
    Lease(EventManager* owner, LeaseKind kind, std::uint64_t id);

    Ref<EventManager> owner_;
    LeaseKind kind_ = LeaseKind::RunEvent;
    std::uint64_t id_ = 0;
};

}  // namespace lantern
