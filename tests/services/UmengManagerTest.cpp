// Analytics events, the age check's answers, and achievements in the log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/ContentFixture.h"
#include "platform/services/AgeCheckService.h"
#include "platform/services/AnalyticsService.h"
#include "services/AchievementManager.h"
#include "services/BuildSettings.h"
#include "services/UmengManager.h"

namespace lantern::test {
namespace {

// Exercises analytics, the age check and achievements through their managers, and reads the
// results from the event file, the age check service and the log. The age check service is shared
// by all tests in the process and its start count keeps growing, so each test records the count
// first and checks the difference. SetFirstAnswer has to come before TapTapAntiAddiction, and a
// Frame is needed before the answer takes effect. The game identifier comes from the build
// settings loaded in SetUp.
class UmengManagerTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
    }
    void TearDown() override {
        BuildSettings::SetCurrent(BuildSettings());
        // Puts back the answer that lets the player enter, so that a 9002 or 1030 set by one test
        // does not reach the next.
        AgeCheckService::Get().SetFirstAnswer(500);
        ContentFixture::TearDown();
    }
    // Built from the current settings at the time of the call, so it matches only while the
    // shipped settings are loaded.
    std::string UserId() const { return DeviceId::Get() + BuildSettings::Current().ageCheckGameId; }
};

TEST_F(UmengManagerTest, EventAppendsOneLineWithTheName) {
    UmengManager::Instance()->Event("start_game");
    UmengManager::Instance()->Event("finish_chapter1");
    // Read with no frame in between, so both events must already be in the file when Event
    // returns.
    std::ifstream in(dataDir + "/analytics.jsonl");
    std::string first, second, third;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(first.find("\"name\":\"start_game\""), std::string::npos) << first;
    EXPECT_NE(second.find("\"name\":\"finish_chapter1\""), std::string::npos) << second;
    // A third read has to fail, which proves two events gave exactly two lines.
    EXPECT_FALSE(std::getline(in, third));
}

TEST_F(UmengManagerTest, AgeCheckAnswersEnterOrStartAgainWithTheSameUser) {
    AgeCheckService& check = AgeCheckService::Get();
    const int startsBefore = check.starts();
    check.SetFirstAnswer(9002);
    UmengManager::Instance()->TapTapAntiAddiction();
    EXPECT_EQ(check.starts(), startsBefore + 1);
    EXPECT_EQ(check.lastUserId(), UserId());
    // The 9002 answer arrives during this frame and causes the second start. SetFirstAnswer
    // affects only the first answer, so the second one lets the player in.
    Frame();
    EXPECT_EQ(check.starts(), startsBefore + 2) << "started again";
    EXPECT_EQ(check.lastUserId(), UserId());
    EXPECT_TRUE(check.entered()) << "the second answer is 500";
    // One more frame shows that the restart does not repeat itself.
    Frame();
    EXPECT_EQ(check.starts(), startsBefore + 2);
}

TEST_F(UmengManagerTest, OtherAgeCheckAnswersChangeNothing) {
    AgeCheckService& check = AgeCheckService::Get();
    const int startsBefore = check.starts();
    check.SetFirstAnswer(1030);
    UmengManager::Instance()->TapTapAntiAddiction();
    // Several frames leave time for an unwanted restart, yet the single start from the call above
    // must remain the only one.
    Frame(3);
    EXPECT_EQ(check.starts(), startsBefore + 1);
}

TEST_F(UmengManagerTest, WithoutAGameIdentifierTheAgeCheckIsOnlyLogged) {
    BuildSettings::SetCurrent(BuildSettings());
    AgeCheckService& check = AgeCheckService::Get();
    const int startsBefore = check.starts();
    UmengManager::Instance()->TapTapAntiAddiction();
    Frame();
    EXPECT_EQ(check.starts(), startsBefore);
    EXPECT_TRUE(log.Contains("防沉迷：未配置游戏标识"));
}

TEST_F(UmengManagerTest, AchievementsAreLoggedByName) {
    auto* achievements = GameObject::Create("Achievements")->AddComponent<AchievementManager>();
    EXPECT_EQ(AchievementManager::Instance(), achievements);
    struct Case {
        int index;
        const char* line;
    };
    // The numbers are out of order and not adjacent, so each name must be found by its own index
    // and not by the order of unlocking.
    for (const Case& c : {Case{7, "完成成就：Homeless"}, Case{0, "完成成就：Night_Dream"},
                          Case{5, "完成成就：See_The_Light_Again"}}) {
        log.Clear();
        achievements->UnlockAchievement(c.index);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], c.line);
    }
    log.Clear();
    // One past the 7 used above: an unknown number must log itself and must not claim a completed
    // achievement.
    achievements->UnlockAchievement(8);
    EXPECT_FALSE(log.Contains("完成成就"));
    EXPECT_TRUE(log.Contains("未知的成就编号：8"));
}

}  // namespace
}  // namespace lantern::test
