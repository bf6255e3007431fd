// Where the player arrives on a map against the map's walkable width, which the game takes from
// the background picture (SVG width or viewBox, PNG header, side-file pixels per unit) less 1.7
// units times the player's scale at each end; and the objects he must reach behind a walking limit.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

// Puzzle 15 puts the player at x -19 on map 30: the background must be at least
// 2 × (19 + 1.7) = 41.4 units, 4140 pixels at 100 per unit, wide.
constexpr int kTunedMap = 30;

auto Background(std::function<void(LintFixture&)> write) {
    return [=](LintFixture& f) {
        f.Record("MapData", kTunedMap)["mapImageIndex"] = std::to_string(kTunedMap);
        write(f);
    };
}
auto SvgOf(int width) {
    return Background([=](LintFixture& f) { f.Svg("Map", "30", width); });
}
auto PngOf(unsigned width) {
    return Background([=](LintFixture& f) { f.Png("Map", "30", width, 1080); });
}
auto ViewBoxOf(int width) {
    return Background([=](LintFixture& f) {
        f.File("SpriteAtlas/Map/30.svg", "<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 " +
                                             std::to_string(width) + " 1080\"></svg>");
    });
}
auto SvgWithPixelsPerUnit(int width, int pixelsPerUnit) {
    return Background([=](LintFixture& f) {
        f.Svg("Map", "30", width);
        f.File("SpriteAtlas/Map/30.json",
               "{\"pixelsPerUnit\": " + std::to_string(pixelsPerUnit) + "}");
    });
}

const std::vector<Brief> kTooNarrow{Err(Kind::Arrival, "MapData", kTunedMap)};

class ArrivalTest : public LintCaseTest {};
TEST_P(ArrivalTest, ReportsExactlyTheArrivalsOutsideTheWalkableWidth) {
    RunCase();
}

