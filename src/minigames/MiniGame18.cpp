// Puzzle 18, the box-pushing boards and the end of chapter 2 (see MiniGame18.h).
#include "minigames/MiniGame18.h"
#include "minigames/MiniGame18Facts.h"

#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "minigames/SceneKit.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "services/AchievementManager.h"
#include "state/DataManager.h"

namespace lantern {

using namespace facts::minigame18;

// Eleven rows of eleven codes, so cell p is at row p / 11, column p % 11. A code c above 0 is
// drawn with sprite c - 1, and 0 is bare floor. Each board needs exactly one 10, the player, and
// at least as many boxes (6) as targets (8 or 9): the first has five of both, the second six of
// both, the third nine boxes for eight targets.
const std::array<MiniGame18::Board, MiniGame18::kBoards> MiniGame18::kStartBoards = {{
    {0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  //
     1, 2,  3, 1, 0, 0, 0, 0, 0, 0, 0,  //
     2, 0,  0, 2, 2, 2, 2, 0, 0, 0, 0,  //
     1, 0,  0, 6, 0, 0, 1, 2, 3, 0, 0,  //
     4, 0,  0, 1, 6, 0, 0, 8, 2, 3, 0,  //
     3, 0,  0, 6, 0, 0, 8, 8, 8, 4, 0,  //
     1, 0,  0, 4, 6, 0, 0, 8, 0, 2, 0,  //
     2, 0,  0, 6, 0, 0, 2, 2, 1, 3, 0,  //
     4, 10, 0, 1, 2, 2, 1, 0, 0, 0, 0,  //
     3, 2,  3, 3, 0, 0, 0, 0, 0, 0, 0,  //
     0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0,  //
     0, 0, 1, 3, 2,  4, 2, 1, 0, 0, 0,  //
     0, 0, 2, 0, 0,  0, 0, 3, 1, 2, 0,  //
     0, 0, 3, 0, 6,  0, 0, 0, 0, 3, 0,  //
     2, 1, 2, 0, 6,  0, 2, 3, 0, 4, 0,  //
     3, 9, 9, 9, 0,  6, 0, 0, 0, 1, 0,  //
     1, 9, 9, 9, 6,  3, 6, 0, 2, 1, 0,  //
     3, 4, 2, 2, 0,  1, 0, 6, 0, 3, 0,  //
     0, 0, 0, 1, 10, 0, 0, 0, 0, 1, 0,  //
     0, 0, 0, 3, 2,  1, 4, 1, 3, 2, 0,  //
     0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0,  //
     0, 0, 3, 4,  1, 3, 4, 4, 0, 0, 0,  //
     0, 1, 0, 0,  9, 0, 0, 3, 1, 0, 0,  //
     4, 0, 6, 9,  9, 9, 6, 0, 2, 0, 0,  //
     2, 0, 6, 1,  9, 1, 6, 0, 0, 4, 0,  //
     3, 0, 6, 0,  0, 0, 6, 0, 0, 1, 0,  //
     1, 2, 1, 4,  3, 1, 4, 0, 0, 2, 0,  //
     3, 0, 0, 0,  1, 3, 2, 0, 0, 1, 0,  //
     1, 0, 6, 9,  6, 9, 6, 0, 0, 3, 0,  //
     1, 4, 0, 10, 0, 9, 0, 0, 2, 0, 0,  //
     0, 3, 4, 1,  2, 3, 4, 1, 0, 0, 0},
}};

namespace {

constexpr int kHomelessAchievement = 7;
constexpr int kChapterAchievement = 2;
constexpr int kNextChapter = 3;
constexpr const char* kMusic = "第一章";
constexpr const char* kRain = "下雨";
constexpr const char* kHolder = "谜题18";

// Sprite indices.
constexpr int kBoxOnTargetA = 4;
// SetPicture draws code c with sprite c - 1, so this is the picture of code 6. The pictures on
// either side of it belong to codes 5 and 7, which appear on no board; RefreshBoxes sets them by
// index when a box stands on a target.
constexpr int kBoxSprite = 5;
constexpr int kBoxOnTargetB = 6;
constexpr int kLaterBoard = 10;
constexpr int kOpenExit = 11;

// The third board's two boxes that start on targets, and where they stand.
constexpr int kPlacedBoxOne = 35;
// At 0.8 a cell, the place (-1.6, 1.6) is row 3, column 3, and (0, 1.6) is row 3, column 5. Box 35
// therefore starts one cell right of its table position and box 39 one cell left, on targets 36
// and 38.
constexpr int kPlacedBoxTwo = 39;
constexpr glm::vec3 kPlacedOne{-1.6f, 1.6f, 0.0f};
constexpr glm::vec3 kPlacedTwo{0.0f, 1.6f, 0.0f};
// The exit: the wall cell that opens, and the cell left of the one the player must reach.
constexpr int kExitCell = 117;
// Cell 116 is row 10, column 6. The exit cell itself is moved when it opens, so the gap it leaves
// is measured from this neighbour, which stays put.
constexpr int kBesideExit = 116;

constexpr float kNear = 0.1f;
constexpr float kBob = 0.4f;
constexpr float kBobStep = 0.015f;
constexpr int kCaptions = 5;

bool IsWall(int code) {
    return code >= 1 && code <= MiniGame18::kLastWall;
}
// Both target codes count alike for solving a board; they differ in the picture a box takes on
// them.
bool IsTarget(int code) {
    return code == MiniGame18::kTargetA || code == MiniGame18::kTargetB;
}
// Compares x and y with a tolerance, because positions are built by adding float steps and need
// not match exactly. The tolerance has to stay well below the size of a cell.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a - b)) < kNear;
}

GameObject* ChildOf(const Ref<GameObject>& object, int index) {
    return object && index >= 0 && index < object->childCount() ? object->GetChild(index) : nullptr;
}

bool Shown(const Ref<GameObject>& object) {
    return object && object->activeSelf();
}

glm::vec3 StepOf(MiniGame18::Direction d) {
    switch (d) {
        case MiniGame18::Direction::Left:
            return {-MiniGame18::kCellSize, 0.0f, 0.0f};
        case MiniGame18::Direction::Down:
            return {0.0f, -MiniGame18::kCellSize, 0.0f};
        case MiniGame18::Direction::Up:
            return {0.0f, MiniGame18::kCellSize, 0.0f};
        case MiniGame18::Direction::Right:
            break;
    }
    return {MiniGame18::kCellSize, 0.0f, 0.0f};
}

float FacingOf(MiniGame18::Direction d) {
    switch (d) {
        case MiniGame18::Direction::Left:
            return -180.0f;
        case MiniGame18::Direction::Down:
            return -90.0f;
        case MiniGame18::Direction::Up:
            return 90.0f;
        case MiniGame18::Direction::Right:
            break;
    }
    return 0.0f;
}

void Show(GameObject* object, bool shown) {
    scene::SetActive(object, shown);
}
void Show(const Ref<GameObject>& object, bool shown) {
    scene::SetActive(object.get(), shown);
}

Image* ImageOf(GameObject* object) {
    return object ? object->GetComponent<Image>() : nullptr;
}

// Lets Press tell a tap on a button from a move. A hidden button claims no taps, and one enabled
// collider under the point is enough.
bool OnButton(const Ref<GameObject>& button, glm::vec2 world) {
    if (!button || !button->activeInHierarchy()) return false;
    for (Collider2D* c : button->GetComponents<Collider2D>())
        if (c->enabled() && c->OverlapPoint(world)) return true;
    return false;
}

}  // namespace

