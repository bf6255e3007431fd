// Pointer dispatch: down, up and click, the drag threshold and deltas, bubbling to parents,
// raycaster priority, and receivers that go away between press and release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/input/Raycaster.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Feeds pointer input through the engine's frames and compares the exact sequence of handler calls
// it causes. The handler components append strings to this one shared list, so the order across
// objects and across components of one object can be checked too. The fixture empties the list
// before each test and sets up a camera with a known pixel scale; tests then place boxes, send
// input, run frames and take the list. Since taking it also empties it, each expectation covers
// only the calls since the previous one.
std::vector<std::string> gCalls;

// Records every pointer event it receives as "id:Event".
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    explicit PointerLog(std::string id) : id_(std::move(id)) {}
    void OnPointerDown(const PointerEventData& e) override { Record("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Record("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Record("Click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Record("BeginDrag", e); }
    void OnDrag(const PointerEventData& e) override {
        Record("Drag", e);
        // Adds up over the component's whole life and is never reset, so a test that reads it
        // should make a single drag per log. BeginDrag's delta is not counted.
        dragSum += e.delta;
        lastDragWorld = e.worldPosition;
    }
    void OnEndDrag(const PointerEventData& e) override { Record("EndDrag", e); }

    glm::vec2 dragSum{0.0f};
    glm::vec3 lastDragWorld{0.0f};
    PointerEventData last;

private:
    void Record(const char* what, const PointerEventData& e) {
        gCalls.push_back(id_ + ":" + what);
        // Keeps a copy of the latest event of whichever kind, so after a finished drag it holds
        // the EndDrag data and after a tap the Click data.
        last = e;
    }
    std::string id_;
};

// Handles clicks and nothing else, so presses and drags on its object find no receiver there.
// Tests use it to tell click routing apart from the routing of the other kinds.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    explicit ClickOnly(std::string id) : id_(std::move(id)) {}
    void OnPointerClick(const PointerEventData&) override { gCalls.push_back(id_ + ":Click"); }

private:
    std::string id_;
};

using Calls = std::vector<std::string>;

class PointerEventsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gCalls.clear();
        engine->SetScreenSize(1280, 720);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        // The size is half the visible height: 10.8 world units fill 720 pixels, about 66.7 pixels
        // per unit. The pixel distances in the tests below rest on this and on the screen size set
        // above.
        cam->AddComponent<Camera>()->orthographicSize = 5.4f;
    }
    // A 2 × 2 clickable box at a world position.
    GameObject* Target(const char* name, glm::vec2 at, GameObject* parent = nullptr) {
        auto* o = GameObject::Create(name, parent);
        o->SetPosition({at, 0});
        o->AddComponent<BoxCollider2D>()->size = {2, 2};
        return o;
    }
    // Needs the camera made in SetUp, so it can only be used once that has run.
    glm::vec2 Screen(glm::vec2 world) { return PointerEvents::WorldToScreen({world, 0}); }
    Calls Take() {
        Calls out = std::move(gCalls);
        // A moved-from vector is valid but its contents are unspecified, so the explicit clear is
        // what guarantees that the next expectation starts from an empty list.
        gCalls.clear();
        return out;
    }
};

// The box spans -1 to 1 on both axes, so the tap at 0.5 lands inside it and the one at x = 5 well
// outside.
TEST_F(PointerEventsTest, TapGivesDownUpClick) {
    auto* t = Target("t", {0, 0});
    auto* log = t->AddComponent<PointerLog>("t");
    Tap(Screen({0.5f, 0.5f}));
    EXPECT_EQ(Take(), (Calls{"t:Down", "t:Up", "t:Click"}));
    EXPECT_EQ(log->last.pointerPress.get(), t);
    EXPECT_NEAR(log->last.worldPosition.x, 0.5f, 1e-4);
    EXPECT_NEAR(log->last.worldPosition.y, 0.5f, 1e-4);
    Tap(Screen({5, 0}));
    EXPECT_TRUE(Take().empty()) << "a tap beside the target reaches nothing";
}

TEST_F(PointerEventsTest, PressAndReleaseInOneFrameStillClicks) {
    Target("t", {0, 0})->AddComponent<PointerLog>("t");
    // Both edges are queued before a single Frame, so dispatch has to see each of them and not
    // just the final, released state.
    engine->input().PointerDown(Screen({0, 0}));
    engine->input().PointerUp(Screen({0, 0}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"t:Down", "t:Up", "t:Click"}));
}

