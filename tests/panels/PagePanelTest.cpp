// Close-up pages: building a page's objects (presence, drawing order, click wiring), the lit and
// unlit looks, the panel's place in front of the camera, the sequences run on each opening and
// closing, the close button refused while something blocks, and the tutorial's page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventFixture.h"
#include "events/EventTrigger.h"
#include "panels/DialogPanel.h"
#include "panels/GuidePanel.h"
#include "panels/PagePanel.h"
#include "panels/UIManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/Prefab.h"
#include "world/MapItem.h"

namespace lantern::test {
namespace {

// Holds one page panel made from the template and registered with the HUD. Pages, objects and
// sequences are added as records by each test, and a sequence's runs are counted from the log.
class PagePanelTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        camera = AddCamera(3.0f);
        hud = GameObject::Create("HUD")->AddComponent<UIManager>();
        GameObject* object = Prefab::Instantiate("UI/PagePanel");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null
        // page.
        ASSERT_NE(object, nullptr);
        page = object->GetComponent<PagePanel>();
        ASSERT_NE(page, nullptr);
        hud->pagePanel = Ref<PagePanel>(page);
        log.Clear();
    }

    // index is the page's number, used to open it, while its place in pageList becomes the panel's
    // listIndex: the first page added has place 0 whatever its number.
    void AddPage(int index, std::vector<int> objects, std::vector<int> autoEvent = {},
                 std::vector<int> exitAutoEvent = {}) {
        PageData p;
        p.index = index;
        p.imageIndex = index + 40;
        p.normalEvent = std::move(objects);
        p.autoEvent = std::move(autoEvent);
        p.exitAutoEvent = std::move(exitAutoEvent);
        res().pageList.push_back(p);
    }
    // Use the returned reference before adding another object, since a growing list can move its
    // records. With lit set, the object gets one light state, which is what makes its page a lit
    // one.
    MapEventData& AddObject(int index, SwitchList require = {}, bool lit = false) {
        MapEventData m;
        m.index = index;
        m.imageIndex = index;
        m.btnIconIndex = 1;
        m.requireSwitch = std::move(require);
        if (lit) m.lightState = {LightData{1, 1.0f, "FFC878"}};
        Add(m);
        return res().mapEventList.back();
    }
    // The page's objects (not those on their way out), in order.
    std::vector<GameObject*> Objects() const {
        std::vector<GameObject*> out;
        for (const auto& child : page->pageImage->gameObject()->children())
            if (!child->IsDestroyPending()) out.push_back(child.get());
        return out;
    }
    static SpriteRenderer* Picture(GameObject* object) {
        return object->GetComponent<SpriteRenderer>();
    }
    // Calls the handler directly, so nothing lying over the object can stop it. TapWorld goes
    // through the screen and the pointer, and therefore also tests that the object can be reached.
    void Click(GameObject* object) { object->GetComponent<EventTrigger>()->OnPointerClick({}); }
    void TapWorld(glm::vec3 world) { Tap(Camera::main()->WorldToScreenPoint(world)); }
    // The number is part of the log line, so each sequence is counted separately.
    int Runs(int autoEvent) const {
        return log.Count("自动事件" + std::to_string(autoEvent) + "执行");
    }

    GameObject* camera = nullptr;
    UIManager* hud = nullptr;
    PagePanel* page = nullptr;
};

TEST_F(PagePanelTest, OpeningShowsThePictureBuildsTheObjectsAndRunsThePageSequence) {
    AddObject(201);
    AddObject(202, {9});
    AddPage(1, {201, 999, 202}, {300});
    Add(Auto(300));
    EXPECT_FALSE(page->IsShown());
    events->ShowPagePanel(1);
    EXPECT_TRUE(page->IsShown());
    EXPECT_EQ(PagePanel::Current(), page);
    EXPECT_TRUE(page->pageImage->sprite);
    EXPECT_EQ(page->listIndex, 0);

    std::vector<GameObject*> objects = Objects();
    ASSERT_EQ(objects.size(), 2u) << "a number without a record makes nothing";
    EXPECT_EQ(objects[0]->name(), "201");
    EXPECT_TRUE(objects[0]->activeSelf());
    EXPECT_FALSE(objects[1]->activeSelf()) << "its switch is off";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Picture(objects[i])->sortingLayerName, "UI");
        // The order counts the objects made, not the places in the page's list. 201 gets 0 + 1 +
        // 11 = 12, and 202 gets 13 although it is third in the list, because 999 made nothing.
        EXPECT_EQ(Picture(objects[i])->sortingOrder, i + 1 + 11);
    }
    // The sequence is run by the event engine over the following frames, so its log line is waited
    // for and not expected at once.
    EXPECT_TRUE(RunUntil([&] { return Runs(300) == 1; }, 1.0f));

    data().SetSwitch(9, true);
    Seconds(1.1f);  // a fade-in, if the object has one
    EXPECT_TRUE(objects[1]->activeSelf()) << "shows up when its switch turns on";
}

