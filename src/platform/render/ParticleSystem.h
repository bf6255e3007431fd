// A small particle emitter: particles are born in an area around the object at a rate per second,
// fly at a start speed in a direction spread by an angle, fall with optional gravity, fade out and
// die after their lifetime. Simulated in game time (paused with the time scale) in world space;
// the same seed gives the same particles.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace lantern {

class ParticleSystem : public Drawable {
public:
    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };

    Color startColor = Color::White();
    float startLifetime = 2.0f;  // seconds
    float startSpeed = 1.0f;     // world units per second
    float startSize = 0.1f;      // world units
    float emissionRate = 10.0f;  // particles per second while playing
    int maxParticles = 200;
    glm::vec2 emissionArea{0.0f};     // box (width, height) around the object's position
    glm::vec2 direction{0.0f, 1.0f};  // in the object's space
    float spreadAngle = 30.0f;        // degrees either side of the direction
    float gravityModifier = 0.0f;     // times 9.81 world units per second squared, downwards
    float lifetimeVariation = 0.2f;   // lifetime and speed vary by this fraction
    bool fadeOut = true;              // alpha falls to 0 over the lifetime
    bool loop = true;                 // emits without end; otherwise for `duration` seconds
    float duration = 5.0f;
    bool playOnAwake = true;
    bool prewarm = false;    // starts as if it had been playing for one lifetime already
    std::uint32_t seed = 1;  // taken when emission starts (first emission, or Play after a stop)
    SpritePtr sprite;        // null: a soft round dot

    void Play();
    void Stop();   // stops emitting; live particles finish their lives
    void Clear();  // removes live particles
    void Emit(int count);
    // Advances the simulation (Update does this with the frame's game time).
    void Simulate(float dt);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m) { material_ = std::move(m); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Submit(DrawList& list, const Camera& camera) override;

private:
    float Random01();

    std::vector<Particle> particles_;
    MaterialPtr material_;
    std::uint32_t rng_ = 1;
    float emitAccumulator_ = 0.0f;
    float playTime_ = 0.0f;
    bool playing_ = false;
    bool seeded_ = false;
};

}  // namespace lantern
