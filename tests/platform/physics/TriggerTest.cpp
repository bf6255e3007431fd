// Trigger overlaps over fixed steps: enter, stay and exit to both objects, and the ways a pair
// ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Moves a player with a body and a trigger box on and off an item, runs fixed steps, and compares
// the callbacks both objects hear with an exact list. TriggerLog components append each callback
// to this shared list, and Take hands it over and empties it, so each check sees only what
// happened since the last one. The list outlives a single test, which is why SetUp clears it.
// Moving or disabling something reports nothing until the next step, while destroying a collider
// can bring its exit sooner.
std::vector<std::string> gCalls;

class TriggerLog : public Component {
public:
    explicit TriggerLog(std::string id) : id_(std::move(id)) {}
    void OnTriggerEnter2D(Collider2D& other) override { Record("Enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Record("Stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Record("Exit", other); }

private:
    void Record(const char* what, Collider2D& other) {
        // The name is copied into the entry right away, for example "P:Enter:item", so the log
        // stays readable after the other object is destroyed.
        gCalls.push_back(id_ + ":" + what + ":" + other.gameObject()->name());
    }
    std::string id_;
};

using Calls = std::vector<std::string>;

class TriggerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gCalls.clear();
        player = GameObject::Create("player");
        player->SetTag("Player");
        player->AddComponent<Rigidbody2D>();
        playerBox = player->AddComponent<BoxCollider2D>();
        playerBox->size = {1, 1};
        playerBox->isTrigger = true;
        player->AddComponent<TriggerLog>("P");
        item = GameObject::Create("item");
        // The item spans x 4.5 to 5.5 and the player -0.5 to 0.5, so tests begin with the two
        // apart.
        item->SetPosition({5, 0, 0});
        itemBox = item->AddComponent<BoxCollider2D>();
        itemBox->size = {1, 1};
        item->AddComponent<TriggerLog>("I");
        // Runs one step with the objects apart, so the first overlap in a test is a fresh enter.
        Step();
    }
    // One frame holding exactly one fixed step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(Time::kFixedDeltaTime);
    }
    Calls Take() {
        Calls out = std::move(gCalls);
        // A moved-from vector is valid but its contents are unspecified, so it is cleared
        // explicitly.
        gCalls.clear();
        return out;
    }
    // The player then spans x 4 to 5 and covers the left half of the item. Only the position
    // changes here; a step must follow before anything is reported.
    void Overlap() { player->SetPosition({4.5f, 0, 0}); }
    void Apart() { player->SetPosition({0, 0, 0}); }

    GameObject* player = nullptr;
    GameObject* item = nullptr;
    BoxCollider2D* playerBox = nullptr;
    BoxCollider2D* itemBox = nullptr;
};

TEST_F(TriggerTest, EnterStayExitReachBothObjects) {
    EXPECT_TRUE(Take().empty());
    Overlap();
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Enter:item", "I:Enter:player"}));
    Step(2);
    // Each step reports one stay per object, and the player's call comes before the item's.
    EXPECT_EQ(Take(), (Calls{"P:Stay:item", "I:Stay:player", "P:Stay:item", "I:Stay:player"}));
    Apart();
    EXPECT_TRUE(Take().empty()) << "nothing happens between fixed steps";
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Exit:item", "I:Exit:player"}));
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine->physics().contactCount(), 0u);
}

TEST_F(TriggerTest, NoFixedStepNoCallbacks) {
    Overlap();
    // Frames still run at time scale 0, but game time does not advance. The overlap goes unnoticed
    // until the scale is back, and then starts with an enter.
    engine->time().SetTimeScale(0.0f);
    Step(3);
    EXPECT_TRUE(Take().empty()) << "paused game time runs no fixed steps";
    engine->time().SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Enter:item", "I:Enter:player"}));
}

TEST_F(TriggerTest, TagFilterConvenience) {
    EXPECT_TRUE(playerBox->CompareTag("Player"));
    EXPECT_FALSE(itemBox->CompareTag("Player"));
}

TEST_F(TriggerTest, DisablingAColliderEndsThePairAtTheNextStep) {
    Overlap();
    Step();
    Take();
    itemBox->SetEnabled(false);
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Exit:item", "I:Exit:player"}));
    Step();
    EXPECT_TRUE(Take().empty());
    itemBox->SetEnabled(true);
    // The earlier exit ended the pair, so the same overlap now starts over with an enter instead
    // of a stay.
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Enter:item", "I:Enter:player"}));
}

TEST_F(TriggerTest, DeactivatingAnObjectEndsThePairAndStillTellsIt) {
    Overlap();
    Step();
    Take();
    item->SetActive(false);
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Exit:item", "I:Exit:player"}))
        << "the deactivated object hears the exit, so it can undo what its enter did";
    item->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Enter:item", "I:Enter:player"}));
}

TEST_F(TriggerTest, DisablingTheBodyEndsThePair) {
    Overlap();
    Step();
    Take();
    // Both colliders stay enabled and overlapping. The pair ends because neither object has an
    // enabled body any more.
    player->GetComponent<Rigidbody2D>()->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Exit:item", "I:Exit:player"}));
}

TEST_F(TriggerTest, DestroyingAnObjectTellsOnlyTheSurvivor) {
    Overlap();
    Step();
    Take();
    // The raw pointer dangles once the object is gone; the Ref turns false and can be tested.
    Ref<GameObject> ref(item);
    GameObject::Destroy(item);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Take(), (Calls{"P:Stay:item", "I:Stay:player", "P:Exit:item"}))
        << "the pair stays through the frame's fixed step; the exit comes with the destruction";
    Step(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine->physics().contactCount(), 0u);
    // Only the player's box is left in the registry.
    EXPECT_EQ(engine->physics().colliders().size(), 1u);
}

