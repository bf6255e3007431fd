// The dialog panel: the 0.2-s tap rule and the inputs that tap, typing and completing a line,
// enforced groups that run by themselves in real time, choices with their closing conditions, and
// what closing the panel does, in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "minigames/MiniGamePanel.h"
#include "panels/DialogPanel.h"
#include "panels/GuidePanel.h"
#include "panels/NonBreakingSpaceText.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lantern::test {
namespace {

// Opens dialog panels through the event engine, drives them with taps, keys and stepped time, and
// reads the outcome from the panel's public fields, the switches and the log. A test adds its
// lines and groups before opening one. It then alternates waiting with tapping, because the panel
// drops taps that come too soon: one tap completes a line that is still typing, and the next goes
// on to the following line, the choices or the close. Closing hands control back to the event
// engine, so several tests also check the run flag, the next group, the end action and the
// automatic sequences.
class DialogPanelTest : public DialogFixture {
protected:
    // A next of 0 leads to no further group. The changes are switch numbers with the values they
    // take when this choice is made.
    static DialogOptionData Option(const std::string& name, int next = 0,
                                   SwitchChanges changes = {}) {
        DialogOptionData o;
        o.optionName = name;
        o.nextIndex = next;
        o.changeSwitch = std::move(changes);
        return o;
    }
    // The shown line with its no-break spaces read as spaces.
    static std::string Shown(DialogPanel* panel) {
        std::string text = panel->dialogText->text;
        const std::string nbsp = NonBreakingSpaceText::NonBreakingSpace;
        // The search resumes at the spot just replaced, which now holds a plain space, so the loop
        // moves forward and ends.
        for (auto at = text.find(nbsp); at != std::string::npos; at = text.find(nbsp, at))
            text.replace(at, nbsp.size(), " ");
        return text;
    }
    // A time scale of 0 stops game time while Seconds keeps stepping real time, which lets a test
    // tell the two apart.
    void Pause(bool paused) { engine->time().SetTimeScale(paused ? 0.0f : 1.0f); }
};

TEST_F(DialogPanelTest, TheNameIsColouredByTheTemplatesFields) {
    AddLine(11, "灯灭了。", "崇明");
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Shown(panel), "<color=#007DC1>崇明</color>   ") << "the template's colour";
    panel->heroName = "小禾";
    panel->heroNameColor = "FF0000";
    panel->nameColor = "00FF0080";
    // The flag picks the gap after the name: three spaces with true, as while a line is typing,
    // and two with false, as when a tap completes it. The colour comes from heroNameColor when the
    // name equals heroName, else from nameColor, and both are given without the leading #.
    EXPECT_EQ(panel->NamePrefix("小禾", true), "<color=#FF0000>小禾</color>   ");
    EXPECT_EQ(panel->NamePrefix("崇明", false), "<color=#00FF0080>崇明</color>  ");
    panel->nameColor.clear();
    EXPECT_EQ(panel->NamePrefix("老人", false), "老人  ") << "no colour: the name plain";
}

