// Sequences awaiting the event engine: a dialog group, a walk, a free interpreter. Each wait ends
// with the action, at once when the action was refused or found nothing to act on, and nothing is
// left behind when the awaited panel or player, the waiting sequence or the engine goes mid-wait
// (these run under the sanitizers too).
#include <gtest/gtest.h>

#include <functional>

#include "events/EventFixture.h"
#include "panels/DialogPanel.h"
#include "platform/res/Prefab.h"
#include "world/PlayerController.h"

namespace lantern::test {
namespace {

// The coroutine sets done after its co_await, so it reads true only once the wait has ended and
// the sequence has gone on.
struct Probe {
    bool done = false;
};

// An empty component that only hosts the coroutines. It sits on its own object, so a test can
// destroy the waiting sequence without touching the panel, the player or the engine.
class Waiter : public Component {};

Task AwaitDialog(Probe* p, int group) {
    co_await EventManager::Current()->SetDialogGroup(group);
    p->done = true;
}

Task AwaitWalk(Probe* p, float x, float seconds) {
    co_await EventManager::Current()->Walk(x, seconds);
    p->done = true;
}

Task AwaitIdle(Probe* p) {
    co_await EventManager::Idle();
    p->done = true;
}

// Searches depth first and skips an object due for destruction together with everything under it.
// A panel closed in this frame thus counts as gone, although its object lives until the frame
// ends.
DialogPanel* FindPanel(GameObject* object) {
    if (!object || object->IsDestroyPending()) return nullptr;
    if (auto* panel = object->GetComponent<DialogPanel>()) return panel;
    for (const auto& child : object->children())
        if (DialogPanel* panel = FindPanel(child.get())) return panel;
    return nullptr;
}

class AwaitActionsTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        waiterObject = GameObject::Create("Waiter");
        waiter = waiterObject->AddComponent<Waiter>();
    }
    DialogPanel* Panel() {
        for (const auto& root : engine->scenes().active().roots())
            if (DialogPanel* panel = FindPanel(root.get())) return panel;
        return nullptr;
    }
    // May return null when no player came up, so callers assert on the result before using it.
    PlayerController* AddPlayer() {
        AddCamera();
        Prefab::Instantiate("World/Player");
        Frame();
        return PlayerController::Instance();
    }
    GameObject* waiterObject = nullptr;
    Waiter* waiter = nullptr;
};

TEST_F(AwaitActionsTest, ADialogGroupIsAwaitedUntilThePanelCloses) {
    AddPanelDialog(12);
    Probe p;
    // The coroutine runs straight away up to its co_await, so the panel can be checked without a
    // frame in between.
    waiter->StartCoroutine(AwaitDialog(&p, 12));
    ASSERT_NE(Panel(), nullptr);
    Seconds(2.0f);
    EXPECT_FALSE(p.done) << "the panel waits for the player";
    // The line is typed out by now: a tap closes the panel.
    Panel()->ShowText();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(p.done) << "the wait ends in the next frame, as every wait does";
    Frame();
    EXPECT_TRUE(p.done);
    EXPECT_FALSE(events->isRunEvent);
}

// A dialog that opens no panel: the wait is over at once, so a sequence never stalls on content.
class NoPanelTest;
// The function prepares the running fixture, which is why NoPanelTest is declared ahead and its
// helpers are public.
struct NoPanel {
    const char* name;
    std::function<void(NoPanelTest&)> prepare;
};
void PrintTo(const NoPanel& c, std::ostream* os) {
    *os << c.name;
}

class NoPanelTest : public AwaitActionsTest, public ::testing::WithParamInterface<NoPanel> {
public:
    void AddDialog(int group) { AddPanelDialog(group); }
    void AddCue(int group) {
        // The group just added is the last in the list, so back() is the one that becomes a sound
        // cue.
        AddPanelDialog(group);
        res().dialogGroupList.back().audio = "远处的钟";
    }
    // The lease is stored in the fixture, so the block is still held when the test body asks for
    // its dialog.
    void Block() { held = events->Take(LeaseKind::RunEvent, "谜题9"); }
    Lease held;
};

