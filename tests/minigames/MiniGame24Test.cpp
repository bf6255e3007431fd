// Puzzle 24, the mirrored sliding tiles: a tap next to a gap moves the panel and its mirror partner
// at once, the door answers only to the mirror-key, the carving put together lights the room and
// leads into the chamber, the ad skip does the same, and an opened door stays open.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "minigames/MiniGame24.h"
#include "minigames/PuzzleBFixture.h"
#include "minigames/PuzzleKit.h"
#include "platform/render/Light2D.h"

namespace lantern::test {
namespace {

// Plays the puzzle through simulated taps and passing seconds, then reads back where the child
// objects stand, which dialog shows and how switches, sounds and bag have changed. The helpers
// look the component and its pieces up again at each call, so a test can close and reopen the
// puzzle without keeping stale pointers. The key and the switches go in before opening, because
// several checks look at the door as it first presents itself. A slide has to run out before the
// next tap counts, which TapTile sees to.
constexpr int kKey = 31;
// The taps that put the template's carving together.
const std::vector<int> kDoorSolution{12, 8, 4, 0, 1, 5, 9, 12};

class MiniGame24Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddItem(kKey, "镜钥");
        for (int group : {326, 328, 330}) AddDialogGroup(group);
    }
    MiniGame24* Door() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame24>() : nullptr;
    }
    static std::string Path(int child) {
        // The two gaps are children like the tiles but carry another name: child 12 is Box/Tile12,
        // child 13 is Box/Gap13.
        const bool gap = child == MiniGame24::kGapA || child == MiniGame24::kGapB;
        return "Box/" + std::string(gap ? "Gap" : "Tile") + std::to_string(child);
    }
    GameObject* Child(int child) { return Piece(Path(child)); }
    // The place a child stands on, -1 between places.
    int PlaceOf(int child) {
        for (int place = 0; place < MiniGame24::kTiles; ++place)
            if (Door()->StandingOn(place) == Child(child)) return place;
        return -1;
    }
    // The wait outlasts the slide by a tenth of a second, because a tap during a slide is ignored
    // and a panel under way stands on no place.
    void TapTile(int child) {
        TapObject(Child(child));
        Seconds(MiniGame24::kSlideSeconds + 0.1f);
    }
    // Opened with the key, past the first-visit dialog.
    MiniGame24* OpenWithKey() {
        Give(kKey);
        // Switch 768 marks the first visit as told; left off, dialog 330 would open over the door.
        SetSwitches({{768, true}});
        return OpenAs<MiniGame24>(24);
    }
    void ExpectSolvedSwitches() {
        EXPECT_TRUE(SwitchOn(766));
        EXPECT_FALSE(SwitchOn(452));
        EXPECT_TRUE(SwitchOn(473));
        EXPECT_TRUE(SwitchOn(479));
        EXPECT_FALSE(SwitchOn(762));
        EXPECT_TRUE(SwitchOn(2027));
        EXPECT_FALSE(Holds(kKey)) << "the key stays in the door";
    }
};

