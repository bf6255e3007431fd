// Puzzle 31, the marble maze (see MiniGame31.h).
#include "minigames/MiniGame31.h"
#include "minigames/MiniGame31Facts.h"

#include <cmath>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "events/EventTrigger.h"
#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame31;

// Row 0 is the top; the rim is wall but for the four holes and the start cell.
const MiniGame31::Board MiniGame31::kStartBoard{{
    {1, 1, 1, 1, 1, 1, 1, -1, 1, 1, 1, 1, 1, 1, 1},
    {3, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1},
    {1, 0, 0, 2, 0, 0, 0, 0, 2, 2, 0, 2, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1},
    {1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {1, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {-1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1},
    {1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1},
    {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, 1, 1, 1},
}};

namespace {
// Rows count downwards while local y grows upwards, hence the minus. Row 4, column 14 lies at
// (8.407, -2.402).
glm::vec3 CellPosition(const MiniGame31::CellPos& c) {
    return {c.column * MiniGame31::kCell, -c.row * MiniGame31::kCell, 0.0f};
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

// `marbles` is left out because Init sets it to the copy it has just built.
void MiniGame31::Bind(FieldBinder<MiniGame31>& b) {
    b.Field("bg", &MiniGame31::bg);
    b.Field("block", &MiniGame31::block);
    b.Field("sprites", &MiniGame31::sprites);
    b.Field("aHalfOfMarbles", &MiniGame31::aHalfOfMarbles);
    b.Field("exitBtn", &MiniGame31::exitBtn);
    b.Field("skipBtn", &MiniGame31::skipBtn);
}

// Walks cell by cell with `before` one step behind, so a wall or stone gives the last free cell
// while a hole gives the hole itself. On the start board, rolling right from {1, 0} meets the
// stone in column 3 and rests at {1, 2}; rolling down from there ends at {13, 2}, above the rim.
// When the first step is blocked the result equals `from`.
std::optional<MiniGame31::CellPos> MiniGame31::Target(const Board& board, CellPos from, Roll roll) {
    const int dr = roll == Roll::Up ? -1 : roll == Roll::Down ? 1 : 0;
    const int dc = roll == Roll::Left ? -1 : roll == Roll::Right ? 1 : 0;
    CellPos before = from;
    for (CellPos at{from.row + dr, from.column + dc};
         at.row >= 0 && at.row < kSize && at.column >= 0 && at.column < kSize;
         before = at, at = {at.row + dr, at.column + dc}) {
        const int value = board[at.row][at.column];
        if (value == kWall || value == kStone) return before;
        if (value == kHole) return at;
        // The rim's open cells (the start) stop a marble rolling out towards them.
        if ((roll == Roll::Left && at.column == 0) || (roll == Roll::Up && at.row == 0)) return at;
    }
    return std::nullopt;
}

// The board array, not the object's position, says where the marble is.
std::optional<MiniGame31::CellPos> MiniGame31::MarbleCell() const {
    for (int i = 0; i < kSize; ++i)
        for (int j = 0; j < kSize; ++j)
            if (array[i][j] == kMarble) return CellPos{i, j};
    return std::nullopt;
}

// Init must come first, because it creates the copy that `marbles` refers to and that is hidden on
// the next line. The marble and the spares appear at once if marblesIn is already set; otherwise
// UseItem shows them.
void MiniGame31::Start() {
    Init();
    Show(marbles.get(), false);
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });
    puzzle::OnClick(bg.get(), [this] { UseItem(); });
    if (puzzle::Switch(switches::marblesIn)) {
        if (bg)
            if (auto* trigger = bg->GetComponent<EventTrigger>()) trigger->SetEnabled(false);
        Show(aHalfOfMarbles.get(), true);
        Show(marbles.get(), true);
        Show(skipBtn.get(), true);
    } else {
        Show(skipBtn.get(), false);
    }
    puzzle::OnClick(skipBtn.get(), [this] {
        // A skip is refused while a marble rolls, since the end of that roll may call Init itself.
        if (!isMove) Skip();
    });
}

void MiniGame31::Update() {
    if (isMove && marbles) marbles->SetLocalEulerZ(marbles->localEulerZ() + kSpin);
}

// Creates a new object under `block` and copies the look of child 0 onto it. The caller must make
// sure that `block` has that child, as Init does.
GameObject* MiniGame31::CopyCell(const CellPos& cell) {
    GameObject* copy = GameObject::Create(
        "Cell" + std::to_string(cell.row) + "_" + std::to_string(cell.column), block.get());
    copy->SetLocalPosition(CellPosition(cell));
    auto* renderer = copy->AddComponent<SpriteRenderer>();
    if (SpriteRenderer* model = puzzle::Renderer(block->GetChild(0))) {
        renderer->sprite = model->sprite;
        renderer->color = model->color;
        renderer->sortingLayerName = model->sortingLayerName;
        renderer->sortingOrder = model->sortingOrder;
        renderer->SetSharedMaterial(model->sharedMaterial());
    }
    return copy;
}

// Runs at the start and again after each marble drops. Every run adds 225 new copies behind the
// earlier ones and removes none: the dropped marble's copy stays lying in its hole, and `marbles`
// moves on to the fresh copy at kStart. With the fourth hole filled it goes to Finish and builds
// nothing.
void MiniGame31::Init() {
    if (completeNum == 1) Show(aHalfOfMarbles.get(), false);
    if (completeNum == kHoles) {
        Finish();
        return;
    }
    if (!block || block->childCount() == 0) return;
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            const int value = array[i][j];
            GameObject* copy = CopyCell({i, j});
            SpriteRenderer* renderer = copy->GetComponent<SpriteRenderer>();
            if (value == kStone && sprites.size() > 1) {
                renderer->sprite = sprites[1];
            } else if (value == kMarble) {
                if (!sprites.empty()) renderer->sprite = sprites[0];
                // One step up in sorting order, so the marble is drawn over the cells it rolls
                // across.
                ++renderer->sortingOrder;
                marbles = Ref<GameObject>(copy);
            } else {
                // The board art already shows floor, walls and holes; drawing the template's
                // faint speck on every plain cell of every build would cost hundreds of quads a
                // frame for nothing.
                renderer->SetEnabled(false);
            }
        }
    }
}

