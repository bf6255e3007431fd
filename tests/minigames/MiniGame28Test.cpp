// Puzzle 28, the radio tuner: the knobs move the needle while held and stop it at the ends, the
// music follows the needle while a press is held, letting go in the tuned window with the crystal
// tears the picture and leaves for the truck yard, and the exit is dead from then on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "minigames/MiniGame28.h"
#include "minigames/PuzzleBFixture.h"
#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

// Plays the radio puzzle through injected pointer input and simulated time, then reads the outcome
// from the scene pieces, the switches, the inventory and the audio manager. The dial's two static
// functions are checked first, without a scene. The fixture tests open the puzzle with Radio()
// before they touch a piece, set the needle with PlaceNeedle() or drag it with a held knob, and
// pair Press() with Lift() around the simulated seconds. Tuning needs three things at once: the
// needle inside its window, the crystal in hand and no press down.
constexpr int kTunerCrystal = 49, kTuned = 911, kRadioTuned = 2036;
constexpr float kFixedStep = 0.02f;

struct WindowCase {
    float x;
    const char* music;
    bool tuned;
};

// The broadcasts' bounds are compared with the needle's float widened: -0.48f and 1.87f lie a
// hair inside their windows, 0.81f and 2.91f a hair outside.
TEST(MiniGame28Dial, TheWindowsAreOpenIntervals) {
    // The values straddle each bound, such as 4.4f and 4.41f. Inside the tuned window the music is
    // the same as in the gaps between broadcasts, so tuning needs a column of its own.
    const WindowCase cases[] = {
        {-1.15f, "收音机", false},     {-0.49f, "收音机", false},     {-0.48f, "收音机内容", false},
        {-0.47f, "收音机内容", false}, {0.8f, "收音机内容", false},   {0.81f, "收音机", false},
        {1.86f, "收音机", false},      {1.87f, "收音机内容1", false}, {1.88f, "收音机内容1", false},
        {2.9f, "收音机内容1", false},  {2.91f, "收音机", false},      {4.4f, "收音机", false},
        {4.41f, "收音机", true},       {4.5f, "收音机", true},        {4.61f, "收音机", true},
        {4.62f, "收音机", false},      {5.98f, "收音机", false},
    };
    for (const WindowCase& c : cases) {
        // The std::string makes this a comparison of text; two plain C strings would be compared
        // by address.
        EXPECT_EQ(std::string(MiniGame28::MusicAt(c.x)), c.music) << c.x;
        EXPECT_EQ(MiniGame28::Tuned(c.x), c.tuned) << c.x;
    }
}

class MiniGame28Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddItem(kTunerCrystal, "晶石");
    }
    MiniGame28* Radio() { return OpenAs<MiniGame28>(28); }
    float NeedleX() { return Piece("Needle")->localPosition().x; }
    // Moves the needle without any input, so a test can choose whether a press is held while it
    // stands there.
    void PlaceNeedle(float x) {
        GameObject* needle = Piece("Needle");
        glm::vec3 p = needle->localPosition();
        p.x = x;
        needle->SetLocalPosition(p);
    }
    // Leaves the pointer down, so the press lasts through later Seconds() or Step() calls until
    // Lift() releases it at the same spot.
    void Press(const std::string& path) {
        const glm::vec2 screen = ScreenOf(Piece(path));
        engine->input().PointerMove(screen);
        engine->input().PointerDown(screen);
        Frame();
    }
    void Lift() {
        engine->input().PointerUp(engine->input().pointerPosition());
        Frame();
    }
    std::string Music() { return AudioManager::Instance()->CurrentBGMName(); }
    Material& Noise() { return puzzle::Renderer(Piece("Bg"))->material(); }
};

TEST_F(MiniGame28Test, TheKnobsMoveTheNeedleWhileHeldAndTurn) {
    ASSERT_NE(Radio(), nullptr);
    const float start = NeedleX();
    const float knob = Piece("Btn2")->localEulerZ();
    Press("Btn2");
    // A second holds 50 fixed steps: 50 x 0.03 = 1.5 units and 50 x 1.5 = 75 degrees. The
    // tolerances allow about two steps, since Press() and Lift() each run a frame too.
    Seconds(1.0f);
    Lift();
    EXPECT_NEAR(NeedleX(), start + 1.5f, 0.07f) << "0.03 a fixed step";
    // fmod keeps the sign of its dividend, so 720 is added to stay positive when the angle wraps:
    // from 0 to 285 gives 0 - 285 + 720 = 435, and 435 mod 360 is 75.
    const float turnedBy = std::fmod(knob - Piece("Btn2")->localEulerZ() + 720.0f, 360.0f);
    EXPECT_NEAR(turnedBy, 75.0f, 3.0f) << "1.5 degrees a fixed step, clockwise";
    const float turned = NeedleX();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(NeedleX(), turned) << "nothing moves once the knob is let go";
    Press("Btn1");
    Seconds(0.5f);
    Lift();
    EXPECT_NEAR(NeedleX(), turned - 0.75f, 0.07f);
}

