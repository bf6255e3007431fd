// The simulation thread owns the field; the main thread hands it drops and takes finished pictures
// through one lock held only for a swap or a copy, so neither waits on the other's work.
#include "platform/render/WaveTexture.h"

#include <chrono>
#include <cstring>

#include "platform/app/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {
namespace {

// Runs a water ripple simulation on its own thread and feeds its pictures to a material. Awake
// makes the texture and starts the thread, Start ties the texture to the material, and FixedUpdate
// copies over the newest finished picture and queues drops, which Run applies before its next
// step. The queue, the finished picture and the step count pass between the threads under mutex_.
constexpr auto kStepPause = std::chrono::milliseconds(20);
// The drop's point on the grid, as fractions of its sides.
constexpr float kDropX = 0.45f, kDropY = 0.4f;

}  // namespace

void WaveTexture::Awake() {
    texture_ = Texture::Create(kSide, kSide);
    texture_->name = "_WaveTex";
    texture_->Fill(Color(0, 0, 0, 0));
    published_.assign(std::size_t(kSide) * kSide * 4, 0);
    // Started last, because Run sizes its own buffer from published_ and then swaps the two.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void WaveTexture::Start() {
    material_ = WaterMaterial();
    if (!material_) return;
    material_->SetTexture("_WaveTex", texture_);
    // Handed over just here, so a later change to strength does not reach the material.
    material_->SetFloat("_WaveStrength", strength);
    PlaceWaves();
}

Material* WaveTexture::WaterMaterial() {
    auto* renderer = gameObject()->GetComponent<SpriteRenderer>();
    return renderer ? &renderer->material() : nullptr;
}

bool WaveTexture::WaterRect(glm::vec4& rect) const {
    auto* renderer = gameObject()->GetComponent<SpriteRenderer>();
    if (!renderer) return false;
    const glm::vec2 size = renderer->boundsSize();
    rect = glm::vec4(glm::vec2(renderer->boundsCenter()) - size * 0.5f, size);
    return true;
}

// The shader lays the waves over the water's rectangle, wherever its picture is kept.
void WaveTexture::PlaceWaves() {
    glm::vec4 rect;
    if (WaterRect(rect)) material_->SetVector("_WaveRect", rect);
}

void WaveTexture::Run(std::stop_token stop) {
    RippleField field(kSide, kSide);
    std::vector<std::uint8_t> pixels(published_.size(), 0);
    std::vector<Drop> drops;
    while (!stop.stop_requested()) {
        {
            std::lock_guard lock(mutex_);
            // The local list is empty at this point, so the swap takes the whole queue and leaves
            // an empty one; the slow stepping then runs outside the lock.
            drops.swap(pendingDrops_);
        }
        for (const Drop& d : drops) field.Drop(d.x, d.y, d.radius);
        drops.clear();
        field.Step(decrement, pixels.data());
        std::unique_lock lock(mutex_);
        published_.swap(pixels);
        ++steps_;
        // The predicate is always false, so the wait ends by time-out or by a stop request, which
        // cuts the pause short. The lock is released during the wait, letting the main thread in.
        wake_.wait_for(lock, stop, kStepPause, [] { return false; });
    }
}

void WaveTexture::FixedUpdate() {
    {
        std::lock_guard lock(mutex_);
        if (steps_ != uploaded_) {
            std::memcpy(texture_->data(), published_.data(), published_.size());
            uploaded_ = steps_;
            texture_->Apply();
        }
    }
    if (material_) PlaceWaves();
    putDropTime += Engine::Get().time().fixedDeltaTime();
    if (putDropTime <= kDropInterval) return;
    putDropTime = 0.0f;
    {
        std::lock_guard lock(mutex_);
        // 256 × 0.45 = 115.2 and 256 × 0.4 = 102.4, so the drop lands on cell (115, 102).
        pendingDrops_.push_back({int(kSide * kDropX), int(kSide * kDropY), radius});
    }
    // Called with the lock released, so the callback may call steps(), which takes the same mutex.
    if (onDrop) onDrop();
}

void WaveTexture::OnDestroy() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t WaveTexture::steps() const {
    std::lock_guard lock(mutex_);
    return steps_;
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::WaveTexture, [](lantern::FieldBinder<lantern::WaveTexture>& b) {
    b.Field("radius", &lantern::WaveTexture::radius);
    b.Field("decrement", &lantern::WaveTexture::decrement);
    b.Field("strength", &lantern::WaveTexture::strength);
});
