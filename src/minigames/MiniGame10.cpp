// Puzzle 10, the sliding grass tiles (see MiniGame10.h).
#include "minigames/MiniGame10.h"
#include "minigames/MiniGame10Facts.h"

#include <cmath>
#include <string>

#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame10;

namespace {
// Child index under grassland. The spares follow the cell tiles, so changing the child order there
// breaks Move and Skip.
constexpr int kSpareOne = 12;  // spare tile of kind "1"; kind "2" is the next child
constexpr float kBaffleGoneY = -10.0f;

// Compares each axis with a small tolerance, because tiles reach their cells through tweens and
// float sums.
bool SamePlace(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-5f)));
}
}  // namespace

void MiniGame10::Bind(FieldBinder<MiniGame10>& b) {
    b.Field("grassland", &MiniGame10::grassland);
    b.Field("baffle", &MiniGame10::baffle);
    b.Field("comb", &MiniGame10::comb);
    b.Field("exitBtn", &MiniGame10::exitBtn);
    b.Field("skipBtn", &MiniGame10::skipBtn);
}

// The longer axis of the drag decides: from (0, 0) to (-3, 2) is Left, since 3 > 2. Equal lengths
// count as vertical, and no movement at all gives Up.
MiniGame10::Direction MiniGame10::DirectionOf(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    if (std::abs(d.x) > std::abs(d.y)) return to.x >= from.x ? Direction::Right : Direction::Left;
    return to.y < from.y ? Direction::Down : Direction::Up;
}

bool MiniGame10::Busy() const {
    return puzzle::StoryBusy();
}

void MiniGame10::Start() {
    // The starting places of the tiles become the fixed cell positions, which Move aims at and
    // Reindex compares with. With fewer than kCells children the list stays short and Move refuses
    // to run.
    stonePos.clear();
    if (grassland)
        for (int i = 0; i < kCells && i < grassland->childCount(); ++i)
            stonePos.push_back(grassland->GetChild(i)->localPosition());

    puzzle::OnClick(exitBtn.get(), [this] {
        if (!Busy()) puzzle::SelfClose(*this);
    });
    puzzle::OnClick(baffle.get(), [this] { UseItemOnBaffle(); });
    if (baffle && puzzle::Switch(switches::baffleRemoved)) baffle->SetActive(false);

    if (skipBtn)
        skipBtn->SetActive(puzzle::Switch(switches::baffleRemoved) &&
                           puzzle::Switch(switches::patternKnown));
    puzzle::OnClick(skipBtn.get(), [this] {
        if (isMove || isComplete_) return;
        puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] { Skip(); }));
    });
}

void MiniGame10::OnDestroy() {
    // Ends the block if the puzzle goes away before the baffle's sequence reaches its last
    // callback; does nothing when no lease is held.
    runEvent_.Release();
}

// Spends the selected comb, then fades, plays the sound and slides the baffle away in sequence.
// The story is blocked from here until the last callback, which comes right after the fade's steps
// when there is no baffle.
void MiniGame10::UseItemOnBaffle() {
    if (puzzle::SelectedItem() != items::comb) {
        puzzle::Dialog(groups::noComb);
        return;
    }
    puzzle::LostItem(items::comb, true);
    runEvent_ = puzzle::Hold(LeaseKind::RunEvent, "谜题10");
    auto seq = Tweens::Sequence();
    seq->SetTarget(this);
    seq->Append(puzzle::Fade(comb.get(), 1.0f, 1.0f));
    seq->AppendCallback([] { puzzle::PlaySE("移动"); });
    if (baffle) seq->Append(Tweens::LocalMoveY(baffle.get(), kBaffleGoneY, 3.0f));
    seq->AppendCallback([this] {
        runEvent_.Release();
        // Dragging becomes possible only now, because OnBeginDrag checks this switch.
        puzzle::SetSwitch(switches::baffleRemoved, true);
        if (skipBtn && puzzle::Switch(switches::patternKnown)) skipBtn->SetActive(true);
    });
}

// Climbs from the clicked object to the direct child of grassland that contains it. Its sibling
// index is its cell number, which Reindex keeps true after each move; a spare, a null hit or an
// object outside grassland gives -1.
int MiniGame10::TileUnder(GameObject* hit) const {
    if (!grassland) return -1;
    for (GameObject* o = hit; o; o = o->parent())
        if (o->parent() == grassland.get()) {
            const int k = o->GetSiblingIndex();
            return k < kCells ? k : -1;
        }
    return -1;
}

void MiniGame10::OnBeginDrag(const PointerEventData& e) {
    // Cleared before the checks, so a refused drag leaves no earlier tile for OnEndDrag to move.
    num = -1;
    if (!puzzle::Switch(switches::baffleRemoved) || isMove || isComplete_) return;
    const int k = TileUnder(e.hit.get());
    if (k < 0) return;
    num = k;
    pos = glm::vec2(e.worldPosition);
}

void MiniGame10::OnEndDrag(const PointerEventData& e) {
    if (num == -1) return;
    const int tile = num;
    num = -1;
    Move(tile, DirectionOf(pos, glm::vec2(e.worldPosition)));
}

