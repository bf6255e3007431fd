// Water on a world object: a ripple field (RippleField) stepped on a thread of its own about every
// 20 ms, its picture of slopes uploaded into a texture that the object's sprite material reads as
// "_WaveTex" (the shader "Sprite-Water" bends the picture by it), and a drop at a fixed point every
// 5 s.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RippleField.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace lantern {

class Material;

class WaveTexture : public Component {
public:
    static constexpr int kSide = 256;
    static constexpr float kDropInterval = 5.0f;

    int radius = 4;
    float decrement = 0.07f;
    // Seconds counted toward the next drop: the first falls 3 s after the water starts.
    float putDropTime = 2.0f;
    // How far a full slope bends the picture, as a share of it ("_WaveStrength").
    float strength = 0.03f;
    // Called on the main thread as each drop falls (the game plays the drop's sound).
    std::function<void()> onDrop;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    bool running() const { return thread_.joinable(); }
    // Steps the thread has finished so far.
    std::uint64_t steps() const;

protected:
    // Where the waves go: the material that reads "_WaveTex", and the water's rectangle (left,
    // bottom, width, height) in the space its vertices are drawn in. A world object's sprite here;
    // WaterWave takes a screen image's.
    virtual Material* WaterMaterial();
    virtual bool WaterRect(glm::vec4& rect) const;

private:
    struct Drop {
        int x, y, radius;
    };
    void Run(std::stop_token stop);
    void PlaceWaves();

    std::shared_ptr<Texture> texture_;
    Material* material_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    // Under mutex_: drops waiting for the next step, the last finished picture and its number.
    std::vector<Drop> pendingDrops_;
    std::vector<std::uint8_t> published_;
    std::uint64_t steps_ = 0;
    std::uint64_t uploaded_ = 0;
    std::jthread thread_;
};

}  // namespace lantern
