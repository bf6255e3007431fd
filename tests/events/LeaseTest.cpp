// Blocking as leases: a flag reads on while a lease of its kind is held, the lease ends with
// whoever owns it, moves between owners, and refusals name the holder.
#include <gtest/gtest.h>

#include "EventFixture.h"
#include "platform/scene/GameObject.h"
#include "support/LeaseHolder.h"

namespace lantern::test {
namespace {

// The tests take leases straight from the engine and follow a lease through its life: release,
// move, destruction of its owner, change of scene, end of the engine. LeaseHolder is a component
// that owns a lease, which ties the lease to the life of a scene object.
class LeaseTest : public EventFixture {
protected:
    LeaseHolder* Holder(const char* name) {
        return GameObject::Create(name)->AddComponent<LeaseHolder>();
    }
};

TEST_F(LeaseTest, EachKindRaisesItsOwnFlagUntilItsLastLeaseEnds) {
    // Pairs each kind with a pointer to its flag member, so one loop runs the same checks on all
    // four.
    struct Case {
        LeaseKind kind;
        LeaseFlag EventManager::*flag;
    } cases[] = {{LeaseKind::RunEvent, &EventManager::isRunEvent},
                 {LeaseKind::RunAutoEvent, &EventManager::isRunAutoEvent},
                 {LeaseKind::CameraMove, &EventManager::isCameraMove},
                 {LeaseKind::AutoPlot, &EventManager::isAutoPlot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Lease first = events->Take(c.kind, "甲");
        // With two leases of one kind, HolderOf names the one taken later; when that ends, the
        // earlier name comes back.
        Lease second = events->Take(c.kind, "乙");
        EXPECT_TRUE(events->*c.flag);
        EXPECT_EQ(events->HolderOf(c.kind), "乙");
        second.Release();
        EXPECT_TRUE(events->*c.flag) << "the first holder still blocks";
        EXPECT_EQ(events->HolderOf(c.kind), "甲");
        // Released a second time on purpose: if this counted again, it would end the block that
        // the first lease still holds.
        second.Release();
        EXPECT_TRUE(events->*c.flag) << "a lease gives back only once";
        first.Release();
        EXPECT_FALSE(events->*c.flag);
        EXPECT_EQ(events->HolderOf(c.kind), "");
    }
    EXPECT_FALSE(events->isRunEvent || events->isRunAutoEvent || events->isCameraMove ||
                 events->isAutoPlot);
}

TEST_F(LeaseTest, ALeaseMovedBetweenOwnersEndsWithTheLastOne) {
    LeaseHolder* walk = Holder("Walk");
    LeaseHolder* scene = Holder("Scene");
    walk->lease = events->Take(LeaseKind::RunEvent, "人物移动");
    scene->lease = std::move(walk->lease);
    EXPECT_FALSE(walk->lease.held());
    // Destroys the former owner, whose lease is now empty. The frame that follows lets the
    // destruction take effect before the flag is read.
    GameObject::Destroy(walk->gameObject());
    Frame();
    EXPECT_TRUE(events->isRunEvent) << "the lease went with the move";
    EXPECT_EQ(events->HolderOf(LeaseKind::RunEvent), "人物移动");
    GameObject::Destroy(scene->gameObject());
    Frame();
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(LeaseTest, ALeaseMovedOverAnotherGivesTheOldOneBack) {
    Lease held = events->Take(LeaseKind::CameraMove, "相机移动");
    Lease other = events->Take(LeaseKind::RunEvent, "对话框");
    // The target already holds a camera lease. Assigning over it has to end that one first,
    // otherwise isCameraMove would stay on with no owner left to clear it.
    held = std::move(other);
    EXPECT_FALSE(events->isCameraMove);
    EXPECT_TRUE(events->isRunEvent);
    EXPECT_EQ(held.kind(), LeaseKind::RunEvent);
}

TEST_F(LeaseTest, ASceneChangeEndsTheLeasesOfItsObjects) {
    // The fixture creates the manager as an ordinary scene object; without this call the scene
    // change would take the engine away together with the holders.
    gm->gameObject()->DontDestroyOnLoad();
    Holder("Puzzle")->lease = events->Take(LeaseKind::AutoPlot, "谜题14");
    Holder("Dialog")->lease = events->Take(LeaseKind::RunEvent, "对话框");
    engine->scenes().LoadSceneNow("Test");
    Frame();
    ASSERT_EQ(EventManager::Current(), events) << "the engine lives on";
    EXPECT_FALSE(events->isAutoPlot);
    EXPECT_FALSE(events->isRunEvent);
    AddPanelDialog(12);
    events->SetDialogGroup(12);
    EXPECT_TRUE(LinesWith("对话被终止").empty()) << "the next dialog shows";
}

// The lease is released after its engine has been destroyed, so the release must cope with having
// no engine to report to.
TEST_F(LeaseTest, ALeaseOutlivingTheEngineIsHarmless) {
    Lease held = events->Take(LeaseKind::RunEvent, "对话框");
    GameObject::Destroy(gm->gameObject());
    Frame();
    held.Release();
    EXPECT_FALSE(held.held());
}

}  // namespace
}  // namespace lantern::test
