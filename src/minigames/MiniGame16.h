// Puzzle 16, the serving table of the lantern banquet: the story opens one of three tables (switch
// 500, 501 or 502), each with an order of a price. Using a dish from the bag on the table lays it
// in the next empty place: a dish worth 50 (item 34) or one worth 20 (item 33); the items stay in
// the bag. When the dishes on the table add up to the price exactly, the order is served: its
// switches are set, a shadow closes over the table and the table's dialog group plays. An
// overshoot is never reported; the reset button clears the table. Serving the third order takes
// both dishes from the bag. Opening table 2 turns switch 1200 on.
#pragma once

#include <array>
#include <random>
#include <vector>

#include "platform/co/Task.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame16 : public Component {
public:
    static constexpr int kTables = 3;
    // The price of the order on table 0, 1 and 2.
    static constexpr std::array<int, kTables> priceArray{230, 180, 210};
    // No order needs more dishes than this; one more attempt is told there is no room.
    static constexpr int kMostDishes = 7;
    static constexpr int kDearValue = 50;
    static constexpr int kCheapValue = 20;
    // `food` entries 0 to 2 are dishes worth 50, 3 and 4 dishes worth 20.
    static constexpr int kFirstDear = 0;
    static constexpr int kLastDear = 2;
    static constexpr int kFirstCheap = 3;
    static constexpr int kLastCheap = 4;
    // The shadow's child 0 comes down in steps of this size until it is no higher than the stop.
    static constexpr float kShadowStep = 0.6f;
    static constexpr float kShadowStop = 6.0f;
    static constexpr float kResetSeconds = 0.5f;

    // Children 0, 1, 2 are the tables; each table's children are its places, in the order they
    // fill, each a sprite that starts hidden.
    Ref<GameObject> background;
    std::vector<SpritePtr> food;
    // Children 0 and 1 close over the table from above and below when an order is served.
    Ref<GameObject> shadow;
    Ref<GameObject> resetBtn;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // The sum of the dishes laid so far, and how many they are.
    int price = 0;
    int foodCount = 0;
    bool isShowShadow = false;
    bool isComplete = false;

    static void Bind(FieldBinder<MiniGame16>& b);

    // The open table (0 to 2), -1 when the story opened none.
    int OpenTable() const { return table_; }
    // Lays the dish selected in the bag on table `t`.
    void Serve(int t);
    // Clears the open table, turning the reset button half a turn.
    void Reset();

    void Start() override;

private:
    GameObject* Table() const;
    // The first hidden place of the open table, null when every place is laid.
    GameObject* FreePlace() const;
    void Lay(GameObject* place, int firstFood, int lastFood);
    void Complete();
    Task IEShowShadow();
    void Skip();

    int table_ = -1;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace lantern
