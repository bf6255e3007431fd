// The tutorial: its steps only move forwards in order, one page at a time, every page can be
// tapped away, pages 2 to 4 sit on the bag's controls, and the step lives in the save slots.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "panels/GuidePanel.h"
#include "panels/ItemPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "state/DataManager.h"

namespace lantern::test {
namespace {

// The tutorial panel comes with the HUD template, so Instance() is asked for only after MakeHud.
// Tests set guideIndex directly to put the tutorial at a step, and Guide(true) shows the page of
// that step.
class GuidePanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        hud = MakeHud();
        guide = GuidePanel::Instance();
        Frame();
    }
    // The pages shown, by number.
    std::vector<int> ShownPages() const {
        // A page's number is its child index, which is also the step it belongs to. Visibility in
        // the hierarchy is tested, so a page under a hidden panel does not count.
        std::vector<int> shown;
        for (int k = 0; k < guide->gameObject()->childCount(); ++k)
            if (guide->gameObject()->GetChild(k)->activeInHierarchy()) shown.push_back(k);
        return shown;
    }

    UIManager* hud = nullptr;
    GuidePanel* guide = nullptr;
};

// Runs without a fixture, so there is no panel. The static calls must still answer: step 6 is the
// same value as a finished tutorial, which lets game code ask without checking for a panel first.
TEST(GuideWithoutTutorialTest, StepReadsAsOverAndNothingAdvances) {
    EXPECT_EQ(GuidePanel::Instance(), nullptr);
    EXPECT_EQ(GuidePanel::Step(), 6);
    EXPECT_FALSE(GuidePanel::Advance(0, 1));
}

TEST_F(GuidePanelTest, StepsMoveOnlyFromTheStepTheyAreAt) {
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->gameObject()->childCount(), 6);
    gm->dataManager->InitGame();
    ASSERT_EQ(GuidePanel::Step(), 1) << "a new game starts at the use-an-object step";
    // The rows run in order on the same panel, so each depends on those above it. From step 1, {1,
    // 2} moves to 2 and its repeat is refused; {2, 3} moves to 3, where {4, 5} is too early; the
    // last three moves lead to 6.
    struct Call {
        int at, next;
        bool moves;
    } calls[] = {
        {0, 1, false},  // the walk step is already behind
        {2, 3, false},  // too early
        {1, 2, true},  {1, 2, false}, {2, 3, true}, {4, 5, false},
        {3, 4, true},  {4, 5, true},  {5, 6, true}, {5, 6, false},
    };
    int expected = 1;
    for (const Call& c : calls) {
        SCOPED_TRACE(std::to_string(c.at) + " -> " + std::to_string(c.next));
        // A page is put up before each call, so that a successful move has something to hide.
        guide->Guide(true);
        EXPECT_EQ(GuidePanel::Advance(c.at, c.next), c.moves);
        if (c.moves) {
            expected = c.next;
            EXPECT_TRUE(ShownPages().empty()) << "moving on hides the page";
        }
        EXPECT_EQ(GuidePanel::Step(), expected);
    }
    // There are six pages, 0 to 5, so step 6 has none to show.
    guide->Guide(true);
    EXPECT_TRUE(ShownPages().empty()) << "step 6: the tutorial is over";
}

TEST_F(GuidePanelTest, ShowingAPageReplacesTheOneBefore) {
    guide->guideIndex = 2;
    guide->Guide(true);
    EXPECT_EQ(ShownPages(), std::vector<int>{2});
    EXPECT_TRUE(guide->AnyPageShown());
    guide->guideIndex = 3;
    guide->Guide(true);
    EXPECT_EQ(ShownPages(), std::vector<int>{3});
    guide->Guide(false);
    EXPECT_TRUE(ShownPages().empty());
    EXPECT_FALSE(guide->AnyPageShown());
}

TEST_F(GuidePanelTest, EveryPageIsDismissedByATapOnIt) {
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("page " + std::to_string(k));
        guide->guideIndex = k;
        guide->Guide(true);
        Frame();
        GameObject* page = guide->gameObject()->GetChild(k);
        // The tap goes to the middle of the button's screen rectangle instead of calling Press, so
        // it also proves that nothing lies over the button. The frame before it lets the page be
        // laid out.
        Button* box = page->GetComponentInChildren<Button>();
        ASSERT_NE(box, nullptr);
        const UIRect rect = box->gameObject()->GetComponent<RectTransform>()->screenRect();
        Tap(rect.center());
        EXPECT_FALSE(guide->AnyPageShown());
        EXPECT_EQ(GuidePanel::Step(), k) << "a tap hides the page, the step stays";
    }
}

// Builds a small bag by hand so that the targets have known places, and hands it to the HUD in
// place of the template's own. The second slot stands elsewhere, so a page put on the wrong slot
// is noticed.
TEST_F(GuidePanelTest, BagPagesSitOnTheBagButtonTheFirstSlotAndTheInformationButton) {
    GameObject* bagObject = GameObject::Create("Bag", hud->gameObject());
    ItemPanel* bag = bagObject->AddComponent<ItemPanel>();
    GameObject* slots = GameObject::Create("Slots", bagObject);
    GameObject* first = GameObject::Create("Slot0", slots);
    GameObject::Create("Slot1", slots)->SetPosition({900, 120, 0});
    first->SetPosition({700, 120, 0});
    GameObject* info = GameObject::Create("Info", bagObject);
    info->SetPosition({1500, 130, 0});
    bag->itemObjs = Ref<GameObject>(slots);
    bag->itemInfoBtn = Ref<Button>(info->AddComponent<Button>());
    GameObject* opener = GameObject::Create("Open", bagObject);
    opener->SetPosition({1200, 1000, 0});
    bag->bagBtn = Ref<Button>(opener->AddComponent<Button>());
    hud->itemPanel = Ref<ItemPanel>(bag);

    for (int k : {2, 3, 4}) {
        guide->guideIndex = k;
        guide->Guide(true);
        // Page 2 belongs on the button that opens the bag at (1200, 1000), page 3 on the first
        // slot at (700, 120) and page 4 on the information button at (1500, 130).
        const glm::vec3 target = k == 2   ? opener->position()
                                 : k == 3 ? first->position()
                                          : info->position();
        GameObject* page = guide->gameObject()->GetChild(k);
        // The page was never laid out before it is shown: the layout of the next frame must keep
        // it where it was put rather than on the place its template gives it.
        page->GetComponent<RectTransform>()->Sync();
        Frame();
        const glm::vec3 at = page->position();
        EXPECT_NEAR(at.x, target.x, 0.01f) << "page " << k;
        EXPECT_NEAR(at.y, target.y, 0.01f) << "page " << k;
    }
}

TEST_F(GuidePanelTest, StepIsSavedAndRestored) {
    guide->guideIndex = 4;
    ASSERT_TRUE(gm->dataManager->SaveGame(2));
    EXPECT_EQ(gm->dataManager->gameData.guideIndex, 4);
    // A new game sets the step back to 1, so the 4 found after loading can only come from the
    // slot. The page shown next gives the load something to hide.
    gm->dataManager->InitGame();
    EXPECT_EQ(guide->guideIndex, 1);
    guide->Guide(true);
    ASSERT_TRUE(gm->dataManager->LoadGame(2));
    EXPECT_EQ(guide->guideIndex, 4);
    EXPECT_TRUE(ShownPages().empty()) << "a loaded game starts with no page over it";
}

}  // namespace
}  // namespace lantern::test
