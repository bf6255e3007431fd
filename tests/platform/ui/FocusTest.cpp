// Keyboard and gamepad focus: the keys' meanings, moving the ring, pressing, sliders, back keys,
// the stack of scopes and the keys they keep from the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace lantern::test {
namespace {

// Checks how keys and gamepad buttons move the focus between controls, and which keys a screen
// keeps from the game. Menus are built as panels with a focus scope, and button presses and back
// keys are logged by name so that a test can compare the whole sequence. Keys go in through the
// engine's input, and frames must run for the scopes to act on them. Keyboard mode is static and
// shared by all scopes, so it is reset around each test, and a scope needs a short settling time
// before it accepts a confirm.
class FocusTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        FocusScope::SetKeyboardMode(false);
        canvas = MakeCanvas();
    }
    void TearDown() override {
        // The mode would otherwise outlive this test and change what the first key does in the
        // next one.
        FocusScope::SetKeyboardMode(false);
        UiFixture::TearDown();
    }

    // A panel with buttons named by their labels; a press adds the label to `pressed`.
    FocusScope* MakeMenu(const std::string& name, const std::vector<std::string>& labels) {
        // The panel's anchors run from 0 to 1 with no size added, so it stretches over the whole
        // canvas.
        GameObject* panel = MakeRect(canvas->gameObject(), name, glm::vec2(0.0f), glm::vec2(1.0f),
                                     glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f))
                                ->gameObject();
        std::vector<Button*> buttons;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // The buttons go down the screen in label order, 100 apart and 80 high. Their order
            // also makes a label's index its child index, which other tests rely on.
            Image* image = MakeImage(panel, labels[i], {0.0f, -100.0f * float(i)}, {200, 80});
            auto* button = image->gameObject()->AddComponent<Button>();
            // The label is copied into the handler because the loop and the argument list are gone
            // when the button is pressed. The log is a member of the fixture, so it is still
            // there.
            button->onClick.SetListener([this, label = labels[i]] { pressed.push_back(label); });
            buttons.push_back(button);
        }
        // The scope gets a function that lists its controls, not a fixed list. The button pointers
        // are captured by value and converted to the base type on each call. The second function
        // logs the back key under the menu's name.
        return FocusScope::Add(
            panel, [buttons] { return std::vector<Selectable*>(buttons.begin(), buttons.end()); },
            [this, name] { pressed.push_back(name + ":back"); });
    }

    std::string FocusName(FocusScope* scope) {
        Selectable* focused = scope->focused();
        // With nothing focused the name is empty, so a test can compare it without a null check.
        return focused ? focused->gameObject()->name() : "";
    }

    // Each key is pressed and let go, with time enough between for the scope to settle.
    void Keys(std::initializer_list<Key> keys) {
        for (Key key : keys) {
            PressKey(key);
            Seconds(FocusScope::kSettleSeconds);
        }
    }

    // The key reached the game: it is down in the frame after the scopes had their turn.
    bool GameSees(Key key) {
        engine->input().KeyDown(key);
        Frame();
        // The state is read after the scopes' frame and before the key is let go, so false means
        // that a scope took the key. The frame after the release leaves the input clear for the
        // next check.
        const bool seen = engine->input().GetKeyDown(key);
        engine->input().KeyUp(key);
        Frame();
        return seen;
    }

    Canvas* canvas = nullptr;
    // Labels of pressed buttons and "name:back" entries, in the order they happened. Tests clear
    // it when they start a new sequence.
    std::vector<std::string> pressed;
};

