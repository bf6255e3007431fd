// The water on a screen image: its waves go to the image's own material, not the shared UI one,
// and lie over the image's rectangle in screen pixels.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/WaterWave.h"

namespace lantern {
namespace {

class WaterWaveTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine->SetScreenSize(1920, 1080);
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
};

TEST_F(WaterWaveTest, BindsItsWavesToTheImagesOwnMaterialOverItsRectangle) {
    Image* image = MakeImage(canvas->gameObject(), "Water", {100, -200}, {800, 300});
    auto* water = image->gameObject()->AddComponent<WaterWave>();
    Frame(2);
    ASSERT_TRUE(image->material);
    EXPECT_NE(image->material, Graphic::DefaultMaterial()) << "the shared material stays plain";
    EXPECT_EQ(Graphic::DefaultMaterial()->GetTexture("_WaveTex"), nullptr);
    EXPECT_EQ(image->material->GetTexture("_WaveTex"), water->texture());
    const glm::vec4 rect = image->material->GetVector("_WaveRect");
    // Centred 100 px right of and 200 px below the screen's centre, 800 x 300.
    EXPECT_NEAR(rect.x, 960.0f + 100.0f - 400.0f, 0.5f);
    EXPECT_NEAR(rect.y, 540.0f - 200.0f - 150.0f, 0.5f);
    EXPECT_NEAR(rect.z, 800.0f, 0.5f);
    EXPECT_NEAR(rect.w, 300.0f, 0.5f);
    EXPECT_TRUE(water->running());
}

TEST_F(WaterWaveTest, WithoutAnImageItBindsNothingAndStillStopsWithItsObject) {
    GameObject* bare = GameObject::Create("Bare");
    auto* water = bare->AddComponent<WaterWave>();
    Frame(2);
    auto kept = std::static_pointer_cast<WaterWave>(water->shared_from_this());
    GameObject::Destroy(bare);
    Frame();
    EXPECT_FALSE(kept->running());
}

}  // namespace
}  // namespace lantern
