// The HUD: its template, the camera fit, the pause menu's refusals and notice, the back key, the
// tap effect, the walk buttons under a page or puzzle, the use button and its keys, the speed-up
// offer, the ad notice, the developer controls, and the grid layout helper.
#include <gtest/gtest.h>

#include <cmath>

#include "HudFixture.h"
#include "content/ResManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/ItemPanel.h"
#include "panels/TipsPanel.h"
#include "panels/XGrid.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/DataManager.h"
#include "world/ButtonListener.h"
#include "world/EnemyController.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern::test {
namespace {

// Tests build the HUD themselves, because some need a camera, a player or a map in place before
// it, or a changed static setting.
class HudTest : public HudFixture {
protected:
    // The HUD fits the camera while it is being built, so this has to be called before MakeHud.
    // The tag marks the object as the main camera.
    Camera* MakeCamera(float size) {
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        Camera* camera = object->AddComponent<Camera>();
        camera->orthographicSize = size;
        return camera;
    }
    // A destroyed object can remain among the children until its removal is carried out, so
    // effects already marked for destruction are left out of the count.
    int ClickEffects(UIManager* hud) const {
        int n = 0;
        for (const auto& child : hud->gameObject()->children())
            if (child->name() == "ClickEffect" && !child->IsDestroyPending()) ++n;
        return n;
    }
    // Imitates a map change in the middle of its fade: the mask is active and partly opaque.
    void ShowMask(UIManager* hud) {
        hud->switchMapMask->gameObject()->SetActive(true);
        hud->switchMapMask->color.a = 0.6f;
    }
};

TEST_F(HudTest, TemplateBuildsWithoutFaultsAndWiresEveryPanel) {
    UIManager* hud = MakeHud();
    ASSERT_NE(hud, nullptr);
    Frame();
    // The fixture clears the log at the end of its set-up, so any line found here was written
    // while the HUD was built. Each one becomes a failure of its own and shows its text.
    for (const std::string& line : log.Lines()) ADD_FAILURE() << "while building the HUD: " << line;
    EXPECT_EQ(UIManager::Instance(), hud);
    for (auto* field : {&hud->quickenPanel, &hud->settingPanel, &hud->infoTipsPanel,
                        &hud->mobilePanel, &hud->mainPanel})
        EXPECT_TRUE(*field);
    EXPECT_TRUE(hud->eventBtn2 && hud->setBtn && hud->quickenBtn && hud->identifyBtn);
    EXPECT_TRUE(hud->switchMapMask && hud->tipsPanel && hud->itemPanel);
    EXPECT_EQ(ItemPanel::Current(), hud->itemPanel.get());
    ASSERT_EQ(hud->images.size(), 5u);
    for (const SpritePtr& icon : hud->images) EXPECT_FALSE(icon->placeholder) << icon->name;
    ASSERT_EQ(hud->infoTipsPanel->childCount(), 3);
    EXPECT_NE(hud->infoTipsPanel->GetChild(0)->GetComponent<Image>(), nullptr);
    EXPECT_NE(hud->infoTipsPanel->GetChild(1)->GetComponent<Image>(), nullptr);
    EXPECT_NE(hud->infoTipsPanel->GetChild(2)->GetComponent<Text>(), nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(NoticeAlpha(hud, k), 0.0f) << "notice " << k;
    ASSERT_EQ(hud->mobilePanel->childCount(), 2);
    EXPECT_NE(hud->mobilePanel->GetChild(0)->GetComponent<ButtonListener>(), nullptr);
    ASSERT_TRUE(hud->miniGamePanel) << "the host is made in world space";
    // Without a parent the puzzle host is not destroyed together with the HUD, so whoever discards
    // the HUD has to discard the host too.
    EXPECT_EQ(hud->miniGamePanel->gameObject()->parent(), nullptr);
    EXPECT_FALSE(hud->miniGamePanel->IsShown());
    EXPECT_EQ(MiniGamePanel::Current(), hud->miniGamePanel.get());
    EXPECT_FALSE(hud->IsSettingShown());
    EXPECT_FALSE(hud->IsMaskShown());
}

// The view keeps at least 9.6 units on either side of its middle. At 1024x768 the aspect is
// 1.3333, and 9.6 / 1.3333 = 7.2; at 1080x1920 it is 0.5625, giving 17.0667. At 1920x1080 the
// result would be 5.4, less than the scene's 6, so the 6 stays.
TEST_F(HudTest, CameraKeepsTheViewWidthOnNarrowerScreens) {
    struct Case {
        int width, height;
        float expected;  // 6 means the scene's size is kept
    } cases[] = {{1024, 768, 7.2f}, {1920, 1080, 6.0f}, {2560, 1080, 6.0f}, {1080, 1920, 17.0667f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine->SetScreenSize(c.width, c.height);
        Camera* camera = MakeCamera(6.0f);
        UIManager* hud = MakeHud();
        EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-3f);
        // Each case needs its own camera and HUD. The puzzle host has no parent and is destroyed
        // by itself, and the frame completes the removal before the next size is set.
        GameObject::Destroy(hud->gameObject());
        GameObject::Destroy(hud->miniGamePanel->gameObject());
        GameObject::Destroy(camera->gameObject());
        Frame();
    }
}

TEST_F(HudTest, MenuOpensWhenNothingRunsAndStopsTime) {
    UIManager* hud = MakeHud();
    Frame();
    PressKey(Key::Escape);
    EXPECT_TRUE(hud->IsSettingShown());
    // The stopped clock is why notices and tap effects have to run on real time.
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_EQ(NoticeAlpha(hud, 0), 0.0f);
}

TEST_F(HudTest, MenuIsRefusedWithTheNoticeWhileAnythingIsGoingOn) {
    // Declared outside the cases so that a lease taken by one of them is still held after its
    // start function has returned; a local lease would end the block before the button is pressed.
    Lease held;
    struct Case {
        const char* what;
        std::function<void(UIManager*)> start;
    } cases[] = {
        {"an automatic sequence",
         [&](UIManager*) { held = events->Take(LeaseKind::RunAutoEvent, "自动事件序列"); }},
        {"a blocking action",
         [&](UIManager*) { held = events->Take(LeaseKind::RunEvent, "人物移动"); }},
        {"a puzzle", [](UIManager* hud) { hud->miniGamePanel->gameObject()->SetActive(true); }},
        {"the enemy",
         [](UIManager*) {
             GameObject* enemy = GameObject::Create("Enemy");
             GameObject* spider = GameObject::Create("Spider", enemy);
             enemy->AddComponent<EnemyController>()->spider = Ref<GameObject>(spider);
             // The enemy counts as visible through its spider object, not merely by being in the
             // scene.
             spider->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIManager* hud = MakeHud();
        Frame();
        c.start(hud);
        // Checks that the situation under test really exists, so that a failure further down is
        // not blamed on the menu. The other cases have no enemy and skip this.
        if (EnemyController* enemy = EnemyController::Current()) {
            ASSERT_TRUE(enemy->IsVisible());
        }
        hud->setBtn->Press();
        // Halfway through the 1.5 s fade in, so the notice is certain to be partly visible.
        Seconds(0.75f);
        EXPECT_FALSE(hud->IsSettingShown());
        EXPECT_EQ(engine->time().timeScale(), 1.0f);
        EXPECT_GT(NoticeAlpha(hud, 0), 0.0f) << "the refusal is shown";
        // Loading the scene again discards the HUD, the open puzzle and the enemy. Together with
        // the release of the lease this keeps one case from causing the refusal of the next.
        engine->scenes().LoadSceneNow("Test");
        held.Release();
        Frame();
    }
}

TEST_F(HudTest, BackKeyDuringAFadeDoesNothingAndTheNoticeIsNotRestarted) {
    UIManager* hud = MakeHud();
    Frame();
    ShowMask(hud);
    // The lease alone would bring up the refusal notice. With the mask shown as well, the key must
    // be ignored without one.
    Lease change = events->Take(LeaseKind::RunEvent, "切换地图");  // a map change blocks too
    PressKey(Key::Escape);
    Seconds(0.5f);
    EXPECT_FALSE(hud->IsSettingShown());
    EXPECT_EQ(NoticeAlpha(hud, 0), 0.0f) << "no notice while the screen fades";

    hud->switchMapMask->gameObject()->SetActive(false);  // now a dialog runs
    PressKey(Key::Escape);
    Seconds(1.0f);
    // One second into a fade in of 1.5 s.
    const float halfway = NoticeAlpha(hud, 0);
    EXPECT_GT(halfway, 0.5f);
    // At 1.45 s the first fade is nearly complete. Had this second key started it again, only 0.45
    // s would have passed and the opacity would be below the earlier value.
    PressKey(Key::PadStart);
    Seconds(0.45f);
    EXPECT_GT(NoticeAlpha(hud, 0), halfway) << "the running fade goes on, not from 0 again";
    // The game is paused for nothing here, so the notice keeps real time like every notice.
    Seconds(1.7f);
    // 1.0 + 0.45 + 1.7 = 3.15 s have passed, just over the 3 s of the whole notice.
    EXPECT_EQ(NoticeAlpha(hud, 0), 0.0f) << "in over 1.5 s, out over 1.5 s";
    EXPECT_FALSE(Tweens::IsTweening(hud->infoTipsPanel->GetChild(0)));
    // The words are a separate graphic under the picture and have to fade out with it, or they
    // would stay on the screen alone.
    GameObject* words = hud->infoTipsPanel->GetChild(0)->GetChild(0);
    EXPECT_EQ(words->GetComponent<Text>()->color.a, 0.0f);
}

TEST_F(HudTest, NoticeWordsFadeWithTheirPicture) {
    UIManager* hud = MakeHud();
    Frame();
    hud->FlashNotice(1);
    // The end of the fade in, where the opacity peaks; the tolerance allows for the last frame
    // falling slightly beside it.
    Seconds(1.5f);
    GameObject* saved = hud->infoTipsPanel->GetChild(1);
    EXPECT_NEAR(saved->GetComponent<Image>()->color.a, 1.0f, 0.02f);
    EXPECT_NEAR(saved->GetChild(0)->GetComponent<Text>()->color.a, 1.0f, 0.02f);
}

TEST_F(HudTest, TapEffectPlaysInRealTimeAndIsRemoved) {
    UIManager* hud = MakeHud();
    Frame();
    engine->time().SetTimeScale(0.0f);  // paused: the effect still plays
    Tap({300, 200});
    ASSERT_EQ(ClickEffects(hud), 1);
    GameObject* effect = nullptr;
    for (const auto& child : hud->gameObject()->children())
        if (child->name() == "ClickEffect") effect = child.get();
    ASSERT_NE(effect, nullptr);
    // Turns false once the object is destroyed, so the last check does not have to touch the raw
    // pointer.
    Ref<GameObject> handle(effect);
    EXPECT_NEAR(effect->position().x, 300.0f, 1.0f) << "at the pointer, in screen pixels";
    EXPECT_NEAR(effect->position().y, 200.0f, 1.0f);
    Image* image = effect->GetComponent<Image>();
    EXPECT_FALSE(image->raycastTarget) << "it never takes a tap itself";
    // At 0.95 of its 1 s the effect is almost transparent, nearly twice its size and close to its
    // final angle.
    Seconds(0.95f);
    ASSERT_TRUE(handle);
    EXPECT_LT(image->color.a, 0.1f);
    EXPECT_GT(effect->localScale().x, 1.9f);
    // The angle may be reported as -90 or as 270. Adding 90 and taking the remainder by 360 brings
    // both to 0.
    EXPECT_NEAR(std::remainder(effect->localEulerZ() + 90.0f, 360.0f), 0.0f, 6.0f)
        << "turned to -90 degrees";
    Seconds(0.1f);
    EXPECT_FALSE(handle) << "destroyed after 1 s";
}

TEST_F(HudTest, NoTapEffectDuringAFade) {
    UIManager* hud = MakeHud();
    Frame();
    ShowMask(hud);
    // The same tap is made with and without the mask, so the missing effect is due to the fade and
    // not to the place tapped.
    Tap({300, 200});
    EXPECT_EQ(ClickEffects(hud), 0);
    hud->switchMapMask->gameObject()->SetActive(false);
    Tap({300, 200});
    EXPECT_EQ(ClickEffects(hud), 1);
}

TEST_F(HudTest, WalkButtonsHideWhileAPuzzleIsShown) {
    UIManager* hud = MakeHud();
    Frame();
    EXPECT_TRUE(hud->mobilePanel->activeSelf());
    hud->miniGamePanel->gameObject()->SetActive(true);
    Frame();
    EXPECT_FALSE(hud->mobilePanel->activeSelf());
    // Hidden by hand while the puzzle is shown, to prove that the HUD switches the pause button on
    // again when the puzzle goes and does not merely leave it alone.
    hud->setBtn->gameObject()->SetActive(false);
    hud->miniGamePanel->gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(hud->mobilePanel->activeSelf());
    EXPECT_TRUE(hud->setBtn->gameObject()->activeSelf()) << "the pause button comes back";
}

TEST_F(HudTest, UseButtonShowsTheIconAndAnswersItsKeys) {
    UIManager* hud = MakeHud();
    Frame();
    int used = 0;
    hud->ShowUseButton(3, [&] { ++used; });
    Frame();
    ASSERT_TRUE(hud->eventBtn2->gameObject()->activeInHierarchy());
    // Icons are numbered from 1 and the list from 0, so icon 3 is images[2] and icon 5 is
    // images[4].
    EXPECT_EQ(hud->eventBtn2->gameObject()->GetComponent<Image>()->sprite, hud->images[2]);
    for (Key key : {Key::E, Key::Return, Key::PadA}) PressKey(key);
    EXPECT_EQ(used, 3);
    hud->ShowUseButton(5, [&] { used += 10; });
    EXPECT_EQ(hud->eventBtn2->gameObject()->GetComponent<Image>()->sprite, hud->images[4]);
    // Three key presses made 3, and the new handler adds 10. Had the old one stayed connected as
    // well, the total would be 14.
    hud->eventBtn2->Press();
    EXPECT_EQ(used, 13) << "the new handler replaced the old one";

    hud->HideUseButton();
    PressKey(Key::E);
    EXPECT_FALSE(hud->eventBtn2->gameObject()->activeSelf());
    EXPECT_EQ(used, 13) << "a hidden button is not pressed";

    hud->ShowUseButton(1, [&] { ++used; });
    // The button is still offered here, unlike in the step before. It is the open menu that has to
    // keep E from reaching it.
    PressKey(Key::Escape);  // the pause menu takes the keys
    PressKey(Key::E);
    EXPECT_EQ(used, 13);
}

TEST_F(HudTest, TabAndPadYOpenAndCloseTheBag) {
    UIManager* hud = MakeHud();
    Frame();
    ItemPanel* bag = hud->itemPanel.get();
    ASSERT_FALSE(bag->IsOpen());
    // Either key toggles the bag, so it can be opened with one and closed with the other. The wait
    // after each lets the movement of the bag finish before its state is read.
    PressKey(Key::Tab);
    Seconds(1.0f);
    EXPECT_TRUE(bag->IsOpen());
    PressKey(Key::PadY);
    Seconds(1.0f);
    EXPECT_FALSE(bag->IsOpen());
    hud->OpenSettingPanel();
    PressKey(Key::Tab);
    Seconds(1.0f);
    EXPECT_FALSE(bag->IsOpen()) << "not behind the pause menu";
}

TEST_F(HudTest, SpeedUpOfferCostsOneVideo) {
    GameObject* playerObject = GameObject::Create("Player");
    PlayerController* player = playerObject->AddComponent<PlayerController>();
    // Read before the offer is taken, so the doubling is checked against the player's own speed
    // and not against a fixed number.
    const float speed = player->moveSpeed;
    UIManager* hud = MakeHud();
    Frame();
    hud->quickenBtn->Press();
    EXPECT_TRUE(hud->quickenPanel->activeSelf());
    // Closing the offer declines it, and it can be opened again afterwards.
    hud->quickenCloseBtn->Press();
    EXPECT_FALSE(hud->quickenPanel->activeSelf());

    hud->quickenBtn->Press();
    hud->identifyBtn->Press();
    EXPECT_FALSE(player->isQuicken) << "nothing before the video has played";
    WatchVideo();
    EXPECT_TRUE(player->isQuicken);
    EXPECT_FLOAT_EQ(player->moveSpeed, speed * 2.0f);
    EXPECT_FALSE(hud->quickenPanel->activeSelf());
}

TEST_F(HudTest, NoVideoShowsTheNoVideoNotice) {
    UIManager* hud = MakeHud();
    Frame();
    service().Configure({5.0f, RewardedVideoService::Mode::NoVideoReady});
    ADManager::Instance()->ShowRewardAd([] {});
    WatchVideo();
    ADManager::Instance()->ShowRewardAd([] {});
    service().Flush();
    // Half of the fade in. Notice 2 is the one for a missing video; notice 0, the menu's refusal,
    // has to stay invisible.
    Seconds(0.75f);
    EXPECT_GT(NoticeAlpha(hud, 2), 0.0f);
    EXPECT_EQ(NoticeAlpha(hud, 0), 0.0f);
}

TEST_F(HudTest, DeveloperControlsExistOnlyWhenAskedFor) {
    UIManager* hud = MakeHud();
    Frame();
    EXPECT_FALSE(hud->testBtn);
    EXPECT_FALSE(hud->testBtn2);
    EXPECT_FALSE(hud->debugPanel);
    // The controls are wanted or not when a HUD is built, so the existing one is replaced after
    // the setting changes. The setting is static, and the fixture turns it off again.
    GameObject::Destroy(hud->gameObject());
    Frame();

    UIManager::debugControls = true;
    hud = MakeHud();
    Frame();
    ASSERT_TRUE(hud->debugPanel && hud->testBtn && hud->testBtn2 && hud->testText);
    EXPECT_TRUE(hud->debugPanel->activeInHierarchy());
    // 7 + 1 + 1 - 1 = 8; the buttons work on the number in the text field itself.
    hud->testText->text = "7";
    hud->testUp->Press();
    hud->testUp->Press();
    hud->testDown->Press();
    EXPECT_EQ(hud->testText->text, "8");
    hud->testText->text = "0";
    hud->testDown->Press();
    EXPECT_EQ(hud->testText->text, "0") << "no negative numbers";

    hud->testText->text = "12";
    hud->testBtn->Press();
    EXPECT_TRUE(hud->itemPanel->HasItem(12)) << "the item button fills the bag";
}

TEST_F(HudTest, DeveloperMapButtonGoesToTheTypedMap) {
    Prefab::Instantiate("Prefabs/World/Map");
    Frame();  // the map builder's start begins a new game
    ResManager& res = *gm->resManager;
    // Filled after the frame in which the map builder starts, with two maps of the test's own. Map
    // 4 is the second entry, so the typed number has to be matched with the map's index and not
    // with its place in the list.
    res.mapList.resize(2);
    res.mapList[0].index = 1;
    res.mapList[1].index = 4;
    res.mapList[1].requireSwitch.Set(1, true);  // the button turns switch 1 on first
    // A new game has switch 1 on already. Emptying the list makes sure that the button turns it
    // on, since map 4 cannot be entered without it.
    gm->dataManager->_switchList.Clear();
    UIManager::debugControls = true;
    UIManager* hud = MakeHud();
    Frame();
    hud->testText2->text = "4";
    hud->testBtn2->Press();
    EXPECT_TRUE(gm->dataManager->GetSwitch(1));
    EXPECT_FALSE(log.Contains("开关未打开，无法进入地图"));
    // The map change takes time, so the current map is read only after it has had long enough to
    // finish.
    Seconds(3.0f);
    EXPECT_EQ(SetMapData::Instance()->currentMapIndex, 4);
}

TEST_F(HudTest, HudButtonsAnswerTaps) {
    UIManager* hud = MakeHud();
    Frame();
    // Taps the middle of the object on the screen, which Press would bypass: an invisible graphic
    // lying over a button would make this fail.
    auto tapOn = [this](GameObject* o) {
        Tap(o->GetComponent<RectTransform>()->screenRect().center());
    };
    tapOn(hud->tipsPanel->tipsPanelBtn->gameObject());
    EXPECT_TRUE(hud->tipsPanel->tips->activeInHierarchy()) << "the hint button";
    tapOn(hud->tipsPanel->closeBtn->gameObject());
    EXPECT_FALSE(hud->tipsPanel->tips->activeInHierarchy()) << "the hint window's close button";
    tapOn(hud->quickenBtn->gameObject());
    EXPECT_TRUE(hud->quickenPanel->activeInHierarchy()) << "the speed-up button";
    tapOn(hud->quickenCloseBtn->gameObject());
    EXPECT_FALSE(hud->quickenPanel->activeInHierarchy());
    // Tapped last, because the pause menu it opens takes over the input and stops time.
    tapOn(hud->setBtn->gameObject());
    EXPECT_TRUE(hud->IsSettingShown()) << "the pause button";
}

class XGridTest : public EngineFixture {};

// The field called row is the number of cells in one row. A cell stands at the parent's position
// plus pos, 3 to the right per column and 4 down per row: with 3 cells a row, child 4 is in column
// 1 of row 1, at (11 + 3, 22 - 4) = (14, 18).
TEST_F(XGridTest, ChildrenFillRowsLeftToRightThenDownwards) {
    struct Case {
        int row;
        std::vector<glm::ivec2> cells;  // column, row of children 0 to 4
    } cases[] = {
        {3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},  // below 1 counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        GameObject* parent = GameObject::Create("Grid");
        parent->SetPosition({10.0f, 20.0f, 5.0f});
        XGrid* grid = parent->AddComponent<XGrid>();
        grid->pos = {1.0f, 2.0f};
        grid->row = c.row;
        grid->x = 3.0f;
        grid->y = 4.0f;
        for (int i = 0; i < 5; ++i) GameObject::Create("Cell", parent);
        // Positions are set by the call itself, so they can be read without a frame in between.
        grid->AutoGird();
        for (int i = 0; i < 5; ++i) {
            const glm::vec3 at = parent->GetChild(i)->position();
            EXPECT_FLOAT_EQ(at.x, 11.0f + 3.0f * c.cells[i].x) << "child " << i;
            EXPECT_FLOAT_EQ(at.y, 22.0f - 4.0f * c.cells[i].y) << "child " << i;
            // The parent stands at depth 5, yet the cells end at world depth 0: the parent's depth
            // is not passed on.
            EXPECT_FLOAT_EQ(at.z, 0.0f);
        }
        GameObject::Destroy(parent);
        Frame();
    }
}

}  // namespace
}  // namespace lantern::test