TEST(NavActionTest, KeysAndPadButtonsMeanTheSame) {
    // W and S stand for Up and Down, but A has no meaning here and does not stand for Left.
    const struct {
        Key key;
        NavAction action;
    } cases[] = {
        {Key::Up, NavAction::Up},          {Key::W, NavAction::Up},
        {Key::PadUp, NavAction::Up},       {Key::Down, NavAction::Down},
        {Key::S, NavAction::Down},         {Key::PadDown, NavAction::Down},
        {Key::Left, NavAction::Left},      {Key::PadLeft, NavAction::Left},
        {Key::Right, NavAction::Right},    {Key::PadRight, NavAction::Right},
        {Key::Return, NavAction::Confirm}, {Key::Space, NavAction::Confirm},
        {Key::E, NavAction::Confirm},      {Key::PadA, NavAction::Confirm},
        {Key::Escape, NavAction::Back},    {Key::Backspace, NavAction::Back},
        {Key::PadB, NavAction::Back},      {Key::Tab, NavAction::None},
        {Key::A, NavAction::None},         {Key::PadStart, NavAction::None},
    };
    // The key's number is printed to tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(NavActionOf(c.key), c.action) << int(c.key);
}

TEST_F(FocusTest, KeysMoveTheFocusAndPressTheFocusedButton) {
    // Each row gives the keys, the name focused at the end and the expected log. For Down, Down,
    // Return: the first shows the focus on "New", the second moves it to "Resume", and Return
    // presses that. A lone Return only shows the focus and presses nothing, while a back key works
    // even as the first key.
    const struct {
        std::vector<Key> keys;
        std::string focus;
        std::vector<std::string> pressed;
    } cases[] = {
        // The first key only shows where the focus is.
        {{Key::Down}, "New", {}},
        {{Key::Down, Key::Down}, "Resume", {}},
        {{Key::PadDown, Key::PadDown, Key::PadDown}, "Quit", {}},
        // Past the last it comes round to the first, and the other way.
        {{Key::Down, Key::Down, Key::Down, Key::Down}, "New", {}},
        {{Key::Up, Key::Up}, "Quit", {}},
        {{Key::Return}, "New", {}},
        {{Key::Down, Key::Down, Key::Return}, "Resume", {"Resume"}},
        {{Key::Down, Key::Space}, "New", {"New"}},
        {{Key::Down, Key::Down, Key::PadA}, "Resume", {"Resume"}},
        {{Key::Down, Key::E, Key::E}, "New", {"New", "New"}},
        // Left and Right do nothing in a column of buttons.
        {{Key::Down, Key::Right}, "New", {}},
        {{Key::Escape}, "New", {"Menu:back"}},
        {{Key::Backspace}, "New", {"Menu:back"}},
        {{Key::PadB}, "New", {"Menu:back"}},
    };
    for (const auto& c : cases) {
        // The previous row's keys turned keyboard mode on. Left on, the first key of this row
        // would already move or press.
        FocusScope::SetKeyboardMode(false);
        pressed.clear();
        FocusScope* menu = MakeMenu("Menu", {"New", "Resume", "Quit"});
        Frame();
        for (Key key : c.keys) Keys({key});
        EXPECT_EQ(FocusName(menu), c.focus) << "after " << c.keys.size() << " keys";
        EXPECT_EQ(pressed, c.pressed);
        // The old menu must be gone before the next row builds its own, and the frame after it
        // lets the destruction finish, so that only one scope takes the keys.
        GameObject::Destroy(menu->gameObject());
        Frame();
    }
}

TEST_F(FocusTest, HiddenAndDisabledControlsAreSkipped) {
    FocusScope* menu = MakeMenu("Menu", {"New", "Resume", "Settings", "Quit"});
    // Child 1 is "Resume" and child 2 is "Settings". One is hidden and the other is visible but
    // disabled, so the second Down goes from "New" straight to "Quit".
    menu->gameObject()->GetChild(1)->SetActive(false);
    menu->gameObject()->GetChild(2)->GetComponent<Button>()->interactable = false;
    Frame();
    Keys({Key::Down, Key::Down});
    EXPECT_EQ(FocusName(menu), "Quit");
    Keys({Key::Return});
    EXPECT_EQ(pressed, (std::vector<std::string>{"Quit"}));
}

