// The HUD and the dialog laid out for windows of every shape, from portrait to 21:9: the opening's
// dialog box, the speaker's name in it and the choices, the pause menu and the open bag stay whole
// on the screen.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "events/EventManager.h"
#include "panels/DialogPanel.h"
#include "panels/ItemPanel.h"
#include "panels/UIManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SettingPanel.h"

namespace lantern::test {
namespace {

// Resizes the engine's screen through a list of shapes and checks that the interface's rectangles
// stay inside it. The content is set up once and kept open while the size changes, so each shape
// tests a fresh layout of the same objects. A frame must run after every resize or activation
// before corners are read, or they would belong to the earlier layout.
class ScreenShapeLayoutTest : public HudFixture {
protected:
    // Whether the object's rectangle lies on the screen (within half a pixel).
    ::testing::AssertionResult OnScreen(GameObject* o) const {
        // A null object or one without a RectTransform becomes a failed result with a message, not
        // a crash.
        RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        if (!rt) return ::testing::AssertionFailure() << "no rectangle";
        const glm::vec2 screen(engine->screenSize());
        glm::vec2 corners[4];
        rt->GetScreenCorners(corners);
        // On a 1280 wide screen x may run from -0.5 to 1280.5, which absorbs rounding. The first
        // corner outside ends the check, so the message names that corner alone.
        for (const glm::vec2& c : corners)
            if (c.x < -0.5f || c.y < -0.5f || c.x > screen.x + 0.5f || c.y > screen.y + 0.5f)
                return ::testing::AssertionFailure()
                       << o->name() << " reaches (" << c.x << ", " << c.y << ") of a " << screen.x
                       << " x " << screen.y << " screen";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ScreenShapeLayoutTest, TheDialogBoxAndTheSpeakersNameStayWholeOnTheScreen) {
    DialogData line;
    line.index = 11;
    line.name = "崇明";
    line.text = "灯还亮着。";
    gm->resManager->dialogList.push_back(line);
    DialogGroup group;
    group.index = 1;
    group.dialogList = {11};
    DialogOptionData a, b;
    a.optionName = "进去看看";
    b.optionName = "回去";
    group.dialogOptionsList = {a, b};
    gm->resManager->dialogGroupList.push_back(group);
    ASSERT_NE(MakeHud(), nullptr);
    // The line and the group are already in the resource lists, because the group is looked up by
    // its index, 1, and lists its line by index, 11.
    events->SetDialogGroup(1);
    Frame();
    DialogPanel* panel = nullptr;
    // Searches the active scene from its roots and keeps the first panel found.
    for (const auto& root : engine->scenes().active().roots())
        if (!panel) panel = root->GetComponentInChildren<DialogPanel>();
    ASSERT_NE(panel, nullptr);

    struct Case {
        const char* name;
        int width, height;
    };
    // The list is used twice, first for the box with its text and then for the choices, because
    // the choices appear only after the taps in between.
    const Case cases[] = {{"16:9", 1280, 720},     {"4:3", 1024, 768},   {"5:4", 1280, 1024},
                          {"portrait", 720, 1280}, {"21:9", 2560, 1080}, {"1600 x 600", 1600, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->SetScreenSize(c.width, c.height);
        Frame();
        EXPECT_TRUE(OnScreen(panel->dialogMask.get()));
        Text* text = panel->dialogText.get();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(OnScreen(text->gameObject()));
        ASSERT_FALSE(text->lines().empty());
        // rfind from position 0 can match only at the start, so this is a prefix test: it returns
        // 0 when the line begins with the name.
        EXPECT_EQ(text->lines().front().rfind("崇明", 0), 0u) << "the name opens the first line";
    }
    // The choices, once the line is read.
    panel->OnTap();
    Seconds(0.3f);
    panel->OnTap();
    Seconds(0.3f);
    panel->OnTap();
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->SetScreenSize(c.width, c.height);
        Frame();
        // Counted because the loop passes over inactive buttons and would succeed with none shown;
        // both choices must be there.
        int shown = 0;
        ASSERT_TRUE(panel->optionsObj);
        for (const auto& button : panel->optionsObj->children())
            if (button->activeInHierarchy()) {
                ++shown;
                EXPECT_TRUE(OnScreen(button.get()));
            }
        EXPECT_EQ(shown, 2);
    }
}

// The HUD's own groups: the pause menu's two groups and the bag, open, on every shape.
TEST_F(ScreenShapeLayoutTest, ThePauseMenuAndTheOpenBagStayWholeOnTheScreen) {
    UIManager* hud = MakeHud();
    ASSERT_NE(hud, nullptr);
    Frame();
    ItemPanel* bag = hud->itemPanel.get();
    ASSERT_NE(bag, nullptr);
    // The bag is opened first and given a second to finish, because the pause menu stops game time
    // while it is shown.
    bag->OpenItemPanel();
    Seconds(1.0f);
    ASSERT_TRUE(bag->IsOpen());
    hud->OpenSettingPanel();
    Frame();
    SettingPanel* menu = hud->settingPanel->GetComponent<SettingPanel>();
    ASSERT_NE(menu, nullptr);
    const glm::ivec2 shapes[] = {{1280, 720}, {1024, 768}, {720, 1280}, {2560, 1080}, {1600, 600}};
    for (const glm::ivec2& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y));
        engine->SetScreenSize(shape.x, shape.y);
        Frame();
        EXPECT_TRUE(OnScreen(bag->bag.get()));
        for (const auto& group : {menu->panel1, menu->panel2}) {
            ASSERT_TRUE(group);
            // The group's own state is saved and put back, so each shape starts from the same
            // menu. Both groups are switched on here, as the menu opens on its first page and the
            // settings would otherwise go unmeasured.
            const bool shown = group->activeSelf();
            group->SetActive(true);
            Frame();
            for (const auto& child : group->children()) {
                // Children that are switched off themselves are not on show, so their rectangles
                // are not held to the screen.
                if (!child->activeSelf()) continue;
                EXPECT_TRUE(OnScreen(child.get()));
            }
            group->SetActive(shown);
        }
    }
}

}  // namespace
}  // namespace lantern::test
