// The water component: its texture bound to the sprite's material, drops on the game's clock,
// pictures of the field arriving from its thread, and the thread ending with the object.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "platform/render/SpriteRenderer.h"
#include "platform/render/WaveTexture.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
// Checks the water component across two clocks: Seconds() moves the game's time, which decides
// when drops fall, while WaitSteps() waits in real time for the field's own thread. Tests that
// look at pixels wait for the thread first and then run the game briefly, so that a finished
// picture can reach the texture. Pixels are compared with this flat value, which undisturbed water
// shows away from the border.
constexpr Rgba kFlat{128, 128, 0, 255};

Rgba Pixel(const Texture& t, int x, int y) {
    const std::uint8_t* p = t.data() + (std::size_t(y) * t.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class WaveTextureTest : public test::EngineFixture {
protected:
    WaveTexture* Make() {
        GameObject* o = GameObject::Create("Water");
        o->AddComponent<SpriteRenderer>();
        auto* water = o->AddComponent<WaveTexture>();
        water->onDrop = [this] { ++drops; };
        return water;
    }
    // Waits (real time: the field has its own thread) until the thread has made `n` more steps.
    static void WaitSteps(const WaveTexture& water, std::uint64_t n) {
        // The target counts from the steps already made, since the thread may have been running
        // for a while. The ten-second limit turns a stopped thread into a failure instead of an
        // endless wait.
        const std::uint64_t until = water.steps() + n;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (water.steps() < until && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A failed ASSERT leaves only this helper; the calling test records the failure and
        // carries on.
        ASSERT_GE(water.steps(), until) << "the water's thread has stopped stepping";
    }
    int drops = 0;
};

TEST_F(WaveTextureTest, BindsItsTextureToTheSpritesMaterial) {
    WaveTexture* water = Make();
    auto* renderer = water->gameObject()->GetComponent<SpriteRenderer>();
    Frame();
    ASSERT_NE(water->texture(), nullptr);
    EXPECT_EQ(renderer->material().GetTexture("_WaveTex"), water->texture());
    EXPECT_EQ(water->texture()->width(), WaveTexture::kSide);
    EXPECT_EQ(water->texture()->height(), WaveTexture::kSide);
    EXPECT_TRUE(water->running());
}

TEST_F(WaveTextureTest, StillWaterUploadsAFlatPicture) {
    WaveTexture* water = Make();
    WaitSteps(*water, 2);
    Seconds(0.05f);
    EXPECT_EQ(Pixel(*water->texture(), 100, 100), kFlat);
    // Column 0 is expected fully zero, alpha included, so the border differs from flat water
    // inside.
    EXPECT_EQ(Pixel(*water->texture(), 0, 100), (Rgba{0, 0, 0, 0}));
}

// The checks fall at 2.9, 3.1, 8.0 and 8.2 seconds of game time, which puts the first drop between
// the first two and the second between the last two.
TEST_F(WaveTextureTest, ADropFallsThreeSecondsInAndThenEveryFive) {
    Make();
    Seconds(2.9f);
    EXPECT_EQ(drops, 0);
    Seconds(0.2f);
    EXPECT_EQ(drops, 1);
    Seconds(4.9f);
    EXPECT_EQ(drops, 1);
    Seconds(0.2f);
    EXPECT_EQ(drops, 2);
}

TEST_F(WaveTextureTest, TheDropsRingsReachTheTexture) {
    WaveTexture* water = Make();
    Seconds(3.1f);
    ASSERT_EQ(drops, 1);
    WaitSteps(*water, 4);
    Seconds(0.05f);
    // Counts changed pixels in a 30 by 25 window instead of comparing exact values, because the
    // number of steps the thread has made by now varies from run to run.
    int sloped = 0;
    for (int y = 90; y < 115; ++y)
        for (int x = 100; x < 130; ++x) sloped += Pixel(*water->texture(), x, y) != kFlat;
    EXPECT_GT(sloped, 20);
}

TEST_F(WaveTextureTest, DestroyingTheObjectStopsTheThread) {
    WaveTexture* water = Make();
    WaitSteps(*water, 1);
    // Shared ownership keeps the component alive after its object is destroyed, so its state can
    // still be read below.
    auto kept = std::static_pointer_cast<WaveTexture>(water->shared_from_this());
    GameObject::Destroy(water->gameObject());
    Frame();
    EXPECT_FALSE(kept->running());
    const std::uint64_t steps = kept->steps();
    // Real time, as the thread does not follow the game's clock: a thread still stepping would
    // have a chance to raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(kept->steps(), steps);
}

}  // namespace
}  // namespace lantern
