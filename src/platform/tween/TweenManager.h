// Runs every live tween once per frame (scaled or real time), in creation order. The engine owns
// one and calls Update in its tween phase; the helpers of Tweens.h register with the current one.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/tween/Tween.h"

namespace lantern {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens added since the last call join first (so a tween created during a frame starts in the
    // next call, and one created inside a tween callback in the call after), then every live one
    // advances by `deltaTime`, or `unscaledDeltaTime` if it runs on real time.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Live tweens (top-level ones: a sequence counts once), started or waiting to start.
    int activeCount() const;

    void Add(const TweenHandle& tween);
    // Kills the top-level tweens whose target is `targetKey` (a GameObject* or Component*);
    // returns how many.
    int Kill(const void* targetKey, bool complete = false);
    int KillAll(bool complete = false);
    int CountOf(const void* targetKey) const;
    void PauseAll();
    void PlayAll();

    // Random numbers of shakes: seeded with a fixed number, so runs repeat.
    std::mt19937& random() { return random_; }
    void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }
    static constexpr std::uint32_t kDefaultSeed = 20261223u;

    // The manager that the helpers use: the newest one alive (the engine's), or null.
    static TweenManager* Current();

private:
    template <class F>
    void ForEachLive(F&& f);
    void Compact();

    std::vector<TweenHandle> live_;
    std::vector<TweenHandle> pending_;
    std::mt19937 random_{kDefaultSeed};
    int updating_ = 0;
};

}  // namespace lantern
