// Puzzle 23, the sliding-block board and the end of chapter 3 (see MiniGame23.h).
#include "minigames/MiniGame23.h"
#include "minigames/MiniGame23Facts.h"

#include <cmath>
#include <limits>

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "minigames/PuzzleKit.h"
#include "minigames/SceneKit.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "services/AchievementManager.h"

namespace lantern {

using namespace facts::minigame23;

namespace {

constexpr int kHomeAchievement = 6;
constexpr int kChapterAchievement = 3;
constexpr int kNextChapter = 4;
constexpr const char* kDriving = "行驶";
constexpr const char* kBrake = "刹车";
// Road offset per fixed step at full speed, so 1.0 of road takes about 333 steps. The talk windows
// and stops in IESuccess are measured in this offset.
constexpr float kRoadStep = 0.003f;
constexpr float kWheelStep = -2.0f;
constexpr float kSceneryStep = -0.0876f;
constexpr float kShakeStrength = 0.03f;

using B = MiniGame23::Block;
// Each block is its code, its length in cells and its orientation. The code also picks the
// picture, sprites[code - 1], so the key block uses the first one.
constexpr B kKeyBlock{1, 2, 1};
constexpr B kTwo{2, 2, 1};
constexpr B kThree{3, 3, 1};
constexpr B kUpright{4, 2, 2};

// Cells that are not listed keep code 0, which Cover and OnDrag take as empty. The cell number is
// not checked, so it must lie on the board.
MiniGame23::Board MakeBoard(std::initializer_list<std::pair<int, B>> blocks) {
    MiniGame23::Board board{};
    for (auto [cell, block] : blocks) board[cell] = block;
    return board;
}

}  // namespace

// A block is listed once, at its left or top cell. The other cells it covers must stay out of the
// list, because Cover works them out from length and orientation.
const MiniGame23::Board MiniGame23::kStart = MakeBoard({{1, kThree},
                                                        {4, kUpright},
                                                        {5, kUpright},
                                                        {8, kUpright},
                                                        {12, kKeyBlock},
                                                        {17, kUpright},
                                                        {18, kUpright},
                                                        {21, kUpright},
                                                        {25, kTwo},
                                                        {28, kTwo},
                                                        {30, kThree}});

// The same eleven blocks as kStart in a finished layout, with the key block at 16. Start and Skip
// use it, and IESuccess then looks for the van at kExitCell.
const MiniGame23::Board MiniGame23::kSolved = MakeBoard({{0, kThree},
                                                         {3, kUpright},
                                                         {4, kUpright},
                                                         {5, kUpright},
                                                         {8, kUpright},
                                                         {12, kUpright},
                                                         {16, kKeyBlock},
                                                         {24, kTwo},
                                                         {26, kTwo},
                                                         {29, kUpright},
                                                         {30, kThree}});

void MiniGame23::Bind(FieldBinder<MiniGame23>& b) {
    b.Field("bg", &MiniGame23::bg);
    b.Field("sprites", &MiniGame23::sprites);
    b.Field("mask", &MiniGame23::mask);
    b.Field("bg2", &MiniGame23::bg2);
    b.Field("loopBG", &MiniGame23::loopBG);
    b.Field("car", &MiniGame23::car);
    b.Field("end1", &MiniGame23::end1);
    b.Field("end2", &MiniGame23::end2);
    b.Field("child", &MiniGame23::child);
    b.Field("bg3", &MiniGame23::bg3);
    b.Field("balloon", &MiniGame23::balloon);
    b.Field("exitBtn", &MiniGame23::exitBtn);
    b.Field("skipBtn", &MiniGame23::skipBtn);
}

// Marks with 1 each cell a block lies on, not only the one it is listed at. On a side of six, an
// upright block of two at 4 marks 4 and 10, and a flat one of three at 1 marks 1, 2 and 3. The
// bound on kCells only stops a write past the end of the board; a flat block is not kept from
// running into the next row.
std::array<int, MiniGame23::kCells> MiniGame23::Cover(const Board& board) {
    std::array<int, kCells> room{};
    for (int j = 0; j < kCells; ++j) {
        const Block& b = board[j];
        if (b.code == 0) continue;
        const int step = b.orientation == kVertical ? kSide : 1;
        for (int k = 0; k < b.length && j + k * step < kCells; ++k) room[j + k * step] = 1;
    }
    return room;
}

void MiniGame23::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });
    // Resuming the save made at the chapter panel may open the board again: the drive has been
    // remembered, and a second one would end the chapter twice. The van stands at the way out and
    // the panel over it (or the exit) takes the player on.
    if (puzzle::Switch(switches::chapterDone)) {
        GameInit(kSolved);
        // Set without starting IESuccess, so dragging and skipping are refused and the board stays
        // as a still picture.
        isRun_ = true;
        scene::SetActive(skipBtn.get(), false);
        return;
    }
    GameInit(kStart);
}