const Case kArrivals[] = {
    {"SvgJustWideEnough", SvgOf(4140), {}},
    {"SvgTooNarrow", SvgOf(4130), kTooNarrow,
     "MapData 30: puzzle 15 at the start of chapter 2 puts the player at x -19 on map 30, "
     "outside its walkable width -18.95 to 18.95 (background 41.3 units wide, player scale 1)"},
    {"PngJustWideEnough", PngOf(4140), {}},
    {"PngTooNarrow", PngOf(4130), kTooNarrow},
    {"ViewBoxJustWideEnough", ViewBoxOf(4140), {}},
    {"ViewBoxTooNarrow", ViewBoxOf(4130), kTooNarrow},
    {"SideFilePixelsPerUnitWideEnough", SvgWithPixelsPerUnit(2070, 50), {}},
    {"SideFilePixelsPerUnitTooNarrow", SvgWithPixelsPerUnit(2065, 50), kTooNarrow},
    {"LargerPlayerNarrowsTheWidth",
     [](LintFixture& f) {
         SvgOf(4140)(f);
         f.Record("MapData", kTunedMap)["playerScale"] = "2";
     },
     kTooNarrow, "player scale 2"},
    {"NewGameArrival",
     [](LintFixture& f) {
         f.Record("MapData", 1)["mapImageIndex"] = "1";
         f.Svg("Map", "1", 2530);
     },
     {Err(Kind::Arrival, "MapData", 1)},
     "puzzle 6 at the end of the opening scene puts the player at x -11 on map 1"},
    {"ObjectMapChange",
     [](LintFixture& f) { f.Record("MapEventData", 1001)["switchMap"] = "13(43.5,0)"; },
     {Err(Kind::Arrival, "MapEventData", 1001)},
     "MapEventData 1001: \"switchMap\" puts the player at x 43.5 on map 13"},
    {"ObjectMapChangeInside",
     [](LintFixture& f) { f.Record("MapEventData", 1001)["switchMap"] = "13(43.3,0)"; },
     {}},
    {"EventMapChange",
     [](LintFixture& f) {
         f.Record("AutoEventData", LintFixture::kEnemyEvent)["switchMap"] = "13,-44,0";
     },
     {Err(Kind::Arrival, "AutoEventData", LintFixture::kEnemyEvent)}},
    {"PlayerPosition",
     [](LintFixture& f) { f.Record("MapData", 13)["playerPos"] = "0,0|44,-0.26"; },
     {Err(Kind::Arrival, "MapData", 13)},
     "\"playerPos\" entry 1 (arriving from the right) puts the player at x 44"},
    {"NoWalkableWidth",
     [](LintFixture& f) {
         f.Record("MapData", 13)["mapImageIndex"] = "7";
         f.Svg("Map", "7", 300);
     },
     {Err(Kind::Arrival, "MapData", 13)},
     "the map has no walkable width (background 3 units wide, player scale 1; it needs at "
     "least 3.4)"},
    {"SizeUnreadable",
     [](LintFixture& f) {
         f.Record("MapData", 13)["mapImageIndex"] = "8";
         f.File("SpriteAtlas/Map/8.svg", "<svg><rect width=\"5\" height=\"5\"/></svg>");
     },
     {Warn(Kind::Incomplete, "MapData", 13)},
     "arrival positions are not checked"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ArrivalTest, ::testing::ValuesIn(kArrivals), CaseName);

// The object that opens puzzle 1 stands on map 1; its picture is 1 unit wide, and the player's
// box reaches 0.4 units past the limit he stops at. The limits wait on switches the story sets
// (89 and 127, which puzzles 1 and 4 read).
const int kUsed = LintFixture::PuzzleObject(1);

auto BehindLimit(std::string limitKey, std::string limit, std::string pos,
                 std::string needs = "89") {
    return [=](LintFixture& f) {
        f.Record("MapData", kFirstMap)[limitKey] = limit;
        f.Record("MapEventData", kUsed)["pos"] = pos;
        f.Record("MapEventData", kUsed)["requireSwitch"] = needs;
    };
}
auto BehindRight(std::string pos, std::string needs = "89") {
    return BehindLimit("mapRightLimit", "2,89", pos, needs);
}

auto Hung(std::string pos) {
    return Then(Set("MapData", kFirstMap, "playerPos", "-5,0|5,0"),
                Set("MapEventData", kUsed, "pos", pos));
}

const std::vector<Brief> kOutOfReach{Err(Kind::OutOfReach, "MapEventData", kUsed)};

class ReachTest : public LintCaseTest {};
TEST_P(ReachTest, ReportsExactlyTheObjectsBehindALimitThatHoldsWithThem) {
    RunCase();
}

const Case kReach[] = {
    {"BehindTheRightLimit", BehindRight("3,0"), kOutOfReach,
     "MapEventData 1001: stands at x 2.5 to 3.5 on map 1, out of the player's reach behind the "
     "right limit 2"},
    {"JustWithinReach", BehindRight("2.8,0"), {}},
    {"ThereAlsoWithoutTheLimit", BehindRight("3,0", "127"), {}},
    {"NeedsMoreThanTheLimit", BehindRight("3,0", "127|89"), kOutOfReach},
    {"LimitThatAlwaysHolds", BehindLimit("mapRightLimit", "2", "3,0", ""), kOutOfReach},
    {"BehindTheLeftLimit", BehindLimit("mapLeftLimit", "-2,89", "-3,0"), kOutOfReach,
     "behind the left limit -2"},
    {"InFrontOfTheLeftLimit", BehindLimit("mapLeftLimit", "-2,89", "-2.8,0"), {}},
    {"DecorationBehindTheLimit",
     Then(BehindRight("3,0"), Set("MapEventData", kUsed, "btnIconIndex", "0")),
     {}},
    {"LargerPlayerReachesFurther",
     Then(BehindRight("3,0"), Set("MapData", kFirstMap, "playerScale", "2")),
     {}},
    // Up and down: he walks at y 0, his box spanning y -1.2 to 1.1; the picture is 1 unit tall.
    {"AboveHisHead", Hung("0,2"), kOutOfReach,
     "MapEventData 1001: hangs at y 1.5 to 2.5 on map 1, above the player's reach (his box spans "
     "y -1.2 to 1.1)"},
    {"WithinHisHeight", Hung("0,1.5"), {}},
    {"BelowHisFeet", Hung("0,-2"), kOutOfReach, "below the player's reach"},
    {"LargerPlayerReachesHigher",
     Then(Hung("0,2"), Set("MapData", kFirstMap, "playerScale", "2")),
     {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ReachTest, ::testing::ValuesIn(kReach), CaseName);

}  // namespace
}  // namespace lantern::lint::test