void MiniGame18::Bind(FieldBinder<MiniGame18>& b) {
    b.Field("dialog", &MiniGame18::dialog);
    b.Field("blackMask", &MiniGame18::blackMask);
    b.Field("bg1", &MiniGame18::bg1);
    b.Field("spider1", &MiniGame18::spider1);
    b.Field("bg2", &MiniGame18::bg2);
    b.Field("overcast", &MiniGame18::overcast);
    b.Field("weather", &MiniGame18::weather);
    b.Field("rain", &MiniGame18::rain);
    b.Field("bg3", &MiniGame18::bg3);
    b.Field("spider3", &MiniGame18::spider3);
    b.Field("bg4", &MiniGame18::bg4);
    b.Field("sokoban", &MiniGame18::sokoban);
    b.Field("resetBtn", &MiniGame18::resetBtn);
    b.Field("skipBtn", &MiniGame18::skipBtn);
    b.Field("exitBtn", &MiniGame18::exitBtn);
    b.Field("bg5", &MiniGame18::bg5);
    b.Field("esophagus", &MiniGame18::esophagus);
    b.Field("spider5", &MiniGame18::spider5);
    b.Field("bg6", &MiniGame18::bg6);
    b.Field("stomach", &MiniGame18::stomach);
    b.Field("spray", &MiniGame18::spray);
    b.Field("spider6", &MiniGame18::spider6);
    b.Field("bg7", &MiniGame18::bg7);
    b.Field("words", &MiniGame18::words);
    b.Field("sprites", &MiniGame18::sprites);
}

