// Component lifecycle and frame order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/co/Scheduler.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Components append the name of a lifecycle hook to gCalls when it runs, and the tests compare
// that list with the order the engine should keep. A test builds objects, advances the engine with
// Step or Frame, then reads the list; many clear it halfway so that just the later calls are
// compared. The list is global and outlives a test, so the fixture empties it during set-up. Tests
// without a Recorder check the engine state directly: world transforms, lookup by path and scene
// loading.
std::vector<std::string> gCalls;

class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void Awake() override { gCalls.push_back(id_ + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id_ + ".OnEnable"); }
    void Start() override { gCalls.push_back(id_ + ".Start"); }
    void Update() override { gCalls.push_back(id_ + ".Update"); }
    void LateUpdate() override { gCalls.push_back(id_ + ".LateUpdate"); }
    void FixedUpdate() override { gCalls.push_back(id_ + ".FixedUpdate"); }
    void OnDisable() override { gCalls.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id_ + ".OnDestroy"); }

private:
    std::string id_;
};

class LifecycleTest : public EngineFixture {
protected:
    // The engine is set up first and the list emptied last, so a test starts with no entries left
    // by the one before or by the set-up itself.
    void SetUp() override {
        EngineFixture::SetUp();
        gCalls.clear();
    }
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    auto* o = GameObject::Create("a");
    o->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, before a frame is stepped, because the object is
    // already active.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gCalls.clear();
    engine->Step(0.02f);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}))
        << "Start is deferred to the frame after creation and comes before the first FixedUpdate";
}

// Fixed steps are counted against scaled game time at 0.02 s each, so a 0.04 s frame holds two.
// With the time scale at 0 a 0.1 s frame, otherwise long enough for five, holds none, while Update
// still runs once.
TEST_F(LifecycleTest, OneFixedStepPerFiftiethOfGameTime) {
    auto* o = GameObject::Create("a");
    o->AddComponent<Recorder>("a");
    // This first frame uses up Start and brings the component into its normal rhythm before the
    // counting begins.
    engine->Step(0.02f);
    gCalls.clear();
    engine->Step(0.04f);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), 2);
    gCalls.clear();
    engine->time().SetTimeScale(0.0f);
    engine->Step(0.1f);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), 0) << "paused game time";
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.Update"), 1);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto* o = GameObject::Create("a");
    // Deactivating must come before AddComponent: on an active object Awake and OnEnable would
    // already have run when the component was added.
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    Frame();
    EXPECT_TRUE(gCalls.empty());
    o->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    o->SetActive(false);
    EXPECT_EQ(gCalls.back(), "a.OnDisable");
}

TEST_F(LifecycleTest, ChildInactiveWhileParentInactive) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>("c");
    // Switching off the parent disables the child's components but leaves the child's own flag
    // set, so activeSelf and activeInHierarchy differ here.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(gCalls.back(), "c.OnDisable");
    // The child's own flag goes off while the parent is inactive. Reactivating the parent then
    // must not wake it, which would show as a trailing c.OnEnable.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(gCalls.back(), "c.OnDisable") << "child stays inactive: no OnEnable";
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrame) {
    auto* o = GameObject::Create("a");
    o->AddComponent<Recorder>("a");
    // The Ref does not keep the object alive: it turns false once the object is destroyed, so it
    // can be tested where the raw pointer o would dangle.
    Ref<GameObject> ref(o);
    Frame();
    gCalls.clear();
    // Destroy just dooms the object. It still goes through the whole next frame, and OnDisable and
    // OnDestroy follow its LateUpdate. Start is missing from the expected list because the earlier
    // frame already ran it.
    GameObject::Destroy(o);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate",
                                                "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine->scenes().active().rootCount(), 0);
}

// Creates one object and destroys another from inside Update, while the engine is going through
// the components. The flag limits this to the first Update, so later frames add nothing.
class Spawner : public Component {
public:
    void Update() override {
        if (spawned) return;
        spawned = true;
        auto* o = GameObject::Create("spawned");
        o->AddComponent<Recorder>("s");
        GameObject::Destroy(victim.get());
    }
    bool spawned = false;
    // Held as a Ref so that the test can ask after the frame whether the victim is gone.
    Ref<GameObject> victim;
};

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedDuringAFrame) {
    auto* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>("v");
    auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
    spawner->victim = victim;
    Frame();  // victim starts; spawner creates "s" and dooms the victim
    EXPECT_FALSE(spawner->victim);
    // The new component wakes at once, in the middle of the frame, but its Start and Update wait
    // for the next one.
    auto pos = std::find(gCalls.begin(), gCalls.end(), "s.Awake");
    ASSERT_NE(pos, gCalls.end());
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "s.Update"), 0)
        << "new object updates next frame";
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "v.OnDestroy"), 1);
    gCalls.clear();
    Frame();
    // With the victim gone, "s" is the one Recorder left, so the second frame has to open with its
    // delayed Start.
    EXPECT_EQ(gCalls.front(), "s.Start");
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "v.Update"), 0);
}

