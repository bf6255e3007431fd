// Puzzle 32, sliding blocks and a turntable (see MiniGame32.h).
#include "minigames/MiniGame32.h"
#include "minigames/MiniGame32Facts.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "events/EventTrigger.h"
#include "minigames/PuzzleKit.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame32;

// Frame and turntable surface are 1, the blocks 2 to 5 (block k is k + 1).
const MiniGame32::Grid MiniGame32::resetArray{{
    {0, 0, 0, 0, 0, 1, 1},
    {0, 1, 1, 1, 1, 1, 1},
    {0, 0, 1, 1, 1, 0, 0},
    {0, 1, 1, 0, 1, 1, 0},
    {0, 1, 1, 2, 3, 4, 5},
}};

// The solved board: block k stands in row k of column 0 with value k + 1. Skip loads it whole,
// while Check compares only column 0 and the blocks' angles.
const MiniGame32::Grid MiniGame32::password{{
    {0, 0, 0, 0, 0, 1, 1},
    {2, 1, 1, 1, 1, 1, 1},
    {3, 0, 1, 1, 1, 0, 0},
    {4, 1, 1, 0, 1, 1, 0},
    {5, 1, 1, 0, 0, 0, 0},
}};

namespace {
// The four turntable cells whose values move in a quarter turn. Its centre and corners hold 1 in
// both boards and stay as they are.
constexpr MiniGame32::CellPos kTop{1, 3}, kLeft{2, 2}, kBottom{3, 3}, kRight{2, 4};

// Column goes to x and row to negative y, because rows count downwards. CellOf and PlaceBlock both
// rely on this mapping.
glm::vec3 CellPoint(MiniGame32::CellPos c) {
    return {c.column * MiniGame32::kCell, -c.row * MiniGame32::kCell, 0.0f};
}

bool OnTurntable(MiniGame32::CellPos c) {
    return c.row >= 1 && c.row <= 3 && c.column >= 2 && c.column <= 4;
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Inert(GameObject* target) {
    if (target)
        if (auto* trigger = target->GetComponent<EventTrigger>()) trigger->SetEnabled(false);
}
}  // namespace

void MiniGame32::Bind(FieldBinder<MiniGame32>& b) {
    b.Field("bg", &MiniGame32::bg);
    b.Field("block", &MiniGame32::block);
    b.Field("disc", &MiniGame32::disc);
    b.Field("lights", &MiniGame32::lights);
    b.Field("resetBtn", &MiniGame32::resetBtn);
    b.Field("exitBtn", &MiniGame32::exitBtn);
    b.Field("skipBtn", &MiniGame32::skipBtn);
}

// Finds a block by its name, the number as text, among the direct children of `block`. During a
// turn the carried blocks hang under `disc`, so they are not found here.
GameObject* MiniGame32::Block(int k) const {
    if (!block) return nullptr;
    const std::string name = std::to_string(k);
    for (int i = 0; i < block->childCount(); ++i)
        if (block->GetChild(i)->name() == name) return block->GetChild(i);
    return nullptr;
}

// Reads the cell from where the block is drawn, not from `array`. A block further than kOnCell
// from every cell point, as it can be in mid-slide, gives nothing.
std::optional<MiniGame32::CellPos> MiniGame32::CellOf(int k) const {
    GameObject* b = Block(k);
    if (!b) return std::nullopt;
    const glm::vec2 at(b->localPosition());
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            if (glm::length(at - glm::vec2(CellPoint({i, j}))) < kOnCell) return CellPos{i, j};
    return std::nullopt;
}

void MiniGame32::Start() {
    array = resetArray;
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });
    puzzle::OnClick(bg.get(), [this] { UseItem(); });
    puzzle::OnClick(resetBtn.get(), [this] { Reset(); });
    if (puzzle::Switch(switches::blocksShown)) {
        Show(skipBtn.get(), true);
        Show(block.get(), true);
        Inert(bg.get());
    } else {
        Show(block.get(), false);
        Show(skipBtn.get(), false);
    }
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });
}

// Uses up the item, records this in blocksShown and disables the trigger on the background. Start
// builds the same state from that switch on a later visit.
void MiniGame32::UseItem() {
    if (puzzle::SelectedItem() != items::blocks) {
        puzzle::Dialog(groups::noBlocks);
        return;
    }
    puzzle::LostItem(items::blocks, true);
    puzzle::SetSwitch(switches::blocksShown, true);
    Show(block.get(), true);
    Inert(bg.get());
    puzzle::Dialog(groups::blocksAppear);
    Show(skipBtn.get(), true);
}

