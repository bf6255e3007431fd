// Puzzle 16, the serving table: the story's switches open one table; dishes from the bag are laid
// on it until their sum meets its bill; a wrong item, a full table and an overshoot lay nothing or
// never match; the reset clears the table while it is at rest; a served order sets its switches,
// runs the shadow and plays its table's group; the third order takes the dishes; the ad skip lays
// the order for the player who holds both dishes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame16.h"
#include "minigames/PuzzleBFixture.h"
#include "minigames/PuzzleKit.h"

namespace lantern::test {
namespace {

// Serves dishes by selecting an item in the bag and tapping the open table, then compares the sum,
// the dishes drawn and the story's switches. The arrays run by table: the switch that opens it,
// the one set when it is served, the one then cleared, and the dialog group after the shadow. The
// bills are 230, 180 and 210, paid in dishes of 50 and 20. A table is chosen as the puzzle opens,
// so switches are set first, and tests that visit several tables turn each opening switch off
// afterwards.
constexpr int kCheap = 33;  // a dish worth 20
constexpr int kDear = 34;   // a dish worth 50
// An item that is no dish; the table must take no notice of it.
constexpr int kStranger = 12;
constexpr int kNoRoom = 236;
constexpr int kTableSwitch[] = {500, 501, 502};
constexpr int kServed[] = {461, 462, 463};
// The numbers do not run on from one table to the next, so they are looked up by table and not
// computed.
constexpr int kPending[] = {748, 749, 460};
constexpr int kServedGroup[] = {237, 238, 239};
constexpr int kTable2Shown = 1200;
// One way of meeting each table's bill.
const std::vector<int> kOrder[] = {
    {34, 34, 34, 33, 33, 33, 33}, {34, 34, 33, 33, 33, 33}, {34, 34, 34, 33, 33, 33}};

class MiniGame16Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddDialogGroup(kNoRoom, "桌上摆不下了。");
        for (int g : kServedGroup) AddDialogGroup(g, "影子俯在桌上。");
        AddItem(kCheap, "小菜");
        AddItem(kDear, "整鱼");
        AddItem(kStranger, "蛐蛐");
    }
    // The switches go first, because the puzzle reads them while it opens.
    MiniGame16* OpenWith(std::initializer_list<std::pair<int, bool>> switches) {
        SetSwitches(switches);
        return OpenAs<MiniGame16>(16);
    }
    // Table `t` opens only if no lower table's switch is still on, since the first one on wins.
    MiniGame16* OpenTable(int t) { return OpenWith({{kTableSwitch[t], true}}); }
    MiniGame16* Game() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame16>() : nullptr;
    }
    std::string TablePath(int t) { return "Tables/Table" + std::to_string(t); }
    GameObject* Table(int t) { return Piece(TablePath(t)); }
    // Taps the open table with `item` selected (0: nothing selected).
    void Serve(int item) {
        // Hold also puts the item in the bag, so a test need not give it beforehand.
        if (item)
            Hold(item);
        else
            bag()->currentItemIndex = 0;
        // Needs a table to be open: with none, OpenTable() is -1 and the path names no piece.
        TapPiece(TablePath(Game()->OpenTable()));
    }
    void ServeAll(const std::vector<int>& items) {
        for (int item : items) Serve(item);
    }
    // The value of each dish on the table, by its place: 50 or 20 from its picture.
    std::vector<int> Dishes(int t) {
        std::vector<int> values;
        for (const auto& place : Table(t)->children()) {
            // Hidden places are skipped, so the result lists the laid dishes without gaps and its
            // size is their number.
            if (!place->activeSelf()) continue;
            const std::string name = puzzle::SpriteName(place.get());
            // The dish worth 50 has three pictures and the one worth 20 has two. Another picture
            // gives -1, so it fails the comparison and does not pass for a dish.
            values.push_back(name == "Dish0" || name == "Dish1" || name == "Dish2" ? 50
                             : name == "Dish3" || name == "Dish4"                  ? 20
                                                                                   : -1);
        }
        return values;
    }
    // Lets the shadow finish (at most eight steps of half a second).
    void LetShadowPass() { Seconds(5.0f); }
    float ResetAngle() { return Piece("ResetBtn")->localEulerZ(); }
};