TEST_F(TriggerTest, DestroyingTheBodyObjectTellsTheOther) {
    Overlap();
    Step();
    Take();
    GameObject::Destroy(player);
    Step();
    // Here the destroyed object is the one with the body. The item alone hears the exit, as the
    // player's log is gone with it.
    EXPECT_EQ(Take(), (Calls{"P:Stay:item", "I:Stay:player", "I:Exit:player"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, DestroyingOnlyTheColliderTellsBothObjects) {
    Overlap();
    Step();
    Take();
    // Only the component goes. The item and its TriggerLog live on, so both sides hear the exit,
    // unlike when the whole object is destroyed.
    GameObject::Destroy(itemBox);
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Stay:item", "I:Stay:player", "P:Exit:item", "I:Exit:player"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, DisabledThenDestroyedBeforeTheNextStep) {
    Overlap();
    Step();
    Take();
    itemBox->SetEnabled(false);
    // Disabling left the exit waiting for the next step, but by then the collider would be gone.
    // Destroying it delivers the exit immediately, and the step that follows must not repeat it.
    engine->DestroyNow(item);
    EXPECT_EQ(Take(), (Calls{"P:Exit:item"})) << "the pending exit is not lost with the collider";
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, DestroyingEverythingNowDuringAnOverlap) {
    Overlap();
    Step();
    Take();
    engine->DestroyNow(item);
    EXPECT_EQ(Take(), (Calls{"P:Exit:item"}));
    // The pair already ended with the item, so the player's destruction has no one to tell.
    engine->DestroyNow(player);
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, ColliderAddedAtRunTime) {
    auto* late = GameObject::Create("late");
    late->SetPosition({0.3f, 0, 0});
    late->AddComponent<TriggerLog>("L");
    Step();
    EXPECT_TRUE(Take().empty());
    // The circle spans x -0.2 to 0.8 and overlaps the player's box at once. Before this the object
    // had only a log and could not form a pair.
    late->AddComponent<CircleCollider2D>()->radius = 0.5f;
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Enter:late", "L:Enter:player"}));
}

TEST_F(TriggerTest, PairsNeedABodyAndATrigger) {
    playerBox->isTrigger = false;
    Overlap();
    Step();
    EXPECT_TRUE(Take().empty()) << "two solid colliders report no trigger";
    // The flag is looked at again on later steps, so a pair that has been overlapping all along
    // can begin here. One trigger of the two is enough.
    itemBox->isTrigger = true;
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Enter:item", "I:Enter:player"}));

    auto* a = GameObject::Create("a");
    auto* ab = a->AddComponent<BoxCollider2D>();
    ab->isTrigger = true;
    a->AddComponent<TriggerLog>("A");
    auto* b = GameObject::Create("b");
    b->AddComponent<BoxCollider2D>()->isTrigger = true;
    b->AddComponent<TriggerLog>("B");
    b->SetPosition({20, 0, 0});
    a->SetPosition({20, 0, 0});
    Take();
    Step();
    // The player and the item still overlap and go on reporting stays, so the list is not empty.
    // The loop therefore only checks that neither A nor B was called.
    for (const auto& call : Take()) {
        EXPECT_EQ(call.find("A:"), std::string::npos) << call << ": no body, no pair";
        EXPECT_EQ(call.find("B:"), std::string::npos) << call << ": no body, no pair";
    }
}

TEST_F(TriggerTest, TwoBodiesMakeOnePair) {
    // With a body on each side the pair could be found from both, yet each object must be called
    // once per step.
    item->AddComponent<Rigidbody2D>();
    Overlap();
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Enter:item", "I:Enter:player"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Stay:item", "I:Stay:player"}));
}

TEST_F(TriggerTest, MovingAcrossPicksUpEachObjectInTurn) {
    auto* second = GameObject::Create("second");
    second->SetPosition({7, 0, 0});
    auto* box = second->AddComponent<BoxCollider2D>();
    box->size = {1, 1};
    Take();
    Overlap();
    Step();
    // The player spans x 5.5 to 6.5, meeting the item's right edge and the left edge of second
    // exactly. At x = 7 it is clear of the item. second has no log, so only the player's side of
    // that pair appears.
    player->SetPosition({6, 0, 0});  // touches both edges
    Step();
    player->SetPosition({7, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Calls{"P:Enter:item", "I:Enter:player",                  //
                             "P:Stay:item", "I:Stay:player", "P:Enter:second",  //
                             "P:Exit:item", "I:Exit:player", "P:Stay:second"}));
}

class DestroyOnEnter : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override {
        gCalls.push_back("destroying " + other.gameObject()->name());
        // Destroying and creating here changes the set of colliders while callbacks are still
        // being delivered.
        GameObject::Destroy(other.gameObject());
        GameObject::Create("spawned")->AddComponent<BoxCollider2D>();
    }
};

TEST_F(TriggerTest, HandlersMayDestroyAndCreate) {
    item->AddComponent<DestroyOnEnter>();
    Overlap();
    Step();
    // The player hears its own enter and is destroyed within the same frame, so the exit reaches
    // only the item. The spawned box adds no calls: it has no body and is not near the item.
    EXPECT_EQ(Take(),
              (Calls{"P:Enter:item", "I:Enter:player", "destroying player", "I:Exit:player"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace lantern::test
