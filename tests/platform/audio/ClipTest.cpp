// Clips: lengths of WAV, OGG and recipe files, lookup order, the cache, missing clips, recipes
// rendered only when their samples are asked for.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/Synth.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"

namespace lantern::test {
namespace {

// Loads clips from scratch folders and from the source tree's own assets, and compares what
// loading alone tells (format, length, rate, channels, name) with the samples handed out later.
// The fixture empties the clip cache before and after each test, because the cache outlives a test
// and could answer a path with a clip from an earlier one. The captured log shows that a problem
// is reported once, or that nothing was reported at all.
const std::string kAssets = LANTERN_SOURCE_DIR "/assets";

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        AudioClip::ClearCache();
    }
    void TearDown() override {
        AudioClip::ClearCache();
        Log::SetStderr(true);
    }
    LogCapture log;
};

// The file already has the rate clips are converted to, so its samples must come through
// unchanged: 0.5 s x 44100 = 22050 frames.
TEST_F(ClipTest, WavAt44100KeepsItsSamplesAndLength) {
    ScratchDir dir;
    auto pcm = SinePcm(0.5, 440, 1, 44100);
    ASSERT_TRUE(WriteWav(dir.File("Audio/SE/beep.wav"), pcm, 1, 44100));
    Resources res(dir.root());
    auto clip = AudioClip::Load(res, "Audio/SE/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->path(), "Audio/SE/beep");
    EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frames(), 22050);
    EXPECT_TRUE(clip->hasPcm());
    EXPECT_EQ(clip->pcm(), pcm);
}

TEST_F(ClipTest, WavAtOtherRatesIsConvertedButKeepsItsExactLength) {
    struct Case {
        int rate, channels;
        double seconds;
    };
    // Covers rates below and above 44100, with one and two channels.
    for (Case c : {Case{22050, 2, 0.2}, Case{48000, 1, 1.0}, Case{8000, 2, 0.3}}) {
        SCOPED_TRACE(c.rate);
        ScratchDir dir;
        ASSERT_TRUE(WriteWav(dir.File("a.wav"), SinePcm(c.seconds, 300, c.channels, c.rate),
                             c.channels, c.rate));
        auto clip = AudioClip::LoadFile(dir.File("a.wav"), "a");
        ASSERT_TRUE(clip);
        // The length must be that of the source, 4410 frames / 22050 Hz = 0.2 s for the first row,
        // and not be worked out from the converted frames, which may be up to 64 off (about 1.5
        // ms).
        EXPECT_NEAR(clip->lengthSeconds(), c.seconds, 1e-9);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_NEAR(double(clip->frames()), c.seconds * 44100, 64);
        // A sine of amplitude 0.5 has a root mean square of about 0.35, so 0.2 proves that the
        // sound survived without asking for an exact level.
        EXPECT_GT(Rms(clip->pcm(), clip->channels(), 0, clip->frames()), 0.2);
    }
}

TEST_F(ClipTest, ResampledWavIsNotDelayed) {
    ScratchDir dir;
    ASSERT_TRUE(WriteWav(dir.File("a.wav"), SinePcm(0.5, 300, 1, 8000), 1, 8000));
    auto clip = AudioClip::LoadFile(dir.File("a.wav"), "a");
    ASSERT_TRUE(clip);
    const auto ideal = SinePcm(0.5, 300, 1, 44100);
    int bestLag = 999;
    double best = -1e300;
    // Slides the converted sound along an ideal sine and keeps the shift where the two agree best.
    // A period of 300 Hz is 147 frames, so the search of 100 either way cannot lock on to a
    // neighbouring period.
    for (int lag = -100; lag <= 100; ++lag) {
        double sum = 0;
        // Starting at 200 keeps i + lag at 100 or more, and the largest index, 19999 + 100, stays
        // well inside the roughly 22050 frames.
        for (int i = 200; i < 20000; ++i) sum += double(clip->pcm()[i + lag]) * ideal[i];
        if (sum > best) best = sum, bestLag = lag;
    }
    EXPECT_LE(std::abs(bestLag), 3);
    // The end is kept too: the last 10 ms still sound.
    EXPECT_GT(Rms(clip->pcm(), 1, clip->frames() - 441, clip->frames()), 0.2);
}