TEST_P(NoPanelTest, TheWaitIsOverAtOnce) {
    GetParam().prepare(*this);
    Probe p;
    waiter->StartCoroutine(AwaitDialog(&p, 12));
    // No frame has run since the coroutine started, so the wait must have ended within
    // StartCoroutine itself.
    EXPECT_TRUE(p.done);
    EXPECT_EQ(Panel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoPanelTest,
    ::testing::Values(NoPanel{"MissingGroup", [](NoPanelTest&) {}},
                      NoPanel{"SoundCue", [](NoPanelTest& t) { t.AddCue(12); }},
                      NoPanel{"Refused",
                              [](NoPanelTest& t) {
                                  t.AddDialog(12);
                                  t.Block();
                              }}),
    [](const ::testing::TestParamInfo<NoPanel>& info) { return std::string(info.param.name); });

TEST_F(AwaitActionsTest, APanelRemovedMidWaitEndsTheWait) {
    AddPanelDialog(12);
    Probe p;
    waiter->StartCoroutine(AwaitDialog(&p, 12));
    ASSERT_NE(Panel(), nullptr);
    Frame(3);
    // The panel is taken away without a tap, so the wait and the block have to end through its
    // destruction alone.
    GameObject::Destroy(Panel()->gameObject());
    Frame(2);
    EXPECT_TRUE(p.done);
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(AwaitActionsTest, ASequenceDestroyedMidDialogLeavesTheDialogToThePlayer) {
    AddPanelDialog(12);
    Probe p;
    waiter->StartCoroutine(AwaitDialog(&p, 12));
    Frame(3);
    GameObject::Destroy(waiterObject);
    Frame(3);
    DialogPanel* panel = Panel();
    ASSERT_NE(panel, nullptr) << "the dialog does not belong to whoever waited on it";
    // Only a few frames have passed, so the line is still being typed: the first call shows the
    // rest of it and the second closes the panel.
    panel->ShowText();
    panel->ShowText();
    Frame(3);
    // The coroutine went with its object, so closing the dialog later must not resume it.
    EXPECT_FALSE(p.done);
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(AwaitActionsTest, AWalkIsAwaitedUntilThePlayerArrives) {
    PlayerController* player = AddPlayer();
    ASSERT_NE(player, nullptr);
    Probe p;
    waiter->StartCoroutine(AwaitWalk(&p, 2.0f, 1.0f));
    EXPECT_TRUE(events->isRunEvent);
    // The walk lasts 1 s: at 0.9 s the wait must still hold, and at 1.1 s it must be over.
    Seconds(0.9f);
    EXPECT_FALSE(p.done);
    Seconds(0.2f);
    EXPECT_TRUE(p.done);
    EXPECT_FLOAT_EQ(player->gameObject()->localPosition().x, 2.0f);
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(AwaitActionsTest, APlayerDestroyedMidWalkEndsTheWaitAndTheBlock) {
    PlayerController* player = AddPlayer();
    ASSERT_NE(player, nullptr);
    Probe p;
    waiter->StartCoroutine(AwaitWalk(&p, 4.0f, 2.0f));
    // A quarter of the 2 s walk has passed, so the player disappears well before it could arrive.
    Seconds(0.5f);
    GameObject::Destroy(player->gameObject());
    Frame(3);
    EXPECT_TRUE(p.done);
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(AwaitActionsTest, AWalkWithoutAPlayerIsOverAtOnce) {
    Probe p;
    // No player was added, so there is nobody to move. The refusal is logged and the block is not
    // left behind.
    waiter->StartCoroutine(AwaitWalk(&p, 4.0f, 2.0f));
    EXPECT_TRUE(p.done);
    EXPECT_TRUE(Logged("人物移动找不到人物"));
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(AwaitActionsTest, IdleWaitsUntilTheLastBlockIsGivenBack) {
    Probe free;
    waiter->StartCoroutine(AwaitIdle(&free));
    EXPECT_TRUE(free.done) << "nothing blocks: no frame lost";

    // Two leases of the same kind are held together. Releasing the first must not free the
    // interpreter, as a plain on/off flag would.
    Lease first = events->Take(LeaseKind::RunEvent, "谜题9");
    Lease second = events->Take(LeaseKind::RunEvent, "对话框");
    Probe p;
    waiter->StartCoroutine(AwaitIdle(&p));
    Frame(2);
    first.Release();
    Frame(2);
    EXPECT_FALSE(p.done) << "one block is still held";
    second.Release();
    Frame();
    EXPECT_TRUE(p.done);
}

TEST_F(AwaitActionsTest, TheEngineDestroyedWhileASequenceWaitsForItEndsTheWait) {
    Lease held = events->Take(LeaseKind::RunEvent, "谜题9");
    Probe p;
    waiter->StartCoroutine(AwaitIdle(&p));
    Frame(2);
    // The lease is still out at this point, so the wait can end only because the engine is gone,
    // not because the block was given back.
    GameObject::Destroy(gm->gameObject());
    Frame(2);
    EXPECT_TRUE(p.done) << "no engine, nothing blocks";
    held.Release();
    EXPECT_FALSE(held.held()) << "giving back to an engine that has gone is harmless";
}

}  // namespace
}  // namespace lantern::test