TEST_F(MiniGame24Test, TheSolutionLightsTheRoomAndTheExitLeadsIntoTheChamber) {
    SetMapData* map = EnterMap(41);
    EnterMap(42);
    // Both maps are entered first and the index is then put back to 41, so the 42 expected at the
    // end can come only from the exit.
    map->listIndex = 0;
    map->currentMapIndex = 41;
    SetSwitches({{452, true}, {762, true}});
    ASSERT_NE(OpenWithKey(), nullptr);
    // The first seven taps walk the two gaps up the outer columns, across the top row and down the
    // middle: after 12 they lie on 12 and 15, after 0 on 0 and 3, after 1 on 1 and 2, after 9 on 9
    // and 10. None of these positions may count as solved.
    for (std::size_t i = 0; i + 1 < kDoorSolution.size(); ++i) {
        TapTile(kDoorSolution[i]);
        EXPECT_FALSE(Door()->IsComplete()) << "after tap " << i;
    }
    // Tile 12 has stood on place 13 since the first tap; now it moves up to 9 and its partner 15
    // to 10, which brings the gaps back to 13 and 14.
    TapTile(kDoorSolution.back());
    EXPECT_EQ(Sounds("效果音9"), static_cast<int>(kDoorSolution.size()));
    ASSERT_TRUE(Door()->IsComplete());
    ExpectSolvedSwitches();
    EXPECT_TRUE(events().isRunEvent) << "no other dialog starts while the room lights up";
    EXPECT_FALSE(Piece("ExitBtn")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());

    Seconds(1.5f);
    EXPECT_FLOAT_EQ(Alpha(Child(13)), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(Child(14)), 1.0f);
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "第二章5");
    EXPECT_TRUE(Piece("Room")->activeSelf());
    Seconds(3.2f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Room")), 1.0f);
    for (const char* candle : {"Candle1/Flame", "Candle2/Flame"}) {
        Light2D* light = Piece(candle)->GetComponent<Light2D>();
        ASSERT_NE(light, nullptr) << candle;
        EXPECT_GE(light->pointLightOuterRadius, 1.3f - 1e-4f) << candle;
        EXPECT_LE(light->pointLightOuterRadius, 1.6f + 1e-4f) << candle;
        // The radius wanders between 1.3 and 1.6, so one reading cannot prove the flicker; two
        // readings a tenth of a second apart must differ.
        const float before = light->pointLightOuterRadius;
        Seconds(0.1f);
        EXPECT_NE(light->pointLightOuterRadius, before) << candle << " flickers";
    }
    Seconds(1.0f);
    EXPECT_EQ(DialogShown(), 326);
    FinishDialog();
    EXPECT_TRUE(Piece("ExitBtn")->activeSelf());
    TapPiece("ExitBtn");
    Seconds(1.5f);
    EXPECT_EQ(map->currentMapIndex, 42);
    EXPECT_EQ(Puzzle(), nullptr) << "the new map closes the puzzle";
}

struct SlideCase {
    const char* name;
    int tile;
    int tileTo;     // place the tile ends on, -1 for no move
    int partnerTo;  // place its partner ends on
    friend void PrintTo(const SlideCase& t, std::ostream* os) { *os << t.name; }
};

class MiniGame24Tap : public MiniGame24Test, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(MiniGame24Tap, APanelNextToAGapTakesItsPartnerAlong) {
    const SlideCase& t = GetParam();
    ASSERT_NE(OpenWithKey(), nullptr);
    const int partner = MiniGame24::MirrorPartner(t.tile);
    TapTile(t.tile);
    if (t.tileTo < 0) {
        for (int child = 0; child < MiniGame24::kTiles; ++child)
            EXPECT_EQ(PlaceOf(child), child) << "nothing moved: child " << child;
        return;
    }
    EXPECT_EQ(PlaceOf(t.tile), t.tileTo);
    EXPECT_EQ(PlaceOf(partner), t.partnerTo);
    // The gaps take the places the two left.
    EXPECT_EQ(PlaceOf(t.tileTo == 13 ? 13 : 14), t.tile);
    // For tile 12 going to 13, gap 13 ends on 12 and gap 14 on 15; for tile 15 going to 14, gap 14
    // ends on 15 and gap 13 on 12.
    EXPECT_EQ(PlaceOf(t.tileTo == 13 ? 14 : 13), partner);
    EXPECT_EQ(Sounds("效果音9"), 1);
}

