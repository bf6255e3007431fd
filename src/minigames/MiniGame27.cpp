// Puzzle 27, the sliding bars and digit slots (see MiniGame27.h).
#include "minigames/MiniGame27.h"
#include "minigames/MiniGame27Facts.h"

#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/BackAndForth.h"
#include "platform/scene/GameObject.h"

namespace lantern {

using namespace facts::minigame27;

namespace {
// Moves five bars by taps and turns four digit windows along with them, until both match the open
// layout. Taps go to the back plate until the casing switch is on; after that each tap on a bar
// steps its two counters, redraws bar and window from them, and runs the check on what is
// displayed. The counters step together, so a bar's place and its digit come from the same taps.
// The skip draws the open layout and runs the same check, so both ways of solving set the switches
// and give the crystal in one place.
const BackAndForth kTrack(static_cast<int>(MiniGame27::kNotchX.size()));
// Bar k drives slot kDriven[k].
constexpr std::array<int, MiniGame27::kBars> kDriven{0, 3, 1, 2, -1};
}  // namespace

void MiniGame27::Bind(FieldBinder<MiniGame27>& b) {
    b.Field("shell", &MiniGame27::shell);
    b.Field("shellInfo", &MiniGame27::shellInfo);
    b.Field("wood", &MiniGame27::wood);
    b.Field("digitalSlot", &MiniGame27::digitalSlot);
    b.Field("sprites", &MiniGame27::sprites);
    b.Field("skipBtn", &MiniGame27::skipBtn);
    b.Field("exitBtn", &MiniGame27::exitBtn);
}

float MiniGame27::BarX(int counter) {
    // The x is copied from kNotchX, not computed, because Check compares it with kOpenX by exact
    // equality.
    return kNotchX[kTrack.StopAfter(counter)];
}

int MiniGame27::SlotOf(int bar) {
    return bar >= 0 && bar < kBars ? kDriven[bar] : -1;
}

int MiniGame27::DigitAfter(int bar, int n) {
    // The division comes before the multiplication, so bars 0, 1 and 3 change their window only on
    // every fourth, third and second tap. Bar 1 after 5 taps gives 5 / 3 * 2 = 2, and after 6 taps
    // 4. Bar 2 changes on each tap: 4, 8, 2, 6, 0.
    switch (bar) {
        case 0:
            return (n / 4) % kDigits;
        case 1:
            return (n / 3 * 2) % kDigits;
        case 2:
            return n * 4 % kDigits;
        case 3:
            return (n / 2 * 3) % kDigits;
        default:
            return -1;
    }
}

GameObject* MiniGame27::Digit(int slot) const {
    if (!digitalSlot || slot < 0 || slot >= digitalSlot->childCount()) return nullptr;
    GameObject* s = digitalSlot->GetChild(slot);
    return s->childCount() > 0 ? s->GetChild(0) : nullptr;
}

void MiniGame27::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });
    puzzle::OnClick(shell.get(), [this] {
        if (shellInfo) shellInfo->SetActive(true);
    });
    puzzle::OnClick(shellInfo.get(), [this] { shellInfo->SetActive(false); });

    ShowCasing(puzzle::Switch(switches::casingShown));
    for (int i = 0; wood && i < kBars && i < wood->childCount(); ++i) WoodMove(i);
    if (puzzle::Switch(switches::solved)) {
        // This must follow ShowCasing, which turns the skip button on again whenever the casing is
        // shown.
        if (skipBtn) skipBtn->SetActive(false);
        ShowSolvedLayout();
    }
    if (skipBtn && skipBtn->childCount() > 0) skipBtn->GetChild(0)->SetActive(false);
}

void MiniGame27::ShowCasing(bool shown) {
    if (shell) shell->SetActive(shown);
    if (skipBtn) skipBtn->SetActive(shown);
}

