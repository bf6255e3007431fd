// Scene files and the build list (fixtures/Scenes/: build.json = ["Alpha", "Beta"]).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ResFixture.h"
#include "platform/render/Camera.h"
#include "platform/res/Resources.h"
#include "platform/res/SceneFile.h"

namespace lantern::test {
namespace {

// Loads scenes by name, by build number and from registered builders, then checks which scene is
// active, what it contains and what woke. LoadSceneNow switches within the call, while LoadScene
// takes effect only when Frame runs. The last tests use separate Resources objects on other
// folders to check the game's build list and the limits on JSON depth and number size, where a
// refused file gives null and an error text.
class SceneFileTest : public ResFixture {};

TEST_F(SceneFileTest, TheBuildListComesFromBuildJson) {
    // The fixture has also registered a builder called "Test"; its absence here shows that
    // registering a builder does not extend the build list.
    EXPECT_EQ(engine->scenes().buildList(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(engine->scenes().NameOf(1), "Beta");
}

TEST_F(SceneFileTest, LoadsASceneFileByName) {
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Alpha"));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    Scene& scene = engine->scenes().active();
    EXPECT_EQ(scene.name(), "Alpha");
    EXPECT_EQ(scene.buildIndex(), 0);
    // Fatal because the next lines index roots up to 2.
    ASSERT_EQ(scene.rootCount(), 3);
    EXPECT_EQ(scene.roots()[0]->name(), "Cam");
    EXPECT_EQ(scene.roots()[2]->name(), "Play");

    auto* cam = scene.Find("Cam")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.0f);
    EXPECT_EQ(Camera::main(), cam) << "the camera woke";

    // References in a scene file are paths from a root's name; a nested template keeps its own.
    Probe* hero = scene.Find("World/Hero")->GetComponent<Probe>();
    ASSERT_NE(hero, nullptr);
    // Hero's target is in another root, so references across the whole scene are bound before
    // anything wakes.
    EXPECT_EQ(hero->targetAtAwake, "Cam");
    EXPECT_EQ(hero->peer.get(), scene.Find("Play/Label")->GetComponent<Probe>());
    EXPECT_EQ(scene.Find("Play")->GetComponent<Probe>()->target.get(), scene.Find("Play/Label"));
    EXPECT_EQ(scene.Find("Play")->localPosition(), glm::vec3(0, -2, 0));
    EXPECT_EQ(gWakes, (std::vector<std::string>{"hero", "button", "label"}));
}

TEST_F(SceneFileTest, LoadsBySceneNumberAtTheEndOfTheFrame) {
    engine->scenes().LoadScene(1);
    // The request alone changes nothing: the old scene stays active until the frame has run.
    EXPECT_EQ(engine->scenes().active().name(), "Test");
    Frame();
    Scene& scene = engine->scenes().active();
    EXPECT_EQ(scene.name(), "Beta");
    EXPECT_EQ(scene.buildIndex(), 1);
    ASSERT_NE(scene.Find("B"), nullptr);
    EXPECT_EQ(gWakes, (std::vector<std::string>{"beta"}));
    EXPECT_EQ(log.Lines().size(), 0u);

    engine->scenes().LoadScene(0);
    Frame();
    EXPECT_EQ(engine->scenes().active().name(), "Alpha");
    EXPECT_EQ(engine->scenes().active().Find("B"), nullptr) << "the old scene is gone";
}

TEST_F(SceneFileTest, CodeRegisteredBuildersStillWin) {
    engine->scenes().RegisterBuilder("Alpha", [](Scene&) { GameObject::Create("FromCode"); });
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Alpha"));
    EXPECT_NE(engine->scenes().active().Find("FromCode"), nullptr);
    // The file's Cam is missing, so the builder replaces the scene file of the same name and is
    // not run in addition to it.
    EXPECT_EQ(engine->scenes().active().Find("Cam"), nullptr);
}

TEST_F(SceneFileTest, AMissingSceneIsReported) {
    EXPECT_FALSE(SceneFile::Exists(engine->resources(), "Gamma"));
    EXPECT_TRUE(SceneFile::Exists(engine->resources(), "Alpha"));
    EXPECT_FALSE(engine->scenes().LoadSceneNow("Gamma"));
    EXPECT_TRUE(log.Contains("scene not found: Gamma"));
}

TEST_F(SceneFileTest, TheGameAssetsHaveABuildList) {
    // Reads the game's own assets folder instead of the fixtures the engine was set up with.
    Resources game(LANTERN_SOURCE_DIR "/assets");
    ASSERT_NE(game.ReadJson("Scenes/build.json"), nullptr)
        << "assets/Scenes/build.json exists and parses";
    EXPECT_TRUE(game.ReadJson("Scenes/build.json")->is_array());
    for (const auto& entry : *game.ReadJson("Scenes/build.json"))
        EXPECT_TRUE(entry.is_string()) << entry.dump();
}

TEST_F(SceneFileTest, ATemplateNestedTooDeepIsRefusedBeforeAnythingWalksIt) {
    const std::string dir = ::testing::TempDir() + "lantern-deep-templates";
    std::filesystem::create_directories(dir + "/Prefabs");
    // Each step opens an object and an array, which is two JSON levels. With the limit of 256,
    // half of it gives 128 nodes and exactly 256 levels, the deepest text still accepted.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text;
    };
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before Resources reads it.
    std::ofstream(dir + "/Prefabs/Shallow.json") << nested(Resources::kMaxJsonDepth / 2);
    std::ofstream(dir + "/Prefabs/Deep.json") << nested(100000);
    // The depth here lies inside a field's value and not in child nodes, so the limit must cover
    // all JSON nesting.
    std::ofstream(dir + "/Prefabs/DeepField.json")
        << R"({"name": "n", "components": [{"type": "T", "v": )" << std::string(100000, '[')
        << std::string(100000, ']') << "}]}";
    Resources res(dir);
    std::string error;
    EXPECT_NE(res.ReadJson("Prefabs/Shallow.json", &error), nullptr) << error;
    for (const char* name : {"Prefabs/Deep.json", "Prefabs/DeepField.json"}) {
        // Cleared so that the text from the first file cannot satisfy the check for the second.
        error.clear();
        EXPECT_EQ(res.ReadJson(name, &error), nullptr) << name;
        EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SceneFileTest, ATemplateWithNumbersOutOfRangeIsRefusedNamingEachOne) {
    const std::string dir = ::testing::TempDir() + "lantern-number-templates";
    std::filesystem::create_directories(dir + "/Prefabs");
    // 1e39 is beyond the range of a float and -2e6 is too large in magnitude; the 0.5 between them
    // is fine and must not be reported.
    std::ofstream(dir + "/Prefabs/Far.json")
        << R"({"name": "n", "components": [{"type": "T", "position": [1e39, 0.5, -2e6]}]})";
    // -1e6 lies exactly on the bound, so the limit is inclusive.
    std::ofstream(dir + "/Prefabs/Near.json")
        << R"({"name": "n", "components": [{"type": "T", "position": [-1e6, 0.5, 300102]}]})";
    Resources res(dir);
    std::string error;
    EXPECT_NE(res.ReadJson("Prefabs/Near.json", &error), nullptr) << error;
    EXPECT_EQ(res.ReadJson("Prefabs/Far.json", &error), nullptr);
    // Each fault is named by its path with array indexes, and both appear in one text, so reading
    // does not stop at the first bad number.
    EXPECT_EQ(error,
              "components/0/position/0: 1e+39 is not a finite number of at most 1000000; "
              "components/0/position/2: -2000000 is not a finite number of at most 1000000");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lantern::test
