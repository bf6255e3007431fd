// The templates of puzzles 8 to 13 build cleanly: every component, field, reference and picture
// they name exists, and every click target the code wires has a collider to receive the click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/PuzzleBFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

// Opens each of the puzzles 8 to 13 once and inspects the built objects without playing them. Each
// case pairs a puzzle number with the paths of pieces that must be clickable. The test first
// searches the log left by the build, then walks the sprites, and last looks up a collider on each
// listed piece.
struct TemplateCase {
    int puzzle;
    std::vector<std::string> clickTargets;  // pieces the code registers click handlers on
    friend void PrintTo(const TemplateCase& c, std::ostream* os) { *os << "puzzle " << c.puzzle; }
};

class MiniGameTemplate : public PuzzleBFixture,
                         public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(MiniGameTemplate, BuildsWithoutFaultsAndItsClickTargetsCanBeClicked) {
    const TemplateCase& c = GetParam();
    ASSERT_NE(Open(c.puzzle), nullptr);
    // Any log line that names this puzzle counts as a fault, as does a missing or unreadable
    // sprite.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("MiniGame" + std::to_string(c.puzzle)), std::string::npos) << line;
        EXPECT_EQ(line.find("sprite missing"), std::string::npos) << line;
        EXPECT_EQ(line.find("sprite unreadable"), std::string::npos) << line;
    }
    std::vector<SpriteRenderer*> sprites;
    // The true argument includes inactive objects, so pieces hidden at the start are checked too.
    Puzzle()->GetComponentsInChildren<SpriteRenderer>(sprites, true);
    for (SpriteRenderer* s : sprites) {
        // This has to be fatal, because the next line reads through the sprite.
        ASSERT_TRUE(s->sprite) << s->gameObject()->name();
        EXPECT_FALSE(s->sprite->placeholder) << s->gameObject()->name();
        EXPECT_EQ(s->sortingLayerName, "UI") << s->gameObject()->name();
        EXPECT_GT(s->sortingOrder, 0) << s->gameObject()->name() << " would hide under the host";
    }
    for (const std::string& path : c.clickTargets) {
        GameObject* target = Piece(path);
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target->GetComponent<Collider2D>(), nullptr) << path;
    }
}

// Numbered pieces are sampled, not listed in full: puzzle 9 names ingredients 0, 1 and 5, though
// 2, 3 and 4 can be dragged as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGameTemplate,
    ::testing::Values(
        TemplateCase{8, {"ExitBtn", "Range", "Cricket", "Centipede"}},
        TemplateCase{9,
                     {"ExitBtn", "Pot", "Materials/Ingredient0", "Materials/Ingredient1",
                      "Materials/Ingredient5"}},
        TemplateCase{10, {"ExitBtn", "SkipBtn", "Baffle", "Grassland/Tile0", "Grassland/Tile11"}},
        TemplateCase{
            11,
            {"ExitBtn", "Gossip/FirstLook", "Gossip/Moon", "Gossip/Sun", "Poster", "PosterPage"}},
        TemplateCase{12, {"ExitBtn", "Padlock/Dial0/Symbol0", "Padlock/Dial2/Symbol4"}},
        TemplateCase{13, {"ExitBtn", "SkipBtn", "Fish/Fish0", "Fish/Fish14"}}));

}  // namespace
}  // namespace lantern::test
