// The token side of a lease; the engine keeps the ledger of who holds what.
#include "events/Lease.h"

#include <utility>

#include "events/EventManager.h"

namespace lantern {

Lease::Lease(EventManager* owner, LeaseKind kind, std::uint64_t id)
    : owner_(owner), kind_(kind), id_(id) {}

Lease::Lease(Lease&& other) noexcept
    : owner_(std::exchange(other.owner_, {})),
      kind_(other.kind_),
      id_(std::exchange(other.id_, 0)) {}

Lease& Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        Release();
        owner_ = std::exchange(other.owner_, {});
        kind_ = other.kind_;
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Lease::Release() {
    if (id_ == 0) return;
    const std::uint64_t id = std::exchange(id_, 0);
    if (EventManager* owner = owner_.get()) owner->GiveBack(id);
    owner_.Reset();
}

}  // namespace lantern
