// The UI raycaster and the order canvases submit in.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace lantern::test {
namespace {

class RaycastTest : public UiFixture {
protected:
    void SetUp() override {
        // The base SetUp comes first because the next line needs its engine. At 1920 × 1080 the
        // canvas scale is 1, so canvas offsets can be added directly to the screen centre (960,
        // 540).
        UiFixture::SetUp();
        engine->SetScreenSize(1920, 1080);
    }
    // The raycast works from the current scene, so tests can change an object and ask again
    // without running a frame.
    GameObject* Hit(glm::vec2 p) { return engine->pointer().Raycast(p); }
};

TEST_F(RaycastTest, TopmostGraphicWins) {
    Canvas* canvas = MakeCanvas();
    GameObject* root = canvas->gameObject();
    // Back covers x 760..1160, Front 910..1010 and BackChild 1085..1135. The probes at the centre,
    // 150 to the right and (100, 100) off centre therefore meet Front over Back, BackChild over
    // Back, and Back alone.
    Image* back = MakeImage(root, "Back", {0, 0}, {400, 400});
    Image* front = MakeImage(root, "Front", {0, 0}, {100, 100});
    Image* child = MakeImage(back->gameObject(), "BackChild", {150, 0}, {50, 50});

    EXPECT_EQ(Hit({960, 540}), front->gameObject()) << "later sibling is on top";
    EXPECT_EQ(Hit({960 + 150, 540}), child->gameObject()) << "a child is on top of its parent";
    EXPECT_EQ(Hit({960 + 100, 540 + 100}), back->gameObject());
    EXPECT_EQ(Hit({100, 100}), nullptr) << "nothing there";

    front->raycastTarget = false;
    EXPECT_EQ(Hit({960, 540}), back->gameObject()) << "raycastTarget false is ignored";

    front->raycastTarget = true;
    front->gameObject()->SetActive(false);
    EXPECT_EQ(Hit({960, 540}), back->gameObject()) << "inactive graphics are ignored";
    front->gameObject()->SetActive(true);
    front->SetEnabled(false);
    EXPECT_EQ(Hit({960, 540}), back->gameObject()) << "disabled graphics are ignored";
    front->SetEnabled(true);

    // Order changes move the hit.
    front->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(Hit({960, 540}), back->gameObject());

    // A transparent graphic still catches the pointer (a full-screen click catcher).
    back->color.a = 0.0f;
    EXPECT_EQ(Hit({960, 540}), back->gameObject());
}

TEST_F(RaycastTest, CanvasGroupBlocksRaycastsOff) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage(canvas->gameObject(), "Back", {0, 0}, {400, 400});
    auto* panel = GameObject::Create("Panel", canvas->gameObject());
    panel->AddComponent<RectTransform>()->StretchToParent();
    auto* group = panel->AddComponent<CanvasGroup>();
    Image* front = MakeImage(panel, "Front", {0, 0}, {100, 100});
    EXPECT_EQ(Hit({960, 540}), front->gameObject());
    // The flag reaches graphics below the group's object. Front is skipped though its own
    // raycastTarget is still true; Back is outside the panel and takes the hit.
    group->blocksRaycasts = false;
    EXPECT_EQ(Hit({960, 540}), back->gameObject());
}

TEST_F(RaycastTest, TextIsHitByItsRectangle) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->gameObject(), "Label", glm::vec2(.5f), glm::vec2(.5f),
                                 glm::vec2(.5f), {0, 0}, {300, 60});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "开始游戏";
    // The rectangle ends at x 960 + 150 = 1110, so this point is 10 pixels inside its right edge.
    // No glyph has to lie under it.
    EXPECT_EQ(Hit({960 + 140, 540}), rt->gameObject());
    text->raycastTarget = false;
    EXPECT_EQ(Hit({960 + 140, 540}), nullptr);
}

