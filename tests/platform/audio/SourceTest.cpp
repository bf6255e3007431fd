// Audio players on the null backend over simulated frames: one-shots end, loops wrap, pause, stop,
// real-time playback, volumes through mixer groups, lifecycle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/NullAudioBackend.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Drives audio players with simulated 60 Hz frames on a backend that makes no sound, so playback
// positions can be checked by arithmetic. Most tests share one mono clip of one second and one
// AudioSource: they call Play, step frames, then compare the source's own state with the backend's
// count of live voices. The backend has to be in place before a test reaches for its mixer or
// voice count, which is why SetUp installs it. The last tests leave this fixture out, to cover a
// missing backend, the factory and the voice interface by itself.
class SourceTest : public EngineFixture {
protected:
    // The base SetUp runs first because it provides the engine that takes the backend. Clearing
    // the clip cache here and in TearDown keeps clips of one test from reaching the next.
    void SetUp() override {
        EngineFixture::SetUp();
        AudioClip::ClearCache();
        engine->SetAudio(AudioBackend::CreateNull());
        oneSecond = AudioClip::FromPcm("Audio/SE/one", SinePcm(1.0, 440, 1, 44100), 1);
        object = GameObject::Create("player");
        source = object->AddComponent<AudioSource>();
        source->SetClip(oneSecond);
    }
    void TearDown() override {
        AudioClip::ClearCache();
        EngineFixture::TearDown();
    }
    // Dereferences without a check, so it is valid only once SetUp has installed a backend.
    AudioBackend& backend() { return *engine->audio(); }
    // Whole 60 Hz frames for `s` seconds (the fixture's Seconds may step one frame more).
    void Run(double s) { Frame(static_cast<int>(std::lround(s * 60.0))); }

    std::shared_ptr<AudioClip> oneSecond;
    // Neither raw pointer owns anything. A test that destroys the object must not use object or
    // source after the next frame.
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(SourceTest, OneShotStopsAtTheEndOfItsClip) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    Frame(30);
    EXPECT_TRUE(source->isPlaying());
    // 30 frames of 1/60 s make 0.5 s; the tolerance covers rounding in the summed steps.
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    Frame(29);
    EXPECT_TRUE(source->isPlaying());  // 59 frames: 0.983 s
    Frame(1);
    EXPECT_FALSE(source->isPlaying());  // 60 frames: 1 s
    // A finished source reports 0, not the clip's length, and its voice is gone from the backend
    // too.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(backend().AliveCount(), 0);
}