// Relies on child i of the board standing for cell i, an order OnEndDrag restores after every
// move.
GameObject* MiniGame23::Cell(int i) const {
    return bg && i >= 0 && i < bg->childCount() ? bg->GetChild(i) : nullptr;
}

// Lays out a board from scratch, both at start and after a skip. The scene needs only child 0 as a
// model: missing cells are made once with its look, and a second call finds them all there and
// just places and redraws them. Without a model the two lists are still set, but nothing is drawn.
void MiniGame23::GameInit(const Board& board) {
    klotskiList_ = board;
    roomList_ = Cover(board);
    GameObject* model = Cell(0);
    if (!model) return;
    const SpriteRenderer* look = puzzle::Renderer(model);
    GameObject* modelCar = model->childCount() > 0 ? model->GetChild(0) : nullptr;
    const SpriteRenderer* carLook = puzzle::Renderer(modelCar);
    for (int i = bg->childCount(); i < kCells; ++i) {
        GameObject* cell = GameObject::Create(std::to_string(i), bg.get());
        if (look) {
            SpriteRenderer* r = cell->AddComponent<SpriteRenderer>();
            r->sortingLayerName = look->sortingLayerName;
            r->sprite = look->sprite;
            r->sortingOrder = look->sortingOrder;
            r->SetSharedMaterial(look->sharedMaterial());
        }
        GameObject* picture = GameObject::Create("Car", cell);
        if (modelCar) picture->SetLocalPosition(modelCar->localPosition());
        if (carLook) {
            SpriteRenderer* r = picture->AddComponent<SpriteRenderer>();
            r->sprite = carLook->sprite;
            r->sortingLayerName = carLook->sortingLayerName;
            r->sortingOrder = carLook->sortingOrder;
            r->SetSharedMaterial(carLook->sharedMaterial());
        }
    }
    // Putting each cell back in its place also undoes a drag that a skip cut short.
    for (int i = 0; i < kCells; ++i) {
        GameObject* cell = Cell(i);
        const glm::vec2 p = PlaceOf(i);
        cell->SetLocalPosition({p.x, p.y, 0.0f});
        ShowCell(i);
    }
}

// Brings one cell's picture, van and collider into line with its entry in klotskiList_. A code
// with no matching sprite is treated like an empty cell, so the index code - 1 never leaves the
// list.
void MiniGame23::ShowCell(int i) {
    GameObject* cell = Cell(i);
    if (!cell) return;
    const int code = klotskiList_[i].code;
    const bool block = code > 0 && code <= static_cast<int>(sprites.size());
    // An empty cell keeps a picture it does not show, so its renderer stays whole.
    if (SpriteRenderer* r = puzzle::Renderer(cell)) {
        if (block) r->sprite = sprites[code - 1];
        r->SetEnabled(block);
    }
    if (cell->childCount() > 0) cell->GetChild(0)->SetActive(code == kKey);
    BoxCollider2D* box = cell->GetComponent<BoxCollider2D>();
    if (!box) box = cell->AddComponent<BoxCollider2D>();
    // An empty cell takes no touch, so a block is never hidden behind the cell it left.
    box->SetEnabled(block && box->FitToSprite());
}

// Holds one block at a time: n_ is the cell it started from and stays so for the whole drag.
// Covered cells without a block of their own have their colliders off, so a long block is found by
// its first cell alone.
void MiniGame23::OnBeginDrag(const PointerEventData& e) {
    if (isRun_ || n_ >= 0 || !bg) return;
    // Where the finger went down, not where the drag was noticed: the block keeps to the finger
    // from the first touch.
    Camera* view = Camera::main();
    const glm::vec2 world =
        view ? glm::vec2(view->ScreenToWorldPoint(e.pressPosition)) : glm::vec2(e.worldPosition);
    for (int i = 0; i < bg->childCount() && i < kCells; ++i) {
        GameObject* cell = Cell(i);
        const BoxCollider2D* box = cell->GetComponent<BoxCollider2D>();
        if (!box || !box->enabled() || !box->OverlapPoint(world)) continue;
        n_ = i;
        // The grip, from the block's origin to the finger; OnDrag subtracts it so the block does
        // not jump to the pointer.
        originalPos_ = world - glm::vec2(cell->position());
        return;
    }
}

