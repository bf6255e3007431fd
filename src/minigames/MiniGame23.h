// Puzzle 23, the sliding-block board that ends chapter 3: the trucks of the yard, blocks two or
// three cells long on a 6 × 6 board, slide along their own axis until the van (the key block) can
// leave at the right of its row. Then the remembered drive: the van along the road with its two
// stops, the child's walk, the balloon that bursts, and the chapter-4 panel (switch 2038 first).
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/co/Task.h"
#include "platform/input/PointerEvents.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame23 : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr int kSide = 6;
    static constexpr int kCells = kSide * kSide;
    static constexpr float kCell = 1.58f;
    static constexpr float kLeft = -5.3f;
    static constexpr float kTop = 3.85f;
    static constexpr int kKey = 1;
    // The cell the key block stands on when it can drive out.
    static constexpr int kExitCell = 16;
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;

    // Per cell: its block's code, length and orientation (at the block's top or left cell).
    struct Block {
        int code = 0, length = 0, orientation = 0;
        friend bool operator==(const Block&, const Block&) = default;
    };
    using Board = std::array<Block, kCells>;

    static const Board kStart;
    // A solved board, for the skip.
    static const Board kSolved;

    Ref<GameObject> bg;
    std::vector<SpritePtr> sprites;
    Ref<GameObject> mask;
    Ref<GameObject> bg2;
    Ref<GameObject> loopBG;
    Ref<GameObject> car;
    Ref<GameObject> end1;
    Ref<GameObject> end2;
    Ref<GameObject> child;
    Ref<GameObject> bg3;
    Ref<GameObject> balloon;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    static void Bind(FieldBinder<MiniGame23>& b);
    // Which cells the blocks of `board` cover.
    static std::array<int, kCells> Cover(const Board& board);
    static glm::vec2 PlaceOf(int cell) {
        return {float(cell % kSide) * kCell + kLeft, kTop - float(cell / kSide) * kCell};
    }

    void Start() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    const Board& Blocks() const { return klotskiList_; }
    bool IsRunning() const { return isRun_; }

private:
    void GameInit(const Board& board);
    void ShowCell(int i);
    GameObject* Cell(int i) const;
    // Keeps the held block's local position inside the board and clear of the other blocks.
    glm::vec2 Clamp(glm::vec2 local) const;
    void Skip();
    // One fixed step of the road: the wheels turn and the road moves on by `k`.
    void RoadStep(float k);
    float Offset() const;
    void SetOffset(float x);
    void NudgeX(GameObject* object, float dx);
    static float SlowDown(float offset, float from);
    Task WaitQuiet(float every);
    Task TalkWhile(int group, bool* ended);
    Task IESuccess();

    Board klotskiList_{};
    std::array<int, kCells> roomList_{};
    int n_ = -1;
    glm::vec2 originalPos_{0.0f};
    bool isRun_ = false;
};

}  // namespace lantern
