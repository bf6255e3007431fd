// Puzzle 12, the three-dial padlock (see MiniGame12.h).
#include "minigames/MiniGame12.h"
#include "minigames/MiniGame12Facts.h"

#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

using namespace facts::minigame12;

namespace {

// Keeps the padlock's state in the scene itself: the active child of a dial is its symbol, and no
// index is stored beside it. Start gives each symbol a handler that calls Turn, Turn swaps the
// active child and calls Check, and Check reads the dials back through Shown. A match opens a
// dialog, whose callback gives the prize and closes the puzzle.
GameObject* Dial(const Ref<GameObject>& padlock, int d) {
    return padlock && d < padlock->childCount() ? padlock->GetChild(d) : nullptr;
}
}  // namespace

void MiniGame12::Bind(FieldBinder<MiniGame12>& b) {
    b.Field("padlock", &MiniGame12::padlock);
    b.Field("exitBtn", &MiniGame12::exitBtn);
}

// The first active child wins. The -1 for a missing dial or one with no symbol showing matches no
// entry of the answer, so such a padlock stays shut.
int MiniGame12::Shown(int d) const {
    GameObject* dial = Dial(padlock, d);
    if (!dial) return -1;
    for (int s = 0; s < dial->childCount(); ++s)
        if (dial->GetChild(s)->activeSelf()) return s;
    return -1;
}

void MiniGame12::Start() {
    for (int d = 0; d < kDials; ++d) {
        GameObject* dial = Dial(padlock, d);
        if (!dial) continue;
        for (int s = 0; s < dial->childCount(); ++s)
            puzzle::OnClick(dial->GetChild(s), [this, d, s] { Turn(d, s); });
    }
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::SelfClose(*this); });
}

void MiniGame12::Turn(int d, int s) {
    GameObject* dial = Dial(padlock, d);
    if (isComplete_ || !dial || s >= dial->childCount()) return;
    puzzle::PlaySE("效果音15");
    dial->GetChild(s)->SetActive(false);
    // The remainder wraps the last symbol to the first: on a dial of six, symbol 5 is followed by
    // (5 + 1) % 6 = 0.
    dial->GetChild((s + 1) % dial->childCount())->SetActive(true);
    Check();
}

void MiniGame12::Check() {
    if (!puzzle::Switch(switches::combinationKnown)) return;
    for (int d = 0; d < kDials; ++d)
        if (Shown(d) != answer[d]) return;
    // While another step of the story holds it the dialog is refused and nothing is given: the
    // dials keep turning, and the combination set again opens the lock.
    isComplete_ = !puzzle::StoryBusy();
    // With isComplete_ set, Turn ignores taps while this dialog is open, so the prize is not asked
    // for twice.
    puzzle::Dialog(groups::opened, puzzle::WhileAlive(this, [this] {
                       puzzle::SetSwitch(switches::pending, false);
                       puzzle::GetItem(items::prize);
                       puzzle::SelfClose(*this);
                   }));
}

LANTERN_COMPONENT(MiniGame12)

}  // namespace lantern
