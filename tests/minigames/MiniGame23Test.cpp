// Puzzle 23, the sliding-block board that ends chapter 3: blocks slide along their own axis only,
// never through another block or off the board, and land on the nearest cell; the van at the way
// out starts the remembered drive, which plays its four dialogs and ends at the chapter-4 panel
// (switch 2038 first, then the achievements); the skip lays the board out solved; a board opened
// again after the chapter ended does not drive a second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SceneFixture.h"
#include "minigames/MiniGame23.h"
#include "platform/storage/KeyValueStore.h"

namespace lantern::test {
namespace {

constexpr int kChapterDone = 2038;
using TruckMove = std::pair<int, int>;  // a block from its top or left cell to another

// The shortest way out from the yard's start (found by a search over all slides).
const std::vector<TruckMove> kYardWayOut{
    {4, 10},  {21, 15}, {28, 27}, {17, 23}, {5, 11}, {1, 3},  {8, 2},  {12, 13}, {18, 0}, {25, 24},
    {13, 12}, {2, 20},  {12, 13}, {0, 6},   {3, 0},  {10, 4}, {15, 3}, {11, 5},  {13, 16}};

class MiniGame23Test : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AddDialogGroups({316, 318, 319, 320});
    }
    MiniGame23* Yard() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame23>() : nullptr;
    }
    // Drags the block whose top or left cell is `from` by the way from cell `from` to cell `to`.
    void Slide(int from, int to, int steps = 5) {
        GameObject* block = Yard()->bg->GetChild(from);
        const glm::vec2 grab = Grab(block);
        const glm::vec2 by = MiniGame23::PlaceOf(to) - MiniGame23::PlaceOf(from);
        DragObject(block, grab + by, steps);
    }
    glm::vec2 Grab(GameObject* block) {
        return glm::vec2(camera->ScreenToWorldPoint(ScreenOf(block)));
    }
    int Code(int cell) { return Yard()->Blocks()[cell].code; }
    bool Logged(const std::string& text) {
        const auto& lines = log.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    int Charter() { return KeyValueStore::Get().GetInt("Charter"); }
    std::vector<int> DriveHome() {
        return PlayThrough(
            0.5f, 200.0f, [&] { return Charter() != 0; }, [](int) {});
    }
};

TEST_F(MiniGame23Test, TheShortestWayOutFreesTheVanOnTheLastRelease) {
    ASSERT_NE(OpenAs<MiniGame23>(23), nullptr);
    EXPECT_EQ(Yard()->Blocks(), MiniGame23::kStart);
    for (std::size_t i = 0; i + 1 < kYardWayOut.size(); ++i) {
        const auto [from, to] = kYardWayOut[i];
        Slide(from, to);
        ASSERT_NE(Code(to), 0) << "move " << i << " from " << from << " to " << to;
        EXPECT_FALSE(Yard()->IsRunning()) << "after move " << i;
    }
    Slide(13, 16);
    EXPECT_EQ(Code(16), MiniGame23::kKey);
    EXPECT_TRUE(Yard()->IsRunning());
}

struct TruckSlide {
    const char* name;
    int from, to;  // the drag, as from one cell to another
    int landsOn;   // where the block stands after the release
    int steps = 5;
};

TEST_F(MiniGame23Test, ABlockSlidesOnlyWhereTheBoardLeavesItRoom) {
    const TruckSlide cases[] = {
        {"the van against the truck beside it", 12, 16, 12},
        {"a long truck to the end of its row", 30, 35, 33},
        {"a long truck across its own axis", 30, 24, 30},
        {"an upright truck into the van", 18, 6, 18},
        {"an upright truck into the one below", 18, 30, 18},
        {"a short truck into the upright beside it", 25, 24, 25},
        {"an upright truck down to the bottom", 21, 33, 27},
        {"a flung truck stops at the first block", 30, 35, 33, 1},
        {"an upright truck down one bay", 4, 10, 10},
    };
    for (const TruckSlide& c : cases) {
        ASSERT_NE(OpenAs<MiniGame23>(23), nullptr);
        Slide(c.from, c.to, c.steps);
        EXPECT_EQ(Code(c.landsOn), MiniGame23::kStart[c.from].code) << c.name;
        if (c.landsOn != c.from) {
            EXPECT_EQ(Code(c.from), 0) << c.name;
        }
        const glm::vec2 place = MiniGame23::PlaceOf(c.landsOn);
        GameObject* block = Yard()->bg->GetChild(c.landsOn);
        EXPECT_NEAR(block->localPosition().x, place.x, 1e-4f) << c.name;
        EXPECT_NEAR(block->localPosition().y, place.y, 1e-4f) << c.name;
        TapPiece("ExitBtn");
        Frame();
        ASSERT_EQ(Puzzle(), nullptr) << "the exit always works before the van is out";
    }
}

