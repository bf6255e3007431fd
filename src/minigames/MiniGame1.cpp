// Puzzle 1, the drawer button lock.
#include "minigames/MiniGame1.h"

#include <algorithm>

#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/tween/Tweens.h"

namespace lantern {

namespace {
constexpr int kSeenSwitch = 133;     // the first-visit dialog has been shown
constexpr int kCodeSwitch = 89;      // the player knows the code
constexpr int kOpenSwitch = 124;     // the drawer is open
constexpr int kInDrawerSwitch = 51;  // the screwdriver still lies in the drawer
constexpr int kTakenSwitch = 2009;
constexpr int kFirstVisitGroup = 115;
constexpr int kWrongGroup = 111;
constexpr int kScrewdriverItem = 7;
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

void MiniGame1::Start() {
    if (!Switch(kSeenSwitch)) {
        SetSwitch(kSeenSwitch, true);
        Dialog(kFirstVisitGroup);
    }
    const bool open = Switch(kOpenSwitch);
    if (open) {
        if (Switch(kInDrawerSwitch)) {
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
    Show(skipBtn.get(), Switch(kCodeSwitch) && !open);
    OnClick(exitBtn.get(), [this] { SelfClose(*this); });
}

bool MiniGame1::IsLit(int button) const {
    GameObject* buttons = box.get();
    GameObject* b = buttons ? buttons->GetChild(button) : nullptr;
    GameObject* marker = b ? b->GetChild(0) : nullptr;
    return marker && marker->activeSelf();
}

void MiniGame1::PressButton(int button) {
    if (Switch(kOpenSwitch)) return;
    PlaySE("效果音15");
    GameObject* b = box ? box->GetChild(button) : nullptr;
    if (GameObject* marker = b ? b->GetChild(0) : nullptr) marker->SetActive(!marker->activeSelf());
    Check();
}

void MiniGame1::Check() {
    GameObject* buttons = box.get();
    if (!buttons) return;
    int lit = 0;
    for (int i = 0; i < buttons->childCount(); ++i) lit += IsLit(i) ? 1 : 0;
    if (lit < kLitNeeded) return;
    const bool right =
        std::all_of(correct.begin(), correct.end(), [this](int i) { return IsLit(i); });
    if (right && Switch(kCodeSwitch)) {
        Show(skipBtn.get(), false);
        OpenDrawer();
        return;
    }
    UnlightAll();
    Dialog(kWrongGroup);
}

void MiniGame1::UnlightAll() {
    GameObject* buttons = box.get();
    if (!buttons) return;
    for (int i = 0; i < buttons->childCount(); ++i)
        if (GameObject* marker = buttons->GetChild(i)->GetChild(0)) marker->SetActive(false);
}

void MiniGame1::OpenDrawer() {
    PlaySE("抽屉");
    SetSwitch(kOpenSwitch, true);
    if (GameObject* drawer = cassette.get()) Tweens::LocalMoveX(drawer, kOpenX, 2.0f);
}

void MiniGame1::TakeScrewdriver() {
    if (!Switch(kOpenSwitch)) return;
    GetItem(kScrewdriverItem);
    SetSwitch(kInDrawerSwitch, false);
    SetSwitch(kTakenSwitch, true);
    Show(screwdriver.get(), false);
}

void MiniGame1::Skip() {
    ShowRewardAd(WhileAlive(this, [this] {
        Show(skipBtn.get(), false);
        OpenDrawer();
        ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame1);

}  // namespace lantern
