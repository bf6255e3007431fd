// The logo scene, the first scene of the build: one fixed fade sequence over two full-screen
// pictures (the title, then the studio), after which the start menu opens.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace lantern {

template <class T>
class FieldBinder;

class LogoScene : public Component {
public:
    // Children 1 and 2 are the two pictures, transparent at the start (child 0 is the backdrop).
    Ref<GameObject> mask;

    // Fade in, hold and fade out of each picture: 1.5 + 1.5 + 1.5 s, then 1.5 + 4 + 1.5 s.
    static constexpr float kFade = 1.5f;
    static constexpr float kTitleHold = 1.5f;
    static constexpr float kStudioHold = 4.0f;
    static constexpr const char* kNextScene = "StartScene";

    // The opacity of a picture: its CanvasGroup, else its Image, else its SpriteRenderer.
    static float AlphaOf(GameObject* picture);
    static void SetAlphaOf(GameObject* picture, float alpha);

    static void Bind(FieldBinder<LogoScene>& b);

    void Start() override;

private:
    SequenceHandle sequence_;
};

}  // namespace lantern
