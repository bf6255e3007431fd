// Music fades, sound-effect players and their completion, the dialog player, stopping every sound,
// the volume curve, and the manager surviving scene changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "audio/AudioAssets.h"
#include "audio/AudioManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/res/Prefab.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

namespace fs = std::filesystem;

// Runs each test against a headless engine of its own, whose assets are a temporary folder filled
// by MakeAudioAssets, and a manager created directly in code. The tests move time on with Seconds
// and Frame, then read the manager's state through Music() and Players().
class AudioManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The random suffix keeps test runs going on at the same time out of each other's folders.
        std::random_device random;
        assets =
            (fs::temp_directory_path() / ("lantern-audio-" + std::to_string(random()))).string();
        MakeAudioAssets(assets);
        // The base fixture's engine has to go first; assigning the new one directly would
        // construct it while the old one still existed.
        engine.reset();
        Engine::Options options;
        options.headless = true;
        options.assetsDir = assets;
        engine = std::make_unique<Engine>(options);
        engine->SetAudio(AudioBackend::CreateDefault(true));
        // An empty scene is enough: it gives the manager a place to be created in and something to
        // reload in the scene-change test.
        engine->scenes().RegisterBuilder("Test", [](Scene&) {});
        engine->scenes().LoadSceneNow("Test");
        // A clip cached earlier must not stand in for the one in this folder.
        AudioClip::ClearCache();
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }
    void TearDown() override {
        // The engine is shut down before its folder is removed. The error code makes a failed
        // removal pass quietly instead of throwing.
        EngineFixture::TearDown();
        AudioClip::ClearCache();
        std::error_code ec;
        fs::remove_all(assets, ec);
    }

    AudioSource& Music() { return *audio->bgm; }
    // Sound-effect players and the dialog player are children of the manager, so counting children
    // counts them; the music source is not among them.
    int Players() const { return audio->gameObject()->childCount(); }

    std::string assets;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, MusicFadesInLinearlyOverOneSecond) {
    audio->PlayBGM("甲", true);
    EXPECT_EQ(audio->CurrentBGMName(), "甲");
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_TRUE(Music().loop());
    EXPECT_EQ(Music().outputGroup(), "BGM");
    EXPECT_FLOAT_EQ(Music().volume(), 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(Music().volume(), 0.5f, 0.03f);
    // Together 1.05 s, just past the end of the fade, so the volume can be compared exactly.
    // Halfway through, the tolerance leaves room for the frame steps.
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
}

TEST_F(AudioManagerTest, TheMusicAlreadyPlayingIsNotRestarted) {
    audio->PlayBGM("甲", true);
    // Past the fade-in but well inside the 3 s clip, so the looping position has not wrapped round
    // and can be compared.
    Seconds(1.5f);
    const float position = Music().time();
    ASSERT_GT(position, 1.0f);
    audio->PlayBGM("甲", true);
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    EXPECT_GE(Music().time(), position);
    Frame();
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    EXPECT_GT(Music().time(), position);
}

TEST_F(AudioManagerTest, StopRightAfterPlayFadesFromFullVolumeThenRemovesTheClip) {
    audio->PlayBGM("甲", true);
    Seconds(0.2f);
    audio->StopBGM();
    // The fade-in had only come to about 0.2, yet the fade-out begins at full volume.
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(Music().volume(), 0.5f, 0.03f);
    // The name stays until the fade-out is over; the clip is taken away only then.
    EXPECT_EQ(audio->CurrentBGMName(), "甲");
    Seconds(0.55f);
    EXPECT_EQ(audio->CurrentBGMName(), "") << "no music counts as playing";
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(AudioManagerTest, MusicStartedDuringAFadeOutIsKept) {
    audio->PlayBGM("甲", true);
    audio->StopBGM();
    Seconds(0.5f);
    audio->PlayBGM("乙", false);
    // Long enough for both the half second left of the old fade-out and the full second of the new
    // fade-in, so a leftover fade-out would have removed the new clip by now.
    Seconds(1.2f);
    EXPECT_EQ(audio->CurrentBGMName(), "乙");
    EXPECT_FALSE(Music().loop());
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
}

TEST_F(AudioManagerTest, AMusicNameWithoutAClipLeavesThePlayerSilent) {
    audio->PlayBGM("甲", true);
    // The unknown name still replaces the music that was playing, rather than leaving it on.
    audio->PlayBGM("没有这首", true);
    EXPECT_EQ(audio->CurrentBGMName(), "");
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(AudioManagerTest, SoundEffectPlaysOnItsOwnPlayerThenEndsAndReports) {
    audio->SetSEVolume(0.4f);
    int done = 0;
    GameObject* player = audio->PlaySE(
        "叮", [&] { ++done; }, false);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->parent(), audio->gameObject());
    auto* source = player->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_EQ(source->outputGroup(), "SE") << "made from the Audio/SE template";
    // The clip lasts 0.5 s: at 0.4 s the action must still be waiting, at 0.6 s it has run and the
    // player is gone.
    Seconds(0.4f);
    EXPECT_EQ(done, 0);
    Seconds(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Players(), 0);
    // A further second shows that the action does not run twice.
    Seconds(1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(AudioManagerTest, NothingPlaysForAnEmptyOrUnknownName) {
    int done = 0;
    EXPECT_EQ(audio->PlaySE(
                  "", [&] { ++done; }, false),
              nullptr);
    EXPECT_EQ(audio->PlaySE(
                  "没有", [&] { ++done; }, false),
              nullptr);
    EXPECT_EQ(Players(), 0);
    EXPECT_EQ(log.Count("没有 音效不存在"), 1);
    // As long as the longest clip in the folder, so an action tied to a sound would have had time
    // to run.
    Seconds(2.0f);
    EXPECT_EQ(done, 0);
}

TEST_F(AudioManagerTest, StopAllSoundsSilencesEveryPlayerAndCancelsTheirActions) {
    int done = 0;
    GameObject* loop = audio->PlaySE(
        "叮", [&] { ++done; }, true);
    audio->PlaySE(
        "长", [&] { ++done; }, false);
    audio->PlayDialogSE("语一");
    ASSERT_EQ(Players(), 3);
    // Twice the length of the looped clip and half that of the long one, so both are still
    // sounding when everything is stopped.
    Seconds(1.0f);
    ASSERT_TRUE(loop->GetComponent<AudioSource>()->isPlaying()) << "a loop outlives its clip";
    audio->StopAllSE();
    EXPECT_EQ(AudioBackend::Current()->AliveCount(), 0) << "silent at once";
    // The sound stops at once, but the player objects are only gone after a frame.
    Frame();
    EXPECT_EQ(Players(), 0);
    // The long clip had one second left, so its action would have run within this time had it not
    // been cancelled.
    Seconds(2.0f);
    EXPECT_EQ(done, 0);
    audio->PlayDialogSE("语二");
    EXPECT_EQ(Players(), 1) << "the dialog player is made again";
}

TEST_F(AudioManagerTest, DialogVoicesShareOnePlayer) {
    audio->PlayDialogSE("语一");
    // The first voice lasts 1 s, so the second one interrupts it.
    Seconds(0.3f);
    audio->PlayDialogSE("语二");
    ASSERT_EQ(Players(), 1);
    GameObject* player = audio->gameObject()->GetChild(0);
    EXPECT_EQ(player->name(), "DialogSE");
    auto* source = player->GetComponent<AudioSource>();
    EXPECT_EQ(source->clip()->name(), "语二");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.1f) << "the second voice starts from its beginning";
    EXPECT_EQ(AudioBackend::Current()->AliveCount(), 1) << "the first voice is cut off";
    // Longer than the second voice, to show that the dialog player stays after its clip ends,
    // unlike the player of an ordinary sound effect.
    Seconds(2.0f);
    EXPECT_EQ(Players(), 1) << "never destroyed by playing";
}

TEST_F(AudioManagerTest, SoundVolumeAppliesToSoundsStartedAfterwards) {
    GameObject* first = audio->PlaySE("长", {}, false);
    audio->SetSEVolume(0.25f);
    GameObject* second = audio->PlaySE("长", {}, false);
    // A sound keeps the volume it started with, so the later setting leaves the first player at 1.
    EXPECT_FLOAT_EQ(first->GetComponent<AudioSource>()->volume(), 1.0f);
    EXPECT_FLOAT_EQ(second->GetComponent<AudioSource>()->volume(), 0.25f);
}

TEST_F(AudioManagerTest, VolumeSliderCurve) {
    struct Case {
        float slider, decibels;
    };
    // The expected values fit -80 * (1 - slider)^3: for 0.5 that is -80 * 0.125 = -10, for 0.75 it
    // is -80 * 0.015625 = -1.25.
    for (const Case& c :
         {Case{1.0f, 0.0f}, Case{0.5f, -10.0f}, Case{0.0f, -80.0f}, Case{0.75f, -1.25f}}) {
        SCOPED_TRACE(c.slider);
        audio->SetVolumeBySlider(c.slider);
        // Starts at a value that no case expects, so a mixer that wrote nothing would be noticed.
        float db = 1.0f;
        ASSERT_TRUE(audio->audioMixer()->GetFloat("BGMVolume", db));
        EXPECT_FLOAT_EQ(db, c.decibels);
        // Sound effects take the slider's value as it is, without the curve.
        EXPECT_FLOAT_EQ(audio->audioSEVolume, c.slider);
    }
    // Takes decibels directly and bypasses the slider's curve.
    audio->SetBGMVolume(-20.0f);
    float db = 0.0f;
    audio->audioMixer()->GetFloat("BGMVolume", db);
    EXPECT_FLOAT_EQ(db, -20.0f);
}

TEST_F(AudioManagerTest, SurvivesSceneChangesAndKeepsTheMusic) {
    audio->PlayBGM("甲", true);
    Seconds(1.0f);
    engine->scenes().LoadSceneNow("Test");
    Frame();
    // The same object must still be the instance after the reload, not a new one in its place.
    EXPECT_EQ(AudioManager::Instance(), audio);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(audio->CurrentBGMName(), "甲");
}

TEST_F(AudioManagerTest, LayoutTemplateUsesItsOwnMusicPlayer) {
    // The manager made in SetUp must be gone before the template brings its own; the frame lets
    // the removal take effect.
    GameObject::Destroy(audio->gameObject());
    Frame();
    ASSERT_EQ(AudioManager::Instance(), nullptr);
    // MakeAudioAssets copies only the sound-effect template, so this one is added here.
    fs::copy_file(std::string(LANTERN_SOURCE_DIR) + "/assets/Prefabs/Audio/AudioManager.json",
                  assets + "/Prefabs/Audio/AudioManager.json");
    GameObject* root = Prefab::Instantiate("Audio/AudioManager");
    ASSERT_NE(root, nullptr);
    audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // Exactly one source shows that the manager took over the template's player and did not add a
    // second.
    EXPECT_EQ(root->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(audio->bgm.get(), root->GetComponent<AudioSource>());
    EXPECT_EQ(Music().outputGroup(), "BGM");
    audio->PlayBGM("甲", true);
    audio->StopAllSE();
    Frame();
    EXPECT_TRUE(Music().isPlaying()) << "the music player is not a sound-effect player";
}

}  // namespace
}  // namespace lantern::test