void MiniGame18::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { Exit(); });
    puzzle::OnClick(resetBtn.get(), [this] { Undo(); });
    // Resuming the save made at the chapter panel may open the puzzle again: its story has been
    // told, and playing its last board once more would end the chapter twice. It stays still; the
    // panel over it (or the exit button) takes the player on.
    if (puzzle::Switch(switches::closingStarted)) {
        Show(exitBtn, true);
        return;
    }
    StartCoroutine(IEIllustrationStart());
    Show(ChildOf(skipBtn, 0), false);
    canSkip = true;
}

// The caption lease is otherwise given up by a tap, which can no longer come, and the auto-plot
// lease taken for the closing story is released nowhere else.
void MiniGame18::OnDestroy() {
    captionHold_.Release();
    autoPlot_.Release();
}

// Refused while the story plays by itself. Leaving sets a flag in the game data that is read at
// the end of the last board, where it withholds achievement 7.
void MiniGame18::Exit() {
    EventManager* events = puzzle::Events();
    if (events && events->isAutoPlot) return;
    puzzle::HostExit(*this);
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->gameData.UnableToUnlockAchievement7 = true;
}

void MiniGame18::FixedUpdate() {
    SpriteRenderer* renderer = puzzle::Renderer(rain.get());
    if (!renderer) return;
    glm::vec2& offset = renderer->material().mainTextureOffset;
    const float step = rainSpeed * 0.001f;
    offset = offset.x > 0.9f ? glm::vec2(0.1f, offset.y + step) : offset + glm::vec2(step);
}

// Taps have two meanings. While bg4 is hidden, a tap runs the pending caption action; while it is
// shown, a tap is a move on the board.
void MiniGame18::Update() {
    Input& input = Engine::Get().input();
    if (!Shown(bg4)) {
        if (input.GetPointerDown() && action) {
            // Moved out and cleared before it runs, so a second tap cannot run it again, and an
            // action set from inside the call is not wiped afterwards.
            auto run = std::move(action);
            action = nullptr;
            run();
        }
        return;
    }
    pushTime += Engine::Get().time().deltaTime();
    if (!input.GetPointerDown()) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Press(glm::vec2(camera->ScreenToWorldPoint(input.pointerDownPosition())));
}

// A tap that passes the checks restarts the cooldown even if it yields no direction; one that is
// turned away leaves the cooldown running. The direction is taken from the player's present
// position to the tap, not from the middle of the board.
void MiniGame18::Press(glm::vec2 world) {
    if (OnButton(resetBtn, world) || OnButton(skipBtn, world) || puzzle::StoryBusy() ||
        pushTime < pushCD)
        return;
    pushTime = 0.0f;
    const int player = PlayerCell();
    if (player < 0) return;
    if (auto direction = DirectionOf(world - glm::vec2(cells_[player]->position())))
        CheckBlock(*direction);
}

// Takes the longer axis. An offset of (1.2, -0.7) has length 1.39 and gives Right. (0.3, 0.3) is
// only 0.42 long, too close to the player to count, and an exact diagonal gives nothing at any
// distance.
std::optional<MiniGame18::Direction> MiniGame18::DirectionOf(glm::vec2 d) {
    const float distance = glm::length(d);
    if (distance <= 0.5f || distance >= 10.0f) return std::nullopt;
    const float ax = std::abs(d.x), ay = std::abs(d.y);
    if (ax > ay) return d.x > 0.0f ? Direction::Right : Direction::Left;
    if (ay > ax) return d.y > 0.0f ? Direction::Up : Direction::Down;
    return std::nullopt;
}

GameObject* MiniGame18::Cell(int p) const {
    return p >= 0 && p < static_cast<int>(cells_.size()) ? cells_[p].get() : nullptr;
}

int MiniGame18::CodeOf(int p) const {
    return p >= 0 && p < static_cast<int>(codes_.size()) ? codes_[p] : kFloor;
}

// The index found is the cell the player started in, not the square it stands on. Moving changes a
// cell's position and leaves its index and code alone, so the object keeps its number for the
// whole board. Gives -1 before a board is laid.
int MiniGame18::PlayerCell() const {
    for (int p = 0; p < static_cast<int>(cells_.size()); ++p)
        if (codes_[p] == kPlayer && cells_[p]) return p;
    return -1;
}