// Places run four to a row, so 9 lies right above 13 and 10 above 14, while 8 touches 13 only at a
// corner. The cases with -1 check that the whole box stays as it was.
INSTANTIATE_TEST_SUITE_P(Taps, MiniGame24Tap,
                         ::testing::Values(SlideCase{"beside_gap_13", 12, 13, 14},
                                           SlideCase{"beside_gap_14", 15, 14, 13},
                                           SlideCase{"above_gap_13", 9, 13, 14},
                                           SlideCase{"above_gap_14", 10, 14, 13},
                                           SlideCase{"diagonal_is_too_far", 8, -1, -1},
                                           SlideCase{"far_corner", 0, -1, -1},
                                           SlideCase{"far_edge", 11, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame24Test, ThePartnerGoesIntoTheOtherGapHoweverFarItStands) {
    ASSERT_NE(OpenWithKey(), nullptr);
    // Panel 15 (partner of 12) brought up to place 3, far from both gaps.
    const glm::vec3 three = Child(3)->localPosition();
    // The swap is done by position alone, so the test also shows that the door goes by where a
    // panel stands and not by its number. Child 3's position was saved first because this line
    // overwrites it.
    Child(3)->SetLocalPosition(Child(15)->localPosition());
    Child(15)->SetLocalPosition(three);
    TapTile(12);
    EXPECT_EQ(PlaceOf(12), 13);
    EXPECT_EQ(PlaceOf(15), 14);
    EXPECT_EQ(PlaceOf(13), 12);
    EXPECT_EQ(PlaceOf(14), 3);
}

TEST_F(MiniGame24Test, TapsWhileTheSlideRunsAreIgnored) {
    ASSERT_NE(OpenWithKey(), nullptr);
    // TapObject and not TapTile here: the wait in TapTile would let the slide end before the
    // second move is tried.
    TapObject(Child(12));
    ASSERT_TRUE(Door()->IsMoving());
    EXPECT_FALSE(Door()->Move(15));
    Seconds(MiniGame24::kSlideSeconds + 0.1f);
    EXPECT_FALSE(Door()->IsMoving());
    EXPECT_EQ(PlaceOf(12), 13);
    EXPECT_EQ(PlaceOf(15), 14);
}

TEST_F(MiniGame24Test, WithoutTheKeyTheDoorOnlyHints) {
    SetSwitches({{768, true}});
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM("灯坳夜", true);
    ASSERT_NE(OpenAs<MiniGame24>(24), nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    TapObject(Child(12));
    EXPECT_EQ(DialogShown(), 328);
    FinishDialog();
    EXPECT_EQ(PlaceOf(12), 12);
    EXPECT_EQ(Sounds("效果音9"), 0);
    Seconds(2.0f);
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "灯坳夜") << "the music plays on";
}

TEST_F(MiniGame24Test, WithTheKeyTheMusicStopsAndTheSkipIsUsableAtOnce) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM("灯坳夜", true);
    ASSERT_NE(OpenWithKey(), nullptr);
    Seconds(2.0f);
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "");
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn/Veil")->activeSelf());
    EXPECT_TRUE(Door()->canSkip);
}

TEST_F(MiniGame24Test, TheFirstVisitTellsOfTheDoorOnce) {
    ASSERT_NE(OpenAs<MiniGame24>(24), nullptr);
    EXPECT_EQ(DialogShown(), 330);
    EXPECT_TRUE(SwitchOn(768));
    FinishDialog();
    TapPiece("ExitBtn");
    Frame();
    ASSERT_NE(OpenAs<MiniGame24>(24), nullptr);
    EXPECT_EQ(DialogShown(), 0);
}

TEST_F(MiniGame24Test, TheAdSkipPutsThePanelsInPlaceAndOpensTheDoor) {
    ASSERT_NE(OpenWithKey(), nullptr);
    TapTile(12);
    TapPiece("SkipBtn");
    EXPECT_EQ(video.shown, 1);
    CloseVideoEarly();
    EXPECT_FALSE(Door()->IsComplete()) << "a video closed early changes nothing";
    TapPiece("SkipBtn");
    WatchVideo();
    ASSERT_TRUE(Door()->IsComplete());
    // Place p must show picture p + 1, so place 0 shows 1 and place 13, once a gap, shows 14.
    for (int place = 0; place < MiniGame24::kTiles; ++place)
        EXPECT_EQ(puzzle::SpriteName(Door()->StandingOn(place)), std::to_string(place + 1))
            << place;
    ExpectSolvedSwitches();
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_TRUE(SlotZeroWritten());
    Seconds(5.6f);
    EXPECT_EQ(DialogShown(), 326);
}

TEST_F(MiniGame24Test, AnOpenedDoorIsDrawnOpenAndAnswersNoMore) {
    SetSwitches({{766, true}, {768, true}});
    // The player gets the key once more to see that an opened door does not take it.
    Give(kKey);
    ASSERT_NE(OpenAs<MiniGame24>(24), nullptr);
    for (int place = 0; place < MiniGame24::kTiles; ++place)
        EXPECT_EQ(puzzle::SpriteName(Door()->StandingOn(place)), std::to_string(place + 1))
            << place;
    EXPECT_FLOAT_EQ(Alpha(Child(13)), 1.0f);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    // Read and not assumed to be 9, since on an opened door the panels stand in the solved
    // arrangement.
    const int on9 = PlaceOf(9);
    TapTile(9);
    EXPECT_EQ(PlaceOf(9), on9);
    EXPECT_EQ(Sounds("效果音9"), 0);
    EXPECT_TRUE(Holds(kKey));
    TapPiece("ExitBtn");
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
}

}  // namespace
}  // namespace lantern::test
