// Puzzle 9, the cooking pot. Two brews: once the missing ingredient (item 14) has been put in its
// place, five ingredients dragged into the pot make item 16 when they are the right five and
// empty the pot when they are not; the centipede (item 22) and the bottle (item 27) used on the
// pot, in either order, make item 28. Switches: 298 item 14 placed, 300 ingredient brew done, 509
// centipede in the pot, 510 bottle poured, 2022 potion done. Leaves through the host; the exit
// does nothing while a dialog, a pour or a stir runs.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame9 : public Component,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    // Child k is ingredient k, a draggable picture; child 1 is the one item 14 supplies.
    Ref<GameObject> materials;
    // The click target of the pot; child k is ingredient k lying in the pot, child 6 the
    // centipede, child 7 the poured liquid (all hidden at start).
    Ref<GameObject> pot;
    Ref<GameObject> stick;
    Ref<GameObject> bottle;
    Ref<GameObject> exitBtn;

    // Each ingredient's world position at start-up.
    std::vector<glm::vec3> materialsPos;
    // Ingredient numbers in the pot, in the order added (6 the centipede, 7 the liquid).
    std::vector<int> materialInPot;
    // The ingredients of the right brew.
    static constexpr std::array<int, 5> answer{1, 2, 3, 4, 5};
    // The ingredient being dragged, -1 when none.
    int num = -1;

    static constexpr int kCentipedeInPot = 6;
    static constexpr int kLiquidInPot = 7;

    static void Bind(FieldBinder<MiniGame9>& b);

    void Start() override;
    void OnDestroy() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    bool Busy() const;
    void PlaceMissingIngredient();
    void UseItemOnPot();
    void AddToPot(int k);
    void Check();
    void PotionTest();
    // The stirring both brews share; `done` runs when the stick has faded out again.
    void Stir(puzzle::Action done);
    void ReturnIngredient(int k);
    int IngredientUnder(GameObject* hit) const;

    Lease runEvent_;
    glm::vec3 stickStart_{0.0f};
    glm::vec3 bottleStart_{0.0f};
};

}  // namespace lantern
