// Helpers shared by the UI tests: a screen canvas of a given window size, UI objects with a
// rectangle, and the draw list the renderer would collect.
#pragma once

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Drawable.h"
#include "platform/render/DrawableRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace lantern::test {

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->SetScreenSize(1280, 720);
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        auto* o = GameObject::Create(name);
        return o->AddComponent<Canvas>();
    }

    // A child with a rectangle: anchors, pivot, anchored position and size delta.
    RectTransform* MakeRect(GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchored,
                            glm::vec2 sizeDelta) {
        auto* o = GameObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchored);
        return rt;
    }

    // A centred image of `size` at `pos` (anchored at the parent's centre).
    Image* MakeImage(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                     Color color = Color::White()) {
        RectTransform* rt =
            MakeRect(parent, name, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), pos, size);
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->color = color;
        return img;
    }

    // What the renderer collects: every active drawable's items.
    DrawList Collect() {
        DrawList list;
        for (Drawable* d : DrawableRegistry::All())
            if (d->isActiveAndEnabled()) d->Submit(list, *camera);
        return list;
    }

    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

}  // namespace lantern::test
