// Puzzle 19, the light-pattern board (see MiniGame19.h).
#include "minigames/MiniGame19.h"
#include "minigames/MiniGame19Facts.h"

#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

using namespace facts::minigame19;

namespace {

GameObject* Light(const Ref<GameObject>& board, int i) {
    GameObject* lamp = board && i >= 0 && i < board->childCount() ? board->GetChild(i) : nullptr;
    return lamp ? lamp->GetChild(0) : nullptr;
}

// The trade that makes the board solved. It needs nothing of the board, so it is made even when the
// player has left before the dialog ends: a solved board is never lost.
void TradeFuse() {
    puzzle::SetSwitch(switches::solved, true);
    puzzle::LostItem(items::fuse, true);
    puzzle::GetItem(items::prize);
}
}  // namespace

void MiniGame19::Bind(FieldBinder<MiniGame19>& b) {
    b.Field("background", &MiniGame19::background);
    b.Field("exitBtn", &MiniGame19::exitBtn);
    b.Field("skipBtn", &MiniGame19::skipBtn);
}

void MiniGame19::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::SelfClose(*this); });
    if (background)
        for (int i = 0; i < kCells && i < background->childCount(); ++i)
            puzzle::OnClick(background->GetChild(i), [this, i] { Tap(i); });
    if (puzzle::Switch(switches::solved)) {
        isComplete_ = true;
        ShowPattern(false);
        StartCoroutine(Success());
    } else if (skipBtn) {
        skipBtn->SetActive(puzzle::Holds(items::fuse));
    }
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });
}

bool MiniGame19::IsLit(int i) const {
    GameObject* light = Light(background, i);
    return light && light->activeSelf();
}

void MiniGame19::Tap(int i) {
    if (puzzle::Switch(switches::solved)) return;
    GameObject* light = Light(background, i);
    if (!light) return;
    light->SetActive(!light->activeSelf());
    Check();
}

void MiniGame19::Check() {
    puzzle::PlaySE("效果音5");
    if (isComplete_) return;
    for (int i = 0; i < kCells; ++i)
        if (IsLit(i) != (password[i] == 1)) return;
    Solve();
}

void MiniGame19::Solve() {
    isComplete_ = true;
    puzzle::Dialog(groups::solved, TradeFuse);
    StartCoroutine(Success());
}

void MiniGame19::ShowPattern(bool inverse) {
    for (int i = 0; i < kCells; ++i)
        if (GameObject* light = Light(background, i))
            light->SetActive((password[i] == 1) != inverse);
}

void MiniGame19::Skip() {
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        if (isComplete_) return;
        ShowPattern(false);
        Solve();
        puzzle::ReportEvent("showAds_skip");
    }));
}

// Each step draws the pattern or its inverse outright rather than switching every lamp, so a tap
// made while the dialog still runs shows only until the next step.
Task MiniGame19::Success() {
    blinking_ = true;
    if (skipBtn) skipBtn->SetActive(false);
    puzzle::PlaySE("灯开关");
    co_await Wait{kBlinkSeconds};
    for (bool inverse = true;; inverse = !inverse) {
        ShowPattern(inverse);
        puzzle::PlaySE("灯开关");
        co_await Wait{kBlinkSeconds};
    }
}

LANTERN_COMPONENT(MiniGame19)

}  // namespace lantern
