// Puzzle 21, the shift disc with four levers (see MiniGame21.h).
#include "minigames/MiniGame21.h"
#include "minigames/MiniGame21Facts.h"

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/input/DragRotation.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame21;

namespace {
constexpr const char* kHolder = "谜题21";
}  // namespace

void MiniGame21::Bind(FieldBinder<MiniGame21>& b) {
    b.Field("background", &MiniGame21::background);
    b.Field("disc", &MiniGame21::disc);
    b.Field("seatingTable", &MiniGame21::seatingTable);
    b.Field("exitBtn", &MiniGame21::exitBtn);
    b.Field("skipBtn", &MiniGame21::skipBtn);
}

// Looked up afresh on each call; null when the disc is unset or has no child.
GameObject* MiniGame21::Plate() const {
    return disc && disc->childCount() > 0 ? disc->GetChild(0) : nullptr;
}

// Gives null for an index outside the levers and positions the scene really has, so callers can
// walk the full 4 by 3 grid without counting children first.
GameObject* MiniGame21::Position(int i, int j) const {
    GameObject* plate = Plate();
    if (!plate || i < 0 || i >= kLevers || i >= plate->childCount()) return nullptr;
    GameObject* lever = plate->GetChild(i);
    return j >= 0 && j < lever->childCount() ? lever->GetChild(j) : nullptr;
}

void MiniGame21::Start() {
    puzzle::OnClick(exitBtn.get(), [this] {
        // The exit does nothing while isAutoPlot is set; Reveal takes an AutoPlot lease and
        // TakeTable gives it back.
        EventManager* events = puzzle::Events();
        if (!(events && events->isAutoPlot)) puzzle::SelfClose(*this);
    });
    puzzle::OnClick(background.get(), [this] { OpenCloseUp(); });
    puzzle::OnClick(Plate(), [this] { TurnDisc(); });
    for (int i = 0; i < kLevers; ++i)
        for (int j = 0; j < kPositions; ++j)
            if (GameObject* p = Position(i, j))
                puzzle::OnClick(p, [this, i, j] { ClickPosition(i, j); });
    puzzle::OnClick(seatingTable.get(), [this] { TakeTable(); });

    // Solved but left before the table was taken (the map changed under it, or the game was
    // quit): the opened plate waits for him again, or the table would be lost for good.
    const bool solved = puzzle::Switch(switches::solved);
    if (solved && !puzzle::Switch(switches::tableTaken)) {
        if (disc) disc->SetActive(true);
        Reveal();
    }

    if (skipBtn)
        skipBtn->SetActive(!solved && puzzle::Holds(items::discKey) &&
                           puzzle::Switch(switches::chartFound));
    puzzle::OnClick(skipBtn.get(), [this] {
        // The puzzle can be solved by hand before the reward arrives, so the switch is read again;
        // a second Solve would repeat the dialogue.
        puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
            if (!puzzle::Switch(switches::solved)) Solve();
        }));
    });
}

void MiniGame21::OnDestroy() {
    autoPlot_.Release();
}

// The -1 matches no entry of the password, so a lever with nothing shown keeps the plate shut.
int MiniGame21::Shown(int i) const {
    for (int j = 0; j < kPositions; ++j)
        if (GameObject* p = Position(i, j); p && p->activeSelf()) return j;
    return -1;
}

bool MiniGame21::DiscAtRest() const {
    GameObject* plate = Plate();
    return plate && DragRotation::OnStep(plate->localEulerZ(), kQuarterTurn);
}

// Stepping by a full 360 degrees leaves only the upright angle, where DiscAtRest accepts all four
// quarter turns.
bool MiniGame21::DiscUpright() const {
    GameObject* plate = Plate();
    return plate && DragRotation::OnStep(plate->localEulerZ(), 360.0f);
}

void MiniGame21::OpenCloseUp() {
    if (!puzzle::Switch(switches::solved) && disc) disc->SetActive(true);
}

// The target is counted from the current angle, so a tap during a turn is dropped; otherwise the
// plate would come to rest between quarter turns. No Check follows a turn: the plate must already
// be upright at the lever tap that completes the combination.
void MiniGame21::TurnDisc() {
    GameObject* plate = Plate();
    if (!plate || !DiscAtRest()) return;
    Tweens::LocalRotate(plate, plate->localEulerZ() - kQuarterTurn, kTurnSeconds);
}

// An end always leads back to the middle, and the middle leads to pos[i], which then flips. With
// pos[i] at 2 and the middle shown, taps give 2, 1, 0, 1, 2, so a lever that must show 0 needs
// three taps from there.
void MiniGame21::ClickPosition(int i, int j) {
    GameObject* p = Position(i, j);
    if (puzzle::Switch(switches::solved) || !p || !p->activeSelf()) return;
    p->SetActive(false);
    int next = 1;
    if (j == 1) {
        next = pos[i];
        pos[i] = pos[i] == 2 ? 0 : 2;
    }
    if (GameObject* shown = Position(i, next)) shown->SetActive(true);
    Check();
}

void MiniGame21::Check() {
    puzzle::PlaySE("效果音15");
    if (!puzzle::Switch(switches::chartFound) || !DiscUpright()) return;
    for (int i = 0; i < kLevers; ++i)
        if (Shown(i) != password[i]) return;
    Solve();
}

// The switches are set before the dialogue ends. If the puzzle is closed meanwhile, WhileAlive
// drops Reveal, and the next Start sees solved without tableTaken and reveals the table then.
void MiniGame21::Solve() {
    puzzle::PlaySE("拉链");
    if (skipBtn) skipBtn->SetActive(false);
    puzzle::SetSwitch(switches::discWaiting, false);
    puzzle::SetSwitch(switches::solved, true);
    puzzle::SetSwitch(switches::leversSet, false);
    puzzle::SetSwitch(switches::tableShown, true);
    puzzle::Dialog(groups::opened, puzzle::WhileAlive(this, [this] { Reveal(); }));
}

void MiniGame21::Reveal() {
    if (GameObject* plate = Plate()) plate->SetActive(false);
    if (seatingTable) seatingTable->SetActive(true);
    autoPlot_ = puzzle::Hold(LeaseKind::AutoPlot, kHolder);
}

// Setting tableTaken keeps Start from revealing the table a second time.
void MiniGame21::TakeTable() {
    if (disc) disc->SetActive(false);
    puzzle::GetItem(items::seatingTable);
    puzzle::LostItem(items::discKey, true);
    puzzle::SetSwitch(switches::tableTaken, true);
    autoPlot_.Release();
}

LANTERN_COMPONENT(MiniGame21)

}  // namespace lantern