TEST_F(RaycastTest, CanvasesInSortingOrder) {
    Canvas* low = MakeCanvas("Low");
    Canvas* high = MakeCanvas("High");
    high->sortingOrder = 5;
    low->sortingOrder = 1;
    Image* a = MakeImage(high->gameObject(), "A", {0, 0}, {100, 100}, Color(1, 0, 0, 1));
    Image* b = MakeImage(low->gameObject(), "B", {0, 0}, {100, 100}, Color(0, 0, 1, 1));
    EXPECT_EQ(Hit({960, 540}), a->gameObject()) << "the higher sorting order is on top";

    // Drawn in the same order: every screen item comes in submission order, low canvas first.
    DrawList list = Collect();
    // The checks below index both items, so the assertion stops the test before an access past the
    // end.
    ASSERT_EQ(list.items().size(), 2u);
    // Items don't name their image, so the colour of each item's first vertex identifies it: blue
    // is from Low, red from High.
    EXPECT_EQ(list.vertices()[list.items()[0].firstVertex].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(list.vertices()[list.items()[1].firstVertex].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list.items()[1].order, 5);

    // Now 0 is below Low's 1, so Low comes out on top although High was created later. The draw
    // list has to be collected again, as the old one still holds the earlier order.
    high->sortingOrder = 0;
    EXPECT_EQ(Hit({960, 540}), b->gameObject());
    list = Collect();
    EXPECT_EQ(list.vertices()[list.items()[1].firstVertex].color, glm::vec4(0, 0, 1, 1));

    // Disabling a canvas hides it and takes it out of the hits.
    low->SetEnabled(false);
    EXPECT_EQ(Hit({960, 540}), a->gameObject());
    EXPECT_EQ(Collect().items().size(), 1u);
}

TEST_F(RaycastTest, NestedCanvasWithOverrideSorting) {
    Canvas* root = MakeCanvas();
    // Popup is created before Later, so in plain hierarchy order its image lies beneath.
    auto* popupObject = GameObject::Create("Popup", root->gameObject());
    auto* popup = popupObject->AddComponent<Canvas>();
    popupObject->GetComponent<RectTransform>()->StretchToParent();
    Image* inPopup = MakeImage(popupObject, "InPopup", {0, 0}, {100, 100}, Color(1, 0, 0, 1));
    Image* later = MakeImage(root->gameObject(), "Later", {0, 0}, {100, 100}, Color(0, 1, 0, 1));
    EXPECT_FALSE(popup->isRootCanvas());
    EXPECT_EQ(Hit({960, 540}), later->gameObject()) << "nested without override: hierarchy order";

    // The sorting order takes effect on a nested canvas only together with this flag; with it, 10
    // lifts the popup above its root canvas.
    popup->overrideSorting = true;
    popup->sortingOrder = 10;
    EXPECT_EQ(Hit({960, 540}), inPopup->gameObject()) << "overriding canvas sorts above";
    DrawList list = Collect();
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.vertices()[list.items()[1].firstVertex].color, glm::vec4(1, 0, 0, 1));

    // The popup's object and image stay active and enabled, so the one remaining item is Later's.
    popup->SetEnabled(false);
    EXPECT_EQ(Collect().items().size(), 1u) << "a disabled nested canvas hides its subtree";
}

TEST_F(RaycastTest, ScreenUiBeforeWorldUi) {
    Canvas* world = MakeCanvas("World");
    world->renderMode = Canvas::RenderMode::WorldSpace;
    world->gameObject()->SetLocalScale({0.01f, 0.01f, 1});
    world->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({1000, 1000});
    // 200 units × 0.01 is 2 world units, 200 pixels on screen, so the image spans x 860..1060 and
    // the probe at 1160 misses it.
    Image* w = MakeImage(world->gameObject(), "W", {0, 0}, {200, 200});
    EXPECT_EQ(Hit({960, 540}), w->gameObject()) << "world canvas through the main camera";
    EXPECT_EQ(Hit({960 + 200, 540}), nullptr) << "2 units x 100 pixels = 200 pixels wide";

    Canvas* screen = MakeCanvas("Screen");
    Image* s = MakeImage(screen->gameObject(), "S", {0, 0}, {50, 50});
    EXPECT_EQ(Hit({960, 540}), s->gameObject()) << "screen canvases are asked first";
    // The canvas with the higher priority number is asked first.
    EXPECT_EQ(screen->priority(), 200);
    EXPECT_EQ(world->priority(), 100);

    DrawList list = Collect();
    ASSERT_EQ(list.items().size(), 2u);
    // Nothing here depends on the order of the two items: the screen one is skipped by its flag
    // and the world one checked.
    for (const DrawItem& item : list.items()) {
        if (item.screenSpace) continue;
        EXPECT_EQ(item.sortingLayer, SortingLayers::IndexOf("UI"))
            << "world items take the canvas's layer";
        const Vertex& v = list.vertices()[item.firstVertex];
        // The image is 2 world units wide around x 0, so a corner is at 1 or -1. Canvas units or
        // pixels would give 100.
        EXPECT_NEAR(std::abs(v.position.x), 1.0f, 1e-4f) << "world units";
    }
}

TEST_F(RaycastTest, RaycastersUnregisterWithTheirCanvas) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->gameObject(), "Img", {0, 0}, {100, 100});
    EXPECT_EQ(Hit({960, 540}), img->gameObject());
    canvas->gameObject()->SetActive(false);
    EXPECT_EQ(Hit({960, 540}), nullptr);
    canvas->gameObject()->SetActive(true);
    EXPECT_EQ(Hit({960, 540}), img->gameObject());
    GameObject::Destroy(canvas->gameObject());
    // A frame runs between Destroy and the checks, so the test doesn't require the canvas to
    // vanish at once. canvas and img are not used after this.
    Frame();
    EXPECT_EQ(Hit({960, 540}), nullptr);
    EXPECT_TRUE(Canvas::All().empty());
}

}  // namespace
}  // namespace lantern::test