// The second page is set while the panel is hidden. Objects left from the first page would show up
// as a second entry in the list.
TEST_F(PagePanelTest, ANewPageReplacesTheObjectsOfTheOldOne) {
    AddObject(201);
    AddObject(202);
    AddPage(1, {201});
    AddPage(2, {202});
    page->SetPagePanelData(1);
    page->gameObject()->SetActive(false);
    page->SetPagePanelData(2);
    Frame();
    std::vector<GameObject*> objects = Objects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->name(), "202");
    EXPECT_EQ(page->listIndex, 1);
}

TEST_F(PagePanelTest, APageWithALightUsesTheLitMaterialAndTheNextUnlitPageDoesNot) {
    AddObject(201, {}, true);
    AddObject(202);
    AddObject(203);
    // The lit object comes second, so the light has to be found before the first object gets its
    // material. 202 is on both pages and must change its look with the page.
    AddPage(1, {202, 201});
    AddPage(2, {203, 202});
    ASSERT_NE(page->commonMaterial, nullptr);
    ASSERT_NE(page->lightMaterial, nullptr);
    EXPECT_FALSE(page->commonMaterial->lit);
    EXPECT_TRUE(page->lightMaterial->lit);

    page->SetPagePanelData(1);
    EXPECT_TRUE(page->useLight);
    EXPECT_EQ(page->pageImage->sharedMaterial(), page->lightMaterial);
    // One light is enough for the whole page: the picture and the unlit 202 use the lit material
    // as well.
    for (GameObject* object : Objects())
        EXPECT_EQ(Picture(object)->sharedMaterial(), page->lightMaterial) << object->name();

    page->gameObject()->SetActive(false);
    page->SetPagePanelData(2);
    Frame();
    EXPECT_FALSE(page->useLight);
    EXPECT_EQ(page->pageImage->sharedMaterial(), page->commonMaterial);
    for (GameObject* object : Objects())
        EXPECT_EQ(Picture(object)->sharedMaterial(), page->commonMaterial) << object->name();
}

TEST_F(PagePanelTest, ThePanelSitsInFrontOfTheCameraWithItsCloseButtonAtTheUpperLeft) {
    Camera::main()->orthographicSize = 7.2f;
    AddPage(1, {});
    page->SetPagePanelData(1);
    const float h = 14.4f;  // the view's height stands in for a map picture
    EXPECT_EQ(page->gameObject()->position(), glm::vec3(3.0f, 0.0f, 0.0f));
    const glm::vec3 exit = page->exitBtn->localPosition();
    // orthographicSize is half the view's height, so 7.2 gives 14.4, and the button belongs at x =
    // -0.8 * 14.4 = -11.52 and y = 0.3 * 14.4 = 4.32, measured from the panel.
    EXPECT_NEAR(exit.x, -0.8f * h, 1e-4f);
    EXPECT_NEAR(exit.y, 0.3f * h, 1e-4f);
}

TEST_F(PagePanelTest, TheCloseButtonWaitsForADialogOpenedFromThePage) {
    AddObject(201).dialogGroupIndex = 50;
    AddPanelDialog(50);
    AddPage(1, {201}, {}, {301});
    Add(Auto(301));
    page->SetPagePanelData(1);
    Seconds(0.1f);

    Click(Objects()[0]);
    ASSERT_TRUE(RunUntil([] { return DialogPanel::LiveCount() == 1; }, 1.0f));
    // The handler is called directly, so the refusal must come from the button's own rule and not
    // from the dialog covering it.
    Click(page->exitBtn.get());
    EXPECT_TRUE(page->IsShown()) << "refused while the dialog runs";
    Seconds(0.5f);
    PressKey(Key::Space);  // the dialog's one line is complete: this closes it
    Frame();
    ASSERT_EQ(DialogPanel::LiveCount(), 0);
    ASSERT_FALSE(events->isRunEvent);

    // This time a real tap, which also shows that the button can be hit where it is drawn.
    TapWorld(page->exitBtn->position());
    EXPECT_FALSE(page->IsShown());
    EXPECT_TRUE(RunUntil([&] { return Runs(301) == 1; }, 1.0f)) << "the page's exit sequence";
}

