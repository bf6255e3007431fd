// Every puzzle template builds cleanly: every component, field, reference, picture and sound it
// names exists, its pictures draw above the host's backdrop and ignore the map's lights (which may
// be dark), and every piece the code wires a click to has a collider to receive the click.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "minigames/PuzzleBFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

// Opens puzzles through the fixture and inspects the built object tree instead of playing it. A
// Layout row is one test parameter: the test takes the puzzle number from it, reads the log that
// building left behind, walks the sprites found under the open puzzle, and then looks up the
// listed click paths. The sound test at the end stands apart: it needs no scene and looks for
// files on disk.
struct Layout {
    int puzzle;
    std::vector<std::string> clickTargets;       // pieces the code registers click handlers on
    // Compared with an object's bare name, not a path as in clickTargets, so a name listed here
    // excuses any sprite in the puzzle that bears it.
    std::vector<std::string> emptyAtStart = {};  // places whose missing picture means "empty"
    // GoogleTest finds this by argument-dependent lookup, so a failing row reads "puzzle 26"
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const Layout& l, std::ostream* os) { *os << "puzzle " << l.puzzle; }
};

class PuzzleTemplate : public PuzzleBFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(PuzzleTemplate, BuildsCleanlyWithClickablePieces) {
    const Layout& l = GetParam();
    ASSERT_NE(Open(l.puzzle), nullptr);
    for (const std::string& line : log.Lines()) {
        // A plain substring search: for puzzle 2, a line that names MiniGame21 fails the row too.
        // The whole line is printed, as it says what went wrong in the build.
        EXPECT_EQ(line.find("MiniGame" + std::to_string(l.puzzle)), std::string::npos) << line;
        EXPECT_EQ(line.find("sprite"), std::string::npos) << line;
        EXPECT_EQ(line.find("GetChild"), std::string::npos) << line;
    }
    std::vector<SpriteRenderer*> sprites;
    Puzzle()->GetComponentsInChildren<SpriteRenderer>(sprites, true);
    // With no sprites the loop below would pass without having checked anything.
    ASSERT_FALSE(sprites.empty());
    for (SpriteRenderer* s : sprites) {
        const std::string& name = s->gameObject()->name();
        const bool empty =
            std::find(l.emptyAtStart.begin(), l.emptyAtStart.end(), name) != l.emptyAtStart.end();
        if (empty) {
            // The exemption works both ways: a place listed as empty fails once the template gives
            // it a picture, so the list has to follow the template.
            EXPECT_FALSE(s->sprite) << name << " starts empty";
        } else {
            // Asserted rather than expected, because the next check reads through the sprite. The
            // same goes for the material further down.
            ASSERT_TRUE(s->sprite) << name;
            EXPECT_FALSE(s->sprite->placeholder) << name;
        }
        // Layer, order and material are checked for empty places as well, so a picture put there
        // during play already draws where it should.
        EXPECT_EQ(s->sortingLayerName, "UI") << name;
        EXPECT_GT(s->sortingOrder, 0) << name << " would hide under the host's backdrop";
        ASSERT_TRUE(s->sharedMaterial()) << name;
        EXPECT_FALSE(s->sharedMaterial()->lit) << name << " would be dimmed by the map's light";
    }
    // A path that leads nowhere ends the row at once, while a missing collider is only recorded,
    // so one run can report several pieces without one.
    for (const std::string& path : l.clickTargets) {
        GameObject* target = Piece(path);
        ASSERT_NE(target, nullptr) << path;
        EXPECT_NE(target->GetComponent<Collider2D>(), nullptr) << path;
    }
}

