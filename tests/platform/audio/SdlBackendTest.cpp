// SDL2_mixer backend on the dummy driver (no hardware): opens, plays clips to their end in real
// time, decodes OGG, loops, pauses, grows its channels, keeps its decoded sounds within a budget;
// a device that cannot open falls back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

using Clock = std::chrono::steady_clock;

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = SdlAudioBackend::Open(&error);
        ASSERT_TRUE(backend) << "cannot open SDL audio on the dummy driver: " << error;
    }
    void TearDown() override {
        backend.reset();
        AudioClip::ClearCache();
        Log::SetStderr(true);
    }
    // Real-time frames until `done` or `limit` seconds; returns the real seconds that passed.
    template <class Done>
    double RunUntil(Done done, double limit) {
        const auto start = Clock::now();
        auto last = start;
        while (!done()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = Clock::now();
            backend->Update(std::chrono::duration<float>(now - last).count());
            last = now;
            if (std::chrono::duration<double>(now - start).count() > limit) break;
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::shared_ptr<AudioClip> Tone(double seconds) {
        SynthResult r = Synth::Render("tone 440 " + std::to_string(seconds), "t");
        return AudioClip::FromPcm("t", std::move(r.pcm), r.channels);
    }

    std::unique_ptr<SdlAudioBackend> backend;
    LogCapture log;
};

TEST_F(SdlBackendTest, OpensAndPlaysAClipToTheEnd) {
    EXPECT_STREQ(backend->name(), "sdl");
    EXPECT_GT(backend->deviceFrequency(), 0);
    auto clip = Tone(0.3);
    auto voice = backend->Play(clip, {});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->HasChannel(voice));
    EXPECT_TRUE(backend->IsAlive(voice));
    const double took = RunUntil([&] { return !backend->IsAlive(voice); }, 5.0);
    EXPECT_FALSE(backend->IsAlive(voice)) << "still playing after " << took << " s";
    EXPECT_GE(took, 0.2);
    RecordProperty("seconds", std::to_string(took));
    EXPECT_LT(took, 3.0);
    EXPECT_EQ(backend->AliveCount(), 0);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
}

TEST_F(SdlBackendTest, DecodesOggAndWavAndRecipes) {
    Resources res(LANTERN_SOURCE_DIR "/assets");
    auto ogg = AudioClip::Load(res, "Audio/Test/tone_1s");
    ASSERT_TRUE(ogg);
    EXPECT_NEAR(backend->DecodedSeconds(*ogg), ogg->length(), 0.01);
    auto stereo = AudioClip::Load(res, "Audio/Test/立体声");
    ASSERT_TRUE(stereo);
    EXPECT_NEAR(backend->DecodedSeconds(*stereo), stereo->length(), 0.01);
    auto synth = AudioClip::Load(res, "Audio/Test/layers");
    ASSERT_TRUE(synth);
    EXPECT_NEAR(backend->DecodedSeconds(*synth), 1.0, 0.001);
    ScratchDir dir;
    WriteWav(dir.File("a.wav"), SinePcm(0.4, 440, 2, 22050), 2, 22050);
    auto wav = AudioClip::LoadFile(dir.File("a.wav"), "a");
    EXPECT_NEAR(backend->DecodedSeconds(*wav), 0.4, 0.001);

    auto voice = backend->Play(stereo, {});
    EXPECT_TRUE(backend->HasChannel(voice));
    RunUntil([&] { return !backend->IsAlive(voice); }, 5.0);
    EXPECT_FALSE(backend->IsAlive(voice));
}