// Squares have to be looked up by position, because objects move while their indexes stay. The
// list can hold several entries, such as a target with a box on it, in rising index order. It can
// also be empty: the square a box started on has no other cell under it, so an empty result means
// free floor.
std::vector<int> MiniGame18::CellsNear(glm::vec3 local) const {
    std::vector<int> found;
    for (int p = 0; p < static_cast<int>(cells_.size()); ++p)
        if (cells_[p] && Near(cells_[p]->localPosition(), local)) found.push_back(p);
    return found;
}

// Code 0, or a code beyond the sprite list, clears the picture. Player and boxes are drawn one
// layer higher, so they stay visible when they stand on a target.
void MiniGame18::SetPicture(int p, int code) {
    SpriteRenderer* renderer = puzzle::Renderer(Cell(p));
    if (!renderer) return;
    if (code <= 0 || code > static_cast<int>(sprites.size())) {
        renderer->sprite = nullptr;
        return;
    }
    renderer->sprite = sprites[code - 1];
    renderer->sortingOrder = code == kPlayer || code == kBox ? 13 : 12;
}

// Lays the current level afresh and drops all recorded steps, so it serves both for opening a
// board and for undoing back to its start. Child 0 is kept as the model and becomes cell 0; the
// other cells are created with its look.
void MiniGame18::GameStart() {
    Show(skipBtn, true);
    stepRecords.Clear();
    GameObject* board = sokoban.get();
    GameObject* model = ChildOf(sokoban, 0);
    if (!board || !model) return;
    // Goes from the last child down, so the indexes still to be visited hold even if a child
    // leaves the list at once. Child 0 is spared because the new cells copy it.
    for (int i = board->childCount() - 1; i >= 1; --i) GameObject::Destroy(board->GetChild(i));
    if (level > 0 && kLaterBoard < static_cast<int>(sprites.size()))
        if (SpriteRenderer* picture = puzzle::Renderer(bg4.get()))
            picture->sprite = sprites[kLaterBoard];

    const SpriteRenderer* look = puzzle::Renderer(model);
    cells_.assign(kCells, Ref<GameObject>());
    codes_.assign(kCells, kFloor);
    for (int p = 0; p < kCells; ++p) {
        GameObject* cell = model;
        if (p > 0) {
            cell = GameObject::Create(std::to_string(p), board);
            if (look) {
                SpriteRenderer* r = cell->AddComponent<SpriteRenderer>();
                r->sortingLayerName = look->sortingLayerName;
                r->SetSharedMaterial(look->sharedMaterial());
                r->color = look->color;
            }
        }
        cell->SetName(std::to_string(p));
        // Column and row become offsets from the top left corner at (-4, 4), with y falling as the
        // row grows. At 0.8 a cell, p = 13 is row 1, column 2, and lands at (-2.4, 3.2).
        cell->SetLocalPosition(
            {float(p % kSide) * kCellSize - 4.0f, 4.0f - float(p / kSide) * kCellSize, 0.0f});
        cell->SetLocalEulerZ(0.0f);
        cells_[p] = Ref<GameObject>(cell);
        // Play changes this copy, as when CheckBoard turns boxes into walls; the level's own table
        // stays as it is for the next GameStart.
        codes_[p] = array[level][p];
        SetPicture(p, codes_[p]);
    }
    // Only the position and picture of these two boxes change. Their index and code stay, so the
    // push and target checks treat them like the others.
    if (level == 2) {
        for (auto [p, place] :
             {std::pair{kPlacedBoxOne, kPlacedOne}, {kPlacedBoxTwo, kPlacedTwo}}) {
            if (SpriteRenderer* r = puzzle::Renderer(Cell(p));
                r && kBoxOnTargetB < int(sprites.size()))
                r->sprite = sprites[kBoxOnTargetB];
            cells_[p]->SetLocalPosition(place);
        }
    }
}

// Turns the player first, even when the way is blocked, then checks everything before anything
// moves. A wall ahead stops the move; so does a box with a wall or a second box behind it, which
// means one box can be pushed at a time. A blocked move returns early and leaves no record.
void MiniGame18::CheckBlock(Direction direction) {
    const int player = PlayerCell();
    if (player < 0) return;
    GameObject* me = cells_[player].get();
    me->SetLocalEulerZ(FacingOf(direction));
    const glm::vec3 step = StepOf(direction);
    const glm::vec3 to = me->localPosition() + step;
    const std::vector<int> there = CellsNear(to);
    if (!there.empty() && IsWall(codes_[there.front()])) return;
    for (int p : there) {
        if (codes_[p] != kBox) continue;
        for (int q : CellsNear(to + step))
            if (IsWall(codes_[q]) || codes_[q] == kBox) return;
        cells_[p]->SetLocalPosition(to + step);
        break;
    }
    me->SetLocalPosition(to);

    // One position per cell, in index order, with zero standing in for a lost cell so the indexes
    // still line up. One extra entry at the end carries the player's angle in z. It is taken after
    // the move, so the starting layout is not among the records.
    std::vector<glm::vec3> record;
    record.reserve(cells_.size() + 1);
    for (const auto& cell : cells_) record.push_back(cell ? cell->localPosition() : glm::vec3(0));
    record.push_back({0.0f, 0.0f, me->localEulerZ()});
    stepRecords.Record(std::move(record));
    // Must come before CheckBoard, which may turn the boxes into walls. RefreshBoxes finds boxes
    // by their code, so in the other order the last box pushed home would keep its old picture.
    RefreshBoxes();
    CheckBoard();
}