// Limits a held block to the free stretch around its starting cell. The bounds come from n_ and
// from roomList_, which does not change during a drag, so even a quick pull cannot carry the block
// over another one. It needs a held block, as n_ is used as an index unchecked.
glm::vec2 MiniGame23::Clamp(glm::vec2 local) const {
    const Block& b = klotskiList_[n_];
    const int row = n_ / kSide, column = n_ % kSide;
    const float span = float(b.length) * kCell;
    if (b.orientation == kHorizontal) {
        for (int c = 0; c < kSide; ++c) {
            const int i = row * kSide + c;
            // The block's own cells are still marked in roomList_ and must be left out, or it
            // would block itself. After that, a covered cell with c > column surely lies past its
            // right end.
            if (!roomList_[i] || (c >= column && c < column + b.length)) continue;
            const float at = float(c) * kCell + kLeft;
            // A block of two in column 0 with column 4 covered may go to 4 - 2 = column 2, where
            // its right end touches the obstacle. An obstacle on the left stops it one cell
            // further right. With several, min and max keep the nearest.
            if (c > column)
                local.x = std::min(local.x, at - span);
            else
                local.x = std::max(local.x, at + kCell);
        }
        // The board's edge is the last bound: on a side of six, a block of two gets no further
        // than column 4.
        local.x = std::clamp(local.x, kLeft, float(kSide - b.length) * kCell + kLeft);
    } else {
        for (int r = 0; r < kSide; ++r) {
            const int i = r * kSide + column;
            if (!roomList_[i] || (r >= row && r < row + b.length)) continue;
            // Rows count downwards while y grows upwards, so the signs turn round: an obstacle
            // above limits y from the top and one below from the bottom. An upright block of two
            // with row 4 covered stops at row 2, lying on rows 2 and 3.
            const float at = kTop - float(r) * kCell;
            if (r < row)
                local.y = std::min(local.y, at - kCell);
            else
                local.y = std::max(local.y, at + span);
        }
        local.y = std::clamp(local.y, kTop - float(kSide - b.length) * kCell, kTop);
    }
    return local;
}

// Only the coordinate along the block's own direction follows the finger; the other keeps its
// value, so a slanting drag still slides straight.
void MiniGame23::OnDrag(const PointerEventData& e) {
    if (n_ < 0 || isRun_) return;
    const Block& b = klotskiList_[n_];
    GameObject* cell = Cell(n_);
    if (b.code == 0 || !cell) return;
    const glm::vec3 target = bg->InverseTransformPoint(
        glm::vec3(glm::vec2(e.worldPosition) - originalPos_, cell->position().z));
    glm::vec3 p = cell->localPosition();
    if (b.orientation == kHorizontal)
        p.x = target.x;
    else
        p.y = target.y;
    const glm::vec2 held = Clamp({p.x, p.y});
    cell->SetLocalPosition({held.x, held.y, p.z});
}

void MiniGame23::OnEndDrag(const PointerEventData&) {
    if (n_ < 0) return;
    const int from = n_;
    // Cleared before any early return, so a failed drop cannot keep the next drag from beginning.
    n_ = -1;
    GameObject* block = Cell(from);
    if (!block) return;
    const glm::vec2 at{block->localPosition()};
    int to = from;
    float best = std::numeric_limits<float>::max();
    // The nearest place wins by squared distance, which orders places just as the true distance
    // does. At an exact tie the strict comparison keeps the lower cell number.
    for (int i = 0; i < kCells; ++i) {
        const glm::vec2 d = PlaceOf(i) - at;
        const float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            to = i;
        }
    }
    GameObject* other = Cell(to);
    const glm::vec2 place = PlaceOf(to), back = PlaceOf(from);
    block->SetLocalPosition({place.x, place.y, 0.0f});
    if (to != from && other) {
        std::swap(klotskiList_[from], klotskiList_[to]);
        // The cell left behind takes the block's old place, so child i still stands at cell i.
        other->SetLocalPosition({back.x, back.y, 0.0f});
        // Two moves make a swap. Taking a, b, c, d with b going from 1 to 3, the first gives a, c,
        // d, b and the second puts d at 1: a, d, c, b. Doing only the first would shift every cell
        // in between.
        block->SetSiblingIndex(to);
        other->SetSiblingIndex(from);
    }
    // Has to follow the swap, as the next drag's Clamp reads the covered cells from here.
    roomList_ = Cover(klotskiList_);
    // The key block is listed at its left cell, so that cell must reach kExitCell. isRun_ keeps a
    // second ending from starting over a running one.
    if (klotskiList_[kExitCell].code == kKey && !isRun_) StartCoroutine(IESuccess());
}