TEST_F(DialogPanelTest, TypesEachLetterAndATapCompletesTheLineThenStartsTheNext) {
    AddLine(11, "灯灭了。", "崇明");
    AddLine(12, "谁在那里", "老人");
    AddGroup(1, {11, 12});
    DialogPanel* panel = Open(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(DialogPanel::LiveCount(), 1);
    EXPECT_TRUE(events->isRunEvent);
    EXPECT_EQ(Shown(panel), "<color=#007DC1>崇明</color>   ") << "the name comes first";
    EXPECT_TRUE(panel->isDialog);

    Seconds(0.2f);  // 0.08 s a letter: two of the four letters
    EXPECT_EQ(Shown(panel), "<color=#007DC1>崇明</color>   灯灭");
    // Brings the time since opening to 0.25 s, past the 0.2 s that a tap needs to count.
    Seconds(0.05f);
    panel->OnTap();
    EXPECT_EQ(Shown(panel), "<color=#007DC1>崇明</color>  灯灭了。") << "two spaces when tapped";
    EXPECT_FALSE(panel->isDialog);
    // The index moves on as soon as the line is complete, before the next one starts.
    EXPECT_EQ(panel->dialogIndex, 1);
    EXPECT_TRUE(panel->nextSign->activeSelf());
    Seconds(0.5f);
    EXPECT_EQ(Shown(panel), "<color=#007DC1>崇明</color>  灯灭了。") << "waits for a tap";

    panel->OnTap();
    EXPECT_FALSE(panel->nextSign->activeSelf());
    EXPECT_EQ(Shown(panel), "<color=#F8A15A>老人</color>   ") << "any other speaker is orange";
    // Four letters at 0.08 s take 0.32 s. The rest of the wait also puts the next tap well past
    // the 0.2-s limit.
    Seconds(0.4f);
    EXPECT_EQ(Shown(panel), "<color=#F8A15A>老人</color>   谁在那里");
    EXPECT_FALSE(panel->isDialog) << "typed to the end by itself";
    EXPECT_TRUE(panel->nextSign->activeSelf());

    panel->OnTap();
    // A removed object is at first only marked, so a frame passes before the panels are counted.
    Frame();
    EXPECT_TRUE(Panels().empty()) << "the tap after the last line closes a group without choices";
    EXPECT_EQ(DialogPanel::LiveCount(), 0);
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(DialogPanelTest, ALineWithoutANameShowsItsTextAlone) {
    AddLine(11, "风");
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    // Without a name there is no prefix, and the first letter is not due until 0.08 s.
    EXPECT_EQ(Shown(panel), "");
    Seconds(0.1f);
    EXPECT_EQ(Shown(panel), "风");
}

struct TapTiming {
    const char* name;
    float firstAfter;       // seconds from creation to the first tap
    float secondAfter;      // seconds from the first tap to the second
    bool secondLineTyping;  // else the first line is complete and waits
};
void PrintTo(const TapTiming& t, std::ostream* os) {
    *os << t.name;
}

class DialogTapTimingTest : public DialogPanelTest,
                            public ::testing::WithParamInterface<TapTiming> {};

TEST_P(DialogTapTimingTest, OnlyTapsMoreThanAFifthOfASecondApartCount) {
    const TapTiming& t = GetParam();
    // Twelve letters at 0.08 s take 0.96 s, longer than any row's taps last (0.65 s at most), so a
    // line is completed here by a tap and never by its own typing.
    AddLine(11, "一段很长很长很长很长的话");
    AddLine(12, "又一段很长很长很长很长的话");
    AddGroup(1, {11, 12});
    DialogPanel* panel = Open(1);
    Seconds(t.firstAfter);
    panel->OnTap();  // completes line 1 when accepted
    Seconds(t.secondAfter);
    panel->OnTap();  // starts line 2 when accepted
    Seconds(0.05f);
    panel->OnTap();  // always too soon: completes nothing
    EXPECT_EQ(panel->dialogIndex, 1) << "one tap completed the first line";
    EXPECT_EQ(panel->isDialog, t.secondLineTyping);
}

INSTANTIATE_TEST_SUITE_P(Taps, DialogTapTimingTest,
                         ::testing::Values(TapTiming{"TooSoonAfterOpening", 0.1f, 0.3f, false},
                                           TapTiming{"SecondTooSoon", 0.3f, 0.1f, false},
                                           TapTiming{"BothInTime", 0.3f, 0.3f, true},
                                           // An ignored tap does not start the count again.
                                           TapTiming{"IgnoredTapKeepsTheCount", 0.1f, 0.15f,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogPanelTest, TheTapRuleCountsGameTimeSoAPausedPanelTakesNoTap) {
    AddLine(11, "一段很长很长很长很长的话");
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    Pause(true);
    // The twelve letters would be typed out after 0.96 s, so a panel that is still typing shows
    // that the letters stood still as well.
    Seconds(1.0f);
    panel->OnTap();
    EXPECT_TRUE(panel->isDialog) << "no game time has passed";
    Pause(false);
    Seconds(0.25f);
    panel->OnTap();
    EXPECT_FALSE(panel->isDialog);
}

enum class Input { Space, PadA, Click };
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Input& c, std::ostream* os) {
    // Indexed by the enum's value, so the names must keep the order of Input and grow with it.
    const char* const kNames[] = {"Space", "PadA", "Click"};
    *os << kNames[static_cast<int>(c)];
}

class DialogInputTest : public DialogPanelTest, public ::testing::WithParamInterface<Input> {};

TEST_P(DialogInputTest, TapsLikeATap) {
    AddLine(11, "一段很长很长很长很长的话");
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    // Late enough for the tap rule, and well before the line would be complete by itself at 0.96
    // s.
    Seconds(0.3f);
    ASSERT_TRUE(panel->isDialog);
    switch (GetParam()) {
        case Input::Space:
            PressKey(Key::Space);
            break;
        case Input::PadA:
            PressKey(Key::PadA);
            break;
        case Input::Click:
            Tap({40.0f, 650.0f});  // far from the dialog box: the panel covers the screen
            break;
    }
    EXPECT_FALSE(panel->isDialog);
    EXPECT_EQ(panel->dialogIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogInputTest,
                         ::testing::Values(Input::Space, Input::PadA, Input::Click));

TEST_F(DialogPanelTest, AnEnforcedGroupRunsByItselfInRealTimeAndIgnoresTaps) {
    AddLine(11, "别回头");
    AddLine(12, "快走");
    AddGroup(1, {11, 12}, true);
    DialogPanel* panel = Open(1);

    Seconds(0.3f);
    EXPECT_EQ(Shown(panel), "别回头");
    Seconds(0.25f);
    panel->OnTap();  // in time for the tap rule, but the line is held
    // Unlike a line completed by a tap, an enforced line moves the index on after its hold, not
    // when its text is complete.
    EXPECT_EQ(panel->dialogIndex, 0);
    EXPECT_EQ(Shown(panel), "别回头");

    // The pause stays on to the end of the test, so the rest of the hold, the second line's typing
    // and the close all run on real time.
    Pause(true);  // the pause menu does not hold an enforced dialog
    Seconds(1.45f);
    EXPECT_EQ(panel->dialogIndex, 0) << "held 2 s after the line was complete";
    Seconds(0.35f);
    EXPECT_EQ(panel->dialogIndex, 1) << "the next line begins by itself";
    Seconds(0.4f);
    EXPECT_EQ(Shown(panel), "快走");
    Seconds(1.45f);
    EXPECT_EQ(Panels().size(), 1u) << "still held";
    Seconds(0.6f);
    EXPECT_TRUE(Panels().empty()) << "closed by itself after the last hold";
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(DialogPanelTest, AnEnforcedLineWithAVoiceIsHeldUntilTheVoiceEnds) {
    const std::string voice = "移动";
    auto clip = ResManager::GetSE(voice);
    ASSERT_TRUE(clip);
    const float typed = 2 * 0.08f;
    // The voice starts together with the line, so the time spent typing is taken off and the line
    // changes when the clip ends.
    const float hold = clip->length() - typed;
    // Makes sure the check 0.1 s before the end falls within the hold and not while the letters
    // are still being typed.
    ASSERT_GT(hold, 0.2f);
    AddLine(11, "嘘…", "", voice);
    AddLine(12, "听");
    AddGroup(1, {11, 12}, true);
    DialogPanel* panel = Open(1);
    Seconds(typed + hold - 0.1f);
    EXPECT_EQ(panel->dialogIndex, 0);
    Seconds(0.2f);
    EXPECT_EQ(panel->dialogIndex, 1);
}

TEST_F(DialogPanelTest, ChoicesWhoseConditionHoldsAreLeftOutAndTapsDoNotCloseTheChoice) {
    AddLine(11, "门后有声音");
    DialogGroup& g = AddGroup(1, {11});
    g.dialogOptionsList = {Option("开门", 0, {{21, true}}), Option("离开", 0, {{22, true}}),
                           Option("敲门", 0, {{23, true}})};
    // A closing condition belongs to the choice with the same number, counted from 1: closeOption2
    // shuts 离开, which is child 1 of the options object.
    g.closeOption2 = {{5, true}};
    g.closeOption3 = {{6, true}};
    data().SetSwitch(5, true);  // choice 2 closed; choice 3's condition does not hold
    DialogPanel* panel = Open(1);
    Seconds(0.6f);   // typed to the end
    panel->OnTap();  // the tap after the complete line: choices
    GameObject* options = panel->optionsObj.get();
    EXPECT_TRUE(options->activeSelf());
    EXPECT_TRUE(panel->isShowOption);
    EXPECT_FALSE(panel->dialogMask->activeSelf());
    EXPECT_TRUE(options->GetChild(0)->activeSelf());
    // A closed choice is hidden in its own place and the others do not move up, so child 2 still
    // carries the third choice.
    EXPECT_FALSE(options->GetChild(1)->activeSelf());
    EXPECT_TRUE(options->GetChild(2)->activeSelf());
    EXPECT_EQ(options->GetChild(2)->GetChild(0)->GetComponent<Text>()->text, "敲门");

    // Both waits are longer than the tap limit, so it is the open choice that stops the key and
    // the tap, not the 0.2-s rule.
    Seconds(0.3f);
    PressKey(Key::Space);
    Seconds(0.3f);
    panel->OnTap();
    EXPECT_EQ(Panels().size(), 1u) << "only a choice goes on";

    options->GetChild(2)->GetComponent<Button>()->Press();
    Frame();
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(data().GetSwitch(23));
    // The pressed choice applies its own switch changes and leaves those of the others alone.
    EXPECT_FALSE(data().GetSwitch(21));
}

TEST_F(DialogPanelTest, ChoicesAnswerUpDownAndAConfirmKeyAndHaveNoBackKey) {
    AddLine(11, "门后有声音");
    DialogGroup& g = AddGroup(1, {11});
    g.dialogOptionsList = {Option("开门", 0, {{21, true}}), Option("离开", 0, {{22, true}}),
                           Option("敲门", 0, {{23, true}})};
    g.closeOption2 = {{5, true}};
    data().SetSwitch(5, true);  // choice 2 is left out: the keys pass over it
    // The keyboard mode is static and outlives a test, so it is set back here and again at the end
    // to keep other tests from depending on this one.
    FocusScope::SetKeyboardMode(false);
    DialogPanel* panel = Open(1);
    Seconds(0.6f);
    panel->OnTap();
    ASSERT_TRUE(panel->isShowOption);
    // The three back keys come first and must change nothing. Of the moves the last two decide: Up
    // leaves the focus on the first choice, and PadDown takes it to the third, past the hidden
    // one.
    for (Key key :
         {Key::Escape, Key::Backspace, Key::PadB, Key::Down, Key::Down, Key::Up, Key::PadDown}) {
        PressKey(key);
        // Waits for the scope's own constant rather than a number written here, so the pace of the
        // keys follows it when it changes.
        Seconds(FocusScope::kSettleSeconds);
    }
    EXPECT_EQ(Panels().size(), 1u) << "no back key leaves a choice";
    ASSERT_NE(FocusScope::Top(), nullptr);
    EXPECT_EQ(FocusScope::Top()->focused(), panel->optionsObj->GetChild(2)->GetComponent<Button>());
    PressKey(Key::Return);
    Frame();
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(data().GetSwitch(23));
    EXPECT_FALSE(data().GetSwitch(21));
    FocusScope::SetKeyboardMode(false);
}

TEST_F(DialogPanelTest, WhenEveryChoiceIsClosedThePanelClosesAsIfThereWereNone) {
    AddLine(11, "门后有声音");
    DialogGroup& g = AddGroup(1, {11});
    g.dialogOptionsList = {Option("开门", 0, {{21, true}})};
    g.closeOption1 = {{5, true}};
    data().SetSwitch(5, true);
    bool ended = false;
    // Called directly because Open passes no end action.
    events->SetDialogGroup(1, [&] { ended = true; });
    DialogPanel* panel = Panels().back();
    Seconds(0.6f);
    // The five letters are complete after 0.4 s, so this tap asks for the choices, finds none
    // open, and closes the panel with its end action.
    panel->OnTap();
    Frame();
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(data().GetSwitch(21));
}

TEST_F(DialogPanelTest, ClosingFreesTheFlagOpensTheNextGroupChangesSwitchesThenRunsTheRest) {
    AddLine(11, "要跟我走吗");
    AddLine(21, "那就走吧");
    DialogGroup& g = AddGroup(1, {11});
    // The group is filled in before the next AddGroup: g refers into the group list, and adding to
    // it could move the elements.
    g.dialogOptionsList = {Option("好", 2, {{7, true}})};
    g.autoEvent = {100};
    AddGroup(2, {21});
    Add(Auto(100, {7}));

    // What the end action finds tells which steps came before it.
    int panelsAtEnd = -1;
    int nextGroupAtEnd = 0;
    bool switchAtEnd = false, flagAtEnd = false;
    // Starts at -1 so that the expected 0 cannot be mistaken for an end action that did not run.
    int handlersAtEnd = -1;
    // The end action captures this by reference and runs at the close, so it may be set after
    // SetDialogGroup returns.
    DialogPanel* first = nullptr;
    events->SetDialogGroup(1, [&] {
        auto panels = Panels();
        panelsAtEnd = static_cast<int>(panels.size());
        nextGroupAtEnd = panels.empty() ? 0 : panels.back()->dialogGroup.index;
        switchAtEnd = data().GetSwitch(7);
        flagAtEnd = events->isRunEvent;
        handlersAtEnd =
            first->optionsObj->GetChild(0)->GetComponent<Button>()->onClick.listenerCount();
    });
    first = Panels().back();
    Seconds(0.6f);
    first->OnTap();
    // No frame passes before the checks below, so the whole closing sequence has to run inside
    // this press.
    first->optionsObj->GetChild(0)->GetComponent<Button>()->Press();

    EXPECT_EQ(panelsAtEnd, 2) << "the chosen conversation is open while the old one goes";
    EXPECT_EQ(nextGroupAtEnd, 2);
    EXPECT_TRUE(flagAtEnd) << "the flag was freed first, so the next dialog could take it";
    EXPECT_TRUE(switchAtEnd);
    // The choices have let go of their handlers by then, so pressing one again while the old panel
    // is going cannot close it twice.
    EXPECT_EQ(handlersAtEnd, 0);
    EXPECT_FALSE(log.Contains("对话被终止"));
    Frame();
    EXPECT_EQ(Panels().size(), 1u);
    EXPECT_TRUE(RunUntil([&] { return log.Contains("自动事件100执行"); }, 1.0f))
        << "the finished group's automatic sequence runs";
}

TEST_F(DialogPanelTest, TheNextSignBobsTenUnitsUpAndBackEverySecond) {
    AddLine(11, "……");
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    GameObject* sign = panel->nextSign.get();
    const float rest = sign->localPosition().y;
    float highest = rest, lowest = rest;
    // The position is sampled once a frame and may miss the exact peak, hence the wide tolerance
    // at the top. The resting place is the starting value of both extremes, so the bottom can be
    // checked tightly.
    for (int i = 0; i < 120; ++i) {
        Frame();
        highest = std::max(highest, sign->localPosition().y);
        lowest = std::min(lowest, sign->localPosition().y);
    }
    EXPECT_NEAR(highest, rest + 10.0f, 0.5f);
    EXPECT_NEAR(lowest, rest, 0.01f);
}

TEST_F(DialogPanelTest, APortraitShowsOnlyForALineThatHasOne) {
    AddLine(11, "看", "崇明");
    // Changes the record added last, so it has to stand right after that line's AddLine.
    res().dialogList.back().spriteName = "崇明";
    AddLine(12, "风声");
    AddGroup(1, {11, 12});
    DialogPanel* panel = Open(1);
    GameObject* portrait = panel->npcImage->gameObject();
    EXPECT_TRUE(portrait->activeSelf());
    EXPECT_TRUE(panel->npcImage->sprite);
    Seconds(0.3f);
    panel->OnTap();
    EXPECT_FALSE(portrait->activeSelf());
}

// The tutorial's first page follows the first conversation, unless a puzzle is open.
class DialogGuideTest : public DialogPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DialogGuideTest, ClosingAtStepZeroShowsPageZeroWhenNoPuzzleIsOpen) {
    const bool puzzleOpen = GetParam();
    GameObject* hudObject = GameObject::Create("HUD");
    UIManager* hud = hudObject->AddComponent<UIManager>();
    GameObject* host = GameObject::Create("MiniGamePanel");
    // The host's active state is what stands for an open puzzle here; no puzzle is loaded.
    host->SetActive(puzzleOpen);
    hud->miniGamePanel = Ref<MiniGamePanel>(host->AddComponent<MiniGamePanel>());
    GameObject* guideObject = GameObject::Create("Guide");
    for (int k = 0; k < 6; ++k) GameObject::Create("Page" + std::to_string(k), guideObject);
    GuidePanel* guide = guideObject->AddComponent<GuidePanel>();
    guide->guideIndex = 0;
    // Has to leave page 0 hidden. Otherwise the case with an open puzzle would fail, and the other
    // would pass without the dialog having shown the page.
    guide->Guide(false);
    AddLine(11, "醒醒");
    AddGroup(1, {11});
    DialogPanel* panel = Open(1);
    ASSERT_NE(panel, nullptr);
    // Two letters take 0.16 s, so one tap is enough to close the panel.
    Seconds(0.3f);
    panel->OnTap();
    EXPECT_EQ(guideObject->GetChild(0)->activeSelf(), !puzzleOpen);
    EXPECT_EQ(guide->guideIndex, 0) << "the first walk moves the tutorial on, not the dialog";
}

// Runs the test with false and with true, so that both the page shown and the page held back are
// covered.
INSTANTIATE_TEST_SUITE_P(Puzzle, DialogGuideTest, ::testing::Bool());

TEST_F(DialogPanelTest, APanelRemovedFromOutsideFreesTheStoryAndRunsNothingElse) {
    AddLine(11, "……");
    DialogGroup& g = AddGroup(1, {11});
    g.autoEvent = {100};
    Add(Auto(100));
    bool ended = false;
    events->SetDialogGroup(1, [&] { ended = true; });
    // Destroys the object directly instead of closing the panel. The run flag must still come
    // free, or no later dialog could take it, while the end action and the automatic sequence
    // belong to a proper close.
    GameObject::Destroy(Panels().back()->gameObject());
    Frame();
    EXPECT_EQ(DialogPanel::LiveCount(), 0);
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_FALSE(ended);
    // Gives a sequence time to start, so that its absence from the log does not merely come from
    // looking too early.
    Seconds(0.5f);
    EXPECT_FALSE(log.Contains("自动事件100执行"));
}

}  // namespace
}  // namespace lantern::test
