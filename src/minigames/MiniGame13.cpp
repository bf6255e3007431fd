// Puzzle 13, the fifteen fish (see MiniGame13.h).
#include "minigames/MiniGame13.h"
#include "minigames/MiniGame13Facts.h"

#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame13;

namespace {
// Counts taps per fish and judges them in batches of twelve checks. Tap raises the fish's count
// and starts a blink; the middle of that blink calls Check, which either solves the puzzle or
// clears the counts. The skip button reaches the same Solved by way of an ad.
constexpr float kBlinkAlpha = 0.6f;
constexpr float kBlinkHalf = 0.1f;
}  // namespace

void MiniGame13::Bind(FieldBinder<MiniGame13>& b) {
    b.Field("fish", &MiniGame13::fish);
    b.Field("exitBtn", &MiniGame13::exitBtn);
    b.Field("skipBtn", &MiniGame13::skipBtn);
}

void MiniGame13::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::SelfClose(*this); });
    if (fish)
        for (int k = 0; k < kFish && k < fish->childCount(); ++k)
            puzzle::OnClick(fish->GetChild(k), [this, k] { Tap(k); });
    puzzle::OnClick(skipBtn.get(), [this] {
        if (isComplete_) return;
        puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
            // Tested a second time because the puzzle may have been solved between the click and
            // the end of the ad.
            if (isComplete_) return;
            Solved();
            puzzle::ReportEvent("showAds_skip");
        }));
    });
    if (skipBtn)
        skipBtn->SetActive(puzzle::Switch(switches::clueKnown) &&
                           puzzle::Switch(switches::blocking));
}

void MiniGame13::StopBlink() {
    if (tween) tween->Kill(false);
    tween.reset();
    // A blink cut short would leave its fish half faded for the rest of the visit.
    puzzle::SetAlpha(blinking_.get(), 1.0f);
    blinking_.Reset();
}

void MiniGame13::Tap(int k) {
    if (isComplete_ || k < 0 || k >= kFish || !fish || k >= fish->childCount()) return;
    puzzle::PlaySE("效果音15");
    array[k] += 1;
    StopBlink();
    GameObject* target = fish->GetChild(k);
    blinking_ = target;
    auto seq = Tweens::Sequence();
    seq->SetTarget(this);
    // Check runs 0.1 s after the tap, between the two halves of the blink. A new tap within that
    // time removes the check; a later one only cuts the fade back.
    seq->Append(puzzle::Fade(target, kBlinkAlpha, kBlinkHalf))
        ->AppendCallback([this] { Check(); })
        ->Append(puzzle::Fade(target, 1.0f, kBlinkHalf));
    tween = seq;
}

void MiniGame13::Check() {
    if (isComplete_) return;
    // Read before the increment, so it is true when clickCount is 11, which is the twelfth check.
    const bool compare = clickCount == kTapsPerCheck - 1;
    clickCount += 1;
    if (!compare) return;
    // The answer adds up to 12 taps, so a round in which a tap lost its check holds at least 13 by
    // now and cannot match. The right pattern without the clue is reset like a wrong one.
    if (array == answer && puzzle::Switch(switches::clueKnown)) {
        Solved();
        return;
    }
    Reset();
    puzzle::Dialog(groups::wrong);
}

void MiniGame13::Reset() {
    // Both go back together, or the next round would compare twelve checks with leftover taps.
    clickCount = 0;
    array.fill(0);
}

void MiniGame13::Solved() {
    isComplete_ = true;
    if (skipBtn) skipBtn->SetActive(false);
    puzzle::SetSwitch(switches::blocking, false);
    puzzle::SetSwitch(switches::wayOpen, true);
    puzzle::Dialog(groups::solved, puzzle::WhileAlive(this, [this] { puzzle::SelfClose(*this); }));
}

LANTERN_COMPONENT(MiniGame13)

}  // namespace lantern
