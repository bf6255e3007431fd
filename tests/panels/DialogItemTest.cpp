// Speech bubbles: where the letters of a line go, how long each line stays (a second or its
// voice), the trembling, and that a bubble blocks nothing and removes itself after its last line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventFixture.h"
#include "panels/DialogItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lantern::test {
namespace {

// Checks speech bubbles at two levels: the arithmetic of LetterX on its own, then whole bubbles
// opened through the event engine. For the latter a test adds its line and group records first,
// calls SetDialogGroup, finds the bubble among the scene's root objects, and steps time to see
// which letters show. Since a bubble removes itself, tests ask for it again after a wait that may
// have ended it, instead of keeping the old pointer.
struct Placement {
    int letters;
    std::vector<float> xs;
};
void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.letters << " letters";
}

class DialogItemLetterTest : public ::testing::TestWithParam<Placement> {};

// A row's xs must hold at least as many numbers as it has letters, because the loop indexes it by
// k.
TEST_P(DialogItemLetterTest, PlacesTheRowCentredThirtyUnitsApart) {
    const Placement& p = GetParam();
    for (int k = 0; k < p.letters; ++k) EXPECT_FLOAT_EQ(DialogItem::LetterX(k, p.letters), p.xs[k]);
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogItemLetterTest,
                         ::testing::Values(Placement{1, {0}}, Placement{2, {-15, 15}},
                                           Placement{3, {-30, 0, 30}},
                                           Placement{4, {-45, -15, 15, 45}},
                                           Placement{5, {-60, -30, 0, 30, 60}}));

// Equal steps of 30 and a sum of zero together fix the row: the first letter has to stand at -15 *
// (letters - 1), which is -345 for 24 letters.
TEST(DialogItemLetters, EveryRowLengthIsCentredWithEvenSpacing) {
    for (int letters = 1; letters <= 24; ++letters) {
        float sum = 0.0f;
        for (int k = 0; k < letters; ++k) {
            sum += DialogItem::LetterX(k, letters);
            if (k > 0) {
                EXPECT_FLOAT_EQ(
                    DialogItem::LetterX(k, letters) - DialogItem::LetterX(k - 1, letters), 30.0f);
            }
        }
        EXPECT_NEAR(sum, 0.0f, 1e-3f) << letters << " letters";
    }
}

class DialogItemTest : public EventFixture {
protected:
    void AddLine(int index, const std::string& text, const std::string& audio = "") {
        DialogData d;
        d.index = index;
        d.text = text;
        d.audio = audio;
        Add(d);
    }
    // Besides the index and the lines this sets pos, which AddGroup of the panel fixture leaves at
    // its default. Groups made here open as bubbles, those as panels.
    void AddBubble(int index, std::vector<int> lines, glm::vec2 pos = {2.0f, 1.5f}) {
        DialogGroup g;
        g.index = index;
        g.dialogList = std::move(lines);
        g.pos = pos;
        Add(g);
    }
    // A bubble already marked for destruction counts as gone. The result is null when none is
    // left, and the first one found when there are several.
    DialogItem* Bubble() const {
        for (const auto& root : engine->scenes().active().roots())
            if (auto* bubble = root->GetComponent<DialogItem>();
                bubble && !root->IsDestroyPending())
                return bubble;
        return nullptr;
    }
    // The letters shown, in field order.
    static std::string Letters(DialogItem* bubble) {
        std::string out;
        // Inactive fields are skipped, so a short line reads back as just its own letters although
        // the row has at least 24 fields.
        for (const auto& field : bubble->text->children())
            if (field->activeSelf()) out += field->GetComponent<Text>()->text;
        return out;
    }
    static float FieldX(DialogItem* bubble, int k) {
        return bubble->text->GetChild(k)->GetComponent<RectTransform>()->anchoredPosition().x;
    }
};