void MiniGame23::Skip() {
    if (isRun_) return;
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        // The board may have been solved during the ad. If not, the held block is let go first, so
        // that a drag still under way does not move a cell of the new layout.
        if (isRun_) return;
        n_ = -1;
        GameInit(kSolved);
        StartCoroutine(IESuccess());
        puzzle::ReportEvent("showAds_skip");
    }));
}

// The road's texture offset doubles as the clock of the drive: IESuccess times its talks, scenery
// and stops by it, so nothing else may change it meanwhile.
float MiniGame23::Offset() const {
    SpriteRenderer* r = puzzle::Renderer(loopBG.get());
    return r ? r->material().mainTextureOffset.x : 0.0f;
}

void MiniGame23::SetOffset(float x) {
    if (SpriteRenderer* r = puzzle::Renderer(loopBG.get())) r->material().mainTextureOffset.x = x;
}

void MiniGame23::NudgeX(GameObject* object, float dx) {
    if (!object) return;
    glm::vec3 p = object->localPosition();
    p.x += dx;
    object->SetLocalPosition(p);
}

// The factor k is the share of full speed. Wheels and road are scaled by the same k, so they slow
// down together.
void MiniGame23::RoadStep(float k) {
    if (car)
        for (int w = 0; w < 2 && w < car->childCount(); ++w) {
            GameObject* wheel = car->GetChild(w);
            wheel->SetLocalEulerZ(wheel->localEulerZ() + kWheelStep * k);
        }
    SetOffset(Offset() + kRoadStep * k);
}

// The van brakes into a stop: full speed to `from`, slowing over the next 0.3 of road to a crawl.
float MiniGame23::SlowDown(float offset, float from) {
    if (offset < from) return 1.0f;
    // Falls in a straight line from 1.0 to 0.2. With from at 2.0, an offset of 2.15 gives 0.15 *
    // 0.8 / 0.3 + 0.2 = 0.6.
    if (offset < from + 0.3f) return (from + 0.3f - offset) * 0.8f / 0.3f + 0.2f;
    // The crawl must stay above zero: the stopping loops end only when the offset passes their
    // mark, which a van at rest would never reach.
    return 0.2f;
}

// Polls until the story is no longer busy, every so many seconds, or on each fixed step when given
// 0. Returns without waiting if nothing is going on.
Task MiniGame23::WaitQuiet(float every) {
    while (puzzle::StoryBusy()) {
        if (every > 0.0f)
            co_await Wait{every};
        else
            co_await NextFixedStep{};
    }
}

// Runs beside the road loop, which goes on turning while people talk. The flag is a local of
// IESuccess, which does not leave its loop until the flag is set, so the pointer stays valid for
// the write.
Task MiniGame23::TalkWhile(int group, bool* ended) {
    co_await scene::Talk(group);
    *ended = true;
}

