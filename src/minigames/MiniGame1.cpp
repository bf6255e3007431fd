// Puzzle 1, the drawer button lock.
#include "minigames/MiniGame1.h"
#include "minigames/MiniGame1Facts.h"

#include <algorithm>

#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame1;

namespace {
// Number of lit markers at which Check judges the pattern. It equals the size of correct, so when
// six are lit and all of correct are among them, no wrong button can be lit.
constexpr int kLitNeeded = 6;
}  // namespace

using namespace puzzle;

namespace {
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void MiniGame1::Bind(FieldBinder<MiniGame1>& b) {
    b.Field("box", &MiniGame1::box);
    b.Field("cassette", &MiniGame1::cassette);
    b.Field("screwdriver", &MiniGame1::screwdriver);
    b.Field("exitBtn", &MiniGame1::exitBtn);
    b.Field("skipBtn", &MiniGame1::skipBtn);
}

// Rebuilds the puzzle from the switches. Locked, it wires the buttons; open with the screwdriver
// still inside, it puts the drawer at its end position without a slide; open and emptied, it hides
// the screwdriver.
void MiniGame1::Start() {
    if (!Switch(switches::seen)) {
        SetSwitch(switches::seen, true);
        Dialog(groups::firstVisit);
    }
    const bool open = Switch(switches::open);
    if (open) {
        if (Switch(switches::inDrawer)) {
            if (GameObject* drawer = cassette.get()) {
                glm::vec3 p = drawer->localPosition();
                drawer->SetLocalPosition({kOpenX, p.y, p.z});
            }
        } else {
            Show(screwdriver.get(), false);
        }
    } else if (GameObject* buttons = box.get()) {
        for (int i = 0; i < buttons->childCount(); ++i)
            OnClick(buttons->GetChild(i), [this, i] { PressButton(i); });
    }
    OnClick(screwdriver.get(), [this] { TakeScrewdriver(); });
    OnClick(skipBtn.get(), [this] { Skip(); });
    // Decided once per Start, so a code switch that turns on later shows the button only at the
    // next one.
    Show(skipBtn.get(), Switch(switches::code) && !open);
    OnClick(exitBtn.get(), [this] { SelfClose(*this); });
}

bool MiniGame1::IsLit(int button) const {
    GameObject* buttons = box.get();
    GameObject* b = buttons ? buttons->GetChild(button) : nullptr;
    GameObject* marker = b ? b->GetChild(0) : nullptr;
    return marker && marker->activeSelf();
}

void MiniGame1::PressButton(int button) {
    // The buttons stay wired after the drawer opens during the same visit, so the switch has to
    // stop further presses.
    if (Switch(switches::open)) return;
    PlaySE("效果音15");
    GameObject* b = box ? box->GetChild(button) : nullptr;
    if (GameObject* marker = b ? b->GetChild(0) : nullptr) marker->SetActive(!marker->activeSelf());
    Check();
}

// Runs after each press and does nothing below six lit. The sixth either opens the drawer or
// clears the board, so the count starts again from zero.
void MiniGame1::Check() {
    GameObject* buttons = box.get();
    if (!buttons) return;
    int lit = 0;
    for (int i = 0; i < buttons->childCount(); ++i) lit += IsLit(i) ? 1 : 0;
    if (lit < kLitNeeded) return;
    const bool right =
        std::all_of(correct.begin(), correct.end(), [this](int i) { return IsLit(i); });
    // Without the code switch even the right six count as wrong: the markers go out and the dialog
    // is the same.
    if (right && Switch(switches::code)) {
        Show(skipBtn.get(), false);
        OpenDrawer();
        return;
    }
    UnlightAll();
    Dialog(groups::wrong);
}

void MiniGame1::UnlightAll() {
    GameObject* buttons = box.get();
    if (!buttons) return;
    for (int i = 0; i < buttons->childCount(); ++i)
        if (GameObject* marker = buttons->GetChild(i)->GetChild(0)) marker->SetActive(false);
}

void MiniGame1::OpenDrawer() {
    PlaySE("抽屉");
    // Set before the two-second slide, so presses are refused and the screwdriver can be taken
    // while the drawer still moves.
    SetSwitch(switches::open, true);
    if (GameObject* drawer = cassette.get()) Tweens::LocalMoveX(drawer, kOpenX, 2.0f);
}

void MiniGame1::TakeScrewdriver() {
    // The screwdriver is wired even while the drawer is locked, so a click on it must be refused
    // here.
    if (!Switch(switches::open)) return;
    GetItem(items::screwdriver);
    SetSwitch(switches::inDrawer, false);
    SetSwitch(switches::taken, true);
    Show(screwdriver.get(), false);
}

// Takes the same OpenDrawer path as a solved pattern and leaves the lit markers as they are.
void MiniGame1::Skip() {
    ShowRewardAd(WhileAlive(this, [this] {
        Show(skipBtn.get(), false);
        OpenDrawer();
        ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame1);

}  // namespace lantern
