// Buttons, toggles and their groups, sliders, canvas groups and tints.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace lantern::test {
namespace {

// Drives buttons, toggles, sliders and canvas groups and checks the state, events and drawn
// vertices that result. A fixture gives each test a fresh canvas on a 1920 × 1080 screen, so an
// object placed at the origin is centred on (960, 540), and the coordinates in the tests are
// worked out from that. Most tests call the pointer handlers directly with a made-up event, which
// tests a control's own logic without hit testing. The last test queues taps and drags as input
// instead, so finding the control under the pointer is covered too.
class ControlsTest : public UiFixture {
protected:
    void SetUp() override {
        // The base SetUp has to run first, since the next lines use the engine and the canvas
        // helper that the fixture inherits.
        UiFixture::SetUp();
        engine->SetScreenSize(1920, 1080);  // canvas units are pixels
        canvas = MakeCanvas();
    }
    // The image goes on first and the button joins it on the same object, where the button finds
    // it as its tint target. At the default position the button covers x 860..1060 and y 500..580.
    Button* MakeButton(const std::string& name, glm::vec2 pos = {0, 0}) {
        Image* img = MakeImage(canvas->gameObject(), name, pos, {200, 80});
        return img->gameObject()->AddComponent<Button>();
    }
    // The press and current positions start out equal, like a pointer that has not moved yet. A
    // test that drags changes only the position afterwards.
    PointerEventData At(glm::vec2 p) {
        PointerEventData e;
        e.position = p;
        e.pressPosition = p;
        return e;
    }
    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonClickHandlersAreReplaceable) {
    Button* b = MakeButton("Btn");
    std::vector<std::string> calls;
    b->onClick.AddListener([&] { calls.push_back("a"); });
    b->onClick.AddListener([&] { calls.push_back("b"); });
    b->OnPointerClick(At({960, 540}));
    // Listeners run in the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    // SetListener drops both earlier handlers before adding its own, hence the count of 1 below.
    b->onClick.SetListener([&] { calls.push_back("only"); });
    b->OnPointerClick(At({960, 540}));
    EXPECT_EQ(calls, (std::vector<std::string>{"only"}));
    EXPECT_EQ(b->onClick.listenerCount(), 1);

    calls.clear();
    b->onClick.RemoveAllListeners();
    b->OnPointerClick(At({960, 540}));
    EXPECT_TRUE(calls.empty());

    // A handler that replaces the handlers while they run: the rest of this click is skipped, the
    // next click runs the new one.
    b->onClick.AddListener([&] {
        // Nothing captured is touched after SetListener, because that call replaces the very
        // handler that is running.
        calls.push_back("first");
        b->onClick.SetListener([&] { calls.push_back("continue"); });
    });
    b->onClick.AddListener([&] { calls.push_back("removed before it ran"); });
    b->OnPointerClick(At({960, 540}));
    b->OnPointerClick(At({960, 540}));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "continue"}));

    // Removing one listener by id.
    calls.clear();
    auto id = b->onClick.AddListener([&] { calls.push_back("x"); });
    b->onClick.RemoveListener(id);
    b->OnPointerClick(At({960, 540}));
    // The handler set during the earlier click is still registered, so it alone runs once "x" is
    // gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"continue"}));
}