TEST_F(LifecycleTest, WorldTransformFollowsParent) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    parent->SetLocalPosition({2, 1, 0});
    parent->SetLocalScale({2, 2, 1});
    child->SetLocalPosition({1, 0, 0});
    // The parent's scale applies to the child's offset before the parent's position is added: 2 +
    // 2 * 1 = 4.
    EXPECT_FLOAT_EQ(child->position().x, 4.0f);
    parent->SetLocalEulerZ(90);
    // Turned by 90 degrees, the scaled offset (2, 0) becomes (0, 2), which puts the child at (2, 1
    // + 2) = (2, 3).
    EXPECT_NEAR(child->position().x, 2.0f, 1e-5);
    EXPECT_NEAR(child->position().y, 3.0f, 1e-5);
    EXPECT_NEAR(child->eulerZ(), 90.0f, 1e-4);
    // SetPosition takes a world position, so the local one has to be worked out back through the
    // parent's turn, scale and place.
    child->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 0.0f, 1e-5);
    EXPECT_NEAR(child->position().y, 0.0f, 1e-5);
    // Leaving the parent with the world place kept moves the inherited scale of 2 into the child
    // itself.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->position().x, 0.0f, 1e-5);
    EXPECT_NEAR(child->lossyScale().x, 2.0f, 1e-5);
}

TEST_F(LifecycleTest, FindBySiblingOrderAndPath) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    GameObject::Create("leaf", b);
    EXPECT_EQ(root->GetChild(1), b);
    // Moving b to the front pushes a from index 0 to 1.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // A path given to an object starts at its children, while the scene's Find starts with the
    // name of a root object.
    EXPECT_EQ(root->Find("b/leaf")->name(), "leaf");
    EXPECT_EQ(root->Find("b/missing"), nullptr);
    EXPECT_EQ(engine->scenes().active().Find("root/b/leaf"), root->Find("b/leaf"));
    EXPECT_EQ(root->GetChild(5), nullptr);
}

TEST_F(LifecycleTest, PersistentObjectSurvivesSceneLoad) {
    auto* keep = GameObject::Create("keep");
    keep->AddComponent<Recorder>("k");
    keep->DontDestroyOnLoad();
    GameObject::Create("drop")->AddComponent<Recorder>("d");
    // The builder names no scene for its object, yet "new" must end up in the scene being built.
    engine->scenes().RegisterBuilder("Other", [](Scene&) { GameObject::Create("new"); });
    engine->scenes().LoadScene("Other");
    Frame();
    EXPECT_EQ(engine->scenes().active().name(), "Other");
    EXPECT_NE(engine->scenes().active().Find("new"), nullptr);
    EXPECT_EQ(engine->scenes().active().Find("drop"), nullptr);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "d.OnDestroy"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "k.OnDestroy"), 0);
    // The kept object now belongs to the persistent scene, so lookups for it go there and not to
    // the active scene.
    EXPECT_EQ(engine->scenes().persistent().Find("keep"), keep);
}

TEST_F(LifecycleTest, BackgroundLoadHoldsAtNinetyPercent) {
    engine->scenes().RegisterBuilder("Other", [](Scene&) { GameObject::Create("new"); });
    auto op = engine->scenes().LoadSceneAsync("Other");
    // Set before the first frame, so the load cannot complete: it waits at 0.9 with the old scene
    // still active, however many of the five frames pass. Once the flag is set again, a single
    // frame finishes it.
    op->allowSceneActivation = false;
    Frame(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine->scenes().active().name(), "Test");
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine->scenes().active().name(), "Other");
}

TEST_F(LifecycleTest, LoadingAnUnknownSceneKeepsTheCurrentOne) {
    GameObject::Create("stay");
    // The name is looked up before the current scene is touched, so a failed load returns false
    // and "stay" survives.
    EXPECT_FALSE(engine->scenes().LoadSceneNow("NoSuchScene"));
    EXPECT_TRUE(log.Contains("scene not found: NoSuchScene"));
    EXPECT_EQ(engine->scenes().active().name(), "Test");
    EXPECT_NE(engine->scenes().active().Find("stay"), nullptr);
}

}  // namespace
}  // namespace lantern::test