TEST_F(PointerEventsTest, SmallMoveStillClicksAndBeginsNoDrag) {
    Target("t", {0, 0})->AddComponent<PointerLog>("t");
    glm::vec2 p = Screen({0, 0});
    engine->input().PointerDown(p);
    Frame();
    // The straight-line distance counts: 6 and 7 add up to 13, yet the pointer is only 9.2 pixels
    // from the press, short of the ten that begin a drag.
    engine->input().PointerMove(p + glm::vec2(6, 7));  // 9.2 pixels
    Frame();
    engine->input().PointerUp(p + glm::vec2(6, 7));
    Frame();
    EXPECT_EQ(Take(), (Calls{"t:Down", "t:Up", "t:Click"}));
}

TEST_F(PointerEventsTest, TenPixelsBeginADragAndTheReleaseGivesNoClick) {
    auto* log = Target("t", {0, 0})->AddComponent<PointerLog>("t");
    glm::vec2 p = Screen({0, 0});
    engine->input().PointerDown(p);
    Frame();
    engine->input().PointerMove(p + glm::vec2(6, 0));
    Frame();
    // Distance is measured from the press, not per move: the steps of 6 and 4 pixels are each
    // under ten, but together they reach it, and exactly ten is enough. BeginDrag and the first
    // Drag both come from this move.
    engine->input().PointerMove(p + glm::vec2(10, 0));
    Frame();
    EXPECT_TRUE(engine->pointer().dragging());
    engine->input().PointerMove(p + glm::vec2(15, 0));
    Frame();
    engine->input().PointerUp(p + glm::vec2(15, 0));
    Frame();
    EXPECT_EQ(Take(), (Calls{"t:Down", "t:BeginDrag", "t:Drag", "t:Drag", "t:Up", "t:EndDrag"}));
    // The first Drag carries 10 - 6 = 4 pixels and the second 15 - 10 = 5. The 6 pixels moved
    // before the drag began are never reported as a delta.
    EXPECT_FLOAT_EQ(log->dragSum.x, 9.0f) << "deltas from the move that began the drag on";
    EXPECT_FALSE(engine->pointer().dragging());
}

TEST_F(PointerEventsTest, DragDeltasSumToTheMovement) {
    auto* t = Target("t", {0, 0});
    auto* log = t->AddComponent<PointerLog>("t");
    glm::vec2 from = Screen({0, 0}), to = from + glm::vec2(200, -80);
    Drag(from, to, 4);
    EXPECT_EQ(Take(), (Calls{"t:Down", "t:BeginDrag", "t:Drag", "t:Drag", "t:Drag", "t:Drag",
                             "t:Up", "t:EndDrag"}));
    // The full movement is reported here because the first of the four moves already passes the
    // threshold, so no earlier move goes missing from the sum.
    EXPECT_NEAR(log->dragSum.x, 200.0f, 1e-3);
    EXPECT_NEAR(log->dragSum.y, -80.0f, 1e-3);
    glm::vec3 end = PointerEvents::ScreenToWorld(to);
    EXPECT_NEAR(log->lastDragWorld.x, end.x, 1e-4);
    EXPECT_NEAR(log->lastDragWorld.y, end.y, 1e-4);
    // 200 pixels × 10.8 / 720 = 3 world units.
    EXPECT_NEAR(end.x, 200.0f * 10.8f / 720.0f, 1e-4) << "66.7 pixels per world unit";
    EXPECT_EQ(log->last.pressPosition, from);
    // The last event is EndDrag, which still reports a drag in progress and the original press
    // position.
    EXPECT_TRUE(log->last.dragging);
}

TEST_F(PointerEventsTest, DragContinuesOffTheObject) {
    auto* log = Target("t", {0, 0})->AddComponent<PointerLog>("t");
    Target("other", {6, 0})->AddComponent<PointerLog>("o");
    // The drag ends over the other box, whose log has every handler, yet all events stay with the
    // object that was pressed.
    Drag(Screen({0, 0}), Screen({6, 0}), 3);
    EXPECT_EQ(Take(),
              (Calls{"t:Down", "t:BeginDrag", "t:Drag", "t:Drag", "t:Drag", "t:Up", "t:EndDrag"}));
    EXPECT_NEAR(log->dragSum.x, 6 * 720.0f / 10.8f, 1e-2);
}

// The pointer travels 1.6 units, about 107 pixels, but stays inside the box. Passing the threshold
// cancels the click only when something receives the drag.
TEST_F(PointerEventsTest, WithoutADragReceiverAMovedReleaseOverTheSameObjectClicks) {
    Target("t", {0, 0})->AddComponent<ClickOnly>("t");
    Drag(Screen({-0.8f, 0}), Screen({0.8f, 0}), 3);
    EXPECT_EQ(Take(), (Calls{"t:Click"}));
}

