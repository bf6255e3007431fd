// Particle simulation (game time, world space, seeded) and quad submission.
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

namespace {
// Simulates particles on the CPU and turns the live ones into textured quads for the draw list.
// Update passes the frame's game time to Simulate, which ages and moves the particles, drops the
// expired ones and then hands the births now due to Emit. Submit reads the resulting list without
// changing it. Play, Stop and Awake set the playing flag that gates births, while particles
// already born keep moving without it. The random state is shared by all births, so the order of
// draws is part of what a seed reproduces.
constexpr float kGravity = 9.81f;
// Emission catches up at most this many seconds after a stall, so a long frame is not a burst.
constexpr float kMaxCatchUp = 0.25f;

// A soft round dot shared by every system without a sprite.
SpritePtr DefaultDot() {
    // Built on the first call and kept in the static, so later calls return the same sprite and
    // texture.
    static SpritePtr dot = [] {
        constexpr int kSize = 32;
        auto t = Texture::Create(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres are mapped to -1..1, so column 0 gives -0.96875 and column 31
                // gives 0.96875, which keeps the dot symmetric.
                float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Distances past 1, as in the corners, clamp to zero alpha; the smoothstep below
                // then softens both ends, with 0.5 staying 0.5.
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                t->SetPixel(x, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
            }
        t->name = "particle-dot";
        auto s = std::make_shared<Sprite>();
        s->name = "particle-dot";
        s->texture = t;
        s->rect = {0, 0, kSize, kSize};
        s->pixelsPerUnit = kSize;
        return SpritePtr(s);
    }();
    return dot;
}
}  // namespace

// Returns a value from 0 up to but not including 1: the top 24 bits fit a float exactly, so the
// largest result is 16777215/16777216. The state must not be zero, because xorshift would then
// yield zero forever.
float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::Awake() {
    Drawable::Awake();
    if (playOnAwake) playing_ = true;
}

// Runs the simulation in fixed 1/60 s steps for the longest possible lifetime, so births and
// deaths have settled before the first frame. With the defaults that is 2.0 * 1.2 = 2.4 s. The
// steps also count towards `duration` when the system does not loop.
void ParticleSystem::Start() {
    if (!prewarm || !playing_) return;
    constexpr float kStep = 1.0f / 60.0f;
    for (float t = 0.0f; t < startLifetime * (1.0f + lifetimeVariation); t += kStep)
        Simulate(kStep);
}

// Restarts the clock and the birth fraction. The seed is taken again only when the system was
// stopped; calling this while playing carries on the current random sequence.
void ParticleSystem::Play() {
    if (!playing_) seeded_ = false;
    playing_ = true;
    playTime_ = 0.0f;
    emitAccumulator_ = 0.0f;
}

void ParticleSystem::Stop() {
    playing_ = false;
}
void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // The seed is taken at the first emission, so it may be set any time before.
    if (!seeded_) {
        // Zero would lock the xorshift at zero, so it is replaced by 1. This runs even for a count
        // of 0, so the first playing step fixes the seed.
        rng_ = seed ? seed : 1u;
        seeded_ = true;
    }
    const glm::mat4& m = gameObject()->localToWorld();
    const glm::vec2 origin = glm::vec2(m[3]);
    // The w of 0 leaves the object's translation out, so only its rotation and scale turn the
    // direction. A vanishing result falls back to straight up.
    glm::vec2 dir = glm::vec2(m * glm::vec4(direction, 0.0f, 0.0f));
    if (glm::length(dir) < 1e-6f) dir = {0.0f, 1.0f};
    const float baseAngle = std::atan2(dir.y, dir.x);
    // Births beyond the cap are dropped, not postponed, since Simulate has already taken them off
    // its accumulator.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        glm::vec2 offset((Random01() - 0.5f) * emissionArea.x,
                         (Random01() - 0.5f) * emissionArea.y);
        p.position = origin + offset;
        float angle = baseAngle + glm::radians(spreadAngle) * (Random01() * 2.0f - 1.0f);
        float speed = startSpeed * (1.0f + lifetimeVariation * (Random01() * 2.0f - 1.0f));
        p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
        p.age = 0.0f;
        // The floor of 0.01 s keeps the lifetime positive, which Submit relies on when it divides
        // by it.
        p.lifetime = std::max(
            0.01f, startLifetime * (1.0f + lifetimeVariation * (Random01() * 2.0f - 1.0f)));
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step; swapping
        // the two lines would alter the paths.
        p.velocity.y -= gravityModifier * kGravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before Emit runs, so their places under the cap are free for this
    // step's births.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    if (!loop && playTime_ >= duration) {
        playing_ = false;
        return;
    }
    // Births build up as a fraction across steps. At a rate of 10, a one-second stall adds 0.25 *
    // 10 = 2.5: two are born now and 0.5 is carried over. The outer limit keeps a huge rate from
    // piling up more than the cap.
    emitAccumulator_ = std::min(emitAccumulator_ + std::min(dt, kMaxCatchUp) * emissionRate,
                                float(std::max(1, maxParticles)));
    int count = int(emitAccumulator_);
    emitAccumulator_ -= float(count);
    Emit(count);
}