TEST_F(ClipTest, OggLengthComesFromTheFileWithoutADevice) {
    Resources res(kAssets);
    auto mono = AudioClip::Load(res, "Audio/Test/tone_1s");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->format(), AudioClip::Format::Ogg);
    EXPECT_EQ(mono->frames(), 44100);
    EXPECT_DOUBLE_EQ(mono->length(), 1.0f);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frequency(), 44100);
    // The length is known although no samples are held in the clip.
    EXPECT_FALSE(mono->hasPcm());

    auto stereo = AudioClip::Load(res, "Audio/Test/立体声");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->name(), "立体声");
    EXPECT_EQ(stereo->channels(), 2);
    // Unlike a WAV, which is converted, an OGG reports the rate of its file.
    EXPECT_EQ(stereo->frequency(), 22050);
    EXPECT_NEAR(stereo->length(), 0.75, 1e-3);
}

TEST_F(ClipTest, SynthesizedClipHasItsRecipeLengthAndSound) {
    Resources res(kAssets);
    auto clip = AudioClip::Load(res, "Audio/Test/beeps");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), AudioClip::Format::Synth);
    EXPECT_EQ(clip->frames(), 79380);  // (0.5 + 0.1) x 3 at 44.1 kHz
    EXPECT_NEAR(clip->length(), 1.8f, 1e-6);
    EXPECT_GT(Rms(clip->pcm(), 1, 0, 22050), 0.05);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ClipTest, ChineseNamesLoad) {
    Resources res(kAssets);
    auto clip = AudioClip::Load(res, "Audio/Test/嘘");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "嘘");
    EXPECT_NEAR(clip->length(), 0.6f, 1e-6);
    EXPECT_GT(Rms(clip->pcm(), 1, 0, clip->frames()), 0.01);
}

TEST_F(ClipTest, RecordedFilesComeBeforeRecipesOggBeforeWav) {
    ScratchDir dir;
    std::filesystem::copy_file(kAssets + "/Audio/Test/tone_1s.ogg",
                               dir.File("Audio/BGM/第三章1.ogg"));
    // The first name has all three kinds of file, the second lacks the OGG and the third has just
    // the recipe, so each load below shows which kind wins once the ones before it are absent.
    WriteWav(dir.File("Audio/BGM/第三章1.wav"), SinePcm(0.2, 440, 1, 44100), 1, 44100);
    dir.Write("Audio/BGM/第三章1.synth", "rest 0.3\n");
    WriteWav(dir.File("Audio/SE/a.wav"), SinePcm(0.2, 440, 1, 44100), 1, 44100);
    dir.Write("Audio/SE/a.synth", "rest 0.3\n");
    dir.Write("Audio/SE/b.synth", "rest 0.3\n");
    Resources res(dir.root());
    EXPECT_EQ(AudioClip::Load(res, "Audio/BGM/第三章1")->format(), AudioClip::Format::Ogg);
    EXPECT_EQ(AudioClip::Load(res, "Audio/SE/a")->format(), AudioClip::Format::Wav);
    EXPECT_EQ(AudioClip::Load(res, "Audio/SE/b")->format(), AudioClip::Format::Synth);
    // A path naming the file picks exactly that file.
    EXPECT_EQ(AudioClip::Load(res, "Audio/SE/a.synth")->format(), AudioClip::Format::Synth);
    EXPECT_EQ(AudioClip::Load(res, "Audio/SE/a.synth")->name(), "a");
}

TEST_F(ClipTest, AnUnreadableFileGivesWayToTheRecipe) {
    ScratchDir dir;
    // The WAV comes first in the lookup but has no valid header, so the load must log it and go on
    // to the next kind instead of returning null.
    dir.Write("Audio/SE/x.wav", "this is not a wave file");
    dir.Write("Audio/SE/x.synth", "tone 440 0.25\n");
    Resources res(dir.root());
    auto clip = AudioClip::Load(res, "Audio/SE/x");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), AudioClip::Format::Synth);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-6);
    EXPECT_EQ(log.Count("audio clip unreadable"), 1);
}

