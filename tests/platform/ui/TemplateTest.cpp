// UI components built from object templates: registration, fields, enumerations by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/res/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace lantern::test {
namespace {

// Checks that UI component types can be looked up by name and that a whole UI tree can be built
// from one JSON template. The template test parses a menu, instantiates it through Prefab and
// reads the live components back to compare them with the JSON. References between components are
// written as object names or paths and have to arrive as pointers into the same tree. At the end
// the tree is used, not just inspected: a tap at screen coordinates has to reach the button's
// listener.
TEST(UiRegistrationTest, EveryUiComponentIsRegistered) {
    for (const char* name : {"Canvas", "CanvasGroup", "RectTransform", "Image", "Text", "Button",
                             "Toggle", "ToggleGroup", "Slider"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
}

class TemplateTest : public UiFixture {};

TEST_F(TemplateTest, AUiTreeFromJson) {
    engine->SetScreenSize(1920, 1080);
    // References such as "A/Check" and "Volume/Fill" are paths from the template's root, not from
    // the object that holds the component.
    const auto node = nlohmann::json::parse(R"({
      "name": "Menu",
      "components": [{"type": "Canvas", "sortingOrder": 3, "matchWidthOrHeight": 0.5},
                     {"type": "CanvasGroup", "alpha": 0.5}],
      "children": [
        {"name": "Start", "position": [999, 999, 0],
         "components": [
           {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
            "sizeDelta": [300, 100], "anchoredPosition": [-20, 20]},
           {"type": "Image", "color": "FF0000"},
           {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
         "children": [
           {"name": "Label", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Text", "text": "开始", "fontSize": 40, "alignment": "MiddleCenter", "raycastTarget": false}]}]},
        {"name": "Group", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}]},
        {"name": "A", "components": [{"type": "Image"}, {"type": "Toggle", "group": "Group", "isOn": true, "graphic": "A/Check"}],
         "children": [{"name": "Check", "components": [{"type": "Image", "fillMethod": "Vertical", "imageType": "Filled", "fillAmount": 0.25}]}]},
        {"name": "Volume", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 40]},
          {"type": "Image"},
          {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4, "wholeNumbers": true, "direction": "LeftToRight",
           "fillRect": "Volume/Fill"}],
         "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
        {"name": "Bubble", "components": [{"type": "Canvas", "renderMode": "WorldSpace"}]}
      ]})");
    GameObject* menu = Prefab::InstantiateJson(node, nullptr, "test");
    ASSERT_NE(menu, nullptr);
    // Instantiation has to be silent: each captured log line becomes its own non-fatal failure, so
    // one run shows all the faults in the template.
    for (const std::string& line : log.Lines()) ADD_FAILURE() << "template fault: " << line;
    auto* canvas = menu->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);
    EXPECT_FLOAT_EQ(menu->GetComponent<CanvasGroup>()->alpha, 0.5f);

    GameObject* start = menu->Find("Start");
    auto* rt = start->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(start->GetComponents<RectTransform>().size(), 1u) << "the listed one, none added";
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-20, 20))
        << "anchoredPosition wins over the node position";
    // Anchor and pivot are both the bottom right corner, so the right edge is 1920 - 20 = 1900,
    // the left edge 1900 - 300 = 1600 and the bottom edge 20.
    EXPECT_EQ(rt->screenRect(), (UIRect{1920 - 320, 20, 300, 100}));
    // Six hex digits leave alpha at 1.
    EXPECT_EQ(start->GetComponent<Image>()->color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(start->GetComponent<Button>()->pressedColor.r, 0.5f);
    auto* label = menu->Find("Start/Label")->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_EQ(label->text, "开始");

    auto* toggle = menu->Find("A")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->group(), menu->Find("Group")->GetComponent<ToggleGroup>());
    EXPECT_TRUE(toggle->group()->allowSwitchOff);
    // Setting isOn from the template must also make the toggle count as active in its group, not
    // just set its own flag.
    EXPECT_EQ(toggle->group()->FirstActiveToggle(), toggle);
    auto* check = menu->Find("A/Check")->GetComponent<Image>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(toggle->graphic.get(), check);
    EXPECT_EQ(check->type, Image::Type::Filled);
    EXPECT_EQ(check->fillMethod, FillMethod::Vertical);

    auto* slider = menu->Find("Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    // The slider drives the fill's anchor: (4 - 0) / (10 - 0) = 0.4 replaces the 0 that the
    // template gives anchorMax.x.
    EXPECT_FLOAT_EQ(menu->Find("Volume/Fill")->GetComponent<RectTransform>()->anchorMax().x, 0.4f);

    auto* bubble = menu->Find("Bubble")->GetComponent<Canvas>();
    EXPECT_EQ(bubble->renderMode, Canvas::RenderMode::WorldSpace);
    // The canvas of Menu is above it, so it is no root even though it renders in world space.
    EXPECT_FALSE(bubble->isRootCanvas());

    // A tap on the button through the whole stack.
    int clicks = 0;
    start->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The point (1870, 50) lies inside the button's 1600..1900 by 20..120. Label is stretched over
    // the same area but has raycastTarget off.
    Tap({1920 - 50, 50});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace lantern::test
