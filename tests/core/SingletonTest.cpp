// The two singleton patterns: scene components that register once, and plain objects made on first
// request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "core/Singeton.h"
#include "core/Singleton.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// The engine creates and destroys the components, so they report what ran through these counters,
// which outlive them. SetUp zeroes them for each test.
int gAwakes = 0;
int gStarts = 0;
int gUpdates = 0;
int gChildUpdates = 0;

class Manager : public Singleton<Manager> {
public:
    bool initialised = false;
    void Start() override { ++gStarts; }
    void Update() override { ++gUpdates; }

protected:
    // The tests expect this only for the component that becomes the instance, so gAwakes and
    // initialised tell a registered manager from a duplicate.
    void OnSingletonAwake() override {
        ++gAwakes;
        initialised = true;
    }
};

class Child : public Component {
public:
    void Update() override { ++gChildUpdates; }
};

class SingletonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gAwakes = gStarts = gUpdates = gChildUpdates = 0;
    }
};

TEST_F(SingletonTest, FirstComponentBecomesTheInstance) {
    EXPECT_EQ(Manager::Instance(), nullptr) << "Instance never creates anything";
    EXPECT_FALSE(Manager::IsInitialized());
    auto* object = GameObject::Create("Manager");
    auto* first = object->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_TRUE(Manager::IsInitialized());
    EXPECT_TRUE(first->initialised);
    EXPECT_FALSE(first->isDuplicate());
    EXPECT_EQ(gAwakes, 1);
}

TEST_F(SingletonTest, DuplicateDestroysItsWholeObjectAndNothingElseOfItRuns) {
    auto* first = GameObject::Create("First")->AddComponent<Manager>();
    // The first manager's Start and first Update pass here. The counters zeroed next therefore
    // measure only what happens once the duplicate exists.
    Frame();
    gStarts = gUpdates = 0;

    auto* object = GameObject::Create("Second");
    // The child is attached before the duplicate component is added, so it is already part of the
    // object that has to go down.
    GameObject::Create("ChildOfSecond", object)->AddComponent<Child>();
    auto* second = object->AddComponent<Manager>();
    EXPECT_TRUE(second->isDuplicate());
    EXPECT_FALSE(second->initialised) << "the subclass's own initialisation is skipped";
    EXPECT_EQ(gAwakes, 1);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(object->IsDestroyPending());

    // The raw pointer must not be used once the object is destroyed, so a Ref is asked whether it
    // still exists.
    Ref<GameObject> handle(object);
    Frame(3);
    EXPECT_FALSE(handle) << "destroyed at the end of the frame";
    EXPECT_EQ(gStarts, 0);
    // Three frames times one live manager give 3. A duplicate updating alongside it would push the
    // count higher.
    EXPECT_EQ(gUpdates, 3) << "only the first one updates";
    EXPECT_EQ(gChildUpdates, 0) << "the duplicate's children do not run either";
    EXPECT_EQ(Manager::Instance(), first);
}

TEST_F(SingletonTest, DuplicateInALoadedSceneIsDestroyed) {
    engine->scenes().RegisterBuilder("WithManager", [](Scene&) {
        auto* root = GameObject::Create("Manager");
        root->AddComponent<Manager>();
        GameObject::Create("Child", root)->AddComponent<Child>();
    });
    auto* first = GameObject::Create("Kept")->AddComponent<Manager>();
    // Without this the first manager would leave with its scene, and the loaded one would take
    // over instead of being a duplicate.
    first->gameObject()->DontDestroyOnLoad();
    engine->scenes().LoadSceneNow("WithManager");
    Frame(2);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(engine->scenes().active().Find("Manager"), nullptr);
    EXPECT_EQ(gChildUpdates, 0);
    EXPECT_EQ(gAwakes, 1);
}

TEST_F(SingletonTest, InstanceReadsNoneOnceDestroyedAndTheNextOneTakesOver) {
    auto* first = GameObject::Create("First")->AddComponent<Manager>();
    GameObject::Destroy(first->gameObject());
    EXPECT_EQ(Manager::Instance(), first) << "destruction is deferred to the end of the frame";
    Frame();
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_FALSE(Manager::IsInitialized());
    auto* next = GameObject::Create("Next")->AddComponent<Manager>();
    EXPECT_FALSE(next->isDuplicate());
    EXPECT_EQ(Manager::Instance(), next);
}

TEST_F(SingletonTest, InactiveObjectRegistersOnFirstActivation) {
    auto* object = GameObject::Create("Sleeping");
    // Deactivated before the component is added, so registration has not happened when Instance is
    // first read.
    object->SetActive(false);
    auto* m = object->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), nullptr);
    object->SetActive(true);
    EXPECT_EQ(Manager::Instance(), m);
}

// Plain-object singletons: one class per test, since the instance lives for the whole program.
std::atomic<int> gPlainCreated{0};
class Plain : public Singeton<Plain> {
public:
    Plain() { ++gPlainCreated; }
    int value = 0;
};

TEST(Singeton, TwiceGivesTheSameObject) {
    Plain* a = Plain::Instance();
    a->value = 42;
    Plain* b = Plain::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->value, 42);
    // Exactly 1 holds because this is the one test that asks for Plain. Another test using the
    // class would share the object and its value.
    EXPECT_EQ(gPlainCreated.load(), 1);
}

std::atomic<int> gSlowCreated{0};
class Slow : public Singeton<Slow> {
    // The constructor is private, so the base needs friendship to build the object.
    friend class Singeton<Slow>;
    Slow() {
        ++gSlowCreated;
        // The constructor stays busy for 50 ms while the other threads arrive. Creation without a
        // lock would let several of them in and raise the count above 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

TEST(Singeton, TwoThreadsGetTheSameObject) {
    constexpr int kThreads = 8;
    std::latch go(kThreads);
    std::vector<Slow*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // The latch holds every thread until the eighth has arrived, so the first calls to
            // Instance come close together.
            go.arrive_and_wait();
            // The vector has its full size beforehand and each thread writes only its own element,
            // so no lock is needed here.
            seen[i] = Slow::Instance();
        });
    // Joining comes before any read of seen, so all the writes are finished and visible to this
    // thread.
    for (auto& t : threads) t.join();
    EXPECT_EQ(gSlowCreated.load(), 1) << "created once under the lock";
    for (Slow* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(Slow::Instance(), seen[0]);
}

}  // namespace
}  // namespace lantern::test
