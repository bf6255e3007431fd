// Puzzle 9, the cooking pot: the missing ingredient, dragging ingredients in, the brew's check, the
// potion from the centipede and the bottle in either order, and what a later visit shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame9.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

// Cooks in the pot by dragging ingredients and tapping with held items, then checks the list
// materialInPot, the pot's pictures, switches and items. Child k of Materials is an ingredient and
// child k of Pot is its picture once inside; entries 6 and 7 are the centipede and the bottle,
// which come from items 22 and 27. Dragging works only once switch 298 is on, so most tests begin
// with OpenReady. Stirring and pouring keep events().isRunEvent on, and tests wait them out before
// checking the result.
class MiniGame9Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        for (int item : {14, 16, 22, 27, 28}) AddItem(item);
    }
    // Looks the component up on each call, so it follows the puzzle that is open now and gives
    // null when there is none.
    MiniGame9* Pot() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame9>() : nullptr;
    }
    GameObject* Ingredient(int k) { return Piece("Materials")->GetChild(k); }
    GameObject* InPot(int k) { return Piece("Pot")->GetChild(k); }
    glm::vec2 PotCentre() { return glm::vec2(Piece("Pot")->position()); }
    // Drags ingredient k to `offset` from the pot's position.
    void DropAt(int k, glm::vec2 offset) { DragObject(Ingredient(k), PotCentre() + offset); }
    // 0.3 is well within the one unit at which a dropped ingredient is taken.
    void DropIn(int k) { DropAt(k, {0.0f, 0.3f}); }
    bool AtHome(int k) {
        const glm::vec3 p = Ingredient(k)->position();
        const glm::vec3 home = Pot()->materialsPos[k];
        return glm::length(p - home) < 1e-4f;
    }
    int Order(GameObject* o) { return o->GetComponent<SpriteRenderer>()->sortingOrder; }
    void OpenReady() {
        SetSwitches({{298, true}});
        ASSERT_NE(OpenAs<MiniGame9>(9), nullptr);
    }
};

TEST_F(MiniGame9Test, NothingCanBeDraggedBeforeTheMissingIngredientIsPlaced) {
    ASSERT_NE(OpenAs<MiniGame9>(9), nullptr);
    // Ingredient 2 is not the missing one, which is 1, yet it is locked too until switch 298 is
    // on.
    DropIn(2);
    EXPECT_TRUE(Ingredient(2)->activeSelf());
    EXPECT_TRUE(AtHome(2));
    EXPECT_TRUE(Pot()->materialInPot.empty());
}

TEST_F(MiniGame9Test, OnlyItem14FillsTheMissingIngredientWhichCanThenGoIn) {
    ASSERT_NE(OpenAs<MiniGame9>(9), nullptr);
    Hold(27);
    TapObject(Ingredient(1));
    EXPECT_FALSE(SwitchOn(298));
    EXPECT_TRUE(Holds(27));

    Hold(14);
    TapObject(Ingredient(1));
    EXPECT_TRUE(SwitchOn(298));
    EXPECT_FALSE(Holds(14));
    // The placed ingredient fades in, so its alpha is read only after 1.1 s.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Alpha(Ingredient(1)), 1.0f);
    DropIn(1);
    EXPECT_EQ(Pot()->materialInPot, std::vector<int>{1});
}

struct Drop {
    const char* name;
    float distance;  // from the pot's position
    bool inPot;
    friend void PrintTo(const Drop& d, std::ostream* os) { *os << d.name; }
};

class MiniGame9Drop : public MiniGame9Test, public ::testing::WithParamInterface<Drop> {};

