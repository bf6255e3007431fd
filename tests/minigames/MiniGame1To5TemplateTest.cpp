// The templates of puzzles 1 to 5 build cleanly: every component, field, reference, picture and
// sound they name exists, pictures draw above the host's backdrop, and every piece the code wires
// a click to has a collider. The pictures ignore the map's lights, which may be dark.
#include <filesystem>
#include <string>
#include <vector>

#include "minigames/PuzzleFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

// Opens one puzzle per case and inspects what its template built: the log first, then the drawn
// pictures, then the pieces meant to be tapped. The case supplies the puzzle's number and the
// paths of those pieces. A separate test looks for the sound clips on disk and needs no puzzle
// open.
struct Layout {
    int puzzle;
    std::vector<std::string> clickTargets;
    friend void PrintTo(const Layout& l, std::ostream* os) { *os << "puzzle " << l.puzzle; }
};

class MiniGame1To5Template : public PuzzleFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(MiniGame1To5Template, BuildsCleanlyWithClickablePieces) {
    const Layout& l = GetParam();
    ASSERT_NE(Open(l.puzzle), nullptr);
    // A template's mistakes are expected to surface as log lines, so any line with the puzzle's
    // name, "sprite" or "GetChild" in it fails the case and is printed.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("MiniGame" + std::to_string(l.puzzle)), std::string::npos) << line;
        EXPECT_EQ(line.find("sprite"), std::string::npos) << line;
        EXPECT_EQ(line.find("GetChild"), std::string::npos) << line;
    }
    std::vector<SpriteRenderer*> sprites;
    Puzzle()->GetComponentsInChildren<SpriteRenderer>(sprites, true);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(sprites.empty());
    for (SpriteRenderer* s : sprites) {
        const std::string& name = s->gameObject()->name();
        // Asserted rather than expected, because the next line dereferences it; the same goes for
        // the material below.
        ASSERT_TRUE(s->sprite) << name;
        EXPECT_FALSE(s->sprite->placeholder) << name;
        EXPECT_EQ(s->sortingLayerName, "UI") << name;
        EXPECT_GT(s->sortingOrder, 0) << name << " would hide under the host's backdrop";
        ASSERT_TRUE(s->sharedMaterial()) << name;
        EXPECT_FALSE(s->sharedMaterial()->lit) << name << " would be dimmed by the map's light";
    }
    for (const std::string& path : l.clickTargets) {
        GameObject* target = Piece(path);
        ASSERT_NE(target, nullptr) << path;
        EXPECT_NE(target->GetComponent<Collider2D>(), nullptr) << path;
    }
}

// Repeated pieces are sampled, not listed in full: Button0 and Button15 stand for the whole row. A
// newly clickable piece has to be added here to be covered.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, MiniGame1To5Template,
    ::testing::Values(
        Layout{
            1,
            {"ExitBtn", "SkipBtn", "Buttons/Button0", "Buttons/Button15", "Cassette/Screwdriver"}},
        Layout{2, {"ExitBtn", "SkipBtn", "Box", "Spell", "Handle/Handle0", "Handle/Handle3"}},
        Layout{3, {"ExitBtn", "SkipBtn", "Wires/Wire0", "Wires/Wire19"}},
        Layout{4,
               {"ExitBtn", "Padlock/Dials/Dial0/Moon", "Padlock/Dials/Dial2/Sun",
                "Padlock/Dials/Dial3/Lantern"}},
        Layout{5, {"ExitBtn", "DigitalBoard/Key0", "DigitalBoard/Key9"}}));

TEST(MiniGame1To5Sounds, EverySoundThePuzzlesPlayHasAClip) {
    // Looks in the source tree, whose path the build passes in as LANTERN_SOURCE_DIR, so it checks
    // that the files exist and not that they play.
    for (const char* name : {"效果音15", "效果音9", "效果音8", "抽屉"})
        EXPECT_TRUE(std::filesystem::exists(std::string(LANTERN_SOURCE_DIR) + "/assets/Audio/SE/" +
                                            name + ".synth"))
            << name;
}

}  // namespace
}  // namespace lantern::test