TEST_F(ClipTest, ClipsAreCachedByPath) {
    Resources res(kAssets);
    auto a = AudioClip::Load(res, "Audio/Test/beeps");
    auto b = AudioClip::Load(res, "Audio/Test/beeps");
    EXPECT_EQ(a, b);
    AudioClip::ClearCache();
    auto c = AudioClip::Load(res, "Audio/Test/beeps");
    // `a` still holds the first clip, so the new one cannot have been given its address and the
    // comparison is sound. The id differs too, which keeps the two apart for anything that goes by
    // id.
    EXPECT_NE(a, c);
    EXPECT_NE(a->id(), c->id());
}

TEST_F(ClipTest, MissingClipIsNullWithOneLogLine) {
    Resources res(kAssets);
    EXPECT_EQ(AudioClip::Load(res, "Audio/SE/没有这个"), nullptr);
    // The second request fails as well but adds no line to the log.
    EXPECT_EQ(AudioClip::Load(res, "Audio/SE/没有这个"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "audio clip missing: Audio/SE/没有这个");
    // Comes after the log was checked, so this pins down the null result but not whether an empty
    // path is logged.
    EXPECT_EQ(AudioClip::Load(res, ""), nullptr);
}

TEST_F(ClipTest, BrokenOggIsUnreadable) {
    ScratchDir dir;
    // Starts with the four bytes that mark an OGG page, so it must be the parsing of what follows
    // that fails. LoadFile is given one exact file, so no recipe can step in.
    dir.Write("a.ogg", "OggS but nothing after it, not a real stream at all..........");
    EXPECT_EQ(AudioClip::LoadFile(dir.File("a.ogg"), "a"), nullptr);
    EXPECT_EQ(log.Count("audio clip unreadable"), 1);
}

TEST_F(ClipTest, FromPcm) {
    // The 8820 interleaved samples on two channels make 4410 frames, and the name is the last part
    // of the path.
    auto clip = AudioClip::FromPcm("Audio/SE/made", SinePcm(0.1, 440, 2, 44100), 2);
    EXPECT_EQ(clip->name(), "made");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 4410);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-6);
}

// A recipe is measured when loaded and rendered later; what it renders then is what rendering the
// file whole gives, and again the same when rendered anew (a dropped sound decoded again).
TEST_F(ClipTest, RecipeRenderedOnDemandIsTheWholeRecipeRendered) {
    Resources res(kAssets);
    for (const char* path : {"Audio/BGM/主界面", "Audio/SE/walk", "Audio/Test/beeps"}) {
        SCOPED_TRACE(path);
        auto clip = AudioClip::Load(res, path);
        ASSERT_TRUE(clip);
        auto text = ReadFileText(res.PathOf(std::string(path) + ".synth"));
        ASSERT_TRUE(text);
        const SynthResult whole = Synth::Render(*text, path);
        EXPECT_EQ(clip->frames(), whole.frames);
        EXPECT_EQ(clip->channels(), whole.channels);
        // Samples() is compared before pcm() has been called on this clip and again after it, so
        // the two must agree in either order.
        EXPECT_EQ(clip->Samples(), whole.pcm);
        EXPECT_EQ(clip->pcm(), whole.pcm);
        EXPECT_EQ(clip->Samples(), clip->pcm());
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ClipTest, BrokenRecipeIsLoggedOnceAndRendersAsSilenceOfItsLength) {
    ScratchDir dir;
    dir.Write("Audio/SE/bad.synth", "tone 440 0.5\nwobble 3\n");
    Resources res(dir.root());
    auto clip = AudioClip::Load(res, "Audio/SE/bad");
    ASSERT_TRUE(clip);
    EXPECT_EQ(log.Count("Audio/SE/bad.synth:2:"), 1);
    // The good first line still gives the length, 0.5 s x 44100 = 22050 frames, while the unknown
    // word on the second silences the whole clip, not just its own part.
    EXPECT_EQ(clip->frames(), 22050);
    EXPECT_EQ(clip->pcm(), std::vector<std::int16_t>(22050, 0));
    EXPECT_EQ(clip->Samples(), clip->pcm());
    // The samples have been asked for several times by now, and none of those calls may repeat the
    // message from loading.
    EXPECT_EQ(log.Count("Audio/SE/bad.synth:2:"), 1);
}

}  // namespace
}  // namespace lantern::test