// Turning acts at once, when the drag begins, whereas a block is only remembered in moveGo and
// moves in OnEndDrag. Nothing starts while a tween runs, before the blocks are shown or after the
// puzzle is solved.
void MiniGame32::OnBeginDrag(const PointerEventData& e) {
    if (isRun || !puzzle::Switch(switches::blocksShown) || puzzle::Switch(switches::solved)) return;
    GameObject* hit = e.hit.get();
    if (disc && hit && (hit == disc.get() || hit->IsChildOf(disc.get()))) {
        // The way the pointer goes round the turntable's centre: the cross product of where it is
        // and where this move carries it on.
        const glm::vec2 c = PointerEvents::WorldToScreen(disc->position()) - e.position;
        const glm::vec2 next = c - e.delta;
        // With the pointer right of the centre, c = (-10, 0); a move of (0, -5) gives next = (-10,
        // 5) and a cross product of -50, a clockwise turn. A move straight towards or away from
        // the centre gives 0 and turns nothing.
        const float cross = c.x * next.y - c.y * next.x;
        if (cross < 0.0f)
            Turn(true);
        else if (cross > 0.0f)
            Turn(false);
    }
    if (hit && block && hit->parent() == block.get()) moveGo = Ref<GameObject>(hit);
}

void MiniGame32::OnEndDrag(const PointerEventData& e) {
    if (!moveGo) return;
    GameObject* moved = moveGo.get();
    moveGo = Ref<GameObject>();
    Slide(moved, glm::vec2(e.worldPosition));
}

// Hangs the blocks standing on the turntable under `disc` so that they rotate with it, and in the
// callback returns them to `block` and moves the array values round. Check is not needed
// afterwards, since column 0 lies outside the turntable's columns 2 to 4.
void MiniGame32::Turn(bool clockwise) {
    std::vector<int> carried;
    for (int k = 1; k <= kBlocks; ++k) {
        const std::optional<CellPos> at = CellOf(k);
        if (!at || !OnTurntable(*at) || array[at->row][at->column] < 2) continue;
        Block(k)->SetParent(disc.get(), true);
        carried.push_back(k);
    }
    isRun = true;
    // A positive z angle runs counter-clockwise, so clockwise is the negative quarter.
    const float quarter = clockwise ? -90.0f : 90.0f;
    Tweens::LocalRotate(disc.get(), disc->localEulerZ() + quarter, kTurnSeconds,
                        RotateMode::FastBeyond360)
        ->OnComplete([this, clockwise, carried] {
            isRun = false;
            for (int k : carried) {
                // Block(k) looks only under `block`, so a block still carried by the disc has to
                // be found there.
                GameObject* b = Block(k) ? Block(k) : disc->Find(std::to_string(k));
                if (!b) continue;
                b->SetParent(block.get(), true);
                int& turns = turns_[k - 1];
                // Adding 3 modulo 4 is one step back: from 0 a clockwise turn gives 3, shown as
                // 270 degrees, the same as -90. Whole numbers keep the upright test in Check
                // exact.
                turns = (turns + (clockwise ? 3 : 1)) % 4;
                // Settled exactly on its new cell, so later checks compare whole quarter turns.
                if (const std::optional<CellPos> at = CellOf(k))
                    b->SetLocalPosition(CellPoint(*at));
                b->SetLocalEulerZ(turns * 90.0f);
            }
            auto at = [this](CellPos c) -> int& { return array[c.row][c.column]; };
            // All four values are read first, because the assignments below overwrite them. With
            // block 1 (value 2) at the bottom, a clockwise turn puts the 2 on the left and the old
            // right value at the bottom.
            const int top = at(kTop), left = at(kLeft), bottom = at(kBottom), right = at(kRight);
            if (clockwise) {
                at(kTop) = left, at(kLeft) = bottom, at(kBottom) = right, at(kRight) = top;
            } else {
                at(kTop) = right, at(kRight) = bottom, at(kBottom) = left, at(kLeft) = top;
            }
        });
}