// Works each picture out afresh from where the box stands now, so it is right after a push onto a
// target, a push off one, and an undo alike.
void MiniGame18::RefreshBoxes() {
    for (int p = 0; p < static_cast<int>(cells_.size()); ++p) {
        if (codes_[p] != kBox || !cells_[p]) continue;
        int picture = kBoxSprite;
        for (int q : CellsNear(cells_[p]->localPosition())) {
            if (codes_[q] == kTargetA) picture = kBoxOnTargetA;
            if (codes_[q] == kTargetB) picture = kBoxOnTargetB;
        }
        SpriteRenderer* r = puzzle::Renderer(cells_[p].get());
        if (r && picture < static_cast<int>(sprites.size())) r->sprite = sprites[picture];
    }
}

// Returns at the first target without a box. Once a board is solved its targets are turned into
// walls, so on later moves the first loop finds nothing to check and control reaches the exit test
// below.
void MiniGame18::CheckBoard() {
    std::vector<bool> placed(cells_.size(), false);
    for (int p = 0; p < static_cast<int>(cells_.size()); ++p) {
        if (!IsTarget(codes_[p]) || !cells_[p]) continue;
        bool covered = false;
        for (int q : CellsNear(cells_[p]->localPosition()))
            if (codes_[q] == kBox) covered = placed[q] = true;
        if (!covered) return;
    }
    // A box on no target is removed, code and picture both. The third board needs this: it has
    // nine boxes for eight targets, so one is left over and could stand in the way to the exit.
    for (int p = 0; p < static_cast<int>(cells_.size()); ++p) {
        if (codes_[p] == kBox && !placed[p]) {
            codes_[p] = kFloor;
            SetPicture(p, kFloor);
        }
    }
    // Boxes and targets become plain walls where they stand, which freezes the solved layout.
    for (int& code : codes_)
        if (code >= 5 && code <= kTargetB) code = 1;

    // The last board was solved on an earlier move, so the player is now walking out. Standing one
    // step right of cell 116, in the gap, ends the run.
    if (isGameOver) {
        const int player = PlayerCell();
        GameObject* beside = Cell(kBesideExit);
        if (player >= 0 && beside &&
            Near(cells_[player]->localPosition(),
                 beside->localPosition() + StepOf(Direction::Right)))
            isRun = false;
        return;
    }
    isRun = false;
    if (level == kBoards - 1) {
        isGameOver = true;
        // Undo restores positions but not codes, so it could not turn these walls back into boxes;
        // the button is taken away.
        Show(resetBtn, false);
    }
}

void MiniGame18::Undo() {
    GameObject* button = resetBtn.get();
    // The button turns half a circle per undo; between its two rest angles it is still turning.
    const float angle = std::abs(std::remainder(button ? button->localEulerZ() : 0.0f, 180.0f));
    // The remainder is 0 at both rest angles, 0 and 180. In the middle of a turn, at 120 degrees
    // say, it is -60, and the press is ignored, so each undo has to wait for the half-second turn
    // to finish.
    if (!button || angle > 0.01f) return;
    Tweens::LocalRotate(button, button->localEulerZ() - 180.0f, 0.5f, RotateMode::FastBeyond360);
    // With no earlier record to go back to, the board is laid anew, since its starting layout was
    // not recorded.
    const std::vector<glm::vec3>* back = stepRecords.StepBack();
    if (!back) {
        GameStart();
        return;
    }
    // The last entry of a record is the player's angle, not a position, and is left out here.
    const std::size_t n = std::min(cells_.size(), back->size() - 1);
    for (std::size_t p = 0; p < n; ++p)
        if (cells_[p]) cells_[p]->SetLocalPosition((*back)[p]);
    if (const int player = PlayerCell(); player >= 0)
        cells_[player]->SetLocalEulerZ(back->back().z);
    RefreshBoxes();
}