TEST_F(MiniGame28Test, AtTheLeftEndTheNeedleOvershootsOneStepAndIsSetBack) {
    ASSERT_NE(Radio(), nullptr);
    PlaceNeedle(-1.14f);
    Press("Btn1");
    // The frame of the press may already hold a fixed step: follow the needle from its first move.
    std::vector<float> seen{NeedleX()};
    for (int i = 0; i < 4; ++i) {
        engine->Step(kFixedStep);
        seen.push_back(NeedleX());
    }
    Lift();
    // If the frame of the press held no fixed step, seen[0] is still -1.14 and the first move is
    // seen[1]. The four steps make five samples, so moved + 3 is at most 4, the last index.
    const std::size_t moved = seen[0] == -1.14f ? 1 : 0;
    EXPECT_NEAR(seen[moved], -1.17f, 1e-5);
    EXPECT_FLOAT_EQ(seen[moved + 1], MiniGame28::kLeftLimit);
    EXPECT_FLOAT_EQ(seen[moved + 2], MiniGame28::kLeftLimit);
    EXPECT_FLOAT_EQ(seen[moved + 3], MiniGame28::kLeftLimit);
}

TEST_F(MiniGame28Test, AtTheRightEndTheNeedleStops) {
    ASSERT_NE(Radio(), nullptr);
    // Unstopped, 25 steps of 0.03 would carry the needle from 5.9 to 6.65, so half a second is
    // enough to run into the end.
    PlaceNeedle(5.9f);
    Press("Btn2");
    Seconds(0.5f);
    Lift();
    EXPECT_FLOAT_EQ(NeedleX(), MiniGame28::kRightLimit);
}

TEST_F(MiniGame28Test, TheMusicFollowsTheNeedleWhileAPressIsHeld) {
    ASSERT_NE(Radio(), nullptr);
    const struct {
        float x;
        const char* music;
    } cases[] = {{-0.9f, "收音机"}, {0.2f, "收音机内容"}, {2.4f, "收音机内容1"}, {4.5f, "收音机"}};
    for (const auto& c : cases) {
        PlaceNeedle(c.x);
        Press("Bg");
        Seconds(0.1f);
        EXPECT_EQ(Music(), c.music) << c.x;
        EXPECT_FLOAT_EQ(NeedleX(), c.x) << "the backdrop moves nothing";
        Lift();
    }
}

TEST_F(MiniGame28Test, LettingGoInTheTunedWindowNeedsTheCrystal) {
    ASSERT_NE(Radio(), nullptr);
    PlaceNeedle(4.5f);
    Press("Bg");
    Lift();
    Seconds(0.2f);
    EXPECT_FALSE(SwitchOn(kTuned)) << "without the crystal";

    // The crystal is in hand and no press is down, so only the needle's place can keep the switch
    // off.
    for (float edge : {4.4f, 4.62f}) {
        Give(kTunerCrystal);
        PlaceNeedle(edge);
        Seconds(0.2f);
        EXPECT_FALSE(SwitchOn(kTuned)) << edge << " is outside the open window";
        EXPECT_TRUE(Holds(kTunerCrystal));
    }

    // Nothing is pressed or released here: the puzzle tunes as soon as the needle stands in the
    // window with the crystal held and no press down.
    PlaceNeedle(4.5f);
    Seconds(0.1f);
    EXPECT_TRUE(SwitchOn(kTuned));
    EXPECT_TRUE(SwitchOn(kRadioTuned));
    EXPECT_FALSE(Holds(kTunerCrystal));
}

TEST_F(MiniGame28Test, TheTunedRadioTearsForHalfASecondThenLeavesForTheTruckYard) {
    MiniGame28* radio = Radio();
    ASSERT_NE(radio, nullptr);
    Give(kTunerCrystal);
    PlaceNeedle(4.5f);
    Seconds(0.1f);
    ASSERT_TRUE(SwitchOn(kTuned));
    // Lands inside the half second of tearing; the 0.4 seconds further down then pass its end.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Noise().GetFloat("_NoiseStrength"), 0.2f);
    const float seed = Noise().GetFloat("_NoiseSeed");
    const float segment = Noise().GetFloat("_Segment");
    EXPECT_GE(seed, 0.2f);
    EXPECT_LE(seed, 0.29f);
    EXPECT_GE(segment, 40.0f);
    EXPECT_LE(segment, 49.0f);
    EXPECT_FALSE(Piece("Needle")->activeSelf());
    EXPECT_FALSE(Piece("Btn1")->activeSelf());
    EXPECT_GT(Sounds("撕"), 5) << "a tear every fixed step";

    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Noise().GetFloat("_NoiseStrength"), 0.0f);
    EXPECT_FLOAT_EQ(Noise().GetFloat("_NoiseSeed"), 0.0f);
    EXPECT_TRUE(Piece("Needle")->activeSelf());
    EXPECT_TRUE(Piece("Btn2")->activeSelf());
    EXPECT_FALSE(radio->isSwitchMap);
    Seconds(1.0f);
    // The null check comes first so that radio is not read once the puzzle has been closed.
    EXPECT_TRUE(Puzzle() == nullptr || radio->isSwitchMap) << "the map switch was asked for";
}

TEST_F(MiniGame28Test, TheExitLeavesWithTheChaptersMusicUntilTheRadioIsTuned) {
    ASSERT_NE(Radio(), nullptr);
    TapPiece("ExitBtn");
    Frame();
    EXPECT_FALSE(HostShown());
    EXPECT_EQ(Music(), "第三章2");

    SetSwitches({{kTuned, true}});
    ASSERT_NE(Radio(), nullptr);
    TapPiece("ExitBtn");
    Frame();
    EXPECT_TRUE(HostShown()) << "the exit is dead while the radio is tuned";
}

}  // namespace
}  // namespace lantern::test