// Moves a block by exactly one cell along the longer axis of the drag, however far the pointer
// went. Equal offsets, including no movement at all, are ignored, and so is a target that is off
// the grid or not empty.
void MiniGame32::Slide(GameObject* moved, glm::vec2 endWorld) {
    if (!moved || !block) return;
    const glm::vec2 from(moved->position());
    const float dx = endWorld.x - from.x, dy = endWorld.y - from.y;
    if (std::fabs(dx) == std::fabs(dy)) return;
    int dr = 0, dc = 0;
    if (std::fabs(dx) > std::fabs(dy))
        dc = dx > 0.0f ? 1 : -1;
    else
        dr = dy > 0.0f ? -1 : 1;

    int k = 0;
    for (int i = 1; i <= kBlocks; ++i)
        if (Block(i) == moved) k = i;
    const std::optional<CellPos> standing = k ? CellOf(k) : std::nullopt;
    if (!standing) return;
    // The block's drawn cell supplies the value, and the search below then finds that value in
    // `array`. Values 2 to 5 occur once each, so the search names one cell.
    const int value = array[standing->row][standing->column];
    std::optional<CellPos> cell;
    for (int i = 0; i < kRows && !cell; ++i)
        for (int j = 0; j < kColumns && !cell; ++j)
            if (array[i][j] == value) cell = CellPos{i, j};
    if (!cell) return;
    const CellPos to{cell->row + dr, cell->column + dc};
    if (to.row < 0 || to.row >= kRows || to.column < 0 || to.column >= kColumns) return;
    if (array[to.row][to.column] != kEmpty) return;

    isRun = true;
    const glm::vec3 p = moved->localPosition();
    auto tween = dc ? Tweens::LocalMoveX(moved, p.x + dc * kCell, kSlideSeconds)
                    : Tweens::LocalMoveY(moved, p.y - dr * kCell, kSlideSeconds);
    tween->SetEase(Ease::Linear)->OnComplete([this] { isRun = false; });
    // The array changes while the tween is still running, so Check must judge by `array` and
    // turns_, never by positions.
    std::swap(array[cell->row][cell->column], array[to.row][to.column]);
    Check();
}

void MiniGame32::LampsOff() {
    if (!lights) return;
    for (int i = 0; i < lights->childCount(); ++i)
        if (GameObject* lamp = lights->GetChild(i); lamp->childCount() > 0)
            lamp->GetChild(0)->SetActive(false);
}

// Relights the lamps from nothing each time. Block j counts when row j of column 0 holds j + 1 and
// the block is upright: block 2 needs the value 3 at {2, 0} and turns_[1] equal to 0.
void MiniGame32::Check() {
    LampsOff();
    int lit = 0;
    for (int j = 1; j <= kBlocks; ++j) {
        if (array[j][0] != j + 1 || turns_[j - 1] != 0) continue;
        ++lit;
        if (lights && j - 1 < lights->childCount())
            if (GameObject* lamp = lights->GetChild(j - 1); lamp->childCount() > 0)
                lamp->GetChild(0)->SetActive(true);
    }
    // Sounds only when the count rises. Because the count is stored afterwards even when it falls,
    // sliding a block out and back in sounds again.
    if (lit > lightUpTempNum) {
        puzzle::PlaySE("效果音8");
        Tweens::DelayedCall(kBlipGap, [] { puzzle::PlaySE("效果音8"); })->SetTarget(this);
    }
    lightUpTempNum = lit;
    if (lit == kBlocks) Solved();
}

// Once `solved` is set, OnBeginDrag and Reset refuse to act, so the blocks stay where they are.
void MiniGame32::Solved() {
    puzzle::PlaySE("电流");
    puzzle::SetSwitch(switches::currentOff1, false);
    puzzle::SetSwitch(switches::currentOff2, false);
    puzzle::SetSwitch(switches::currentOn, true);
    puzzle::SetSwitch(switches::solved, true);
    puzzle::Dialog(groups::lampsLit);
    puzzle::SetSwitch(switches::blocksDone, true);
}

// Clears the stored quarter turns together with the visible angle, since Check trusts the first
// and the player sees the second. Call it only while no turn runs, when the blocks hang under
// `block`.
void MiniGame32::PlaceBlock(int k, CellPos cell) {
    GameObject* b = Block(k);
    if (!b) return;
    turns_[k - 1] = 0;
    b->SetLocalEulerZ(0.0f);
    b->SetLocalPosition(CellPoint(cell));
}

// Puts board, disc angle and blocks back together, as they must agree. Block k goes to column k +
// 2 of the last row, so block 1 lands on {4, 3}, where resetArray holds its 2. Clearing
// lightUpTempNum lets the first lamp sound again.
void MiniGame32::Reset() {
    if (isRun || puzzle::Switch(switches::solved)) return;
    lightUpTempNum = 0;
    puzzle::PlaySE("效果音5");
    array = resetArray;
    if (disc) disc->SetLocalEulerZ(0.0f);
    for (int k = 1; k <= kBlocks; ++k) PlaceBlock(k, {kRows - 1, k + 2});
    LampsOff();
}

void MiniGame32::Skip() {
    // A slide or turn under way would carry a block off the home the skip gives it.
    if (isRun) return;
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        // Tested again, because a slide or turn may have begun between the button press and this
        // callback.
        if (isRun) return;
        Show(skipBtn.get(), false);
        array = password;
        if (disc) disc->SetLocalEulerZ(0.0f);
        for (int k = 1; k <= kBlocks; ++k) PlaceBlock(k, {k, 0});
        // With every block upright in its row of column 0, this finds all four lamps lit and goes
        // on to Solved, the same ending as when the player finishes it.
        Check();
        puzzle::ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame32)

}  // namespace lantern