struct TableCase {
    const char* name;
    std::vector<int> on;  // switches on at opening
    int shown;            // -1: none
    bool table2Shown;     // switch 1200 afterwards
    friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

class MiniGame16Tables : public MiniGame16Test, public ::testing::WithParamInterface<TableCase> {};

TEST_P(MiniGame16Tables, TheFirstTableSwitchOnOpensItsTableAloneAndTable2IsRemembered) {
    const TableCase& c = GetParam();
    for (int s : c.on) data().SetSwitch(s, true);
    MiniGame16* game = OpenAs<MiniGame16>(16);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->OpenTable(), c.shown);
    for (int t = 0; t < MiniGame16::kTables; ++t) {
        // When no table is expected `shown` is -1, which equals no index, so all of them must be
        // hidden.
        EXPECT_EQ(Table(t)->activeSelf(), t == c.shown) << "table " << t;
        EXPECT_TRUE(Dishes(t).empty()) << "table " << t << " starts bare";
    }
    // Table 2 is remembered only when it is the one opened: with 500 and 502 both on, table 0
    // opens and 1200 stays off.
    EXPECT_EQ(SwitchOn(kTable2Shown), c.table2Shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame16Tables,
                         ::testing::Values(TableCase{"table0", {500}, 0, false},
                                           TableCase{"table1", {501}, 1, false},
                                           TableCase{"table2", {502}, 2, true},
                                           TableCase{"table0_before_table2", {500, 502}, 0, false},
                                           TableCase{"table1_before_table2", {501, 502}, 1, false},
                                           TableCase{"table0_before_table1", {500, 501}, 0, false},
                                           TableCase{"none", {}, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One run of taps and the state it must leave, whether the bill is met, missed or overshot.
struct OrderCase {
    const char* name;
    int table;
    std::vector<int> items;  // selected for each tap, in order
    int price;               // the sum afterwards
    bool served;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class MiniGame16Orders : public MiniGame16Test, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(MiniGame16Orders, TheOrderIsServedTheMomentTheDishesMeetTheBillExactly) {
    const OrderCase& c = GetParam();
    MiniGame16* game = OpenTable(c.table);
    ASSERT_NE(game, nullptr);
    int expected = 0;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        // Asked before each tap, so an order completed by anything but the last dish is caught at
        // the tap that follows.
        EXPECT_FALSE(game->isComplete) << "served early, before tap " << i;
        Serve(c.items[i]);
        // Counts anything other than the dear dish as 20, so the cases may list only the two
        // dishes.
        expected += c.items[i] == kDear ? 50 : 20;
        EXPECT_EQ(game->price, expected);
    }
    EXPECT_EQ(game->price, c.price);
    EXPECT_EQ(game->foodCount, static_cast<int>(c.items.size()));
    std::vector<int> laid;
    for (int item : c.items) laid.push_back(item == kDear ? 50 : 20);
    EXPECT_EQ(Dishes(c.table), laid) << "in the order they were laid";
    EXPECT_EQ(game->isComplete, c.served);
    EXPECT_EQ(SwitchOn(kServed[c.table]), c.served);
    // Just one order is served here, and the dishes are taken only with the third. Each case uses
    // both of them, so both are in the bag by now.
    EXPECT_TRUE(Holds(kCheap) && Holds(kDear)) << "the dishes stay in the bag";
}

// The overshoot goes from 200 to 220 and so steps over the bill of 210. The last case lays 210 on
// table 0, whose bill is 230, to show that each table keeps to its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame16Orders,
    ::testing::Values(
        OrderCase{"table0_230", 0, {34, 33, 34, 33, 33, 34, 33}, 230, true},
        OrderCase{"table1_180", 1, {33, 33, 34, 33, 33, 34}, 180, true},
        OrderCase{"table2_210", 2, {34, 34, 34, 33, 33, 33}, 210, true},
        OrderCase{"table1_50_then_20_is_70", 1, {34, 33}, 70, false},
        OrderCase{"table2_overshoot_never_matches", 2, {34, 34, 34, 34, 33}, 220, false},
        OrderCase{"table0_right_sum_of_other_table", 0, {34, 34, 34, 33, 33, 33}, 210, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame16Test, NoItemOrAStrangerLaysNothingAndSaysNothing) {
    MiniGame16* game = OpenTable(1);
    ASSERT_NE(game, nullptr);
    // With both dishes in the bag, the selected item alone decides that nothing is laid.
    Give(kCheap);
    Give(kDear);
    Serve(0);
    Serve(kStranger);
    // Gives a dialog the chance to appear before its absence is checked.
    Frame();
    EXPECT_TRUE(Dishes(1).empty());
    EXPECT_EQ(game->price, 0);
    EXPECT_EQ(game->foodCount, 0);
    EXPECT_EQ(DialogShown(), 0);
}

TEST_F(MiniGame16Test, TheEighthDishIsRefusedUntilTheTableIsReset) {
    for (int t = 0; t < MiniGame16::kTables; ++t) {
        SCOPED_TRACE(t);
        MiniGame16* game = OpenTable(t);
        ASSERT_NE(game, nullptr);
        // Seven small dishes fill the table at 140, below the lowest bill of 180, so it is full
        // without being served.
        ServeAll({33, 33, 33, 33, 33, 33, 33});
        ASSERT_EQ(game->foodCount, MiniGame16::kMostDishes);
        Serve(kCheap);
        EXPECT_EQ(DialogShown(), kNoRoom);
        EXPECT_EQ(Dishes(t).size(), 7u);
        // The refused dish must not reach the sum either, or it would read 160.
        EXPECT_EQ(game->price, 140);
        FinishDialog();

        TapPiece("ResetBtn");
        EXPECT_TRUE(Dishes(t).empty());
        EXPECT_EQ(game->foodCount, 0);
        // The first dish after the reset must be accepted and stand alone, which shows that the
        // places were freed and not only hidden.
        Serve(kDear);
        EXPECT_EQ(Dishes(t), std::vector<int>{50});
        EXPECT_EQ(DialogShown(), 0);
        TapPiece("ExitBtn");
        Frame();
        ASSERT_EQ(Puzzle(), nullptr);
        // Left on, this switch would open the same table again in the next round, as the lower
        // table wins.
        data().SetSwitch(kTableSwitch[t], false);
    }
}

TEST_F(MiniGame16Test, TheResetTurnsHalfWayAndIgnoresTapsWhileTurning) {
    MiniGame16* game = OpenTable(2);
    ASSERT_NE(game, nullptr);
    ServeAll({34, 33});
    TapPiece("ResetBtn");
    EXPECT_TRUE(Dishes(2).empty());
    EXPECT_EQ(game->price, 0);

    // Early in the turn: a dish can be laid now, but the second tap on the reset is ignored, so
    // that dish has to stay.
    Seconds(0.2f);
    Serve(kDear);
    TapPiece("ResetBtn");
    EXPECT_EQ(Dishes(2), std::vector<int>{50}) << "tapped while turning";
    Seconds(0.5f);
    // Just one half turn, so the tap made during the turn was not saved up for later.
    EXPECT_NEAR(ResetAngle(), 180.0f, 0.5f);

    TapPiece("ResetBtn");
    EXPECT_TRUE(Dishes(2).empty());
    Seconds(0.6f);
    // After two half turns the angle may read as just above 0 or just below 360, and both are the
    // starting position.
    EXPECT_TRUE(ResetAngle() < 0.5f || ResetAngle() > 359.5f) << ResetAngle();
    // Makes exactly 210; the 50 laid before, if it still counted, would carry the sum past the
    // bill.
    ServeAll({34, 34, 34, 33, 33, 33});
    EXPECT_TRUE(game->isComplete) << "the sum starts again from nothing";
}

TEST_F(MiniGame16Test, AServedOrderRunsTheShadowThenItsGroupAndOnlyThenLetsThePlayerGo) {
    for (int t = 0; t < MiniGame16::kTables; ++t) {
        SCOPED_TRACE(t);
        // The pending switch is turned on first so that serving the order can be seen to turn it
        // off.
        SetSwitches({{kPending[t], true}});
        MiniGame16* game = OpenTable(t);
        ASSERT_NE(game, nullptr);
        GameObject* above = Piece("Shadow/Above");
        GameObject* below = Piece("Shadow/Below");
        const float aboveStart = above->localPosition().y;
        const float belowStart = below->localPosition().y;
        // The upper half must start above its stopping height, otherwise there would be no fall to
        // measure.
        ASSERT_GT(aboveStart, MiniGame16::kShadowStop);
        ServeAll(kOrder[t]);
        ASSERT_TRUE(game->isShowShadow);
        const int laid = game->foodCount;
        EXPECT_TRUE(SwitchOn(kServed[t]));
        EXPECT_FALSE(SwitchOn(kPending[t]));

        // The shadow is still on its way here, so the taps on exit and reset meet a served but
        // unfinished table.
        Seconds(0.2f);
        TapPiece("ExitBtn");
        Frame();
        EXPECT_NE(Puzzle(), nullptr) << "the exit waits for the shadow";
        TapPiece("ResetBtn");
        EXPECT_FALSE(Dishes(t).empty()) << "a served table is not cleared";

        LetShadowPass();
        EXPECT_FALSE(game->isShowShadow);
        const float fell = aboveStart - above->localPosition().y;
        EXPECT_LE(above->localPosition().y, MiniGame16::kShadowStop);
        // The fall goes by whole steps and ends with the first that reaches or passes the stop, so
        // the final height lies less than one step below it.
        EXPECT_GT(above->localPosition().y, MiniGame16::kShadowStop - MiniGame16::kShadowStep);
        // The lower half rises by as much as the upper one fell.
        EXPECT_NEAR(below->localPosition().y - belowStart, fell, 1e-3f) << "the two close alike";
        EXPECT_EQ(DialogShown(), kServedGroup[t]);
        FinishDialog();

        // The shadow and the dialog are over, so only the served order itself can still refuse
        // this dish.
        Hold(kDear);
        TapPiece(TablePath(t));
        EXPECT_EQ(game->foodCount, laid) << "nothing more is laid on a served table";
        TapPiece("ExitBtn");
        Frame();
        EXPECT_EQ(Puzzle(), nullptr);
        EXPECT_FALSE(HostShown());
        data().SetSwitch(kTableSwitch[t], false);
    }
}

TEST_F(MiniGame16Test, APuzzleTakenAwayDuringTheShadowEndsItThereAndKeepsTheServedOrder) {
    ASSERT_NE(OpenTable(2), nullptr);
    ServeAll(kOrder[2]);
    Seconds(0.5f);
    // Takes the puzzle out of the host in the middle of the shadow, without the exit button, which
    // would wait.
    host()->CloseAndDiscard();
    // Waits as long as the whole shadow would have needed, so a step still running after the
    // removal would show its effect.
    LetShadowPass();
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_EQ(DialogShown(), 0) << "the table's group belongs to the shadow's end";
    // This switch is set when the bill is met, before the shadow, so the removal does not undo it.
    EXPECT_TRUE(SwitchOn(kServed[2]));
    EXPECT_FALSE(events().isRunEvent);
}

TEST_F(MiniGame16Test, OnlyTheThirdOrderTakesTheDishesAndEachClosesTheBag) {
    // Table 1 comes last on purpose: being the third order served is what takes the dishes, not
    // the number of the table.
    for (int t : {2, 0, 1}) {
        SCOPED_TRACE(t);
        ASSERT_NE(OpenTable(t), nullptr);
        std::vector<int> order = kOrder[t];
        const int last = order.back();
        // The last dish is kept back so that the bag can be opened just before the order is
        // completed and be seen to close.
        order.pop_back();
        ServeAll(order);
        bag()->OpenItemPanel();
        // Lets the panel finish opening; otherwise a bag that had never opened would pass for one
        // that was closed.
        Seconds(0.5f);
        ASSERT_TRUE(bag()->IsOpen());
        Serve(last);
        Seconds(0.5f);
        EXPECT_FALSE(bag()->IsOpen());
        const bool third = t == 1;
        EXPECT_EQ(Holds(kCheap), !third);
        EXPECT_EQ(Holds(kDear), !third);
        LetShadowPass();
        FinishDialog();
        TapPiece("ExitBtn");
        Frame();
        data().SetSwitch(kTableSwitch[t], false);
    }
    // All three served switches remain on, so no later order cleared an earlier one.
    for (int s : kServed) EXPECT_TRUE(SwitchOn(s));
}

TEST_F(MiniGame16Test, LeavingAndComingBackStartsTheTableBare) {
    ASSERT_NE(OpenTable(0), nullptr);
    ServeAll({34, 33, 33});
    TapPiece("ExitBtn");
    Frame();
    ASSERT_EQ(Puzzle(), nullptr);

    // The switch of table 0 is still on from the first visit, so the same table opens again.
    MiniGame16* game = OpenAs<MiniGame16>(16);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Dishes(0).empty());
    EXPECT_EQ(game->price, 0);
    // The 90 laid on the first visit would push this order of 230 past the bill if it had been
    // kept.
    ServeAll(kOrder[0]);
    EXPECT_TRUE(game->isComplete);
}

TEST_F(MiniGame16Test, AServedTableOpenedAgainCanBeServedAgain) {
    // The table counts as served from the start, yet its opening switch still opens it, bare and
    // ready for a new order.
    SetSwitches({{kServed[1], true}});
    MiniGame16* game = OpenTable(1);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Dishes(1).empty()) << "no served order is drawn";
    ServeAll(kOrder[1]);
    EXPECT_TRUE(game->isComplete);
}

struct SkipCase {
    const char* name;
    std::vector<int> held;
    std::vector<int> on;  // switches on at opening
    bool shown;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class MiniGame16SkipShown : public MiniGame16Test,
                            public ::testing::WithParamInterface<SkipCase> {};

TEST_P(MiniGame16SkipShown, TheSkipIsOfferedOnlyWithBothDishesInTheBagAndATableOpen) {
    const SkipCase& c = GetParam();
    // Bag and switches are filled before the opening, so the state of the button is the one the
    // puzzle starts with.
    for (int item : c.held) Give(item);
    for (int s : c.on) data().SetSwitch(s, true);
    ASSERT_NE(OpenAs<MiniGame16>(16), nullptr);
    EXPECT_EQ(Piece("SkipBtn")->activeSelf(), c.shown);
}

// One dish is not enough, whichever it is, and two dishes without an open table have no order to
// lay.
INSTANTIATE_TEST_SUITE_P(Cases, MiniGame16SkipShown,
                         ::testing::Values(SkipCase{"none", {}, {500}, false},
                                           SkipCase{"cheap_only", {33}, {500}, false},
                                           SkipCase{"dear_only", {34}, {501}, false},
                                           SkipCase{"both", {33, 34}, {502}, true},
                                           SkipCase{"both_but_no_table", {33, 34}, {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dishes expected on a table after the skip, by value, small ones first.
struct LaidCase {
    const char* name;
    int table;
    std::vector<int> dishes;  // by place
    friend void PrintTo(const LaidCase& c, std::ostream* os) { *os << c.name; }
};

class MiniGame16Skip : public MiniGame16Test, public ::testing::WithParamInterface<LaidCase> {};

TEST_P(MiniGame16Skip, TheVideoLaysTheOrderSmallDishesFirstAndServesIt) {
    const LaidCase& c = GetParam();
    Give(kCheap);
    Give(kDear);
    MiniGame16* game = OpenTable(c.table);
    ASSERT_NE(game, nullptr);
    // Two dear dishes lie in the first places, where the skip must put small ones, so it has to
    // replace them and not add to them.
    ServeAll({34, 34});

    TapPiece("SkipBtn");
    // Without a watched video the order stays open and the button stays, so the same skip can be
    // taken again below.
    CloseVideoEarly();
    EXPECT_FALSE(game->isComplete);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Reported("showAds_skip"), 0);

    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_TRUE(game->isComplete);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    // For table 1 that is four times 20 and two times 50, which makes its bill of 180; the 100
    // laid by hand is gone.
    EXPECT_EQ(Dishes(c.table), c.dishes);
    EXPECT_TRUE(SwitchOn(kServed[c.table]));
    EXPECT_EQ(Reported("showAds_skip"), 1);
    // A skipped order goes through the same shadow and ends in the same group as one laid by hand.
    LetShadowPass();
    EXPECT_EQ(DialogShown(), kServedGroup[c.table]);
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame16Skip,
                         ::testing::Values(LaidCase{"table0", 0, {20, 20, 20, 20, 50, 50, 50}},
                                           LaidCase{"table1", 1, {20, 20, 20, 20, 50, 50}},
                                           LaidCase{"table2", 2, {20, 20, 20, 50, 50, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::test