// For numbered pieces the rows give samples, often the first and the last, such as Button0 and
// Button15, rather than the full set. Only row 26 fills the third field, since its three holes
// start without a picture. The order of the rows has no meaning, and a new puzzle is covered once
// it has a row here.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, PuzzleTemplate,
    ::testing::Values(
        Layout{
            1,
            {"ExitBtn", "SkipBtn", "Buttons/Button0", "Buttons/Button15", "Cassette/Screwdriver"}},
        Layout{2, {"ExitBtn", "SkipBtn", "Box", "Spell", "Handle/Handle0", "Handle/Handle3"}},
        Layout{3, {"ExitBtn", "SkipBtn", "Wires/Wire0", "Wires/Wire19"}},
        Layout{4,
               {"ExitBtn", "Padlock/Dials/Dial0/Moon", "Padlock/Dials/Dial2/Sun",
                "Padlock/Dials/Dial3/Lantern"}},
        Layout{5, {"ExitBtn", "DigitalBoard/Key0", "DigitalBoard/Key9"}},
        Layout{8, {"ExitBtn", "Range", "Cricket", "Centipede"}},
        Layout{9,
               {"ExitBtn", "Pot", "Materials/Ingredient0", "Materials/Ingredient1",
                "Materials/Ingredient5"}},
        Layout{10, {"ExitBtn", "SkipBtn", "Baffle", "Grassland/Tile0", "Grassland/Tile11"}},
        Layout{
            11,
            {"ExitBtn", "Gossip/FirstLook", "Gossip/Moon", "Gossip/Sun", "Poster", "PosterPage"}},
        Layout{12, {"ExitBtn", "Padlock/Dial0/Symbol0", "Padlock/Dial2/Symbol4"}},
        Layout{13, {"ExitBtn", "SkipBtn", "Fish/Fish0", "Fish/Fish14"}},
        Layout{16, {"ExitBtn", "SkipBtn", "ResetBtn", "Tables/Table0", "Tables/Table2"}},
        Layout{17, {"ExitBtn", "Background", "Paper"}},
        Layout{18, {"ExitBtn", "SkipBtn", "Bg4/ResetBtn"}},
        Layout{19, {"ExitBtn", "SkipBtn", "Cells/Cell0", "Cells/Cell54"}},
        Layout{20, {"ExitBtn", "Rust", "LockHead/Wheel0", "LockHead/Wheel2", "Bag/Photo"}},
        Layout{21,
               {"ExitBtn", "SkipBtn", "Background", "Disc/Plate", "Disc/Plate/Lever0/Position0",
                "Disc/Plate/Lever3/Position2", "Disc/SeatingTable"}},
        Layout{22, {"ExitBtn", "SkipBtn", "Wood", "Bg", "Circle/Ring0", "Circle/Ring2"}},
        Layout{24, {"ExitBtn", "SkipBtn", "Box/Tile0", "Box/Tile12", "Box/Tile15"}},
        Layout{25, {"ExitBtn", "SkipBtn", "Carp/Piece0", "Carp/Piece6", "Curtain/Fish1"}},
        Layout{23, {"ExitBtn", "SkipBtn", "Board/1", "Board/12", "Board/30"}},
        Layout{30,
               {"ExitBtn", "SkipBtn", "Star/Star0", "Star/Star6", "MobilePanel/Left",
                "MobilePanel/Right"}},
        Layout{26,
               {"ExitBtn", "SkipBtn", "Turntable", "Turntable/Slot0", "Turntable/Slot9",
                "Hole/Hole0", "Hole/Hole2"},
               {"Hole0", "Hole1", "Hole2"}},
        Layout{27, {"ExitBtn", "SkipBtn", "Bg", "Wood/Bar0", "Wood/Bar4", "Casing", "CasingInfo"}},
        Layout{28, {"ExitBtn", "Bg", "Btn1", "Btn2"}}, Layout{29, {"ExitBtn"}},
        Layout{31, {"ExitBtn", "SkipBtn", "Bg"}},
        Layout{32, {"ExitBtn", "SkipBtn", "ResetBtn", "Bg", "Disc", "Block/1", "Block/4"}}));

// The names are written out by hand, so a sound that a puzzle newly plays is covered only after it
// is added here. A name becomes a path such as assets/Audio/SE/哨声.synth under the source
// directory, and its existence is tested without reading the content. EXPECT lets the loop go on,
// so one run reports all the missing clips.
TEST(PuzzleSounds, EverySoundThePuzzlesPlayHasAClip) {
    for (const char* name :
         {"效果音15", "效果音9", "效果音8", "抽屉",     "效果音11", "水壶燃烧", "擦玻璃",
          "水开了",   "哨声",    "魔王魂9", "下雨",     "落水",     "魔王魂15", "效果音5",
          "灯开关",   "滋滋",    "拉链",    "移动",     "魔王魂4",  "杂音",     "魔王魂5",
          "引擎",     "行驶",    "刹车",    "气球爆炸", "婴儿"})
        EXPECT_TRUE(std::filesystem::exists(std::string(LANTERN_SOURCE_DIR) + "/assets/Audio/SE/" +
                                            name + ".synth"))
            << name;
}

}  // namespace
}  // namespace lantern::test