TEST_F(FocusTest, TheRingShowsOnlyInKeyboardModeOverTheFocusedControl) {
    FocusScope* menu = MakeMenu("Menu", {"New", "Quit"});
    auto ringOn = [&](int child) {
        GameObject* control = menu->gameObject()->GetChild(child);
        // The ring is a child of the focused control. One that is already marked for destruction
        // may still be among the children, so it does not count as showing.
        for (const auto& c : control->children())
            if (c->GetComponent<FocusRing>() && !c->IsDestroyPending()) return true;
        return false;
    };
    Frame();
    EXPECT_FALSE(ringOn(0));
    Keys({Key::Down});
    EXPECT_TRUE(ringOn(0));
    Keys({Key::Down});
    EXPECT_FALSE(ringOn(0));
    EXPECT_TRUE(ringOn(1));
    // A tap anywhere is mouse play again: the ring goes.
    Tap({10.0f, 10.0f});
    EXPECT_FALSE(FocusScope::keyboardMode());
    EXPECT_FALSE(ringOn(1));
}

TEST_F(FocusTest, AConfirmRightAfterAScopeComesOnTopDoesNothing) {
    // With keyboard mode already on, the first Return would count as a press, so only the settling
    // time can be what stops it.
    FocusScope::SetKeyboardMode(true);
    MakeMenu("Menu", {"New"});
    Frame();
    // Sent without the usual wait, so it falls within the settling time.
    PressKey(Key::Return);
    EXPECT_TRUE(pressed.empty());
    Seconds(FocusScope::kSettleSeconds);
    PressKey(Key::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"New"}));
}

TEST_F(FocusTest, TheLastShownScopeTakesTheKeysAndKeepsThemFromTheGame) {
    FocusScope* under = MakeMenu("Under", {"A1"});
    // Added last, this scope is on top without any explicit ordering.
    FocusScope* over = MakeMenu("Over", {"B1"});
    Frame();
    EXPECT_EQ(FocusScope::Top(), over);
    EXPECT_FALSE(GameSees(Key::Escape));
    // Only the top scope's back handler runs; the one beneath does not hear the key.
    EXPECT_EQ(pressed, (std::vector<std::string>{"Over:back"}));
    // Hiding the panel is enough to take its scope off the top, and the one under it gets the keys
    // again.
    over->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(FocusScope::Top(), under);
    pressed.clear();
    Keys({Key::PadB});
    EXPECT_EQ(pressed, (std::vector<std::string>{"Under:back"}));
    under->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(FocusScope::Top(), nullptr);
    // With no screen taking keys the game has them all.
    EXPECT_TRUE(GameSees(Key::Escape));
    EXPECT_TRUE(GameSees(Key::Return));
}

TEST_F(FocusTest, AScopeWithoutBackOrControlsLeavesThoseKeysToTheGame) {
    GameObject* page = MakeRect(canvas->gameObject(), "Page", glm::vec2(0.0f), glm::vec2(1.0f),
                                glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f))
                           ->gameObject();
    int backs = 0;
    // An empty function for the controls leaves nothing to confirm or move to, so those keys pass
    // through. The back handler alone still claims the back key.
    FocusScope::Add(page, {}, [&] { ++backs; });
    Frame();
    EXPECT_TRUE(GameSees(Key::E));
    EXPECT_TRUE(GameSees(Key::Left));
    EXPECT_FALSE(GameSees(Key::Backspace));
    EXPECT_EQ(backs, 1);
}

