// Runs every live tween once per frame (scaled or real time).
#pragma once

namespace lantern {

class TweenManager {
public:
    void Update(float deltaTime, float unscaledDeltaTime);
    int activeCount() const;
};

}  // namespace lantern