TEST_F(SdlBackendTest, UndecodableClipStillKeepsItsClock) {
    ScratchDir dir;
    // Ogg pages with a Vorbis identification header but no real stream.
    std::filesystem::copy_file(LANTERN_SOURCE_DIR "/assets/Audio/Test/tone_1s.ogg",
                               dir.File("x.ogg"));
    {
        std::fstream f(dir.File("x.ogg"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        const std::string junk(300, 'x');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    auto clip = AudioClip::LoadFile(dir.File("x.ogg"), "x");
    ASSERT_TRUE(clip);
    auto voice = backend->Play(clip, {});
    EXPECT_TRUE(backend->IsAlive(voice));
    // SDL_mixer may refuse the stream (logged) or decode what it can; either way the clock runs.
    if (!backend->HasChannel(voice)) {
        EXPECT_TRUE(log.Contains("audio clip undecodable"));
    }
    backend->Update(0.5f);
    EXPECT_TRUE(backend->IsAlive(voice));
    backend->Stop(voice);
}

TEST_F(SdlBackendTest, LoopPauseVolumeAndStop) {
    auto clip = Tone(0.1);
    AudioBackend::VoiceParams p;
    p.loop = true;
    p.volume = 0.5f;
    p.group = "BGM";
    auto voice = backend->Play(clip, p);
    RunUntil([] { return false; }, 0.35);
    EXPECT_TRUE(backend->IsAlive(voice));  // looped past its 0.1 s several times
    EXPECT_LT(backend->Position(voice), 0.1);
    backend->mixer().SetFloat("BGMVolume", -20.0f);
    backend->Update(0.0f);
    EXPECT_NEAR(backend->EffectiveVolume(voice), 0.05f, 1e-6);
    backend->SetPaused(voice, true);
    const double held = backend->Position(voice);
    RunUntil([] { return false; }, 0.2);
    EXPECT_TRUE(backend->IsAlive(voice));
    EXPECT_EQ(backend->Position(voice), held);
    backend->SetPaused(voice, false);
    backend->SetLoop(voice, false);  // the current pass ends it
    RunUntil([&] { return !backend->IsAlive(voice); }, 2.0);
    EXPECT_FALSE(backend->IsAlive(voice));

    auto again = backend->Play(clip, p);
    backend->Seek(again, 0.05);
    EXPECT_TRUE(backend->HasChannel(again));
    backend->Stop(again);
    EXPECT_FALSE(backend->IsAlive(again));
    EXPECT_FALSE(backend->HasChannel(again));
}

// A recipe is rendered on a worker: its voices live by their clock meanwhile and come to a channel
// when it is ready, two plays of it sharing the one render, which is the sound rendered at once.
TEST_F(SdlBackendTest, RecipePlayedWhileItRendersStillPlays) {
    Resources res(LANTERN_SOURCE_DIR "/assets");
    auto clip = AudioClip::Load(res, "Audio/Test/layers");
    ASSERT_TRUE(clip);
    AudioBackend::VoiceParams looped;
    looped.loop = true;
    const auto first = backend->Play(clip, looped);
    const auto second = backend->Play(clip, {});
    EXPECT_TRUE(backend->IsAlive(first));
    EXPECT_TRUE(backend->IsAlive(second));
    RunUntil([&] { return backend->HasChannel(first) && backend->HasChannel(second); }, 3.0);
    EXPECT_TRUE(backend->HasChannel(first));
    EXPECT_TRUE(backend->HasChannel(second));
    const std::size_t rendered = backend->chunkBytes();
    EXPECT_NEAR(backend->DecodedSeconds(*clip), 1.0, 0.001);
    EXPECT_EQ(backend->chunkBytes(), rendered);

    backend->Stop(first);
    backend->SetChunkBudget(0);
    RunUntil([&] { return !backend->IsAlive(second); }, 3.0);
    backend->Play(Tone(0.1), {});  // drops the idle recipe
    EXPECT_FALSE(backend->HasChunk(*clip));
    EXPECT_NEAR(backend->DecodedSeconds(*clip), 1.0, 0.001);
    EXPECT_EQ(backend->chunkBytes() - std::size_t(0.1 * 44100) * 4, rendered);
    EXPECT_TRUE(log.Lines().empty());
}

// Chunks no channel plays are dropped past the budget, longest unused first; one that plays stays,
// and a dropped clip played again is decoded again to the same sound.
TEST_F(SdlBackendTest, IdleChunksPastTheBudgetAreDroppedAndDecodedAgain) {
    auto first = Tone(1.0), music = Tone(1.0), cue = Tone(0.5);
    const double seconds = backend->DecodedSeconds(*first);
    const std::size_t one = backend->chunkBytes();
    ASSERT_GT(one, 0u);
    backend->SetChunkBudget(one);

    AudioBackend::VoiceParams looped;
    looped.loop = true;
    const auto musicVoice = backend->Play(music, looped);
    EXPECT_FALSE(backend->HasChunk(*first));
    EXPECT_TRUE(backend->HasChunk(*music));

    // Over the budget with every chunk playing: nothing is dropped, both play.
    const auto cueVoice = backend->Play(cue, {});
    EXPECT_TRUE(backend->HasChannel(musicVoice));
    EXPECT_TRUE(backend->HasChannel(cueVoice));
    EXPECT_TRUE(backend->HasChunk(*music));
    EXPECT_TRUE(backend->HasChunk(*cue));

    backend->Stop(musicVoice);
    const auto again = backend->Play(first, {});
    EXPECT_TRUE(backend->HasChannel(again));
    EXPECT_FALSE(backend->HasChunk(*music));
    EXPECT_TRUE(backend->HasChunk(*cue));
    EXPECT_EQ(backend->chunkBytes(), one + one / 2);
    EXPECT_DOUBLE_EQ(backend->DecodedSeconds(*first), seconds);
    RunUntil([&] { return backend->AliveCount() == 0; }, 5.0);
    EXPECT_EQ(backend->AliveCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SdlBackendTest, ChannelsGrowWithVoices) {
    auto clip = Tone(0.2);
    std::vector<AudioBackend::VoiceId> voices;
    for (int i = 0; i < SdlAudioBackend::kInitialChannels + 8; ++i)
        voices.push_back(backend->Play(clip, {}));
    for (auto v : voices) EXPECT_TRUE(backend->HasChannel(v));
    EXPECT_GE(backend->allocatedChannels(), SdlAudioBackend::kInitialChannels + 8);
    RunUntil([&] { return backend->AliveCount() == 0; }, 5.0);
    EXPECT_EQ(backend->AliveCount(), 0);
    // Freed channels are reused.
    const int allocated = backend->allocatedChannels();
    for (int i = 0; i < 4; ++i) backend->Play(clip, {});
    EXPECT_EQ(backend->allocatedChannels(), allocated);
}

TEST_F(SdlBackendTest, OnlyOneDeviceAtATime) {
    std::string error;
    EXPECT_FALSE(SdlAudioBackend::Open(&error));
    EXPECT_NE(error.find("already open"), std::string::npos);
}

// The factory without a device: a driver that does not exist gives the null backend and one line.
TEST(SdlFallbackTest, UnopenableDeviceFallsBackToNull) {
    Log::SetStderr(false);
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto b = AudioBackend::CreateDefault(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(b);
    EXPECT_STREQ(b->name(), "null");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("audio device unavailable"), std::string::npos);
    auto sdl = AudioBackend::CreateDefault(false);
    EXPECT_STREQ(sdl->name(), "sdl");
    Log::SetStderr(true);
}

// A player in a running engine on the SDL backend, stepped in real time.
class SdlSourceTest : public EngineFixture {};

TEST_F(SdlSourceTest, PlayerPlaysThroughTheInstalledBackend) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine->SetAudio(AudioBackend::CreateDefault(false));
    ASSERT_STREQ(engine->audio()->name(), "sdl");
    auto* s = GameObject::Create("p")->AddComponent<AudioSource>();
    ASSERT_TRUE(s->SetClipPath("Audio/Test/嘘"));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    const auto start = Clock::now();
    auto last = start;
    while (s->isPlaying() && Clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        engine->Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    EXPECT_FALSE(s->isPlaying());
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
    engine->SetAudio(nullptr);
}

}  // namespace
}  // namespace lantern::test
