// The game manager: creation of the stores, the loading sequence on its object,
// surviving scene changes, duplicates, and Timing.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/ContentFixture.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "platform/co/Scheduler.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/services/RewardedVideoService.h"
#include "state/DataManager.h"

namespace lantern::test {
namespace {

class GameManagerTest : public ContentFixture {
protected:
    // The tables have to be chosen before any manager exists, because creating one reads the first
    // table at once. The base class sets up the engine side first.
    void SetUp() override {
        ContentFixture::SetUp();
        UseFixture("tables");
    }
    GameManager* CreateManager(const std::string& name = "GameManager") {
        return GameObject::Create(name)->AddComponent<GameManager>();
    }
};

// No frame passes between the creation and these checks, so all of this has to be done by the time
// AddComponent returns. The second table is not due before 0.15 s.
TEST_F(GameManagerTest, CreationMakesTheStoresAndStartsLoading) {
    GameManager* gm = CreateManager();
    EXPECT_EQ(GameManager::Instance(), gm);
    ASSERT_NE(gm->resManager, nullptr);
    ASSERT_NE(gm->dataManager, nullptr);
    EXPECT_TRUE(gm->dataManager->_switchList.empty());
    EXPECT_TRUE(gm->dataManager->gameData.switchIntList.empty());
    EXPECT_FALSE(gm->resManager->mapList.empty())
        << "the first table is read in the frame of creation";
    EXPECT_TRUE(gm->resManager->mapEventList.empty());
    EXPECT_EQ(gm->gameObject()->scene(), &engine->scenes().persistent())
        << "survives scene changes";
    EXPECT_TRUE(gm->eventManager.weak().expired()) << "set by the scene layout";
    EXPECT_EQ(gm->userIdentifier, DeviceId::Get());
    EXPECT_TRUE(DeviceId::IsValid(gm->userIdentifier));
}

// The checks fall at 1.25, 1.3 and 1.4 s, around the last read at 1.2 s and the end of its pause
// at 1.35 s.
TEST_F(GameManagerTest, ProgressIsZeroUntilTheNinthTableThenOne) {
    GameManager* gm = CreateManager();
    ResManager& res = *gm->resManager;
    Seconds(1.25f);
    EXPECT_FALSE(res.miniGameTipsList.empty()) << "the ninth table is read at 1.2 s";
    EXPECT_EQ(res.progress, 0.0f);
    Seconds(0.05f);
    EXPECT_EQ(res.progress, 0.0f);
    Seconds(0.1f);
    EXPECT_EQ(res.progress, 1.0f) << "1.35 s after creation";
}

// The scene changes after 0.5 s and the total is 1.5 s. A sequence that began anew at the change
// would need until 1.85 s, so progress 1 shows that the old one simply went on.
TEST_F(GameManagerTest, LoadingSurvivesASceneChange) {
    GameManager* gm = CreateManager();
    Seconds(0.5f);
    engine->scenes().LoadSceneNow("Test");
    Seconds(1.0f);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(gm->resManager->progress, 1.0f);
}

TEST_F(GameManagerTest, DuplicateDestroysItsObjectAndLoadsNothing) {
    GameManager* first = CreateManager();
    // The first manager has to finish loading, or the end of its own sequence would upset the
    // coroutine count compared below.
    Seconds(1.5f);
    ASSERT_EQ(first->resManager->progress, 1.0f);
    RewardedVideoService::Get().Flush();  // the ad service's reports of the first start
    log.Clear();
    // A baseline instead of zero, so coroutines of the first manager that are still running do not
    // matter.
    int sequences = engine->coroutines().Count();

    GameManager* copy = CreateManager("GameManager (copy)");
    // The object is destroyed at the end of the frame. The Ref notices this and turns false, where
    // a plain pointer would be left dangling; for the same reason copy is read only before
    // Frame().
    Ref<GameObject> copyObject(copy->gameObject());
    EXPECT_TRUE(copy->isDuplicate());
    EXPECT_EQ(copy->resManager, nullptr) << "no content store";
    EXPECT_EQ(copy->dataManager, nullptr);
    EXPECT_TRUE(copy->userIdentifier.empty()) << "nothing else of it runs";
    EXPECT_EQ(engine->coroutines().Count(), sequences) << "no loading sequence";
    Frame();
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(GameManager::Instance(), first);
    RewardedVideoService::Get().Flush();
    EXPECT_TRUE(log.Lines().empty()) << "no video requested, no age check started";
}

// The builder makes a manager each time the scene loads, so coming back to the scene produces a
// duplicate beside the one that survived.
TEST_F(GameManagerTest, SceneWithASecondGameManagerKeepsTheFirst) {
    engine->scenes().RegisterBuilder("StartScene", [](Scene&) {
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameObject::Create("Menu");
    });
    engine->scenes().LoadSceneNow("StartScene");
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    Seconds(1.5f);
    // A mark in the first manager's data: if the stores were made anew by the second load, switch
    // 9 would be off again.
    first->dataManager->SetSwitch(9, true);

    engine->scenes().LoadSceneNow("StartScene");
    Frame();
    EXPECT_EQ(GameManager::Instance(), first);
    // The surviving manager lives in the persistent scene, so the active scene should hold no
    // object of that name once the copy is gone.
    EXPECT_EQ(engine->scenes().active().Find("GameManager"), nullptr)
        << "the copy destroyed its object";
    EXPECT_NE(engine->scenes().active().Find("Menu"), nullptr)
        << "the rest of the scene is untouched";
    EXPECT_TRUE(first->dataManager->GetSwitch(9)) << "the stores live on";
    EXPECT_EQ(first->resManager->progress, 1.0f);
}

// Checked at 0.4 s, before the time is up, at 0.6 s, just after it, and at 1.6 s, to show that the
// call is not repeated.
TEST_F(GameManagerTest, TimingCallsBackAfterTheTime) {
    GameManager* gm = CreateManager();
    int calls = 0;
    gm->Timing([&] { ++calls; }, 0.5f);
    Seconds(0.4f);
    EXPECT_EQ(calls, 0);
    Seconds(0.2f);
    EXPECT_EQ(calls, 1);
    Seconds(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameManagerTest, TimingWithoutACallbackWaitsAndDoesNothing) {
    GameManager* gm = CreateManager();
    // Lets the loading sequence end first, so that the count taken next changes only through
    // Timing.
    Seconds(1.5f);
    int before = engine->coroutines().Count();
    // A null callback is allowed: the wait still runs as a coroutine with an id of its own and
    // ends without calling anything.
    CoroutineId id = gm->Timing(nullptr, 0.3f);
    EXPECT_TRUE(engine->coroutines().IsRunning(id));
    EXPECT_EQ(engine->coroutines().Count(), before + 1);
    Seconds(0.4f);
    EXPECT_FALSE(engine->coroutines().IsRunning(id));
}

// The same steps run in two scenes, and only quitting from GameScene may leave a save behind.
TEST_F(GameManagerTest, QuittingDuringPlayWritesTheAutomaticSaveOnly) {
    for (const char* scene : {"GameScene", "StartScene"}) {
        SCOPED_TRACE(scene);
        // Together with the reset of SaveGame below, this clears what the GameScene round wrote;
        // otherwise the StartScene round would find its file and fail.
        std::filesystem::remove_all(DataManager::SaveDirectory());
        prefs.SetInt("SaveGame", 0);
        engine->scenes().RegisterBuilder(scene, [](Scene&) {});
        engine->scenes().LoadSceneNow(scene);
        // The manager of the first round survives the scene change, so the second round has to use
        // it again; a new one would be a duplicate without a dataManager.
        GameManager* gm = GameManager::Instance() ? GameManager::Instance() : CreateManager();
        gm->dataManager->SetSwitch(4, true);
        engine->NotifyQuit();
        const bool inGame = std::string(scene) == "GameScene";
        // Slot 0 is where the automatic save goes. SaveGame changes from 0 to 1 along with it, so
        // the file and the setting have to agree in both rounds.
        EXPECT_EQ(std::filesystem::exists(DataManager::SlotPath("GameData", 0)), inGame);
        EXPECT_EQ(prefs.GetInt("SaveGame"), inGame ? 1 : 0);
    }
}

// Object templates name their components as text, so the manager has to be found by that name and
// built without its type being known. The cast checks that the registered name really creates this
// class.
TEST_F(GameManagerTest, RegisteredForObjectTemplates) {
    const ComponentType* type = ComponentRegistry::Find("GameManager");
    ASSERT_NE(type, nullptr);
    auto component = ComponentRegistry::Create(*type);
    EXPECT_NE(dynamic_cast<GameManager*>(component.get()), nullptr);
}

}  // namespace
}  // namespace lantern::test