TEST_P(MiniGame9Drop, AnIngredientGoesInWithinOneUnitOfThePotAndBackHomeOtherwise) {
    OpenReady();
    // The two distances, 0.9 and 1.2, lie on either side of the one-unit limit.
    DropAt(3, {GetParam().distance, 0.0f});
    if (GetParam().inPot) {
        EXPECT_EQ(Pot()->materialInPot, std::vector<int>{3});
        EXPECT_FALSE(Ingredient(3)->activeSelf());
        EXPECT_TRUE(InPot(3)->activeSelf());
        EXPECT_EQ(Order(InPot(3)), 13);
        EXPECT_EQ(Sounds("效果音17"), 1);
    } else {
        EXPECT_TRUE(Pot()->materialInPot.empty());
        EXPECT_TRUE(Ingredient(3)->activeSelf());
        EXPECT_TRUE(AtHome(3));
        EXPECT_EQ(Order(Ingredient(3)), 20);
        EXPECT_FALSE(InPot(3)->activeSelf());
        EXPECT_EQ(Sounds("效果音17"), 0);
    }
    // num must be back at -1 however the drop ended.
    EXPECT_EQ(Pot()->num, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame9Drop,
                         ::testing::Values(Drop{"close", 0.9f, true}, Drop{"far", 1.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Brew {
    const char* name;
    std::vector<int> ingredients;
    bool right;
    friend void PrintTo(const Brew& b, std::ostream* os) { *os << b.name; }
};

class MiniGame9Brew : public MiniGame9Test, public ::testing::WithParamInterface<Brew> {};

TEST_P(MiniGame9Brew, FiveRightIngredientsInAnyOrderMakeTheBrewAndAWrongFiveEmptyThePot) {
    const Brew& b = GetParam();
    OpenReady();
    // No button starts the check; it runs as the fifth ingredient goes in.
    for (int k : b.ingredients) DropIn(k);
    if (b.right) {
        EXPECT_TRUE(events().isRunEvent) << "stirring";
        TapPiece("ExitBtn");
        EXPECT_NE(Puzzle(), nullptr) << "no leaving while it stirs";
        // 4.5 s outlasts the stirring, which plays its sound four times and then gives item 16.
        Seconds(4.5f);
        EXPECT_FALSE(events().isRunEvent);
        EXPECT_TRUE(SwitchOn(300));
        EXPECT_TRUE(Holds(16));
        EXPECT_EQ(Sounds("效果音16"), 4);
        return;
    }
    EXPECT_FALSE(events().isRunEvent);
    EXPECT_FALSE(SwitchOn(300));
    EXPECT_FALSE(Holds(16));
    EXPECT_TRUE(Pot()->materialInPot.empty());
    // A failed brew undoes all five drops: the ingredients are back in their places and the pot's
    // pictures are hidden.
    for (int k = 0; k < Piece("Materials")->childCount(); ++k) {
        EXPECT_TRUE(Ingredient(k)->activeSelf()) << k;
        EXPECT_TRUE(AtHome(k)) << k;
    }
    for (int k = 0; k < Piece("Pot")->childCount(); ++k) EXPECT_FALSE(InPot(k)->activeSelf()) << k;
}

// The last case also drops five, so the check does run; it fails because ingredient 0 stands in
// for 5.
INSTANTIATE_TEST_SUITE_P(Cases, MiniGame9Brew,
                         ::testing::Values(Brew{"in_order", {1, 2, 3, 4, 5}, true},
                                           Brew{"shuffled", {5, 3, 1, 4, 2}, true},
                                           Brew{"with_the_wrong_one", {0, 1, 2, 3, 4}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame9Test, TheCentipedeInThePotMakesFourIngredientsAFailedFive) {
    SetSwitches({{298, true}, {509, true}});
    ASSERT_NE(OpenAs<MiniGame9>(9), nullptr);
    EXPECT_EQ(Pot()->materialInPot, std::vector<int>{6});
    EXPECT_TRUE(InPot(6)->activeSelf());
    // The centipede already counts as one, so the fourth drop makes 1 + 4 = 5 and sets off the
    // check, which fails on 6, 1, 2, 3, 4.
    for (int k : {1, 2, 3, 4}) DropIn(k);
    EXPECT_TRUE(Pot()->materialInPot.empty());
    EXPECT_FALSE(InPot(6)->activeSelf()) << "the pot picture is emptied";
    EXPECT_TRUE(SwitchOn(509)) << "the switch stays";
    EXPECT_FALSE(Holds(16));
}

struct Potion {
    const char* name;
    int first, second;
    friend void PrintTo(const Potion& p, std::ostream* os) { *os << p.name; }
};

class MiniGame9Potion : public MiniGame9Test, public ::testing::WithParamInterface<Potion> {};

TEST_P(MiniGame9Potion, TheCentipedeAndTheBottleMakeThePotionInEitherOrder) {
    OpenReady();
    // Only the bottle needs a wait between taps, since the pot takes nothing while it pours. With
    // the bottle first, the centipede goes in after those 4 s.
    for (int item : {GetParam().first, GetParam().second}) {
        Hold(item);
        TapPiece("Pot");
        if (item == 27) {
            EXPECT_TRUE(events().isRunEvent) << "pouring";
            Seconds(4.0f);
        }
    }
    Seconds(4.5f);
    EXPECT_FALSE(events().isRunEvent);
    EXPECT_TRUE(SwitchOn(509));
    EXPECT_TRUE(SwitchOn(510));
    EXPECT_TRUE(SwitchOn(2022));
    EXPECT_FALSE(Holds(22));
    EXPECT_FALSE(Holds(27));
    EXPECT_TRUE(Holds(28));
    // Entry 7 must appear once, whichever of the two items went in first.
    EXPECT_EQ(std::count(Pot()->materialInPot.begin(), Pot()->materialInPot.end(), 7), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame9Potion,
                         ::testing::Values(Potion{"centipede_first", 22, 27},
                                           Potion{"bottle_first", 27, 22}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame9Test, ThePotIgnoresTapsWhileTheBottlePours) {
    OpenReady();
    Hold(27);
    TapPiece("Pot");
    Seconds(0.5f);
    // The bottle is held again half a second into the pour, so a pot that still listened would add
    // a second 7.
    Hold(27);
    TapPiece("Pot");
    Seconds(5.0f);
    EXPECT_EQ(std::count(Pot()->materialInPot.begin(), Pot()->materialInPot.end(), 7), 1)
        << "one pour only";
    EXPECT_FALSE(events().isRunEvent);
}

TEST_F(MiniGame9Test, ACentipedeAddedAfterTheBrewIsSeenInThePot) {
    OpenReady();
    for (int k : {1, 2, 3, 4, 5}) DropIn(k);
    // Waits until the stirring is over, since it fades the pictures in the pot; the centipede
    // added next must show at full alpha.
    Seconds(4.5f);
    ASSERT_TRUE(Holds(16));
    Hold(22);
    TapPiece("Pot");
    EXPECT_TRUE(InPot(6)->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(InPot(6)), 1.0f) << "not left faded by the stir";
}

TEST_F(MiniGame9Test, LaterVisitsShowWhatTheSwitchesRecord) {
    // These switches describe a finished puzzle: the missing ingredient placed, the brew made, and
    // the centipede and the bottle both added.
    SetSwitches({{298, true}, {300, true}, {509, true}, {510, true}});
    ASSERT_NE(OpenAs<MiniGame9>(9), nullptr);
    EXPECT_TRUE(Ingredient(0)->activeSelf());
    // After the brew the ingredients from 1 upward are gone, and only the wrong one, 0, is left
    // out.
    for (int k = 1; k < Piece("Materials")->childCount(); ++k)
        EXPECT_FALSE(Ingredient(k)->activeSelf()) << k;
    EXPECT_EQ(Pot()->materialInPot, (std::vector<int>{6, 7}));
    EXPECT_TRUE(InPot(6)->activeSelf());
    EXPECT_TRUE(InPot(7)->activeSelf());
    // Pictures are layered from 13 by their place in materialInPot: 6 is first at 13 + 0, and 7 is
    // second at 13 + 1 = 14.
    EXPECT_EQ(Order(InPot(6)), 13);
    EXPECT_EQ(Order(InPot(7)), 14) << "the later addition lies on top";
    EXPECT_EQ(Alpha(Ingredient(1)), 1.0f);
}

}  // namespace
}  // namespace lantern::test
