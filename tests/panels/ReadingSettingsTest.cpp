// The reading settings in the dialog panel: the text speed's letters over time, instant lines, a
// change in the middle of a line, auto-advance's pause by line length and where it never applies,
// and damaged stored values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "panels/DialogPanel.h"
#include "panels/NonBreakingSpaceText.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "state/ReadingSettings.h"

namespace lantern::test {
namespace {

// Runs dialog lines under different reading settings and checks, at chosen moments, how much text
// is shown and which line the panel is on. Tests add lines and a group that lists them by index,
// open the group, let time pass and read the panel's text and dialogIndex. For an ordinary line
// dialogIndex moves on when its typing ends, while the text stays until the next line begins, so
// the two together tell a finished line from a following one. The time checks sit just before and
// just after the expected moment.
const std::string kLongLine = "雾从河面上慢慢地爬上来把整个村子都吞没了只剩下那盏灯还亮着";

class ReadingSettingsTest : public DialogFixture {
protected:
    // Counts decoded characters, not bytes: each Chinese character in these lines takes three
    // bytes in UTF-8, so the raw string size would be three times too large.
    static std::size_t Letters(DialogPanel* panel) {
        return utf8::Decode(panel->dialogText->text).size();
    }
};

// The bounds are a range because a letter may come up to a frame late. At the standard 0.08 s,
// half a second holds 0.5 / 0.08 = 6.25 waits, so 6 letters at most, and 5 once the late frames
// add up. Instant must show all 29 letters of kLongLine.
struct SpeedCase {
    const char* name;
    int stored;                // -1: nothing stored
    std::size_t fewest, most;  // letters after half a second
};

class TextSpeedTest : public ReadingSettingsTest,
                      public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TextSpeedTest, LettersShownAfterHalfASecond) {
    const SpeedCase& c = GetParam();
    // With -1 the key is left unwritten, so that case reads the default and shares the standard
    // speed's bounds.
    if (c.stored >= 0) prefs.SetInt(ReadingSettings::kTextSpeedKey, c.stored);
    AddLine(11, kLongLine);
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    ASSERT_NE(panel, nullptr);
    Seconds(0.5f);
    EXPECT_GE(Letters(panel), c.fewest);
    EXPECT_LE(Letters(panel), c.most);
}

// The template types a letter every 0.08 s; a letter waits at least that long and at most a
// frame more.
INSTANTIATE_TEST_SUITE_P(Speeds, TextSpeedTest,
                         ::testing::Values(SpeedCase{"unset", -1, 5, 6}, SpeedCase{"slow", 0, 2, 3},
                                           SpeedCase{"standard", 1, 5, 6},
                                           SpeedCase{"fast", 2, 8, 12},
                                           SpeedCase{"faster", 3, 13, 25},
                                           SpeedCase{"instant", 4, 29, 29}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing runs between Open and the checks, so the whole line must be placed while the panel
// opens. A dialogIndex of 1 with isDialog false means the only line already counts as typed, and
// the next sign is on.
TEST_F(ReadingSettingsTest, InstantShowsTheWholeLineAtOnce) {
    ReadingSettings::StoreTextSpeed(ReadingSettings::kInstantSpeed);
    AddLine(11, "灯灭了。");
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->dialogText->text, "灯灭了。") << "before any frame has passed";
    EXPECT_FALSE(panel->isDialog);
    EXPECT_EQ(panel->dialogIndex, 1);
    EXPECT_TRUE(panel->nextSign->activeSelf());
}

// The speed is changed twice in one line, so the typing has to look at the setting again as it
// goes rather than once at the line's start.
TEST_F(ReadingSettingsTest, AChangeMidLineTakesTheRestOfTheLine) {
    AddLine(11, kLongLine);
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    ASSERT_NE(panel, nullptr);
    Seconds(0.2f);
    const std::size_t before = Letters(panel);
    // 0.2 s at 0.08 s a letter is 2.5 waits, so two letters are expected; the upper bound leaves
    // room for one more.
    EXPECT_GE(before, 2u);
    EXPECT_LT(before, 4u);
    ReadingSettings::StoreTextSpeed(0);
    Seconds(0.5f);
    // Slow types 2 or 3 letters in half a second, where standard would add 5 or 6, so a limit of 4
    // more tells the two apart.
    EXPECT_LE(Letters(panel), before + 4) << "slow from the next letter on";
    ReadingSettings::StoreTextSpeed(ReadingSettings::kInstantSpeed);
    Seconds(0.2f);
    EXPECT_EQ(panel->dialogText->text, kLongLine);
    EXPECT_FALSE(panel->isDialog);
}

// When asString is true a text is stored under the integer keys and value is not used.
struct DamagedCase {
    const char* name;
    bool asString;
    int value;
};

class DamagedSettingTest : public ReadingSettingsTest,
                           public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingTest, IsLoggedAndTheDefaultUsed) {
    const DamagedCase& c = GetParam();
    // Both keys get the same bad value, so each number must be invalid for a speed and for the
    // switch alike: -3 and 9 lie outside the speeds 0 to 4 and are neither 0 nor 1.
    for (const char* key : {ReadingSettings::kTextSpeedKey, ReadingSettings::kAutoAdvanceKey}) {
        if (c.asString)
            prefs.SetString(key, "fast");
        else
            prefs.SetInt(key, c.value);
    }
    // These two reads cause the log entries checked below, so they must come first.
    EXPECT_EQ(ReadingSettings::TextSpeed(), ReadingSettings::kDefaultSpeed);
    EXPECT_FALSE(ReadingSettings::AutoAdvance());
    EXPECT_TRUE(log.Contains("设置值无效，使用默认值：TextSpeed="));
    EXPECT_TRUE(log.Contains("设置值无效，使用默认值：AutoAdvance="));
    // Taken after both settings have logged, so the count covers both, and a repeated read must
    // leave it unchanged.
    const int logged = log.Count("设置值无效");
    ReadingSettings::TextSpeed();
    EXPECT_EQ(log.Count("设置值无效"), logged) << "the same fault is logged once, not per read";
}

INSTANTIATE_TEST_SUITE_P(Values, DamagedSettingTest,
                         ::testing::Values(DamagedCase{"text", true, 0},
                                           DamagedCase{"negative", false, -3},
                                           DamagedCase{"tooLarge", false, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadingSettingsTest, AutoAdvanceIsOffByDefault) {
    AddLine(11, "灯灭了。");
    AddLine(12, "谁");
    AddGroup(1, {11, 12});
    DialogPanel* panel = Open(1);
    // Far beyond the 0.32 s of typing and the 1.24 s pause a four-letter line would get, so a
    // switch that was on by default would show.
    Seconds(10.0f);
    EXPECT_EQ(panel->dialogIndex, 1);
    EXPECT_EQ(panel->dialogText->text, "灯灭了。");
}

struct PauseCase {
    const char* name;
    std::size_t letters;
};

class AutoAdvanceTest : public ReadingSettingsTest,
                        public ::testing::WithParamInterface<PauseCase> {};

// The pause is 1 s plus 0.06 s a letter. Eight letters give 1.48 s, so the checks fall at 1.38 s
// and 1.58 s. Instant text keeps typing time out of the sum.
TEST_P(AutoAdvanceTest, AFinishedLineGoesOnAfterAPauseForItsLength) {
    ReadingSettings::StoreTextSpeed(ReadingSettings::kInstantSpeed);
    ReadingSettings::StoreAutoAdvance(true);
    const std::u32string all = utf8::Decode(kLongLine);
    // Cut after decoding, since a cut by bytes could split a character.
    AddLine(11, utf8::Encode(std::u32string_view(all).substr(0, GetParam().letters)));
    AddLine(12, "谁");
    AddGroup(1, {11, 12});
    DialogPanel* panel = Open(1);
    ASSERT_NE(panel, nullptr);
    const float pause = 1.0f + 0.06f * static_cast<float>(GetParam().letters);
    Seconds(pause - 0.1f);
    EXPECT_EQ(panel->dialogIndex, 1) << "still on the first line";
    Seconds(0.2f);
    EXPECT_EQ(panel->dialogText->text, "谁") << "the next line has begun";
    // The one-letter last line waits 1.06 s, so 1.2 s more is enough for the group to close.
    Seconds(1.2f);
    EXPECT_TRUE(Panels().empty()) << "the last line closes a group without choices";
    EXPECT_FALSE(events->isRunEvent);
}

INSTANTIATE_TEST_SUITE_P(Lengths, AutoAdvanceTest,
                         ::testing::Values(PauseCase{"one", 1}, PauseCase{"eight", 8},
                                           PauseCase{"all", 29}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadingSettingsTest, AutoAdvanceWaitsForTheTypingAndCountsGameTime) {
    ReadingSettings::StoreAutoAdvance(true);
    AddLine(11, "灯灭了。");
    AddLine(12, "谁");
    AddGroup(1, {11, 12});
    DialogPanel* panel = Open(1);
    // Stopped before any time passes, so not even the first letter is typed in the five seconds
    // that follow.
    engine->time().SetTimeScale(0.0f);
    Seconds(5.0f);
    EXPECT_EQ(panel->dialogIndex, 0) << "the paused game holds the typing";
    engine->time().SetTimeScale(1.0f);
    // Up to 0.4 s for four letters with their late frames, then a pause of 1 + 0.06 × 4 = 1.24 s,
    // less 0.1 s to look just before the end.
    Seconds(0.4f + 1.24f - 0.1f);
    EXPECT_EQ(panel->dialogIndex, 1);
    Seconds(0.3f);
    EXPECT_EQ(panel->dialogText->text, "谁");
}

TEST_F(ReadingSettingsTest, AutoAdvanceWaitsForTheLinesVoice) {
    const std::string voice = "童谣";
    auto clip = ResManager::GetSE(voice);
    ASSERT_TRUE(clip);
    const float pause = 1.0f + 0.06f * 2;
    // Without this margin the pause and the voice would end close together, and the test could not
    // tell which one held the line.
    ASSERT_GT(clip->length(), pause + 0.5f) << "the voice outlasts the pause";
    ReadingSettings::StoreTextSpeed(ReadingSettings::kInstantSpeed);
    ReadingSettings::StoreAutoAdvance(true);
    DialogData d;
    d.index = 11;
    d.text = "听啊";
    d.audio = voice;
    Add(d);
    AddLine(12, "谁");
    AddGroup(1, {11, 12});
    DialogPanel* panel = Open(1);
    // The clip is over 1.62 s long, so this moment is past the 1.12 s pause yet still 0.1 s before
    // the voice ends.
    Seconds(clip->length() - 0.1f);
    ASSERT_EQ(Panels().size(), 1u);
    EXPECT_EQ(panel->dialogText->text, "听啊") << "held past its pause while the voice goes on";
    Seconds(0.2f);
    EXPECT_EQ(panel->dialogText->text, "谁");
}

TEST_F(ReadingSettingsTest, TurningAutoAdvanceOnMovesOnFromALineAlreadyRead) {
    ReadingSettings::StoreTextSpeed(ReadingSettings::kInstantSpeed);
    AddLine(11, "灯灭了。");
    AddLine(12, "谁");
    AddGroup(1, {11, 12});
    DialogPanel* panel = Open(1);
    // Longer than the line's 1.24 s pause, so once the setting is on a single frame must move on:
    // the wait counts from the line's end, not from the change.
    Seconds(3.0f);
    EXPECT_EQ(panel->dialogText->text, "灯灭了。");
    ReadingSettings::StoreAutoAdvance(true);
    Frame();
    EXPECT_EQ(panel->dialogText->text, "谁");
}

TEST_F(ReadingSettingsTest, NoAutoAdvanceOnTheLineThatBringsAChoice) {
    ReadingSettings::StoreTextSpeed(ReadingSettings::kInstantSpeed);
    ReadingSettings::StoreAutoAdvance(true);
    AddLine(11, "门后有声音");
    // The options are added through the reference before Open. They make the difference from a
    // group without choices, which auto-advance closes after its last line.
    DialogGroup& g = AddGroup(1, {11});
    DialogOptionData open, leave;
    open.optionName = "开门";
    leave.optionName = "离开";
    g.dialogOptionsList = {open, leave};
    DialogPanel* panel = Open(1);
    Seconds(10.0f);
    ASSERT_EQ(Panels().size(), 1u);
    EXPECT_FALSE(panel->isShowOption) << "the choices wait for the player's tap";
    EXPECT_EQ(panel->dialogText->text, "门后有声音");
    EXPECT_TRUE(events->isRunEvent);
}

// The third argument of AddGroup makes the group enforced, and both settings must then have no
// effect. Three letters at 0.08 s take about 0.24 s, so one shows at 0.1 s and all at 0.3 s.
TEST_F(ReadingSettingsTest, AnEnforcedLineKeepsItsOwnTypingAndHold) {
    ReadingSettings::StoreTextSpeed(ReadingSettings::kInstantSpeed);
    ReadingSettings::StoreAutoAdvance(true);
    AddLine(11, "别回头");
    AddLine(12, "快走");
    AddGroup(1, {11, 12}, true);
    DialogPanel* panel = Open(1);
    Seconds(0.1f);
    EXPECT_EQ(panel->dialogText->text, "别") << "typed at the template's pace";
    Seconds(0.2f);
    EXPECT_EQ(panel->dialogText->text, "别回头");
    Seconds(1.5f);
    // At 1.8 s the auto-advance pause of 1.18 s would be over. An enforced line keeps dialogIndex
    // at 0 through its hold, so the index moves only after about 2.3 s.
    EXPECT_EQ(panel->dialogIndex, 0) << "held its 2 s, not the auto-advance pause";
    Seconds(0.6f);
    EXPECT_EQ(panel->dialogIndex, 1);
}

}  // namespace
}  // namespace lantern::test
