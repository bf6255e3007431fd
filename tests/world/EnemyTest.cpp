// The enemy: its start, the run at the player, catching them in PlotKill and vanishing in Chase.
#include <gtest/gtest.h>

#include "minigames/MiniGamePanel.h"
#include "panels/DialogPanel.h"
#include "platform/anim/Animator.h"
#include "world/WorldFixture.h"

namespace lantern::test {
namespace {

class EnemyTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        BuildWorld();
        AddMap(1);
        Enter(1, {0.0f, -1.0f});
        log.Clear();
    }
    float EnemyX() const { return enemy->gameObject()->position().x; }
    float HalfWidth() const { return enemy->spider->GetComponent<BoxCollider2D>()->size.x / 2.0f; }
    // The host was asked for the capture scene (shown, or logged as missing).
    bool CaptureRequested() const {
        MiniGamePanel* host = MiniGamePanel::Current();
        return (host && host->miniGameIndex == 7) || log.Contains("小游戏不存在7");
    }
};

TEST_F(EnemyTest, HiddenUntilStarted) {
    EXPECT_FALSE(enemy->IsVisible());
    EXPECT_EQ(enemy->state, EnemyController::State::Idle);
}

TEST_F(EnemyTest, PlotKillFromTheRightRunsLeftAndCatchesThePlayer) {
    enemy->StartRun({{1, glm::vec2(8.0f, -1.0f)}});
    EXPECT_TRUE(enemy->IsVisible());
    EXPECT_EQ(enemy->dir, glm::vec2(-1.0f, 0.0f));
    EXPECT_EQ(enemy->gameObject()->localScale(), glm::vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(enemy->gameObject()->position(), glm::vec3(8.0f, -1.0f, 0.0f));

    Seconds(0.5f);
    EXPECT_NEAR(EnemyX(), 8.0f - enemy->moveSpeed * 0.5f, 0.1f);
    EXPECT_TRUE(enemy->spiderAnim->GetBool("isRun"));
    EXPECT_FALSE(CaptureRequested());

    Seconds(1.5f);
    EXPECT_EQ(enemy->state, EnemyController::State::Idle);
    EXPECT_TRUE(CaptureRequested());
    EXPECT_LT(std::abs(EnemyX() - PlayerX()), HalfWidth()) << "stopped within reach";
    EXPECT_TRUE(enemy->IsVisible()) << "the capture scene takes over from here";
}

TEST_F(EnemyTest, ChaseFromTheLeftRunsRightAndVanishesAtThePlayer) {
    enemy->StartRun({{2, glm::vec2(-9.0f, -1.0f)}});
    EXPECT_EQ(enemy->dir, glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(enemy->gameObject()->localScale(), glm::vec3(-1.0f, 1.0f, 1.0f));
    Seconds(2.5f);
    EXPECT_EQ(enemy->state, EnemyController::State::Idle);
    EXPECT_FALSE(enemy->IsVisible());
    EXPECT_FALSE(CaptureRequested());
    float x = EnemyX();
    Seconds(0.5f);
    EXPECT_EQ(EnemyX(), x);
}

// One slow frame carries a fast creature from just out of reach to well past the player: it has
// reached him all the same. Run past unseen, it would never catch him (the story waits for the
// catch) nor vanish (the pause menu stays shut while it is shown).
struct RunPast {
    int state;
    float side;  // where it starts: +1 right of the player, -1 left of him
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const RunPast& c, std::ostream* os) {
    *os << "state " << c.state << " from the " << (c.side > 0 ? "right" : "left");
}

class EnemyRunPastTest : public EnemyTest, public testing::WithParamInterface<RunPast> {};

TEST_P(EnemyRunPastTest, ACreatureThatRunsPastThePlayerInOneFrameHasReachedHim) {
    const RunPast c = GetParam();
    enemy->moveSpeed = 12.0f;
    enemy->StartRun({{c.state, glm::vec2(PlayerX() + c.side * (HalfWidth() + 0.5f), -1.0f)}});
    Frame();
    engine->Step(0.25f);
    ASSERT_LT((EnemyX() - PlayerX()) * c.side, -HalfWidth()) << "the step leapt past him";
    Seconds(0.5f);
    EXPECT_EQ(enemy->state, EnemyController::State::Idle);
    EXPECT_EQ(CaptureRequested(), c.state == 1);
    EXPECT_EQ(enemy->IsVisible(), c.state == 1);
}

INSTANTIATE_TEST_SUITE_P(BothStatesBothSides, EnemyRunPastTest,
                         testing::Values(RunPast{1, 1.0f}, RunPast{1, -1.0f}, RunPast{2, 1.0f},
                                         RunPast{2, -1.0f}));

TEST_F(EnemyTest, ADialogPanelHoldsTheRunningCreatureUntilItCloses) {
    enemy->StartRun({{1, glm::vec2(8.0f, -1.0f)}});
    Seconds(0.2f);
    GameObject* dialog = GameObject::Create("Dialog");
    dialog->AddComponent<DialogPanel>();
    ASSERT_GT(DialogPanel::LiveCount(), 0);
    float x = EnemyX();
    Seconds(3.0f);
    EXPECT_EQ(EnemyX(), x);
    EXPECT_FALSE(enemy->spiderAnim->GetBool("isRun"));
    EXPECT_FALSE(CaptureRequested());

    GameObject::Destroy(dialog);
    Frame();
    Seconds(2.0f);
    EXPECT_TRUE(CaptureRequested()) << "runs on once the panel is gone";
}

TEST_F(EnemyTest, AnIdleCreatureStandsStill) {
    enemy->StartRun({{0, glm::vec2(6.0f, -1.0f)}});
    EXPECT_TRUE(enemy->IsVisible());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(EnemyX(), 6.0f);
    EXPECT_FALSE(enemy->spiderAnim->GetBool("isRun"));
}

TEST_F(EnemyTest, AnUnknownStateIsRefused) {
    enemy->StartRun({{5, glm::vec2(6.0f, -1.0f)}});
    EXPECT_FALSE(enemy->IsVisible());
    EXPECT_TRUE(log.Contains("敌人状态无效"));
}

}  // namespace
}  // namespace lantern::test