// Turns the cover from a sheet with a circular opening into a plain black one. Its alpha is kept,
// so the call alone neither darkens nor clears the screen.
void MiniGame18::UnmaskCover() {
    Show(ChildOf(blackMask, 0), false);
    if (SpriteRenderer* cover = puzzle::Renderer(blackMask.get())) {
        cover->maskInteraction = SpriteMaskInteraction::None;
        cover->color = Color(0.0f, 0.0f, 0.0f, cover->color.a);
    }
}

void MiniGame18::OpenBoardView() {
    scene::ShowMainPanel(false);
    Show(blackMask, true);
    Show(bg1, false);
    Show(bg4, true);
    Show(exitBtn, true);
}

// The board is passed over from the ad's callback, not from the tap itself. On the last board
// lastSkipped_ is needed too, because the story raises isRun again for the walk to the exit, and
// this flag keeps that loop from starting.
void MiniGame18::OnSkip(bool lastBoard) {
    if (!canSkip) return;
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this, lastBoard] {
        if (lastBoard) {
            lastSkipped_ = true;
            isRun = false;
            Show(skipBtn, false);
        } else {
            isRun = false;
        }
        puzzle::ReportEvent("showAds_skip");
    }));
}

// A tap fades the caption out, and the end of that fade releases the lease the Idle wait depends
// on. The story therefore goes on a second after the tap, with the caption gone. The lease must be
// taken before the wait, or Idle could end at once.
Task MiniGame18::AwaitCaptionTap(int k) {
    Ref<GameObject> caption(ChildOf(dialog, k));
    action = [this, caption] {
        puzzle::Fade(caption.get(), 0.0f, 1.0f)->OnComplete(puzzle::WhileAlive(this, [this] {
            captionHold_.Release();
        }));
    };
    captionHold_ = puzzle::Hold(LeaseKind::RunEvent, kHolder);
    co_await EventManager::Idle();
}

// The tap action is set after the fade-in has finished, so a tap on a half-visible caption does
// not dismiss it.
Task MiniGame18::Caption(int k) {
    puzzle::Fade(ChildOf(dialog, k), 1.0f, 1.0f);
    co_await Wait{1.0f};
    co_await AwaitCaptionTap(k);
}

// Runs one board from opening to end. The level must be set before GameStart, which reads it. A
// dialog group of 0 means no opening line, and a one-second wait for the cover takes its place.
// The loop ends when CheckBoard or OnSkip lowers isRun.
Task MiniGame18::PlayBoard(int board, int dialogGroup) {
    OpenBoardView();
    level = board;
    GameStart();
    puzzle::Fade(blackMask.get(), 0.0f, 1.0f);
    if (dialogGroup != 0) {
        puzzle::Dialog(dialogGroup);
    } else {
        co_await Wait{1.0f};
    }
    puzzle::OnClick(skipBtn.get(), [this, board] { OnSkip(board == kBoards - 1); });
    isRun = true;
    while (isRun) co_await NextFrame{};
}