// Shifts the whole row or column of the tile by one cell, with wrap-around. The tile pushed off
// the end seems to come back at the start: a spare of the same kind slides in there, and
// FinishMove swaps the real tile into its place.
void MiniGame10::Move(int tile, Direction direction) {
    // All checks come before isMove is set, since only FinishMove clears it. The two extra
    // children are the spares.
    if (isMove || !grassland || tile < 0 || tile >= kCells ||
        static_cast<int>(stonePos.size()) < kCells || grassland->childCount() < kCells + 2)
        return;
    isMove = true;
    puzzle::PlaySE("移动");

    // The cells of the line in the direction of travel: line[0] is the cell the spare tile enters,
    // the last one the cell whose tile leaves.
    std::array<int, kColumns> line{};
    int length = 0;
    glm::vec3 step(0.0f);
    const int row = tile / kColumns;
    const int column = tile % kColumns;
    switch (direction) {
        case Direction::Right:
            for (int c = 0; c < kColumns; ++c) line[length++] = row * kColumns + c;
            step = {kColumnStep, 0.0f, 0.0f};
            break;
        case Direction::Left:
            for (int c = kColumns - 1; c >= 0; --c) line[length++] = row * kColumns + c;
            step = {-kColumnStep, 0.0f, 0.0f};
            break;
        case Direction::Down:
            for (int r = 0; r < kRows; ++r) line[length++] = r * kColumns + column;
            step = {0.0f, -kRowStep, 0.0f};
            break;
        case Direction::Up:
            for (int r = kRows - 1; r >= 0; --r) line[length++] = r * kColumns + column;
            step = {0.0f, kRowStep, 0.0f};
            break;
    }

    for (int i = 0; i < length; ++i) {
        GameObject* t = grassland->GetChild(line[i]);
        // Each tile goes to the next cell of the line; the last has none and goes one step past
        // its own.
        const glm::vec3 to = i + 1 < length ? stonePos[line[i + 1]] : stonePos[line[i]] + step;
        Tweens::LocalMove(t, to, kMoveSeconds);
    }
    GameObject* leaving = grassland->GetChild(line[length - 1]);
    GameObject* spare =
        grassland->GetChild(puzzle::SpriteName(leaving) == "1" ? kSpareOne : kSpareOne + 1);
    const glm::vec3 entry = stonePos[line[0]];
    // One step before the first cell, so the spare enters at the same pace as the line moves.
    spare->SetLocalPosition(entry - step);
    spare->SetActive(true);
    Ref<GameObject> leavingRef(leaving), spareRef(spare);
    // The spare's end stands for the end of the whole move, so its duration must match the other
    // tweens: Reindex needs every tile on its cell by then.
    Tweens::LocalMove(spare, entry, kMoveSeconds)->OnComplete([this, leavingRef, spareRef] {
        FinishMove(leavingRef.get(), spareRef.get());
    });
}

void MiniGame10::FinishMove(GameObject* leaving, GameObject* spare) {
    // The leaving tile takes over the first cell before the spare is hidden, so the cells are
    // again filled by the real tiles and both spares are free for the next move.
    if (leaving && spare) leaving->SetLocalPosition(spare->localPosition());
    if (spare) spare->SetActive(false);
    isMove = false;
    Reindex();
    Check();
}

// Makes child order match cell order again. Cells are filled in ascending order, so moving a tile
// forward to index i shifts only tiles not yet placed, and the spares keep their indices. With
// children A B C D and D now on cell 0, the first pass gives D A B C and the later ones change
// nothing.
void MiniGame10::Reindex() {
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            GameObject* t = grassland->GetChild(j);
            if (SamePlace(t->localPosition(), stonePos[i])) {
                t->SetSiblingIndex(i);
                break;
            }
        }
}

void MiniGame10::Check() {
    // A right pattern made before the player knows it is not judged; since Check runs only after a
    // move, it takes another move to count.
    if (isComplete_ || !puzzle::Switch(switches::patternKnown)) return;
    for (int i = 0; i < kCells; ++i)
        if (puzzle::SpriteName(grassland->GetChild(i)) != std::to_string(answer[i])) return;
    Solved();
}

void MiniGame10::Solved() {
    // While another step of the story holds it the dialog is refused and nothing is given: the
    // tiles keep moving, and the pattern made again gives the comb's reward.
    isComplete_ = !puzzle::StoryBusy();
    if (skipBtn) skipBtn->SetActive(false);
    // StoryBusy has to be read before this call, because the dialog itself blocks the story once
    // it starts. The prize and the closing wait for the dialog's action.
    puzzle::Dialog(groups::solved, puzzle::WhileAlive(this, [this] {
                       puzzle::GetItem(items::prize);
                       puzzle::SetSwitch(switches::pending, false);
                       puzzle::SelfClose(*this);
                   }));
}

void MiniGame10::Skip() {
    // Checked again here because the pattern may have been completed between the click and the
    // reward.
    if (isComplete_ || !grassland || grassland->childCount() < kCells + 2) return;
    for (int i = 0; i < kCells; ++i) {
        SpriteRenderer* tile = puzzle::Renderer(grassland->GetChild(i));
        // The answer holds kinds 1 and 2, so kind 1 gives child 1 + 12 - 1 = 12 and kind 2 gives
        // child 13. Only the sprites change; no tile moves.
        SpriteRenderer* spare = puzzle::Renderer(grassland->GetChild(answer[i] + kSpareOne - 1));
        if (tile && spare) tile->sprite = spare->sprite;
    }
    Solved();
    puzzle::ReportEvent("showAds_skip");
}

LANTERN_COMPONENT(MiniGame10)

}  // namespace lantern
