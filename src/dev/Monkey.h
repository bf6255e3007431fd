// Random play for soak runs (--monkey SECONDS[,SEED]): at about a person's rate it taps what is
// shown (buttons, puzzle pieces, map objects), taps anywhere, drags, presses keys and walks, for
// SECONDS of the game's unscaled clock (simulated when headless); the same seed plays the same
// choices. While it plays it watches the story's blocks: a block that stays as it is for
// kStuckSeconds while nothing waits for the player (no dialog, page, puzzle, chapter panel or
// pause menu) is a fault, and the run ends with kFailed.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include <glm/glm.hpp>

#include "platform/co/Task.h"
#include "platform/scene/Component.h"

namespace lantern {

class GameObject;

class Monkey : public Component {
public:
    static constexpr float kStuckSeconds = 60.0f;
    static constexpr int kFailed = 3;
    // The pause between two actions, in seconds.
    static constexpr float kMinPause = 0.25f;
    static constexpr float kMaxPause = 1.2f;

    // "SECONDS" or "SECONDS,SEED"; false for anything else (SECONDS must be positive).
    static bool ParseOption(const std::string& text, float& seconds, std::uint32_t& seed,
                            bool& seeded);

    // Ends the program when the time is up or a fault is found.
    bool quitWhenDone = false;

    void Play(float seconds, std::uint32_t seed);
    bool finished() const { return finished_; }
    bool failed() const { return !fault_.empty(); }
    const std::string& fault() const { return fault_; }
    int actions() const { return actions_; }

    void Update() override;
    void OnDestroy() override;

private:
    Task IEPlay();
    Task IETapSomething();
    Task IETapAnywhere();
    Task IEDrag();
    Task IEKey();
    Task IEWalk();
    // What the story's blocks are now, as text ("" when nothing blocks); the same text for
    // kStuckSeconds while nothing waits for the player is a stuck block.
    static std::string Blocks();
    static bool PlayerAwaited();
    void Finish();

    std::mt19937 random_;
    float seconds_ = 0.0f;
    float played_ = 0.0f;
    std::string blocks_;
    float blockedFor_ = 0.0f;
    bool running_ = false;
    bool finished_ = false;
    bool holding_ = false;
    bool holdRight_ = false;
    int actions_ = 0;
    std::string fault_;
};

}  // namespace lantern