// Accepts the marbles once. The switch records that they are in, which lets OnPointerClick react
// and lets a later Start show them straight away.
void MiniGame31::UseItem() {
    if (puzzle::Switch(switches::marblesIn)) return;
    if (puzzle::SelectedItem() != items::marbles) {
        puzzle::Dialog(groups::noMarbles);
        return;
    }
    puzzle::SetSwitch(switches::marblesIn, true);
    if (auto* trigger = bg->GetComponent<EventTrigger>()) trigger->SetEnabled(false);
    Show(aHalfOfMarbles.get(), true);
    Show(marbles.get(), true);
    puzzle::LostItem(items::marbles, true);
    puzzle::PlaySE("玻璃珠");
    Show(skipBtn.get(), true);
}

// Takes no tap while a marble rolls, before the item is used or after the last hole is filled. The
// larger offset from the marble picks the direction, so a tap 2 right and 1 up rolls it right;
// equal offsets count as vertical.
void MiniGame31::OnPointerClick(const PointerEventData& e) {
    if (isMove || completeNum == kHoles || !puzzle::Switch(switches::marblesIn) || !marbles) return;
    const glm::vec3 at = marbles->position();
    const float dx = e.worldPosition.x - at.x;
    const float dy = e.worldPosition.y - at.y;
    Roll roll;
    if (std::fabs(dx) > std::fabs(dy))
        roll = dx > 0.0f ? Roll::Right : Roll::Left;
    else
        roll = dy > 0.0f ? Roll::Up : Roll::Down;
    const std::optional<CellPos> from = MarbleCell();
    if (!from) return;
    const std::optional<CellPos> to = Target(array, *from, roll);
    if (to) RollTo(*from, *to);
}

void MiniGame31::RollTo(CellPos from, CellPos to) {
    isMove = true;
    const glm::vec3 end = CellPosition(to);
    const float distance = glm::length(glm::vec2(end) - glm::vec2(marbles->localPosition()));
    Tweens::LocalMove(marbles.get(), end, RollSeconds(distance))->OnComplete([this] {
        isMove = false;
        // isComplete means that this roll ended in a hole. It is set below, when the array
        // changes, and used up here, so the next marble appears only after this one has visibly
        // arrived.
        if (!isComplete) return;
        puzzle::PlaySE("效果音5");
        isComplete = false;
        Init();
    });
    int& start = array[from.row][from.column];
    int& target = array[to.row][to.column];
    if (target == kHole) {
        // The old cell is emptied before kStart receives the next marble, so the order also holds
        // for a roll that began at kStart. The filled hole becomes a wall, and later marbles stop
        // in front of it.
        start = kEmpty;
        target = kWall;
        array[kStart.row][kStart.column] = kMarble;
        ++completeNum;
        isComplete = true;
    } else {
        // Moves the marble's value and leaves an empty cell behind. When the roll was blocked at
        // once both references name the same cell and nothing changes.
        std::swap(start, target);
    }
}

// Reached from Init after the fourth marble and from Skip. The switches change and the puzzle
// closes only in the dialog's callback.
void MiniGame31::Finish() {
    Show(skipBtn.get(), false);
    puzzle::PlaySE("小孩笑");
    puzzle::Dialog(groups::allHoles, puzzle::WhileAlive(this, [this] {
                       puzzle::SetSwitch(switches::holesFilled, true);
                       puzzle::SetSwitch(switches::mazeWaiting, false);
                       puzzle::SetSwitch(switches::mazeDone, true);
                       puzzle::HostExit(*this);
                   }));
}

void MiniGame31::Skip() {
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        Show(skipBtn.get(), false);
        Show(aHalfOfMarbles.get(), false);
        Show(marbles.get(), false);
        if (block && !sprites.empty()) {
            for (int i = 0; i < kSize; ++i) {
                for (int j = 0; j < kSize; ++j) {
                    // Holes already filled are walls by now and still show their own marble, so
                    // only the open ones are treated.
                    if (array[i][j] != kHole) continue;
                    // The template is child 0 and the first build follows it row by row, so the
                    // cell at row 4, column 14 is child 15 * 4 + 14 + 1 = 75. Later builds are
                    // appended behind and do not shift these numbers.
                    if (SpriteRenderer* r = puzzle::Renderer(block->GetChild(kSize * i + j + 1))) {
                        r->sprite = sprites[0];
                        ++r->sortingOrder;
                        // Init switched the renderer off for hole cells, so the new sprite would
                        // stay invisible without this.
                        r->SetEnabled(true);
                    }
                }
            }
        }
        // Makes OnPointerClick ignore further taps on the board.
        completeNum = kHoles;
        Finish();
        puzzle::ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame31)

}  // namespace lantern
