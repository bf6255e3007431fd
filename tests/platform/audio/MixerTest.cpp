// The mixer: groups, exposed decibel parameters, the BGMVolume formula.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace lantern::test {
namespace {

// Checks the level arithmetic from both ends: the static conversions between decibels and gain,
// then mixers whose parameters are set by name and judged by the group gains that result. A
// group's gain is its own level multiplied by those of its parents up to Master, so changing one
// parameter can alter several groups. Each test builds its own mixers, so no level carries over
// from one to another.
TEST(MixerTest, DecibelsToGainTable) {
    struct Case {
        float db, gain;
    };
    // Gain is 10^(dB / 20), so -20 dB gives 0.1. From -80 dB down it is exactly 0, where the
    // formula would give 0.0001, and above 20 dB it stays at 10.
    for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-10, 0.316228f}, Case{-20, 0.1f},
                   Case{-40, 0.01f}, Case{-60, 0.001f}, Case{-79.9f, 0.000101158f}, Case{-80, 0},
                   Case{-200, 0}, Case{6.0206f, 2}, Case{20, 10}, Case{40, 10}}) {
        // The tolerance scales with the gain; the small fixed part covers rounding in rows that
        // expect 0.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, c.gain * 1e-4 + 1e-9) << c.db;
    }
    EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3);
    EXPECT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);
}

TEST(MixerTest, DefaultGroupsAndParameters) {
    AudioMixer m;
    for (const char* g : {"Master", "BGM", "SE"}) EXPECT_TRUE(m.HasGroup(g)) << g;
    for (const char* p : {"MasterVolume", "BGMVolume", "SEVolume"}) {
        // Starts from a value that is no default, so the 0 below must have been written by the
        // call.
        float db = 123;
        EXPECT_TRUE(m.GetFloat(p, db)) << p;
        EXPECT_EQ(db, 0.0f);
    }
    EXPECT_EQ(m.GroupGain("BGM"), 1.0f);
}

// The volume slider of the start and pause menus: BGMVolume = (1 - v)^3 x (-80) dB.
TEST(MixerTest, BgmVolumeSliderFormulaTable) {
    struct Case {
        float slider, db, gain;
    };
    for (Case c : {Case{1.0f, 0.0f, 1.0f}, Case{0.75f, -1.25f, 0.865964f},
                   Case{0.5f, -10.0f, 0.316228f}, Case{0.25f, -33.75f, 0.0205353f},
                   Case{0.1f, -58.32f, 0.00121339f}, Case{0.0f, -80.0f, 0.0f}}) {
        AudioMixer m;
        // For a slider at 0.5 this is 0.125 x -80 = -10 dB, a gain of 0.316; at 0 it reaches -80
        // dB, which is silence.
        const float db = std::pow(1.0f - c.slider, 3.0f) * -80.0f;
        EXPECT_NEAR(db, c.db, 1e-3);
        ASSERT_TRUE(m.SetFloat("BGMVolume", db));
        float back = 0;
        ASSERT_TRUE(m.GetFloat("BGMVolume", back));
        EXPECT_FLOAT_EQ(back, db);
        EXPECT_NEAR(m.GroupGain("BGM"), c.gain, c.gain * 1e-4 + 1e-9) << c.slider;
        EXPECT_EQ(m.GroupGain("SE"), 1.0f);  // only the music group changes
        EXPECT_EQ(m.GroupGain("Master"), 1.0f);
    }
}

TEST(MixerTest, ParentGroupsMultiply) {
    AudioMixer m;
    m.SetFloat("MasterVolume", -6.0206f);
    m.SetFloat("BGMVolume", -6.0206f);
    EXPECT_NEAR(m.GroupGain("Master"), 0.5f, 1e-4);
    EXPECT_NEAR(m.GroupGain("BGM"), 0.25f, 1e-4);
    EXPECT_NEAR(m.GroupGain("SE"), 0.5f, 1e-4);
    ASSERT_TRUE(m.AddGroup("Voice", "SE"));
    ASSERT_TRUE(m.ExposeParameter("VoiceVolume", "Voice"));
    m.SetFloat("SEVolume", -20);
    m.SetFloat("VoiceVolume", -20);
    // Three levels multiply here: Master 0.5, SE 0.1 and Voice's own 0.1 give 0.005.
    EXPECT_NEAR(m.GroupGain("Voice"), 0.5f * 0.1f * 0.1f, 1e-5);
    // Refused in turn: a group name already taken, an unknown parent, and a parameter name already
    // exposed, even for another group.
    EXPECT_FALSE(m.AddGroup("Voice"));
    EXPECT_FALSE(m.AddGroup("X", "NoSuchParent"));
    EXPECT_FALSE(m.ExposeParameter("VoiceVolume", "SE"));
}

TEST(MixerTest, UnknownNames) {
    Log::SetStderr(false);
    LogCapture log;
    AudioMixer m;
    float db = 5;
    EXPECT_FALSE(m.GetFloat("Nope", db));
    // A failed read leaves the caller's value as it was.
    EXPECT_EQ(db, 5);
    EXPECT_FALSE(m.SetFloat("Nope", -3));
    EXPECT_TRUE(log.Contains("no exposed parameter Nope"));
    m.SetFloat("MasterVolume", -20);
    EXPECT_NEAR(m.GroupGain("NoSuchGroup"), 0.1f, 1e-6);  // as Master
    EXPECT_NEAR(m.GroupGain(""), 0.1f, 1e-6);
    Log::SetStderr(true);
}

TEST(MixerTest, LevelsAreClampedAndCounted) {
    AudioMixer m;
    const unsigned r0 = m.revision();
    m.SetFloat("BGMVolume", -500);
    float db = 0;
    m.GetFloat("BGMVolume", db);
    // The stored level itself is clamped to -80..20, so reading back does not return the -500 that
    // was set.
    EXPECT_EQ(db, -80.0f);
    m.SetFloat("BGMVolume", 99);
    m.GetFloat("BGMVolume", db);
    EXPECT_EQ(db, 20.0f);
    EXPECT_GT(m.revision(), r0);
    // Clearing returns the parameter to 0 dB, the level a new mixer starts with.
    m.ClearFloat("BGMVolume");
    m.GetFloat("BGMVolume", db);
    EXPECT_EQ(db, 0.0f);
}

}  // namespace
}  // namespace lantern::test