TEST_F(PointerEventsTest, ReleaseOverAnotherObjectGivesUpButNoClick) {
    Target("a", {0, 0})->AddComponent<PointerLog>("a");
    Target("b", {4, 0})->AddComponent<ClickOnly>("b");
    engine->input().PointerDown(Screen({0, 0}));
    Frame();
    // The pointer jumps about 267 pixels with the release itself and no PointerMove, so no drag
    // begins even though a's log could receive one. The click is lost because press and release
    // hit different objects.
    engine->input().PointerUp(Screen({4, 0}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a:Down", "a:Up"}));
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestParentWithAHandler) {
    auto* grand = GameObject::Create("grand");
    grand->AddComponent<PointerLog>("grand");
    auto* parent = GameObject::Create("parent", grand);
    auto* parentLog = parent->AddComponent<PointerLog>("parent");
    // The child has a collider but no handler, so it is what gets hit while the events climb to an
    // ancestor.
    Target("child", {0, 0}, parent);
    Tap(Screen({0, 0}));
    EXPECT_EQ(Take(), (Calls{"parent:Down", "parent:Up", "parent:Click"}));
    EXPECT_EQ(parentLog->last.hit->name(), "child") << "the event tells what was hit";
    parentLog->SetEnabled(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(Take(), (Calls{"grand:Down", "grand:Up", "grand:Click"}))
        << "disabled handlers are skipped";
}

// The receiver is looked up separately for each kind of event: Down and Up pass the child, which
// handles only clicks, and reach the parent, while Click stops at the child.
TEST_F(PointerEventsTest, EachKindBubblesOnItsOwn) {
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<PointerLog>("parent");
    Target("child", {0, 0}, parent)->AddComponent<ClickOnly>("child");
    Tap(Screen({0, 0}));
    EXPECT_EQ(Take(), (Calls{"parent:Down", "parent:Up", "child:Click"}));
}

TEST_F(PointerEventsTest, TopmostByDrawingOrderReceives) {
    auto* a = Target("a", {0, 0});
    auto* ra = a->AddComponent<SpriteRenderer>();
    ra->sortingOrder = 3;
    a->AddComponent<ClickOnly>("a");
    auto* b = Target("b", {0.5f, 0});
    b->AddComponent<SpriteRenderer>()->sortingOrder = 2;
    b->AddComponent<ClickOnly>("b");
    // x = 0.2 lies inside both boxes, a from -1 to 1 and b from -0.5 to 1.5, so only the sorting
    // order decides: 3 against 2 here, then 1 against 2.
    Tap(Screen({0.2f, 0}));
    EXPECT_EQ(Take(), (Calls{"a:Click"}));
    ra->sortingOrder = 1;
    Tap(Screen({0.2f, 0}));
    EXPECT_EQ(Take(), (Calls{"b:Click"}));
    // An object on top without a handler blocks the one below.
    auto* lid = Target("lid", {0.2f, 0});
    lid->AddComponent<SpriteRenderer>()->sortingOrder = 10;
    // The topmost hit is settled before a handler is looked for. With none on the lid or above it
    // in the hierarchy, the tap is lost instead of falling through to b.
    Tap(Screen({0.2f, 0}));
    EXPECT_TRUE(Take().empty());
}

// Claims the part of the screen left of x = 680 for its target and reports a miss elsewhere or
// when the target is unset. The tests rely on its priority outranking the world colliders.
class FakeUiRaycaster : public Raycaster {
public:
    int priority() const override { return 200; }
    GameObject* Raycast(glm::vec2 screen) override {
        return screen.x < 680 && target ? target.get() : nullptr;
    }
    Ref<GameObject> target;
};

TEST_F(PointerEventsTest, UiRaycasterWinsOverAWorldCollider) {
    Target("world", {0, 0})->AddComponent<ClickOnly>("world");
    // The button has no collider, so it can be hit only through the fake raycaster.
    auto* button = GameObject::Create("button");
    button->AddComponent<ClickOnly>("ui");
    FakeUiRaycaster ui;
    ui.target = button;
    engine->pointer().AddRaycaster(&ui);
    Tap(Screen({0, 0}));
    EXPECT_EQ(Take(), (Calls{"ui:Click"}));
    // World x = 0.8 is 640 + 53.3 = 693.3 pixels.
    Tap(Screen({0.8f, 0}));  // right of x = 680 pixels: the UI misses, the world is hit
    EXPECT_EQ(Take(), (Calls{"world:Click"}));
    // The raycaster is a local of this test registered by address, so it has to be taken out
    // before it goes out of scope.
    engine->pointer().RemoveRaycaster(&ui);
    Tap(Screen({0, 0}));
    EXPECT_EQ(Take(), (Calls{"world:Click"}));
}

TEST_F(PointerEventsTest, ReceiverDestroyedBetweenDownAndUpGetsNothingMore) {
    auto* t = Target("t", {0, 0});
    t->AddComponent<PointerLog>("t");
    engine->input().PointerDown(Screen({0, 0}));
    Frame();
    GameObject::Destroy(t);
    Frame();
    // This move of about 67 pixels would begin a drag if the receiver still existed.
    engine->input().PointerMove(Screen({1, 0}));
    engine->input().PointerUp(Screen({1, 0}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"t:Down"}));
    // The press state is cleared by the release even though nobody was left to receive it.
    EXPECT_FALSE(engine->pointer().pressed());
}

TEST_F(PointerEventsTest, ReceiverDeactivatedBetweenDownAndUpGetsNothingMore) {
    auto* t = Target("t", {0, 0});
    t->AddComponent<PointerLog>("t");
    Target("under", {0, 0})->AddComponent<ClickOnly>("under");
    t->AddComponent<SpriteRenderer>()->sortingOrder = 1;  // t on top
    engine->input().PointerDown(Screen({0, 0}));
    Frame();
    // Unlike a destroyed receiver, t still exists here and is merely inactive. The release then
    // lands on the box under it.
    t->SetActive(false);
    Frame();
    engine->input().PointerUp(Screen({0, 0}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"t:Down"}))
        << "nor does what lies under it get a click it was not pressed on";
}

// Removes its own object from inside a handler: at once on Down when now is set, otherwise through
// Destroy on Click, after also adding a new collider to the scene in the middle of dispatch.
class SelfDestroyer : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    void OnPointerDown(const PointerEventData&) override {
        gCalls.push_back("down");
        // Stays the last statement, so the handler touches no member once its own object has been
        // destroyed.
        if (now) Engine::Get().DestroyNow(gameObject());
    }
    void OnPointerClick(const PointerEventData&) override {
        gCalls.push_back("click");
        auto* spawned = GameObject::Create("spawned");
        spawned->AddComponent<BoxCollider2D>();
        GameObject::Destroy(gameObject());
    }
    bool now = false;
};