TEST_F(SourceTest, LoopKeepsPlayingAndWrapsTime) {
    source->SetLoop(true);
    source->Play();
    // 150 frames cover two whole passes and half of a third, so the position wraps to 0.5.
    Run(2.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    // 615 more frames bring the total to 12.75 s, which wraps to 0.75.
    Run(10.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.75f, 1e-3);
    EXPECT_LT(source->time(), oneSecond->length());
}

TEST_F(SourceTest, TurningLoopOffEndsAfterTheCurrentPass) {
    source->SetLoop(true);
    source->Play();
    Run(1.5f);
    // The loop is turned off at 1.5 s, halfway through the second pass. 27 frames later the
    // position is 0.95 and the source still plays; 6 more carry it past the end.
    source->SetLoop(false);
    Run(0.45f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceTest, PlaybackIsRealTimeNotGameTime) {
    // At scale 0 game time stands still, so any progress seen below must come from real time.
    engine->time().SetTimeScale(0.0f);  // the pause menu
    source->Play();
    Run(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    Run(0.5f);
    EXPECT_FALSE(source->isPlaying());
    // On game time a quarter scale would leave the clip at 0.25 s after this run, still playing.
    engine->time().SetTimeScale(0.25f);
    source->Play();
    Run(1.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    source->Play();
    Run(0.25f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // The pause lasts five times the clip's length, so a voice that went on advancing while paused
    // would have ended.
    Run(5.0f);
    EXPECT_NEAR(source->time(), 0.25f, 1e-3);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    // 15 frames before the pause and 42 after it give 57, or 0.95 s. The last 6 pass the 60 that
    // the clip lasts.
    Run(0.7f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.95f, 1e-3);
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceTest, StopAndPlayAgainRestarts) {
    source->Play();
    Run(0.5f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    Run(0.5f);
    source->Play();  // restart from 0
    EXPECT_EQ(source->time(), 0.0f);
    // Restarting replaces the old voice; a leaked one would make this count 2.
    EXPECT_EQ(backend().AliveCount(), 1);
    // Had the second Play gone on from 0.5 s, the source would have ended well before these 0.9 s
    // were over.
    Run(0.9f);
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    // Stopping a paused source must also drop the paused state and the held voice, or the UnPause
    // below would revive it.
    source->Stop();
    EXPECT_FALSE(source->isPaused());
    EXPECT_EQ(backend().AliveCount(), 0);
    source->UnPause();  // nothing to resume
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceTest, SettingTimeSeeks) {
    source->Play();
    // From 0.8 s, 9 frames reach 0.95 and 3 more reach the end at 1.0.
    source->SetTime(0.8f);
    EXPECT_NEAR(source->time(), 0.8f, 1e-6);
    Run(0.15f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.05f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceTest, ChangingOrRemovingTheClipStops) {
    source->Play();
    source->SetClip(oneSecond);  // the same clip: goes on
    EXPECT_TRUE(source->isPlaying());
    // Removing the clip stops at once, without a frame in between.
    source->SetClip(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // no clip: nothing
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend().AliveCount(), 0);
}

TEST_F(SourceTest, EffectiveVolumeIsVolumeTimesGroupGain) {
    // The decibel fields are mixer levels; effective is the linear gain expected from them and the
    // source volume.
    struct Case {
        const char* group;
        float volume, bgmDb, masterDb, effective;
    };
    // Gain is 10^(dB/20), so volume 0.5 at -20 dB gives 0.05, and -6.0206 dB halves twice to 0.25.
    // At -80 dB the formula would give 0.00008 for volume 0.8, outside the tolerance, so that
    // level has to count as silence. SE and Master rows ignore the BGM level.
    const Case cases[] = {
        {"BGM", 1.0f, 0.0f, 0.0f, 1.0f},        {"BGM", 0.5f, 0.0f, 0.0f, 0.5f},
        {"BGM", 1.0f, -10.0f, 0.0f, 0.316228f}, {"BGM", 0.5f, -20.0f, 0.0f, 0.05f},
        {"BGM", 0.8f, -80.0f, 0.0f, 0.0f},      {"BGM", 1.0f, -6.0206f, -6.0206f, 0.25f},
        {"SE", 0.6f, -20.0f, 0.0f, 0.6f},       {"SE", 0.6f, -20.0f, -20.0f, 0.06f},
        {"Master", 0.3f, -80.0f, 0.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.volume) + " " +
                     std::to_string(c.bgmDb));
        // Both levels are set in each round because the mixer keeps those of the previous case.
        backend().mixer().SetFloat("BGMVolume", c.bgmDb);
        backend().mixer().SetFloat("MasterVolume", c.masterDb);
        source->SetOutputGroup(c.group);
        source->SetVolume(c.volume);
        EXPECT_NEAR(source->effectiveVolume(), c.effective, 1e-5);  // stopped: from the mixer
        source->Play();
        EXPECT_NEAR(source->effectiveVolume(), c.effective, 1e-5);
        source->Stop();
    }
}

TEST_F(SourceTest, MixerChangesReachPlayingSources) {
    source->SetOutputGroup("BGM");
    source->SetLoop(true);
    source->Play();
    Frame();
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 1.0f);
    backend().mixer().SetFloat("BGMVolume", -20.0f);
    // A mixer change is checked after a frame, while the volume and group changes below are
    // checked with no frame between.
    Frame();
    EXPECT_NEAR(source->effectiveVolume(), 0.1f, 1e-6);
    source->SetVolume(0.5f);
    EXPECT_NEAR(source->effectiveVolume(), 0.05f, 1e-6);
    source->SetOutputGroup("SE");
    EXPECT_NEAR(source->effectiveVolume(), 0.5f, 1e-6);
    // Out-of-range volumes are clamped to 0..1 rather than refused.
    source->SetVolume(7.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(SourceTest, UnknownGroupPlaysThroughMasterWithOneLogLine) {
    source->SetOutputGroup("Nowhere");
    backend().mixer().SetFloat("MasterVolume", -20.0f);
    source->Play();
    // Three frames pass so that a warning repeated per frame would show up in the count.
    Frame(3);
    EXPECT_NEAR(source->effectiveVolume(), 0.1f, 1e-6);
    EXPECT_EQ(log.Count("no group Nowhere"), 1);
}

TEST_F(SourceTest, DisablingOrDestroyingStops) {
    source->SetLoop(true);
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend().AliveCount(), 0);
    object->SetActive(true);
    EXPECT_FALSE(source->isPlaying());  // playOnAwake is off
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    GameObject::Destroy(object);
    // Destruction is deferred, so a frame must run before the voice is gone.
    Frame();
    EXPECT_EQ(backend().AliveCount(), 0);
}

TEST_F(SourceTest, PlayOnAwakeStartsWhenEnabled) {
    // Waking is held back so that the clip and both flags are set before the component wakes; no
    // test line calls Play.
    engine->HoldAwake();
    auto* o = GameObject::Create("bgm");
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(oneSecond);
    s->SetPlayOnAwake(true);
    s->SetLoop(true);
    engine->ReleaseAwake();
    engine->WakeTree(o);
    EXPECT_TRUE(s->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(SourceTest, InactivePlayerRefusesToPlay) {
    object->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("cannot play one on an inactive player"));
}

TEST_F(SourceTest, ManySourcesPlayTogether) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 50; ++i) {
        auto* s = GameObject::Create("se")->AddComponent<AudioSource>();
        // The clips share a name but have five lengths, 0.1 to 0.5 s, ten sources each. The counts
        // below rely on each source keeping its own length.
        s->SetClip(AudioClip::FromPcm("se", SinePcm(0.1 * (i % 5 + 1), 440, 1, 44100), 1));
        s->Play();
        sources.push_back(s);
    }
    EXPECT_EQ(backend().AliveCount(), 50);
    Run(0.3f);
    EXPECT_EQ(backend().AliveCount(), 20);  // the 0.4 s and 0.5 s ones
    Run(0.2f);
    EXPECT_EQ(backend().AliveCount(), 0);
}

TEST_F(SourceTest, ClipsByPathFromTheEngineAssets) {
    ASSERT_TRUE(source->SetClipPath("Audio/Test/beeps"));
    EXPECT_EQ(source->clipPath(), "Audio/Test/beeps");
    EXPECT_EQ(source->clip()->name(), "beeps");
    source->Play();
    Run(1.75f);
    EXPECT_TRUE(source->isPlaying());
    // 105 frames leave the clip playing and 108 end it, which puts its length above 1.75 s and at
    // most 1.8 s.
    Run(0.05f);
    EXPECT_FALSE(source->isPlaying());
    // A failed load also clears the clip that was set before.
    EXPECT_FALSE(source->SetClipPath("Audio/SE/没有"));
    EXPECT_EQ(source->clip(), nullptr);
    // An OGG plays for its length on the null backend too.
    ASSERT_TRUE(source->SetClipPath("Audio/Test/tone_1s"));
    source->Play();
    Run(59.0 / 60.0);
    EXPECT_TRUE(source->isPlaying());
    Run(1.0 / 60.0);
    EXPECT_FALSE(source->isPlaying());
}

// With no backend installed, the first player installs the null one.
class NoBackendTest : public EngineFixture {};

TEST_F(NoBackendTest, NullBackendIsInstalledOnFirstUse) {
    EXPECT_EQ(engine->audio(), nullptr);
    auto* s = GameObject::Create("p")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::FromPcm("c", SinePcm(0.5, 440, 1, 44100), 1));
    // The backend pointer is null until here; this first Play has to install one before it can
    // start the voice.
    s->Play();
    ASSERT_NE(engine->audio(), nullptr);
    EXPECT_STREQ(engine->audio()->name(), "null");
    Frame(30);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioBackendFactoryTest, HeadlessIsNull) {
    // The caller owns the returned backend. Creating it does not install it, so Current stays
    // null.
    auto b = AudioBackend::CreateDefault(true);
    ASSERT_TRUE(b);
    EXPECT_STREQ(b->name(), "null");
    EXPECT_EQ(AudioBackend::Current(), nullptr);  // no engine
}

TEST(NullBackendTest, VoicesDirectly) {
    NullAudioBackend b;
    auto clip = AudioClip::FromPcm("c", SinePcm(1.0, 440, 1, 44100), 1);
    // Voice id 0 means that nothing was started.
    EXPECT_EQ(b.Play(nullptr, {}), 0u);
    AudioBackend::VoiceParams p;
    p.startTime = 0.5;
    p.volume = 0.5f;
    p.group = "SE";
    auto v = b.Play(clip, p);
    EXPECT_TRUE(b.IsAlive(v));
    EXPECT_DOUBLE_EQ(b.Position(v), 0.5);
    EXPECT_FLOAT_EQ(b.EffectiveVolume(v), 0.5f);
    // Without an engine the test advances time itself. Quarter seconds are exact in binary, so 0.5
    // + 0.25 can be compared exactly, and the second update lands on the end at 1.0.
    b.Update(0.25f);
    EXPECT_DOUBLE_EQ(b.Position(v), 0.75);
    b.Update(0.25f);
    EXPECT_FALSE(b.IsAlive(v));
    EXPECT_EQ(b.Position(v), 0.0);
    // An empty clip ends at once unless looped.
    auto empty = AudioClip::FromPcm("e", {}, 1);
    auto e1 = b.Play(empty, {});
    AudioBackend::VoiceParams looped;
    looped.loop = true;
    // A looped clip of zero length has no position to wrap into, yet its voice must survive
    // updates until it is stopped.
    auto e2 = b.Play(empty, looped);
    b.Update(0.1f);
    EXPECT_FALSE(b.IsAlive(e1));
    EXPECT_TRUE(b.IsAlive(e2));
    b.StopAll();
    EXPECT_EQ(b.AliveCount(), 0);
}

}  // namespace
}  // namespace lantern::test