TEST_F(MiniGame23Test, DraggingAnEmptyBayMovesNothing) {
    ASSERT_NE(OpenAs<MiniGame23>(23), nullptr);
    GameObject* empty = Yard()->bg->GetChild(0);
    const glm::vec3 at = empty->position();
    DragObject(empty, glm::vec2(at) + glm::vec2(3.0f, 0.0f));
    EXPECT_EQ(Yard()->Blocks(), MiniGame23::kStart);
    EXPECT_EQ(empty->position(), at);
}

TEST_F(MiniGame23Test, TheVanDrivesHomeAndTheChapterEnds) {
    ASSERT_NE(OpenAs<MiniGame23>(23), nullptr);
    for (auto [from, to] : kYardWayOut) Slide(from, to);
    ASSERT_TRUE(Yard()->IsRunning());
    EXPECT_FALSE(Piece("ExitBtn")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(MainPanelShown());
    Slide(4, 10);
    EXPECT_EQ(Code(4), MiniGame23::kSolved[4].code) << "the board is dead once the van drives";

    EXPECT_EQ(DriveHome(), (std::vector<int>{316, 318, 319, 320}));
    EXPECT_EQ(Charter(), 4);
    EXPECT_TRUE(SwitchOn(kChapterDone));
    EXPECT_TRUE(Logged("完成成就：Home"));
    EXPECT_TRUE(Logged("完成成就：Long_Night"));
    EXPECT_EQ(Reported("finish_chapter3"), 1);
    for (auto [sound, times] : {std::pair{"引擎", 1}, std::pair{"刹车", 2}, std::pair{"行驶", 2},
                                std::pair{"气球爆炸", 1}, std::pair{"婴儿", 1}})
        EXPECT_EQ(Sounds(sound), times) << sound;
    EXPECT_TRUE(Piece("Bg3")->activeSelf());
    EXPECT_FALSE(Piece("Bg2")->activeSelf());
    EXPECT_FLOAT_EQ(Piece("Bg3/Balloon/Burst")->GetComponent<SpriteRenderer>()->color.a, 1.0f);
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "");
}

TEST_F(MiniGame23Test, TheSkipLaysTheBoardOutSolvedAndDrives) {
    ASSERT_NE(OpenAs<MiniGame23>(23), nullptr);
    Slide(4, 10);
    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_EQ(Yard()->Blocks(), MiniGame23::kSolved);
    EXPECT_TRUE(Yard()->IsRunning());
    EXPECT_EQ(Reported("showAds_skip"), 1);
    for (int i = 0; i < MiniGame23::kCells; ++i) {
        const glm::vec2 place = MiniGame23::PlaceOf(i);
        EXPECT_NEAR(Yard()->bg->GetChild(i)->localPosition().x, place.x, 1e-4f) << i;
    }
    EXPECT_EQ(DriveHome().size(), 4u);
    EXPECT_EQ(Charter(), 4);
}

TEST_F(MiniGame23Test, OpenedAgainAfterTheChapterEndedTheVanStaysPut) {
    SetSwitches({{kChapterDone, true}});
    ASSERT_NE(OpenAs<MiniGame23>(23), nullptr);
    EXPECT_TRUE(Yard()->IsRunning());
    EXPECT_EQ(Yard()->Blocks(), MiniGame23::kSolved);
    Seconds(10.0f);
    EXPECT_EQ(ShownDialog(), 0);
    EXPECT_EQ(Sounds("引擎"), 0);
    EXPECT_TRUE(Piece("ExitBtn")->activeSelf());
    TapPiece("ExitBtn");
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
}

}  // namespace
}  // namespace lantern::test