TEST_F(ControlsTest, NonInteractableButtonsIgnoreClicksAndTintDisabled) {
    Button* b = MakeButton("Btn");
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Graphic* g = b->target();
    ASSERT_NE(g, nullptr) << "the image on the same object";

    b->OnPointerDown(At({960, 540}));
    EXPECT_EQ(g->tint(), b->pressedColor);
    b->OnPointerUp(At({960, 540}));
    EXPECT_EQ(g->tint(), b->normalColor);

    b->interactable = false;
    // The flag is assigned as a plain field, so a frame has to pass before the tint is expected to
    // follow it.
    Frame();
    EXPECT_EQ(g->tint(), b->disabledColor);
    b->OnPointerClick(At({960, 540}));
    EXPECT_EQ(clicks, 0);

    b->interactable = true;
    // The group sits on the canvas object, an ancestor of the button, and the button's own flag is
    // back on, so only the group can block it here.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(b->IsInteractable()) << "a canvas group above turns it off";
    // Press is the way in without a pointer event, and it obeys the same interactable check as a
    // click.
    b->Press();
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    b->Press();
    EXPECT_EQ(clicks, 1);

    // The tint multiplies the colour on screen; the colour itself is untouched.
    b->OnPointerDown(At({960, 540}));
    DrawList list = Collect();
    ASSERT_FALSE(list.vertices().empty());
    // The button's image is the only thing drawn and its colour is white, so the vertex colour
    // equals the tint itself.
    EXPECT_NEAR(list.vertices()[0].color.r, b->pressedColor.r, 1e-6f);
    EXPECT_EQ(g->color, Color::White());
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* groupObject = GameObject::Create("Group", canvas->gameObject());
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        Image* img = MakeImage(groupObject, "T" + std::to_string(i), {i * 300.0f, 0}, {100, 100});
        Image* check = MakeImage(img->gameObject(), "Check", {0, 0}, {50, 50});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        t->graphic = check;
        t->SetGroup(group);
        // The index is captured by value because the loop variable is gone by the time a toggle
        // fires. The events then read as index and sign, such as "1+".
        t->onValueChanged.AddListener(
            [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    // The position does not matter here: the handler is called directly, so no hit test takes
    // place.
    toggles[0]->OnPointerClick(At({}));
    EXPECT_TRUE(toggles[0]->isOn());
    toggles[1]->OnPointerClick(At({}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());
    // The group switches the old toggle off before the new one reports that it is on, so "0-"
    // comes before "1+".
    EXPECT_EQ(events, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    // Clicking the one that is on leaves it on when the group may not be empty.
    toggles[1]->OnPointerClick(At({}));
    EXPECT_TRUE(toggles[1]->isOn());

    group->allowSwitchOff = true;
    toggles[1]->OnPointerClick(At({}));
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());

    // Setting toggles from code goes through the group as well. Permission to switch off allows
    // none to be on, but still not two: turning on 0 turns off 2.
    toggles[2]->SetIsOn(true);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(group->FirstActiveToggle(), toggles[0]);
    EXPECT_FALSE(toggles[2]->isOn());

    // The check mark shows only while on.
    EXPECT_FLOAT_EQ(toggles[0]->graphic->visibility(), 1.0f);
    EXPECT_FLOAT_EQ(toggles[2]->graphic->visibility(), 0.0f);

    // Without a group a toggle just flips.
    Image* img = MakeImage(canvas->gameObject(), "Solo", {0, 300}, {100, 100});
    auto* solo = img->gameObject()->AddComponent<Toggle>();
    solo->OnPointerClick(At({}));
    solo->OnPointerClick(At({}));
    EXPECT_FALSE(solo->isOn());
}

TEST_F(ControlsTest, SliderFollowsTheDrag) {
    // Slider 400 wide centred on the screen: x 760..1160; handle area = the slider's rectangle.
    Image* bg = MakeImage(canvas->gameObject(), "Slider", {0, 0}, {400, 40});
    auto* slider = bg->gameObject()->AddComponent<Slider>();
    // The fill starts with both horizontal anchors at 0 and no size of its own, so its width comes
    // entirely from the anchor the slider moves.
    RectTransform* fill =
        MakeRect(bg->gameObject(), "Fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    fill->gameObject()->AddComponent<Image>();
    RectTransform* handle =
        MakeRect(bg->gameObject(), "Handle", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 40});
    handle->gameObject()->AddComponent<Image>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    // Press on the track at 25 %: the value jumps there.
    slider->OnPointerDown(At({860, 540}));
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
    // Drag to 75 %, then past the end.
    PointerEventData e = At({1060, 540});
    slider->OnDrag(e);
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    // 1300 lies beyond the right end at 1160, so the value is clamped to the maximum.
    e.position = {1300, 540};
    slider->OnDrag(e);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // One event for each change: 2.5, 7.5 and 10.
    EXPECT_EQ(values.size(), 3u);

    // Visuals: the fill spans to the value, the handle sits at it.
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    EXPECT_NEAR(handle->screenRect().center().x, 960.0f, 1e-3f);

    // Grabbing the handle off-centre does not jump.
    slider->OnPointerDown(At({965, 540}));
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    e.position = {1005, 540};
    slider->OnDrag(e);
    EXPECT_NEAR(slider->value(), 6.0f, 1e-4f);

    // Whole numbers round.
    slider->wholeNumbers = true;
    slider->OnPointerDown(At({760 + 400 * 0.33f, 540}));
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // The lookup rounds as well: 8.6 becomes 9.
    EXPECT_FLOAT_EQ(slider->ValueAtScreenPoint({760 + 400 * 0.86f, 540}), 9.0f);

    // A Filled fill image gets a fill amount instead of anchors.
    auto* fillImage = fill->gameObject()->GetComponent<Image>();
    fillImage->type = Image::Type::Filled;
    slider->SetValue(2);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.2f);

    // Not interactable: drags do nothing.
    slider->interactable = false;
    // This is the left end, so a drag that took effect would give 0 instead of 2.
    e.position = {760, 540};
    slider->OnDrag(e);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
}

TEST_F(ControlsTest, VerticalSliderValue) {
    Image* bg = MakeImage(canvas->gameObject(), "Slider", {0, 0}, {40, 400});
    auto* slider = bg->gameObject()->AddComponent<Slider>();
    slider->direction = Slider::Direction::BottomToTop;
    // The track covers y 340..740 with y growing upwards, so 640 is three quarters of the way up,
    // or one quarter of the way down when the direction is reversed. No fill or handle is needed
    // for the lookup.
    EXPECT_NEAR(slider->ValueAtScreenPoint({960, 340 + 300}), 0.75f, 1e-4f);
    slider->direction = Slider::Direction::TopToBottom;
    EXPECT_NEAR(slider->ValueAtScreenPoint({960, 340 + 300}), 0.25f, 1e-4f);
}

TEST_F(ControlsTest, CanvasGroupAlphaMultipliesChildren) {
    auto* panel = GameObject::Create("Panel", canvas->gameObject());
    panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    Image* img = MakeImage(panel, "Img", {0, 0}, {10, 10}, Color(1, 1, 1, 0.8f));
    group->alpha = 0.5f;
    DrawList list = Collect();
    // One plain image is a quad of two triangles, and the panel itself draws nothing.
    ASSERT_EQ(list.vertices().size(), 6u);
    // The image's own 0.8 times the group's 0.5.
    EXPECT_NEAR(list.vertices()[0].color.a, 0.4f, 1e-6f);
    auto* inner = img->gameObject()->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    // Nested groups multiply, 0.5 × 0.5, until the inner one ignores its parents and its own 0.5
    // stands alone.
    EXPECT_NEAR(CanvasGroup::Combined(img->gameObject()).alpha, 0.25f, 1e-6f);
    inner->ignoreParentGroups = true;
    EXPECT_NEAR(CanvasGroup::Combined(img->gameObject()).alpha, 0.5f, 1e-6f);
    group->alpha = 0.0f;
    // The inner group has to heed its parents again, or the outer alpha of 0 would not reach the
    // image.
    inner->ignoreParentGroups = false;
    EXPECT_TRUE(Collect().items().empty()) << "fully faded: nothing drawn";
}

// Through the engine's pointer dispatch (taps and drags queued as input).
TEST_F(ControlsTest, TapsAndDragsThroughPointerDispatch) {
    Button* b = MakeButton("Btn", {-400, 0});  // 200 × 80 around (560, 540)
    Image* label = MakeImage(b->gameObject(), "Label", {0, 0}, {150, 40});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Tap({560, 540});
    EXPECT_EQ(clicks, 1) << "a tap on the button";
    Tap({560 + 60, 540});
    EXPECT_EQ(clicks, 2) << "a tap on its label goes up to the button";
    Tap({100, 100});
    EXPECT_EQ(clicks, 2) << "a tap elsewhere";
    // With the label out of hit testing, the tap lands on the button's own image, so only the
    // button's flag can stop the click.
    label->raycastTarget = false;
    b->interactable = false;
    Tap({560, 540});
    EXPECT_EQ(clicks, 2) << "not interactable";

    Image* track = MakeImage(canvas->gameObject(), "Slider", {300, 0}, {400, 40});  // x 1060..1460
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->maxValue = 100;
    // The drag ends 300 pixels along a 400-pixel track, which gives 75 of 100. The 20 pixels of
    // vertical movement have no effect on a horizontal slider.
    Drag({1060, 540}, {1360, 560});
    EXPECT_NEAR(slider->value(), 75.0f, 1e-3f) << "the value follows the drag";
}

}  // namespace
}  // namespace lantern::test