// Plays the whole ending in order: the van leaves the board, a first drive and stop, the child, a
// second drive and stop, the balloon, then the chapter panel. isRun_ is set before the first wait
// and is not cleared, so the board stays locked from here on.
Task MiniGame23::IESuccess() {
    isRun_ = true;
    AudioManager* audio = AudioManager::Instance();
    scene::SetActive(skipBtn.get(), false);
    scene::ShowMainPanel(false);
    scene::SetActive(exitBtn.get(), false);
    co_await Wait{0.5f};

    GameObject* van = Cell(kExitCell);
    GameObject* vanPicture = van && van->childCount() > 0 ? van->GetChild(0) : nullptr;
    if (vanPicture) {
        Tweens::ShakePosition(vanPicture, 12.0f, kShakeStrength, 10, 90.0f, false, true)
            ->SetEase(Ease::Linear);
    }
    puzzle::PlaySE("引擎");
    co_await Wait{1.5f};
    if (vanPicture)
        Tweens::LocalMoveX(vanPicture, vanPicture->localPosition().x + 6.0f, 4.0f)
            ->SetEase(Ease::Linear);
    // The van's move lasts 4 seconds; the fade starts after 3 and takes 1, so the screen is dark
    // just as the move ends and the pictures can be exchanged unseen.
    co_await Wait{3.0f};

    puzzle::Fade(mask.get(), 1.0f, 1.0f);
    co_await Wait{1.0f};
    scene::SetActive(bg.get(), false);
    scene::SetActive(bg2.get(), true);
    puzzle::Fade(mask.get(), 0.0f, 1.0f);
    auto shakeCar = [this](float seconds) {
        if (car)
            Tweens::ShakePosition(car.get(), seconds, kShakeStrength, 10, 90.0f, false, false)
                ->SetEase(Ease::Linear);
    };
    // Far longer than the drive should need, as the talk's length is not known; the Kill at the
    // stop ends it.
    shakeCar(1000.0f);
    if (audio) audio->PlaySE(kDriving, {}, true);

    // The first drive: the road loops until the first talk has been had.
    bool ended = false, asked = false;
    while (!ended) {
        RoadStep(1.0f);
        if (Offset() >= 1.0f) SetOffset(0.0f);
        const float x = Offset();
        // The window is 0.01 wide and a step is 0.003, so at least three steps fall inside it and
        // it cannot be jumped over. If the story is busy then, the next lap tries again; asked
        // allows only one talk. A faster road would need a wider window.
        if (!asked && x > 0.6f && x < 0.61f && !puzzle::StoryBusy()) {
            asked = true;
            StartCoroutine(TalkWhile(groups::firstDrive, &ended));
        }
        co_await NextFixedStep{};
    }
    // The first stop.
    while (Offset() <= 2.42f) {
        const float k = Offset() < 1.08f ? 1.0f : SlowDown(Offset(), 2.0f);
        RoadStep(k);
        // Scenery and road share k, so end1 moves 0.0876 / 0.003 = 29.2 units for each 1.0 of
        // road, however the van brakes. From 1.08 to 2.42 that makes about 39 units; changing
        // either step, or these marks, changes where it comes to rest.
        if (Offset() >= 1.08f) NudgeX(end1.get(), kSceneryStep * k);
        co_await NextFixedStep{};
    }
    // Ends the long shake before the next scene, and before shakeCar is called on the same car
    // again.
    if (car) Tweens::Kill(car.get(), true);
    if (audio) audio->StopAllSE();
    puzzle::PlaySE(kBrake);
    co_await WaitQuiet(0.1f);
    co_await Wait{0.3f};

    GameObject* figure = child.get();
    GameObject* figurePicture = figure && figure->childCount() > 0 ? figure->GetChild(0) : nullptr;
    puzzle::Fade(figure, 0.0f, 1.0f);
    puzzle::Fade(figurePicture, 0.0f, 1.0f);
    co_await Wait{1.0f};
    // Moved to its starting point while faded out, so the jump is not seen. Only the picture is
    // faded in again.
    if (figure) figure->SetLocalPosition({9.2f, -1.47f, 0.0f});
    puzzle::Fade(figurePicture, 1.0f, 1.0f);
    co_await Wait{1.0f};
    if (figure) {
        Tweens::LocalMoveX(figure, 4.02f, 5.0f)->SetEase(Ease::Linear);
        // Ten half-second steps go with the 5-second walk, then come a pause and a last sink of
        // 0.5 each: 6 seconds in all, the length of the wait below.
        SequenceHandle bob = Tweens::Sequence();
        for (int i = 0; i < 10; ++i)
            bob->Append(Tweens::LocalMoveY(figure, i % 2 == 0 ? -1.43f : -1.47f, 0.5f));
        bob->AppendInterval(0.5f);
        bob->Append(Tweens::LocalMoveY(figure, -1.55f, 0.5f));
    }
    co_await Wait{6.0f};
    co_await Wait{1.0f};

    shakeCar(100.0f);
    if (audio) audio->PlaySE(kDriving, {}, true);
    GameObject* farHouse = end1 && end1->childCount() > 0 ? end1->GetChild(0) : nullptr;
    // The second drive: the road loops between 2 and 3 until the second talk has been had.
    ended = false;
    asked = false;
    while (!ended) {
        RoadStep(1.0f);
        // Jumps back by a whole 1.0, which a repeating road does not show. It stays above 2
        // because the marks of the second stop, 3.08 and 4.42, count on from here.
        if (Offset() >= 3.0f) SetOffset(2.0f);
        // Unlike the road, the house is not brought back at each lap; it keeps moving away for as
        // long as the talk lasts.
        NudgeX(farHouse, kSceneryStep);
        const float x = Offset();
        if (!asked && x > 2.8f && x < 2.81f && !puzzle::StoryBusy()) {
            asked = true;
            StartCoroutine(TalkWhile(groups::secondDrive, &ended));
        }
        co_await NextFixedStep{};
    }
    // The second stop.
    while (Offset() <= 4.42f) {
        if (Offset() < 3.08f) {
            RoadStep(1.0f);
            NudgeX(farHouse, kSceneryStep);
        } else {
            // The same pattern as the first stop, 2.0 of road later: end2 also travels from .08 to
            // 1.34 further on, so it moves the same 39 units or so.
            const float k = SlowDown(Offset(), 4.0f);
            RoadStep(k);
            NudgeX(end2.get(), kSceneryStep * k);
        }
        co_await NextFixedStep{};
    }
    if (car) Tweens::Kill(car.get(), true);
    if (audio) audio->StopAllSE();
    puzzle::PlaySE(kBrake);
    puzzle::Dialog(groups::secondStop);
    co_await WaitQuiet(0.0f);

    AchievementManager* achievements = AchievementManager::Instance();
    if (achievements) achievements->UnlockAchievement(kHomeAchievement);
    co_await Wait{0.5f};

    if (figurePicture)
        Tweens::LocalMove(figurePicture, {2.0f, 10.0f, 0.0f}, 5.0f)->SetEase(Ease::Linear);
    // The figure's picture rises for 5 seconds, and the mask closes over the last one of them.
    co_await Wait{4.0f};
    puzzle::Fade(mask.get(), 1.0f, 1.0f);
    co_await Wait{1.0f};

    scene::SetActive(bg2.get(), false);
    scene::SetActive(bg3.get(), true);
    puzzle::Fade(mask.get(), 0.0f, 1.0f);
    GameObject* toy = balloon.get();
    GameObject* whole = toy && toy->childCount() > 0 ? toy->GetChild(0) : nullptr;
    GameObject* burst = toy && toy->childCount() > 1 ? toy->GetChild(1) : nullptr;
    if (toy) Tweens::LocalMoveY(toy, -1.5f, 7.0f)->SetEase(Ease::Linear);
    // The waits of 2.5 and 4.5 seconds add up to the 7 of the balloon's rise, so it bursts when it
    // arrives. The fade of the whole balloon, started between them, is over after 5.5.
    co_await Wait{2.5f};
    puzzle::Fade(whole, 1.0f, 3.0f);
    co_await Wait{4.5f};
    // A fade still running would write its own alpha over the zero set next, so it is stopped
    // first.
    if (whole) Tweens::Kill(whole);
    puzzle::SetAlpha(toy, 0.0f);
    puzzle::SetAlpha(whole, 0.0f);
    puzzle::Fade(burst, 1.0f, 0.2f);
    puzzle::PlaySE("气球爆炸");
    co_await Wait{0.2f};

    puzzle::PlaySE("婴儿");
    puzzle::Dialog(groups::balloon);
    co_await WaitQuiet(0.1f);

    // Set only after the last dialogue, and before the panel opens, so that a save made at the
    // panel already holds it. Start reads it and does not play the ending again.
    puzzle::SetSwitch(switches::chapterDone, true);
    if (GameManager* gm = GameManager::Instance()) gm->ShowNextChapterPanel(kNextChapter);
    if (audio) {
        audio->StopBGM();
        audio->StopAllSE();
    }
    if (achievements) achievements->UnlockAchievement(kChapterAchievement);
    puzzle::ReportEvent("finish_chapter3");
}

LANTERN_COMPONENT(MiniGame23)

}  // namespace lantern