Task MiniGame18::IEIllustrationStart() {
    AudioManager* audio = AudioManager::Instance();
    // The story and the first two boards each set a switch when done, so a later visit resumes at
    // the first part not yet finished. The third board has no such check and is played on every
    // visit that gets this far.
    if (puzzle::Switch(switches::storySeen)) {
        if (audio) audio->PlayBGM(kMusic, true);
        // The cover as the story leaves it: without this the circle it opened from would stay
        // a small hole in every fade of a later visit.
        UnmaskCover();
    } else {
        if (audio) audio->StopBGM();
        scene::ShowMainPanel(false);
        Show(blackMask, true);
        Show(bg1, true);
        Show(exitBtn, false);
        co_await Wait{1.8f};
        co_await scene::Talk(groups::storyStart);

        if (audio) audio->PlayBGM(kMusic, true);
        if (GameObject* hole = ChildOf(blackMask, 0)) Tweens::Scale(hole, 10.0f, 3.0f);
        co_await Wait{3.0f};
        co_await Caption(0);

        // The spider's picture and the caption fade in together, so the steps of Caption are
        // written out here; caption 4 below is handled the same way.
        puzzle::Fade(ChildOf(spider1, 1), 1.0f, 1.0f);
        puzzle::Fade(ChildOf(dialog, 1), 1.0f, 1.0f);
        co_await Wait{1.0f};
        co_await AwaitCaptionTap(1);
        co_await scene::Talk(groups::storyMiddle);

        UnmaskCover();
        // Without its opening the cover would hide the whole scene at once; starting from alpha 0
        // lets it darken over a second.
        puzzle::SetAlpha(blackMask.get(), 0.0f);
        puzzle::Fade(blackMask.get(), 1.0f, 1.0f);
        co_await Wait{1.0f};
        Show(bg1, false);
        Show(bg2, true);
        puzzle::Fade(blackMask.get(), 0.0f, 1.0f);
        co_await Wait{1.0f};
        co_await Caption(2);

        puzzle::Fade(overcast.get(), 1.0f, 1.0f);
        if (weather) Tweens::LocalMoveX(weather.get(), -19.2f, 0.5f);
        co_await Wait{1.2f};
        Show(rain, true);
        // The loop's player is not kept; the StopAllSE call at the end of the story is what ends
        // the rain.
        if (audio) audio->PlaySE(kRain, {}, true);
        co_await Wait{1.0f};
        co_await Caption(3);

        puzzle::Fade(blackMask.get(), 1.0f, 1.0f);
        co_await Wait{1.0f};
        Show(bg2, false);
        Show(bg3, true);
        puzzle::Fade(blackMask.get(), 0.0f, 1.0f);
        co_await Wait{1.0f};
        co_await Wait{1.0f};

        puzzle::Fade(ChildOf(spider3, 0), 0.0f, 1.0f);
        co_await Wait{0.5f};
        puzzle::Fade(ChildOf(spider3, 1), 1.0f, 1.0f);
        puzzle::Fade(ChildOf(dialog, 4), 1.0f, 1.0f);
        co_await Wait{1.0f};
        co_await AwaitCaptionTap(4);

        puzzle::Fade(blackMask.get(), 1.0f, 1.0f);
        co_await Wait{1.0f};
        Show(rain, false);
        if (audio) audio->StopAllSE();
        Show(bg3, false);
        puzzle::SetSwitch(switches::storySeen, true);
    }

    if (!puzzle::Switch(switches::firstBoardDone)) {
        co_await PlayBoard(0, groups::firstBoard);
        puzzle::SetSwitch(switches::firstBoardDone, true);
        puzzle::Fade(blackMask.get(), 1.0f, 1.0f);
        co_await Wait{1.0f};
    }
    if (!puzzle::Switch(switches::secondBoardDone)) {
        co_await PlayBoard(1, groups::secondBoard);
        puzzle::SetSwitch(switches::secondBoardDone, true);
        puzzle::Fade(blackMask.get(), 1.0f, 1.0f);
        co_await Wait{1.0f};
    }
    co_await PlayBoard(2, 0);

    // The exit opens in the wall and bobs until the player walks out through the gap.
    Show(exitBtn, false);
    GameObject* exit = Cell(kExitCell);
    glm::vec3 p0(0.0f);
    if (exit) {
        if (SpriteRenderer* r = puzzle::Renderer(exit); r && kOpenExit < int(sprites.size()))
            r->sprite = sprites[kOpenExit];
        // The cell moves up one square and leaves the gap. The height taken next is therefore the
        // lower end of the bob.
        exit->SetLocalPosition(exit->localPosition() + StepOf(Direction::Up));
        p0 = exit->localPosition();
    }
    // Two copies need opening. The level table makes a later GameStart lay floor here, and the
    // live codes keep CheckBlock from treating the moved cell as a wall across the way out.
    array[2][kExitCell] = kFloor;
    if (kExitCell < static_cast<int>(codes_.size())) codes_[kExitCell] = kFloor;
    isRun = true;
    auto open = [this] { return isRun && !lastSkipped_; };
    // At 0.015 a frame, a rise of 0.4 takes 27 frames. The inner loops look at the height alone,
    // so a swing under way is finished before the end of the run is noticed.
    while (exit && open()) {
        auto nudge = [exit](float dy) {
            glm::vec3 p = exit->localPosition();
            exit->SetLocalPosition({p.x, p.y + dy, p.z});
        };
        if (exit->localPosition().y > p0.y + kBob) {
            while (exit->localPosition().y > p0.y) {
                nudge(-kBobStep);
                co_await NextFrame{};
            }
        } else {
            while (exit->localPosition().y < p0.y + kBob) {
                nudge(kBobStep);
                co_await NextFrame{};
            }
        }
    }

    // From here the story plays by itself, and the lease is kept until the puzzle is destroyed.
    // Exit refuses to leave while auto-plot is on.
    autoPlot_ = puzzle::Hold(LeaseKind::AutoPlot, kHolder);
    AchievementManager* achievements = AchievementManager::Instance();
    GameManager* gm = GameManager::Instance();
    const bool homeless =
        gm && gm->dataManager && gm->dataManager->gameData.UnableToUnlockAchievement7;
    if (achievements && !homeless) achievements->UnlockAchievement(kHomelessAchievement);
    // Set before the closing story's first wait, so an interruption anywhere in it already counts
    // as having reached the end.
    puzzle::SetSwitch(switches::closingStarted, true);
    puzzle::Fade(blackMask.get(), 1.0f, 1.0f);
    co_await Wait{1.0f};

    // The skip belongs to the boards; the closing story has nothing left to skip.
    Show(bg4, false);
    Show(skipBtn, false);
    Show(bg5, true);
    puzzle::Fade(blackMask.get(), 0.0f, 1.0f);
    co_await Sink();
    puzzle::Fade(blackMask.get(), 1.0f, 1.0f);
    co_await Wait{1.0f};
    Show(bg5, false);
    Show(bg6, true);
    puzzle::Fade(blackMask.get(), 0.0f, 1.0f);
    co_await Wait{1.0f};
    co_await Fall();

    puzzle::PlaySE("落水");
    puzzle::Fade(spray.get(), 1.0f, 0.8f);
    co_await Wait{0.8f};
    puzzle::PlaySE("魔王魂15");
    puzzle::Fade(spray.get(), 0.0f, 0.8f);
    co_await Wait{0.8f};
    co_await Wait{1.0f};
    co_await scene::Talk(groups::closing);
    co_await Wait{1.0f};

    if (stomach) {
        Tweens::LocalMove(stomach.get(), glm::vec3(0.0f), 6.0f);
        Tweens::Scale(stomach.get(), 1.0f, 6.0f);
    }
    // Waits the full six seconds whether or not there is a stomach to move, so the music stops at
    // the same point.
    co_await Wait{6.0f};
    if (audio) audio->StopBGM();
    puzzle::Fade(blackMask.get(), 1.0f, 1.0f);
    co_await Wait{1.0f};

    Show(bg6, false);
    Show(bg7, true);
    Image* first = ImageOf(ChildOf(words, 0));
    Image* second = ImageOf(ChildOf(words, 1));
    // Each line fills for five seconds and then rests for one; the fade of three seconds gets the
    // same rest.
    scene::FillImage(first, 1.0f, 5.0f);
    co_await Wait{6.0f};
    scene::FillImage(second, 1.0f, 5.0f);
    co_await Wait{6.0f};
    scene::FadeImage(first, 0.0f, 3.0f);
    scene::FadeImage(second, 0.0f, 3.0f);
    co_await Wait{4.0f};

    if (gm) gm->ShowNextChapterPanel(kNextChapter);
    if (achievements) achievements->UnlockAchievement(kChapterAchievement);
    puzzle::ReportEvent("finish_chapter2");
}

