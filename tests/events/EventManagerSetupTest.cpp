// How the event engine is found: the game manager's template, the field it binds, the flags a
// layout may preset.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/ContentFixture.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "platform/res/Prefab.h"

namespace lantern::test {
namespace {

// Each test sets up its own host object, in a different way, and then asks EventManager::Current()
// or the component itself. For that reason the suite rests on ContentFixture and not on
// EventFixture, which would already have created a game manager with its engine bound.
class EventManagerSetupTest : public ContentFixture {};

TEST_F(EventManagerSetupTest, TheGameManagerTemplateCarriesTheEngineOnItsOwnObject) {
    GameObject* root = Prefab::Instantiate("Prefabs/Core/GameManager");
    ASSERT_NE(root, nullptr);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // Looked up on the root itself, so a template that moved the engine to a child object would
    // fail here.
    EventManager* events = root->GetComponent<EventManager>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(gm->eventManager.get(), events) << "the field points at it";
    EXPECT_EQ(EventManager::Current(), events);
    EXPECT_TRUE(events->isFirst);
    EXPECT_FALSE(events->isRunEvent);
    EXPECT_EQ(root->scene(), &engine->scenes().persistent()) << "lives through scene changes";
}

// The engine is added before the game manager and the field is left unset; sharing one object is
// enough for it to be found.
TEST_F(EventManagerSetupTest, ALayoutWithoutTheFieldStillFindsTheEngine) {
    GameObject* root = GameObject::Create("GameManager");
    auto* events = root->AddComponent<EventManager>();
    root->AddComponent<GameManager>();
    EXPECT_EQ(EventManager::Current(), events);
}

// An engine is reached through the game manager, so a component on its own does not become the
// current one.
TEST_F(EventManagerSetupTest, NoGameManagerNoEngine) {
    GameObject::Create("Loose")->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Current(), nullptr);
}

// Each preset is the opposite of the value a fresh engine has, so a key that was not read would
// show.
TEST_F(EventManagerSetupTest, ALayoutMayPresetTheFlags) {
    GameObject* root = Prefab::InstantiateJson(nlohmann::json::parse(R"({
        "name": "Engine",
        "components": [{"type": "EventManager", "isFirst": false, "isCameraMove": true,
                        "isAutoPlot": true, "isRunAutoEvent": true, "isRunEvent": true}]})"));
    ASSERT_NE(root, nullptr);
    auto* events = root->GetComponent<EventManager>();
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(events->isFirst);
    EXPECT_TRUE(events->isCameraMove);
    EXPECT_TRUE(events->isAutoPlot);
    EXPECT_TRUE(events->isRunAutoEvent);
    EXPECT_TRUE(events->isRunEvent);
    EXPECT_TRUE(log.Lines().empty()) << "every field is known";
}

}  // namespace
}  // namespace lantern::test
