// Puzzle 4, the four-dial padlock.
#include "minigames/MiniGame4.h"
#include "minigames/MiniGame4Facts.h"

#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

using namespace facts::minigame4;

using namespace puzzle;

namespace {
// Story switches of the locked object, cleared once it is open.
}  // namespace

// Clicking a symbol hides it and shows the next one on the same dial, and the click then compares
// the dials with the combination. The dials keep no state besides which child is active, so Shown
// reads the position back from the scene. A match counts only while the told switch is on, and the
// rewards wait for the dialog's callback.
void MiniGame4::Bind(FieldBinder<MiniGame4>& b) {
    b.Field("padlock", &MiniGame4::padlock);
    b.Field("exitBtn", &MiniGame4::exitBtn);
}

void MiniGame4::Start() {
    if (GameObject* dials = padlock.get()) {
        for (int d = 0; d < dials->childCount(); ++d) {
            GameObject* dial = dials->GetChild(d);
            for (int k = 0; k < dial->childCount(); ++k)
                OnClick(dial->GetChild(k), [this, d, k] { ClickSymbol(d, k); });
        }
    }
    OnClick(exitBtn.get(), [this] { SelfClose(*this); });
}

int MiniGame4::Shown(int d) const {
    GameObject* dial = padlock ? padlock->GetChild(d) : nullptr;
    if (!dial) return -1;
    for (int k = 0; k < dial->childCount(); ++k)
        if (dial->GetChild(k)->activeSelf()) return k;
    return -1;
}

void MiniGame4::ClickSymbol(int d, int k) {
    GameObject* dial = padlock ? padlock->GetChild(d) : nullptr;
    if (!dial) return;
    PlaySE("效果音15");
    dial->GetChild(k)->SetActive(false);
    // The modulo wraps the last symbol round to the first: on a dial of four, k = 3 gives (3 + 1)
    // % 4 = 0.
    dial->GetChild((k + 1) % dial->childCount())->SetActive(true);
    Check();
}

void MiniGame4::Check() {
    if (!Switch(switches::told)) return;
    for (int d = 0; d < static_cast<int>(answer.size()); ++d)
        if (Shown(d) != answer[d]) return;
    // The callback may run after the lock is gone, so it holds a Ref it can test instead of this.
    Ref<MiniGame4> self(this);
    Dialog(groups::opened, [self] {
        SetSwitch(switches::locked, false);
        SetSwitch(switches::pending, false);
        GetItem(items::key);
        // The item is earned once the dialog ends, even if the lock was left during it.
        if (MiniGame4* lock = self.get()) SelfClose(*lock);
    });
}

LANTERN_COMPONENT(MiniGame4);

}  // namespace lantern
