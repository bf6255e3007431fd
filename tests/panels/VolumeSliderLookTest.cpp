// The volume slider is one control wherever it is offered: the pause menu's has the start menu's
// parts, sizes and pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace lantern::test {
namespace {

using nlohmann::json;

json Read(const std::string& path) {
    std::ifstream in(std::string(LANTERN_SOURCE_DIR) + "/assets/" + path);
    return json::parse(in, nullptr, false);
}

const json* Find(const json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() || node.is_array())
        for (const json& child : node)
            if (const json* found = Find(child, name)) return found;
    return nullptr;
}

// The look of a slider's tree: each part's name, rectangle (without its place) and picture
// (without its atlas), one line each.
std::string Look(const json& node, const std::string& indent = "") {
    std::string out = indent + node.value("name", "?");
    for (const json& c : node.value("components", json::array())) {
        const std::string type = c.value("type", "");
        if (type == "RectTransform") {
            out += " " + c.value("anchorMin", json()).dump() + c.value("anchorMax", json()).dump() +
                   c.value("sizeDelta", json()).dump();
        } else if (type == "Image") {
            std::string sprite = c.value("sprite", "");
            out += " image " + sprite.substr(sprite.find('/') + 1) + " " + c.value("color", "");
        }
    }
    out += "\n";
    for (const json& child : node.value("children", json::array()))
        out += Look(child, indent + "  ");
    return out;
}

TEST(VolumeSliderLookTest, ThePauseMenusSliderLooksLikeTheStartMenus) {
    const json start = Read("Scenes/StartScene.json");
    const json pause = Read("Prefabs/UI/SettingPanel.json");
    const json* a = Find(start, "VolumeSlider");
    const json* b = Find(pause, "VolumeSlider");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Look(*b), Look(*a));
}

}  // namespace
}  // namespace lantern::test
