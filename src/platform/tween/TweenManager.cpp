// The list of live tweens: joins new ones, advances, drops the finished, killed and dead.
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <vector>

namespace lantern {

namespace {
// Live managers, newest last: the newest is current (engines may overlap in tests).
std::vector<TweenManager*>& Live() {
    static std::vector<TweenManager*> live;
    return live;
}
}  // namespace

TweenManager::TweenManager() {
    Live().push_back(this);
}

// Releasing drops the callbacks and accessors, which may hold handles back to their own tweens and
// would otherwise keep them alive after the manager is gone. Once this manager leaves the list,
// the one made before it is current again.
TweenManager::~TweenManager() {
    for (auto& t : live_) t->Release();
    for (auto& t : pending_) t->Release();
    std::erase(Live(), this);
}

TweenManager* TweenManager::Current() {
    return Live().empty() ? nullptr : Live().back();
}

void TweenManager::Add(const TweenHandle& tween) {
    // The flag keeps a tween from being listed twice, which would advance it twice in one frame.
    if (!tween || tween->registered_) return;
    tween->registered_ = true;
    pending_.push_back(tween);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (!pending_.empty()) {
        live_.reserve(live_.size() + pending_.size());
        for (auto& t : pending_) live_.push_back(std::move(t));
        pending_.clear();
    }
    // While this count is above zero Compact returns at once, so a nested Update cannot erase
    // entries that this loop still reaches by index.
    ++updating_;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = live_[i].get();
        // A callback earlier in this same pass may have killed a later tween or put it into a
        // sequence, so the state is tested right before each step.
        if (t->killed_ || t->complete_ || t->parent_ || !t->playing_) continue;
        t->Advance(t->realTime_ ? unscaledDeltaTime : deltaTime);
    }
    --updating_;
    Compact();
}

void TweenManager::Compact() {
    if (updating_ > 0) return;
    // Released after erasing: dropping callbacks may run destructors that add tweens.
    std::vector<TweenHandle> dropped;
    std::erase_if(live_, [&dropped](TweenHandle& t) {
        if (t->parent_) {  // moved into a sequence, which owns it now
            t->registered_ = false;
            return true;
        }
        if (t->killed_ || t->complete_) {
            t->registered_ = false;
            dropped.push_back(std::move(t));
            return true;
        }
        return false;
    });
    for (auto& t : dropped) t->Release();
}

int TweenManager::activeCount() const {
    int n = 0;
    for (const auto* list : {&live_, &pending_})
        for (const auto& t : *list)
            if (!t->parent_ && !t->killed_ && !t->complete_) ++n;
    return n;
}

template <class F>
void TweenManager::ForEachLive(F&& f) {
    // Indexes, not iterators: callbacks fired by `f` may add tweens.
    for (auto* list : {&live_, &pending_}) {
        // The size is read when a list's turn comes: tweens that callbacks add to pending_ while
        // live_ is walked are still reached, those added while pending_ itself is walked are not.
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count && i < list->size(); ++i) {
            // The copied handle keeps the tween alive while `f` runs, even if the list
            // reallocates.
            TweenHandle t = (*list)[i];
            if (t->parent_ || t->killed_ || t->complete_) continue;
            f(*t);
        }
    }
}

int TweenManager::Kill(const void* targetKey, bool complete) {
    // Tweens without a target have a null key, so a null argument would otherwise match all of
    // them.
    if (!targetKey) return 0;
    int n = 0;
    ForEachLive([&](Tween& t) {
        if (t.targetKey() != targetKey) return;
        t.Kill(complete);
        ++n;
    });
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    ForEachLive([&](Tween& t) {
        t.Kill(complete);
        ++n;
    });
    return n;
}

int TweenManager::CountOf(const void* targetKey) const {
    int n = 0;
    for (const auto* list : {&live_, &pending_})
        for (const auto& t : *list)
            if (!t->parent_ && !t->killed_ && !t->complete_ && t->targetKey() == targetKey) ++n;
    return n;
}

void TweenManager::PauseAll() {
    ForEachLive([](Tween& t) { t.Pause(); });
}

void TweenManager::PlayAll() {
    ForEachLive([](Tween& t) { t.Play(); });
}

}  // namespace lantern
