// The offers of the event engine's action interfaces: the first implementation alive is the one
// used, a later one takes over only once it has gone, and an offer reads empty as soon as its
// component is destroyed, so an action never reaches a component that is no longer there.
#include <gtest/gtest.h>

#include "events/EventActions.h"
#include "events/EventFixture.h"

namespace lantern::test {
namespace {

class CountingBag : public Component, public actions::Bag {
public:
    void GiveItem(int itemIndex) override { given += itemIndex; }
    void TakeItem(int itemIndex, bool) override { taken += itemIndex; }
    void Awake() override { actions::Bag::Offer(this, this); }
    int given = 0;
    int taken = 0;
};

class ActionSlotTest : public EventFixture {};

TEST_F(ActionSlotTest, TheFirstOfferAliveIsUsedUntilItsComponentGoes) {
    EXPECT_EQ(actions::Bag::Get(), nullptr) << "no bag in this scene";
    events->GetItem(3);
    EXPECT_TRUE(Logged("获得道具3")) << "an action without its implementation still logs";

    GameObject* firstObject = GameObject::Create("Bag1");
    auto* first = firstObject->AddComponent<CountingBag>();
    auto* second = GameObject::Create("Bag2")->AddComponent<CountingBag>();
    events->GetItem(3);
    events->LostItem(5, true);
    EXPECT_EQ(first->given, 3);
    EXPECT_EQ(first->taken, 5);
    EXPECT_EQ(second->given, 0) << "a later offer waits";

    GameObject::Destroy(firstObject);
    Frame();
    EXPECT_EQ(actions::Bag::Get(), nullptr) << "the first has gone, the second offered too early";
    auto* third = GameObject::Create("Bag3")->AddComponent<CountingBag>();
    events->GetItem(4);
    EXPECT_EQ(third->given, 4) << "an offer made once the first has gone takes its place";
    EXPECT_EQ(second->given, 0);
}

}  // namespace
}  // namespace lantern::test