void ParticleSystem::Update() {
    Simulate(Engine::Get().time().deltaTime());
}

void ParticleSystem::Submit(DrawList& list, const Camera&) {
    if (particles_.empty()) return;
    SpritePtr s = sprite ? sprite : DefaultDot();
    const float tw = float(s->texture->width()), th = float(s->texture->height());
    const glm::vec4 r = s->rect;
    const float u0 = r.x / tw, u1 = (r.x + r.z) / tw;
    // The rect counts y from the top while v runs upwards, hence the flip: v0 is the lower edge
    // and v1 the upper.
    const float v0 = 1.0f - (r.y + r.w) / th, v1 = 1.0f - r.y / th;
    // Scales the longer side to 1, so a particle's size is its longer side: a 2:1 sprite at size
    // 0.1 is drawn 0.1 by 0.05.
    const glm::vec2 aspect = s->size() / std::max(s->size().x, s->size().y);
    std::vector<Vertex> verts;
    verts.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        glm::vec4 c = p.color.vec();
        // Simulate has removed particles with age at or past lifetime, so the factor stays above
        // zero.
        if (fadeOut) c.a *= 1.0f - p.age / p.lifetime;
        glm::vec2 h = aspect * (p.size * 0.5f);
        Vertex a{p.position + glm::vec2(-h.x, -h.y), {u0, v0}, c},
            b{p.position + glm::vec2(h.x, -h.y), {u1, v0}, c};
        Vertex cc{p.position + glm::vec2(h.x, h.y), {u1, v1}, c},
            d{p.position + glm::vec2(-h.x, h.y), {u0, v1}, c};
        verts.insert(verts.end(), {a, b, cc, a, cc, d});
    }
    DrawItem base;
    base.sortingLayer = SortingLayers::IndexOf(sortingLayerName);
    base.order = sortingOrder;
    // The quads share one item and one depth, so the system sorts against other drawables as a
    // whole.
    base.depth = gameObject()->position().z;
    base.material = material_.get();
    base.texture = s->texture;
    list.AddTriangles(base, verts);
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::ParticleSystem,
                       [](lantern::FieldBinder<lantern::ParticleSystem>& b) {
                           using lantern::ParticleSystem;
                           b.Field("startColor", &ParticleSystem::startColor);
                           b.Field("startLifetime", &ParticleSystem::startLifetime);
                           b.Field("startSpeed", &ParticleSystem::startSpeed);
                           b.Field("startSize", &ParticleSystem::startSize);
                           b.Field("emissionRate", &ParticleSystem::emissionRate);
                           b.Field("maxParticles", &ParticleSystem::maxParticles);
                           b.Field("emissionArea", &ParticleSystem::emissionArea);
                           b.Field("direction", &ParticleSystem::direction);
                           b.Field("spreadAngle", &ParticleSystem::spreadAngle);
                           b.Field("gravityModifier", &ParticleSystem::gravityModifier);
                           b.Field("lifetimeVariation", &ParticleSystem::lifetimeVariation);
                           b.Field("fadeOut", &ParticleSystem::fadeOut);
                           b.Field("loop", &ParticleSystem::loop);
                           b.Field("duration", &ParticleSystem::duration);
                           b.Field("playOnAwake", &ParticleSystem::playOnAwake);
                           b.Field("prewarm", &ParticleSystem::prewarm);
                           b.Field("seed", &ParticleSystem::seed);
                           b.Field("sprite", &ParticleSystem::sprite);
                           b.Field("sortingLayerName", &ParticleSystem::sortingLayerName);
                           b.Field("sortingOrder", &ParticleSystem::sortingOrder);
                           // The material is a private member, so it is bound through its setter
                           // instead of a field pointer.
                           b.Property<lantern::MaterialPtr>(
                               "material", [](ParticleSystem& p, lantern::MaterialPtr m) {
                                   p.SetSharedMaterial(std::move(m));
                               });
                       });
