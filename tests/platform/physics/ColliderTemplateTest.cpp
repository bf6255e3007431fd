// Colliders described in object templates get their shape fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/res/Prefab.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

using ColliderTemplateTest = EngineFixture;

// Parses a JSON object template, has Prefab build the object, and reads the bound values back from
// its components. The last checks go on to query the box, so they cover the bound fields in use as
// well as their stored values.
TEST_F(ColliderTemplateTest, ShapeFieldsBind) {
    auto node = nlohmann::json::parse(R"({"name": "door", "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "offset": [0.5, 0], "size": [2, 3]},
        {"type": "CircleCollider2D", "radius": 1.5},
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
        {"type": "Rigidbody2D"}]})");
    GameObject* door = Prefab::InstantiateJson(node);
    ASSERT_NE(door, nullptr);
    auto* box = door->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->offset, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(box->size, glm::vec2(2.0f, 3.0f));
    EXPECT_FLOAT_EQ(door->GetComponent<CircleCollider2D>()->radius, 1.5f);
    EXPECT_EQ(door->GetComponent<PolygonCollider2D>()->points.size(), 3u);
    EXPECT_NE(door->GetComponent<Rigidbody2D>(), nullptr);
    // The template gives no position, so the box is centred on its offset (0.5, 0). With size 2 ×
    // 3 it spans x -0.5 to 1.5 and y -1.5 to 1.5, which puts x 1.4 inside and x 1.6 outside.
    EXPECT_TRUE(box->OverlapPoint({1.4f, 1.4f}));
    EXPECT_FALSE(box->OverlapPoint({1.6f, 0.0f}));
}

}  // namespace
}  // namespace lantern::test