TEST_F(PagePanelTest, TheBackKeysCloseThePageWithTheCloseButtonsRule) {
    AddObject(201).dialogGroupIndex = 50;
    AddPanelDialog(50);
    AddPage(1, {201}, {}, {301});
    Add(Auto(301));
    // Each key goes through a whole round on the same panel: open, refused during the dialog,
    // accepted after it.
    for (Key back : {Key::Escape, Key::Backspace, Key::PadB}) {
        SCOPED_TRACE(int(back));
        page->SetPagePanelData(1);
        Seconds(0.1f);
        Click(Objects()[0]);
        ASSERT_TRUE(RunUntil([] { return DialogPanel::LiveCount() == 1; }, 1.0f));
        PressKey(back);
        EXPECT_TRUE(page->IsShown()) << "refused while the dialog runs";
        Seconds(0.5f);
        PressKey(Key::Space);
        Frame();
        ASSERT_EQ(DialogPanel::LiveCount(), 0);
        PressKey(back);
        EXPECT_FALSE(page->IsShown());
        // Gives the exit sequence time to finish before the next round opens the page again.
        Seconds(0.5f);
    }
    // The three refused presses must add nothing, so six presses of the back keys give three runs.
    EXPECT_EQ(Runs(301), 3) << "each close ran the page's exit sequence";
}

// The panel is switched off and on directly, without SetPagePanelData, so the sequences have to
// follow its visibility. Shown twice and hidden once gives two runs of 300 and one of 301.
TEST_F(PagePanelTest, EveryShowingAndHidingRunsItsSequenceAgain) {
    AddPage(1, {}, {300}, {301});
    Add(Auto(300));
    Add(Auto(301));
    page->SetPagePanelData(1);
    Seconds(0.2f);
    page->gameObject()->SetActive(false);  // a puzzle opening, a map change
    Seconds(0.2f);
    page->gameObject()->SetActive(true);
    Seconds(0.2f);
    EXPECT_EQ(Runs(300), 2);
    EXPECT_EQ(Runs(301), 1);
}

// Hiding normally starts sequence 301, but here the panel is hidden for reasons that are not a
// closing of the page.
TEST_F(PagePanelTest, NothingRunsWhenTheProgramQuitsOrThePanelGoesWithItsScene) {
    AddPage(1, {}, {}, {301});
    Add(Auto(301));
    page->SetPagePanelData(1);
    Seconds(0.2f);
    engine->NotifyQuit();
    page->gameObject()->SetActive(false);
    page->gameObject()->SetActive(true);
    Seconds(0.2f);
    EXPECT_EQ(Runs(301), 0) << "quitting";

    GameObject* other = Prefab::Instantiate("UI/PagePanel");
    PagePanel* second = other->GetComponent<PagePanel>();
    hud->pagePanel = Ref<PagePanel>(second);
    second->SetPagePanelData(1);
    Seconds(0.2f);
    engine->scenes().LoadSceneNow("Test");  // the game manager and its event engine live on
    // The engine has to be alive after the scene change; if it were gone, a count of zero would
    // say nothing about the panel.
    ASSERT_NE(EventManager::Current(), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(Runs(301), 0) << "removed with its scene";
}

TEST_F(PagePanelTest, AMissingPageIsLoggedAndNothingOpens) {
    AddPage(1, {});
    page->SetPagePanelData(7);
    EXPECT_FALSE(page->IsShown());
    EXPECT_TRUE(log.Contains("页面不存在，页面id为7"));
}

// Both the step and the page number must match: at step 5, page 2 leaves the tutorial alone and
// page 3 brings it up. Hiding the panel directly is enough to take it away.
TEST_F(PagePanelTest, PageThreeShowsTheTutorialPageAtStepFiveAndClosingHidesIt) {
    GameObject* guideObject = GameObject::Create("Guide");
    for (int k = 0; k < 6; ++k) GameObject::Create("Page" + std::to_string(k), guideObject);
    GuidePanel* guide = guideObject->AddComponent<GuidePanel>();
    guide->Guide(false);
    guide->guideIndex = 5;
    AddPage(2, {});
    AddPage(3, {});
    page->SetPagePanelData(2);
    EXPECT_FALSE(guideObject->GetChild(5)->activeSelf());
    page->gameObject()->SetActive(false);
    page->SetPagePanelData(3);
    EXPECT_TRUE(guideObject->GetChild(5)->activeSelf());
    page->gameObject()->SetActive(false);
    EXPECT_FALSE(guideObject->GetChild(5)->activeSelf());
    EXPECT_EQ(guide->guideIndex, 5) << "using the item moves the tutorial on, not the page";
}

}  // namespace
}  // namespace lantern::test