TEST_F(PointerEventsTest, HandlersMayCreateAndDestroyObjects) {
    auto* t = Target("t", {0, 0});
    // Added before the log on purpose: handlers on one object are called in the order they were
    // added, so the log shows whether dispatch goes on after the object was destroyed.
    t->AddComponent<SelfDestroyer>();
    t->AddComponent<PointerLog>("t");
    Tap(Screen({0, 0}));
    EXPECT_EQ(Take(), (Calls{"down", "t:Down", "t:Up", "click"}))
        << "destroyed by the first click handler, the object hears nothing after it";
    Frame();
    EXPECT_NE(engine->scenes().active().Find("spawned"), nullptr);
    EXPECT_EQ(engine->scenes().active().Find("t"), nullptr);

    auto* u = Target("u", {3, 0});
    u->AddComponent<SelfDestroyer>()->now = true;
    u->AddComponent<PointerLog>("u");
    Tap(Screen({3, 0}));
    // Destroyed during Down, u gets neither the log's Down nor any Up or Click from the same tap.
    EXPECT_EQ(Take(), (Calls{"down"}));
}

TEST_F(PointerEventsTest, ScreenWorldHelpersUseTheMainCamera) {
    glm::vec3 centre = PointerEvents::ScreenToWorld({640, 360});
    EXPECT_NEAR(centre.x, 0.0f, 1e-5);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5);
    // Screen y grows upwards: the top edge at 720 maps to +5.4, half the visible height above the
    // centre.
    glm::vec3 top = PointerEvents::ScreenToWorld({640, 720});
    EXPECT_NEAR(top.y, 5.4f, 1e-5);
    glm::vec2 back = PointerEvents::WorldToScreen({3, -2, 0});
    glm::vec3 again = PointerEvents::ScreenToWorld(back);
    EXPECT_NEAR(again.x, 3.0f, 1e-4);
    EXPECT_NEAR(again.y, -2.0f, 1e-4);
}

}  // namespace
}  // namespace lantern::test