TEST_F(FocusTest, AScopeThatIsNotModalTakesKeysOnlyOnceEntered) {
    GameObject* bag = MakeRect(canvas->gameObject(), "Bag", glm::vec2(0.0f), glm::vec2(1.0f),
                               glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f))
                          ->gameObject();
    std::vector<Toggle*> slots;
    for (int i = 0; i < 3; ++i) {
        Image* image = MakeImage(bag, "Slot" + std::to_string(i), {120.0f * i, 0.0f}, {100, 100});
        slots.push_back(image->gameObject()->AddComponent<Toggle>());
    }
    FocusScope* scope = FocusScope::Add(
        bag, [slots] { return std::vector<Selectable*>(slots.begin(), slots.end()); });
    // Set before the first frame, so the scope never takes keys until it is entered.
    scope->modal = false;
    scope->axis = FocusScope::Axis::Horizontal;
    Frame();
    EXPECT_TRUE(GameSees(Key::Right));
    scope->Enter();
    Frame();
    Seconds(FocusScope::kSettleSeconds);
    EXPECT_FALSE(GameSees(Key::Right));
    // Entering already put the focus on the first slot, so this Right moved it on by one instead
    // of only showing it.
    EXPECT_EQ(FocusName(scope), "Slot1");
    // Up and Down are not a row's keys.
    EXPECT_TRUE(GameSees(Key::Up));
    Keys({Key::Return});
    EXPECT_TRUE(slots[1]->isOn());
    // Confirming a slot flips it but does not leave the scope, so the next confirm key is still
    // kept from the game.
    EXPECT_TRUE(scope->entered());
    EXPECT_FALSE(GameSees(Key::E));
    // Left, the keys go back to the game.
    scope->Leave();
    EXPECT_TRUE(GameSees(Key::E));
    EXPECT_TRUE(GameSees(Key::Right));
}

TEST_F(FocusTest, AHintLaidOverAScreenTakesItsBackKeyAndPassesTheRestOn) {
    FocusScope* menu = MakeMenu("Menu", {"New", "Quit"});
    GameObject* hint = MakeRect(canvas->gameObject(), "Hint", glm::vec2(0.0f), glm::vec2(1.0f),
                                glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f))
                           ->gameObject();
    int folded = 0;
    FocusScope::Add(hint, {}, [&] { ++folded; })->passThrough = true;
    Frame();
    // The hint was added after the menu, yet passing keys through keeps it from counting as the
    // top.
    EXPECT_EQ(FocusScope::Top(), menu) << "a hint is never the top screen";
    // The keys go past the hint to the menu: show "New", move to "Quit", press it.
    Keys({Key::Down, Key::Down, Key::Return});
    EXPECT_EQ(pressed, (std::vector<std::string>{"Quit"}));
    Keys({Key::Escape});
    EXPECT_EQ(folded, 1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Quit"})) << "the back key went to the hint";
    // Over nothing else, what the hint does not take reaches the game.
    menu->gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(GameSees(Key::E));
    // The hint still takes its back key with no menu beneath, which makes the second fold.
    EXPECT_FALSE(GameSees(Key::Backspace));
    EXPECT_EQ(folded, 2);
}

TEST_F(FocusTest, LeftAndRightMoveAFocusedSlider) {
    GameObject* panel = MakeRect(canvas->gameObject(), "Settings", glm::vec2(0.0f), glm::vec2(1.0f),
                                 glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f))
                            ->gameObject();
    Image* track = MakeImage(panel, "Volume", {0, 0}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    // The value is set without an event, and before the listener exists, so the log below holds
    // only changes made by keys.
    slider->SetValueWithoutNotify(0.5f);
    std::vector<float> changes;
    slider->onValueChanged.SetListener([&](float v) { changes.push_back(v); });
    FocusScope::Add(panel, [slider] { return std::vector<Selectable*>{slider}; });
    Frame();
    Keys({Key::Right});  // shows the focus
    Keys({Key::Right, Key::PadRight, Key::Left});
    // Each key moves the value by 0.1: 0.5 + 0.1 + 0.1 - 0.1 = 0.6. The Right that showed the
    // focus changed nothing, which is why there are three events and not four.
    EXPECT_NEAR(slider->value(), 0.6f, 1e-5f);
    ASSERT_EQ(changes.size(), 3u);
    // Four steps reach 1.0 from 0.6, and the fifth must stay at the maximum.
    Keys({Key::Right, Key::Right, Key::Right, Key::Right, Key::Right});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

}  // namespace
}  // namespace lantern::test
