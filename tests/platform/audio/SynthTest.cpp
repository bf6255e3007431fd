// Synthesis recipes: lengths, sound, stereo, parse errors with line numbers.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"

namespace lantern::test {
namespace {

// Renders small text recipes to PCM at 44100 Hz and checks the samples by measurement instead of
// against stored audio. Length is compared in frames, loudness by RMS over a frame range, and
// pitch or brightness by counting zero crossings. Broken recipes must still give a clip of some
// length, silent where that is checked, with errors that name the source and line. The last tests
// run the same renderer on recipes from scratch files, the shipped assets and the format document.
TEST(SynthTest, LengthsAddUpInWholeFrames) {
    struct Case {
        const char* recipe;
        double seconds;
    };
    // Statements in sequence add up, while a mix lasts as long as its longest child: tones of 0.5
    // and 0.3 s with 0.2 s of noise give 0.5. A seq inside a mix counts as one child, so 0.3 + 0.4
    // beats 0.5 and gives 0.7. A repeat count of 0 adds nothing.
    const Case cases[] = {
        {"tone 440 0.5", 0.5},
        {"rest 0.25", 0.25},
        {"tone 440 0.5\nrest 0.1", 0.6},
        {"repeat 3 {\n tone 440 0.5\n rest 0.1\n}", 1.8},
        {"repeat 3 { tone 440 0.5 ; rest 0.1 }", 1.8},
        {"repeat 3\n{\n tone 440 0.5\n rest 0.1\n}\n", 1.8},
        {"mix {\n tone 440 0.5\n tone 660 0.3\n noise 0.2\n}", 0.5},
        {"repeat 2 { mix { noise 0.2 ; tone 220 0.1 } ; rest 0.05 }", 0.5},
        {"mix { seq { rest 0.3 ; tone 440 0.4 } ; tone 220 0.5 }", 0.7},
        {"repeat 2 { repeat 3 { rest 0.1 } }", 0.6},
        {"repeat 0 { tone 440 1 }\nrest 0.1", 0.1},
        {"sweep 800 200 0.4 square", 0.4},
        {"tone A4 50ms", 0.05},
        {"tone 1000hz 2s", 2.0},
        {"noise 0.3 pink lowpass 800", 0.3},
        {"# comment only line\ntone C#5 0.2 # trailing comment\n\n", 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        SynthResult r = Synth::Render(c.recipe, "t.synth");
        EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
        EXPECT_EQ(r.frames, std::llround(c.seconds * 44100));
        // Sample and frame counts agree because these recipes are mono.
        EXPECT_EQ(r.pcm.size(), std::size_t(r.frames));
        EXPECT_EQ(r.frequency, 44100);
    }
}

TEST(SynthTest, BeepsSoundWhereTonesAreAndAreSilentInRests) {
    SynthResult r = Synth::Render(
        "repeat 3 {\n  tone 440 0.5 sine vol 0.4 adsr 0.01 0.1 0.6 0.2\n  rest 0.1\n}\n", "beeps");
    ASSERT_TRUE(r.ok());
    // One pass is 0.5 s of tone and 0.1 s of rest, 22050 + 4410 = 26460 frames; three passes give
    // 79380.
    ASSERT_EQ(r.frames, 79380);
    for (int k = 0; k < 3; ++k) {
        const std::size_t start = std::size_t(k) * 26460;
        EXPECT_GT(Rms(r.pcm, 1, start, start + 22050), 0.1) << "beep " << k;
        // Rests must be exactly zero, so a tone's release may not spill over its stated duration.
        EXPECT_EQ(Rms(r.pcm, 1, start + 22050, start + 26460), 0.0) << "rest " << k;
    }
    // Peak follows vol: 0.4 of full scale.
    int peak = 0;
    // Widening to int first matters for -32768, whose magnitude does not fit in 16 bits.
    for (auto s : r.pcm) peak = std::max(peak, std::abs(int(s)));
    EXPECT_NEAR(peak / 32767.0, 0.4, 0.01);
}

TEST(SynthTest, ToneFrequencyIsRight) {
    for (double hz : {100.0, 440.0, 1000.0}) {
        SynthResult r = Synth::Render("tone " + std::to_string(hz) + " 1 sine", "f");
        // A wave crosses zero twice per cycle, so one second at 440 Hz gives about 880 crossings.
        // The slack of 3 allows for the edges.
        EXPECT_NEAR(ZeroCrossings(r.pcm, 1), 2 * hz, 3) << hz;
    }
    SynthResult square = Synth::Render("tone 200 1 square", "f");
    EXPECT_NEAR(ZeroCrossings(square.pcm, 1), 400, 3);
}

TEST(SynthTest, LowpassDarkensNoise) {
    SynthResult bright = Synth::Render("noise 1 white", "n");
    SynthResult dark = Synth::Render("noise 1 white lowpass 300", "n");
    SynthResult pink = Synth::Render("noise 1 pink", "n");
    SynthResult brown = Synth::Render("noise 1 brown", "n");
    // More crossings mean more high-frequency content, which orders the noises from white through
    // pink to brown.
    EXPECT_GT(ZeroCrossings(bright.pcm, 1), 4 * ZeroCrossings(dark.pcm, 1));
    EXPECT_GT(ZeroCrossings(bright.pcm, 1), ZeroCrossings(pink.pcm, 1));
    EXPECT_GT(ZeroCrossings(pink.pcm, 1), ZeroCrossings(brown.pcm, 1));
    // A silent buffer would also have few crossings and pass the comparisons above, so each one
    // must be audible.
    for (const auto* r : {&bright, &dark, &pink, &brown}) EXPECT_GT(Rms(r->pcm, 1, 0, 44100), 0.01);
}

TEST(SynthTest, RenderingIsDeterministicAndSeedable) {
    // The recipe uses noise as well as modulated sweeps, so hidden state in either would break the
    // equality. A seed line must change the samples.
    const char* recipe = "noise 0.2 white\nsweep 300 900 0.2 saw vibrato 5 1 tremolo 4 0.5";
    EXPECT_EQ(Synth::Render(recipe, "a").pcm, Synth::Render(recipe, "a").pcm);
    EXPECT_NE(Synth::Render(std::string("seed 7\n") + recipe, "a").pcm,
              Synth::Render(recipe, "a").pcm);
}

TEST(SynthTest, StereoAndPan) {
    SynthResult r = Synth::Render("channels 2\ntone 440 0.5 pan -1\ntone 440 0.5 pan 1", "s");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.frames, 44100);
    // PCM is interleaved: 44100 frames of two channels make 88200 samples. The last argument of
    // Rms picks the channel.
    EXPECT_EQ(r.pcm.size(), 88200u);
    EXPECT_GT(Rms(r.pcm, 2, 0, 22050, 0), 0.1);
    // A full pan leaves the other side at exact zero, not merely quiet.
    EXPECT_EQ(Rms(r.pcm, 2, 0, 22050, 1), 0.0);
    EXPECT_EQ(Rms(r.pcm, 2, 22050, 44100, 0), 0.0);
    EXPECT_GT(Rms(r.pcm, 2, 22050, 44100, 1), 0.1);
}

TEST(SynthTest, NoteNames) {
    // An hz of 0 stands for a name that must be rejected.
    struct Case {
        const char* name;
        double hz;
    };
    // In equal temperament C4 lies nine semitones below A4: 440 x 2^(-9/12) = 261.6256. Flats and
    // sharps meet on the same pitch, letter case is ignored, and an octave may be negative.
    for (Case c :
         {Case{"A4", 440.0}, Case{"a4", 440.0}, Case{"C4", 261.6256}, Case{"A#4", 466.1638},
          Case{"Bb4", 466.1638}, Case{"E6", 1318.5102}, Case{"C-1", 8.1758}, Case{"H4", 0},
          Case{"A", 0}, Case{"A4x", 0}, Case{"A10", 0}}) {
        EXPECT_NEAR(Synth::NoteFrequency(c.name), c.hz, 1e-3) << c.name;
    }
}

TEST(SynthTest, ErrorsNameTheLineAndLeaveSilenceOfWhatParsed) {
    const char* recipe =
        "# a recipe with mistakes\n"
        "tone 440 0.5\n"
        "tonee 440 0.5\n"  // 3: unknown statement
        "rest 0.25\n"
        "tone 440 0.5 volume 3\n"  // 5: unknown option
        "noise abc\n"              // 6: bad duration
        "repeat 2 {\n"
        "  tone 99999 0.1\n"  // 8: bad frequency
        "  rest 0.1\n"
        "}\n";
    SynthResult r = Synth::Render(recipe, "Audio/SE/bad.synth");
    // The bad tone sits in a block repeated twice but is reported once, so errors count source
    // lines, not passes. They come in source order.
    ASSERT_EQ(r.errors.size(), 4u);
    EXPECT_EQ(r.errors[0], "Audio/SE/bad.synth:3: unknown statement 'tonee'");
    EXPECT_EQ(r.errors[1], "Audio/SE/bad.synth:5: unknown option 'volume'");
    // Calling rfind with position 0 tests for a prefix, which leaves the rest of the message free
    // to change.
    EXPECT_EQ(r.errors[2].rfind("Audio/SE/bad.synth:6: ", 0), 0u) << r.errors[2];
    EXPECT_EQ(r.errors[3].rfind("Audio/SE/bad.synth:8: ", 0), 0u) << r.errors[3];
    // 0.5 + 0.25 + 2 x 0.1 parsed; all of it silent.
    EXPECT_EQ(r.frames, std::llround(0.95 * 44100));
    EXPECT_EQ(Rms(r.pcm, 1, 0, r.frames), 0.0);
}

TEST(SynthTest, ErrorTable) {
    struct Case {
        const char* recipe;
        int line;
        const char* fragment;
    };
    // Line numbers are 1-based and count blank lines. An unclosed brace is reported where it was
    // opened, not at the end of the text. The nested repeat asks for 100 million seconds, so it
    // has to be refused without being rendered.
    const Case cases[] = {
        {"tone 440", 1, "tone needs a frequency and a duration"},
        {"\n\nrest", 3, "rest needs one duration"},
        {"rest -1", 1, "not a duration"},
        {"rest 1000", 1, "not a duration"},
        {"tone 440 1 vol 2", 1, "vol must be from 0 to 1"},
        {"tone 440 1 adsr 0.1 0.1", 1, "adsr needs 4 numbers"},
        {"tone 440 1 sine lowpass 5", 1, "lowpass must be from 10"},
        {"sweep 800 0.4", 1, "sweep needs a start and end frequency"},
        {"noise 1 purple", 1, "unknown option 'purple'"},
        {"repeat x { rest 1 }", 1, "repeat needs a whole count"},
        {"repeat 2.5 { rest 1 }", 1, "repeat needs a whole count"},
        {"repeat 2\nrest 1", 1, "repeat needs a block"},
        {"mix 3 { rest 1 }", 1, "mix takes no arguments"},
        {"rest 1\n}", 2, "'}' without a matching '{'"},
        {"rest 1\nmix {\n rest 1\n", 2, "'{' is never closed"},
        {"{ rest 1 }", 1, "'{' without a block statement"},
        {"rest 1 { rest 1 }", 1, "does not take a block"},
        {"mix {\n channels 2\n}", 2, "only allowed outside blocks"},
        {"channels 3", 1, "channels must be 1 or 2"},
        {"", 1, "makes no sound"},
        {"# only a comment", 1, "makes no sound"},
        {"repeat 10000 { repeat 10000 { rest 1 } }", 1, "longer than 300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        SynthResult r = Synth::Render(c.recipe, "e.synth");
        ASSERT_FALSE(r.ok());
        const std::string prefix = "e.synth:" + std::to_string(c.line) + ": ";
        bool found = false;
        // One mistake may yield several errors, so the expected one may stand anywhere in the
        // list.
        for (const auto& e : r.errors)
            if (e.rfind(prefix, 0) == 0 && e.find(c.fragment) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "first error: " << r.errors[0];
        // Even a recipe with nothing usable yields 4410 frames, so callers never get an empty clip
        // here.
        EXPECT_GE(r.frames, 4410);  // at least 0.1 s
        EXPECT_LE(r.frames, std::int64_t(Synth::kMaxSeconds * 44100));
    }
}

TEST(SynthTest, BrokenRecipeClipExistsAndLogsFileAndLine) {
    Log::SetStderr(false);
    LogCapture log;
    ScratchDir dir;
    // The non-ASCII name also checks that the path passes through loading and the log message
    // unchanged.
    dir.Write("Audio/SE/坏.synth", "tone 440 0.2\nrest\n");
    Resources res(dir.root());
    // A clip cached by an earlier test would bypass the scratch directory.
    AudioClip::ClearCache();
    auto clip = AudioClip::Load(res, "Audio/SE/坏");
    ASSERT_TRUE(clip);
    // The valid first line still sets the length at 0.2 s, though the whole clip is silent.
    EXPECT_NEAR(clip->length(), 0.2f, 1e-6);
    EXPECT_EQ(Rms(clip->pcm(), 1, 0, clip->frames()), 0.0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "synth recipe Audio/SE/坏.synth:2: rest needs one duration");

    // Nothing in this recipe parses, so the length falls back to the 0.1 s minimum.
    dir.Write("Audio/SE/空.synth", "tonee\n");
    auto empty = AudioClip::Load(res, "Audio/SE/空");
    ASSERT_TRUE(empty);
    EXPECT_NEAR(empty->length(), 0.1f, 1e-6);
    AudioClip::ClearCache();
    Log::SetStderr(true);
}

TEST(SynthTest, ShippedTestRecipesParse) {
    for (const char* name : {"beeps", "嘘", "layers"}) {
        Resources res(LANTERN_SOURCE_DIR "/assets");
        auto text = res.ReadText(std::string("Audio/Test/") + name + ".synth");
        ASSERT_TRUE(text) << name;
        SynthResult r = Synth::Render(*text, name);
        EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
        // A recipe can parse and still be silent, so loudness is checked as well.
        EXPECT_GT(Rms(r.pcm, r.channels, 0, r.frames), 0.01) << name;
    }
}

// Every recipe shown in docs/synth-format.md renders without errors.
TEST(SynthTest, DocumentedExamplesParse) {
    std::ifstream in(LANTERN_SOURCE_DIR "/docs/synth-format.md");
    ASSERT_TRUE(in);
    std::vector<std::string> recipes;
    std::string line, current;
    bool inCode = false;
    // Stores the collected lines as one recipe unless they are blank, and clears the buffer either
    // way, so several blank lines in a row add no empty recipes.
    auto flush = [&] {
        if (current.find_first_not_of(" \n") != std::string::npos) recipes.push_back(current);
        current.clear();
    };
    while (std::getline(in, line)) {
        // Testing just the prefix lets an opening fence carry a language tag. The closing fence
        // flushes because the last example has no blank line after it.
        if (line.rfind("```", 0) == 0) {
            if (inCode) flush();
            inCode = !inCode;
        } else if (inCode && line.empty()) {
            flush();  // a blank line inside a block separates examples
        } else if (inCode) {
            current += line + "\n";
        }
    }
    // If the document's layout changed and no fences were found, the loop below would pass without
    // checking anything; this minimum prevents that.
    ASSERT_GE(recipes.size(), 5u);
    for (const auto& recipe : recipes) {
        SynthResult r = Synth::Render(recipe, "doc");
        EXPECT_TRUE(r.ok()) << recipe << (r.errors.empty() ? "" : r.errors[0]);
        EXPECT_GT(Rms(r.pcm, r.channels, 0, r.frames), 0.001) << recipe;
    }
}

}  // namespace
}  // namespace lantern::test