void MiniGame27::OnPointerClick(const PointerEventData& e) {
    if (!puzzle::Switch(switches::casingShown)) {
        UseOnPlate();
        return;
    }
    if (puzzle::Switch(switches::solved)) return;
    const int bar = BarUnder(e.hit.get());
    if (bar < 0) return;
    puzzle::PlaySE("效果音5");
    array[bar] += 1;
    WoodMove(bar);
    digitalArray[bar] += 1;
    DigitalSlotChange(bar);
    Check();
}

void MiniGame27::UseOnPlate() {
    if (puzzle::SelectedItem() != items::screwdriverHead) {
        puzzle::Dialog(groups::noTool);
        return;
    }
    puzzle::PlaySE("效果音18");
    puzzle::SetSwitch(switches::casingShown, true);
    puzzle::LostItem(items::screwdriverHead, true);
    ShowCasing(true);
    puzzle::Dialog(groups::casing);
}

int MiniGame27::BarUnder(GameObject* hit) const {
    if (!wood) return -1;
    // The hit may be a part nested in a bar, so the climb goes on until an object sits directly
    // under `wood`; its sibling index is the bar number.
    for (GameObject* o = hit; o; o = o->parent())
        if (o->parent() == wood.get()) {
            const int k = o->GetSiblingIndex();
            return k < kBars ? k : -1;
        }
    return -1;
}

void MiniGame27::WoodMove(int index) {
    if (!wood || index < 0 || index >= kBars || index >= wood->childCount()) return;
    GameObject* bar = wood->GetChild(index);
    glm::vec3 p = bar->localPosition();
    p.x = BarX(array[index]);
    bar->SetLocalPosition(p);
}

void MiniGame27::DigitalSlotChange(int index) {
    // Bar 4 drives no window: its digit and slot are both -1, so no sprite is changed.
    const int digit = DigitAfter(index, index >= 0 && index < kBars ? digitalArray[index] : 0);
    SpriteRenderer* r = puzzle::Renderer(Digit(SlotOf(index)));
    if (r && digit >= 0 && digit < static_cast<int>(sprites.size())) r->sprite = sprites[digit];
}

void MiniGame27::ShowSolvedLayout() {
    for (int s = 0; s < kSlots; ++s) {
        SpriteRenderer* r = puzzle::Renderer(Digit(s));
        if (r && kOpenDigits[s] < static_cast<int>(sprites.size()))
            r->sprite = sprites[kOpenDigits[s]];
    }
    for (int i = 0; wood && i < kBars && i < wood->childCount(); ++i) {
        GameObject* bar = wood->GetChild(i);
        glm::vec3 p = bar->localPosition();
        p.x = kOpenX[i];
        bar->SetLocalPosition(p);
    }
}

void MiniGame27::Check() {
    if (static_cast<int>(sprites.size()) < kDigits || !wood || wood->childCount() < kBars) return;
    for (int s = 0; s < kSlots; ++s) {
        SpriteRenderer* r = puzzle::Renderer(Digit(s));
        // Windows are compared by sprite, so each entry of `sprites` must be a different one for
        // the digits to be told apart.
        if (!r || r->sprite != sprites[kOpenDigits[s]]) return;
    }
    // From the start counters, 4, 3, 6, 2 and 3 taps on bars 0 to 4 meet both tests. Bar 2, for
    // example, goes from counter 2 to 8, back at notch 0, and shows 6 * 4 % 10 = 4 in slot 1.
    for (int i = 0; i < kBars; ++i)
        if (wood->GetChild(i)->localPosition().x != kOpenX[i]) return;
    puzzle::SetSwitch(switches::solved, true);
    puzzle::GetItem(items::crystal);
    puzzle::SetSwitch(switches::opened, true);
}

void MiniGame27::Skip() {
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        if (skipBtn) skipBtn->SetActive(false);
        // Only sprites and positions change here, not the counters. Check then sets the solved
        // switch, after which taps no longer reach WoodMove.
        ShowSolvedLayout();
        Check();
        puzzle::ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame27)

}  // namespace lantern
