// Starting the program: "open_app" is sent once per run and the age check starts, however many
// game managers and scenes follow. A program of its own, so this is the run's first start.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/ContentFixture.h"
#include "core/GameManager.h"
#include "platform/services/AgeCheckService.h"
#include "services/BuildSettings.h"
#include "services/UmengManager.h"

namespace lantern::test {
namespace {

class LaunchTest : public ContentFixture {
protected:
    void TearDown() override {
        BuildSettings::SetCurrent(BuildSettings());
        ContentFixture::TearDown();
    }
};

int OpenAppLines(const std::string& file) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"name\":\"open_app\"") != std::string::npos) ++count;
    return count;
}

TEST_F(LaunchTest, OpenAppIsSentOnceAndTheAgeCheckStarts) {
    ASSERT_FALSE(UmengManager::Instance()->initialized());
    UseFixture("tables");
    BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    const std::string file = dataDir + "/analytics.jsonl";
    EXPECT_EQ(OpenAppLines(file), 1);
    EXPECT_EQ(AgeCheckService::Get().starts(), 1);
    EXPECT_EQ(AgeCheckService::Get().lastUserId(),
              gm->userIdentifier + BuildSettings::Current().ageCheckGameId);
    EXPECT_TRUE(AgeCheckService::Get().entered());

    engine->scenes().LoadSceneNow("Test");                           // the start menu visited again
    GameObject::Create("GameManager")->AddComponent<GameManager>();  // a second manager
    Frame();
    UseFixture("tables");  // a fresh engine, as after a restart of the scenes
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frame();
    EXPECT_EQ(OpenAppLines(file), 1);
    EXPECT_EQ(AgeCheckService::Get().starts(), 1);
}

}  // namespace
}  // namespace lantern::test