// Works in ticks of 0.02 seconds, turning the spider one degree per tick. While the throat is
// below 5.4 it rises 0.07 per tick and the spider sinks slowly by 0.03. With either object missing
// it returns at once, and the story goes on.
Task MiniGame18::Sink() {
    GameObject* spider = spider5.get();
    GameObject* throat = esophagus.get();
    if (!spider || !throat) co_return;
    for (;;) {
        co_await Wait{0.02f};
        spider->SetLocalEulerZ(spider->localEulerZ() - 1.0f);
        glm::vec3 s = spider->localPosition();
        s.y -= 0.03f;
        glm::vec3 t = throat->localPosition();
        if (t.y < 5.4f) {
            t.y += 0.07f;
            throat->SetLocalPosition(t);
            spider->SetLocalPosition(s);
            continue;
        }
        // The throat has stopped, so the spider now drops 0.03 + 0.1 = 0.13 per tick until it is
        // below -12. Ten units take 77 ticks, about 1.5 seconds.
        s.y -= 0.1f;
        spider->SetLocalPosition(s);
        if (s.y < -12.0f) co_return;
    }
}

// Lowers the spider by 0.05 every 0.02 seconds, about 2.5 units a second, and ends at -2 or just
// under. The splash sound follows directly on its return, so the stopping height also sets the
// moment of the splash.
Task MiniGame18::Fall() {
    GameObject* spider = spider6.get();
    if (!spider) co_return;
    while (spider->localPosition().y > -2.0f) {
        co_await Wait{0.02f};
        glm::vec3 s = spider->localPosition();
        spider->SetLocalPosition({s.x, s.y - 0.05f, s.z});
    }
}

LANTERN_COMPONENT(MiniGame18)

}  // namespace lantern