TEST_F(DialogItemTest, ShowsEachLineForASecondAtItsPlaceThenRemovesItself) {
    AddLine(11, "有人来了");
    AddLine(12, "走");
    AddBubble(3, {11, 12});
    bool ended = false;
    events->SetDialogGroup(3, [&] { ended = true; });
    DialogItem* bubble = Bubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(events->isRunEvent) << "a bubble blocks nothing";
    EXPECT_EQ(bubble->gameObject()->position(), glm::vec3(2.0f, 1.5f, 0.0f));
    EXPECT_EQ(Letters(bubble), "有人来了");
    EXPECT_GE(bubble->text->childCount(), 24) << "room for the longest line";
    // No frame has run since the opening, so the letters stand exactly at -45, -15, 15 and 45.
    // Later checks need a tolerance for the trembling.
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(FieldX(bubble, k), -45.0f + 30.0f * k);

    // The waits straddle the changes: 0.9 s is still the first line, 1.1 s the second, and 2.1 s
    // is past the end of both.
    Seconds(0.9f);
    EXPECT_EQ(Letters(bubble), "有人来了");
    Seconds(0.2f);
    EXPECT_EQ(Letters(bubble), "走");
    EXPECT_NEAR(FieldX(bubble, 0), 0.0f, 3.0f) << "centred, give or take the tremble";
    Seconds(1.0f);
    EXPECT_EQ(Bubble(), nullptr);
    EXPECT_FALSE(ended) << "the caller's end action is for panel dialogs only";
}

TEST_F(DialogItemTest, LettersTrembleWhileTheirLineShowsAndStopAfterIt) {
    AddLine(11, "冷");
    AddLine(12, "好冷");
    AddBubble(3, {11, 12});
    events->SetDialogGroup(3);
    DialogItem* bubble = Bubble();
    GameObject* field = bubble->text->GetChild(0);
    const glm::vec3 rest = field->localPosition();
    float furthest = 0.0f;
    // These frames must stay within the first line. The second has two letters, which moves this
    // field's place from 0 to -15, and that would count as a huge tremble.
    for (int i = 0; i < 30; ++i) {
        Frame();
        furthest = std::max(furthest, glm::length(field->localPosition() - rest));
    }
    EXPECT_GT(furthest, 0.1f);
    // The limit of 4.5 leaves room for an offset of 3 on both axes at once, about 4.24.
    EXPECT_LE(furthest, 3.0f * 1.5f) << "a small tremble";
    Seconds(0.6f);  // the second line
    GameObject* second = bubble->text->GetChild(1);
    // Both lines use this field, so a shake left over from the first would make the count 2.
    EXPECT_EQ(Tweens::CountOf(field), 1) << "the first line's shake stopped, the new one runs";
    EXPECT_EQ(Tweens::CountOf(second), 1);
}

TEST_F(DialogItemTest, ALineWithAVoiceStaysUntilJustBeforeTheVoiceEnds) {
    const std::string voice = "移动";
    auto clip = ResManager::GetSE(voice);
    ASSERT_TRUE(clip);
    // Taken from the clip itself, so the test still holds when the sound's length changes. The two
    // checks below fall 0.05 s before and after this moment.
    const float stay = clip->length() - 0.1f;
    AddLine(11, "呼", voice);
    AddLine(12, "吸");
    AddBubble(3, {11, 12});
    events->SetDialogGroup(3);
    DialogItem* bubble = Bubble();
    Seconds(stay - 0.05f);
    EXPECT_EQ(Letters(bubble), "呼");
    Seconds(0.1f);
    EXPECT_EQ(Letters(bubble), "吸");
}

TEST_F(DialogItemTest, AMissingLineLeavesTheLastLineShowing) {
    AddLine(11, "谁");
    AddBubble(3, {11, 99});
    events->SetDialogGroup(3);
    Seconds(1.5f);
    DialogItem* bubble = Bubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(Letters(bubble), "谁");
    EXPECT_TRUE(log.Contains("99"));
}

// With an empty list there is no line whose time could run out, so the removal cannot depend on a
// line ending.
TEST_F(DialogItemTest, ABubbleWithoutLinesGoesAtOnce) {
    AddBubble(3, {});
    events->SetDialogGroup(3);
    Frame();
    EXPECT_EQ(Bubble(), nullptr);
}

}  // namespace
}  // namespace lantern::test
