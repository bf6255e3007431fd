// Puzzle 14, the fade before the radio scene (see MiniGame14.h).
#include "minigames/MiniGame14.h"

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "minigames/SceneKit.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace lantern {

// Waits out one fade and then swaps itself for the next puzzle: Start returns at once while the
// stored "Charter" value is not 0, otherwise the end of the fade destroys this object and asks
// EventManager for kNext.
void MiniGame14::Bind(FieldBinder<MiniGame14>& b) {
    b.Field("image", &MiniGame14::image);
}

void MiniGame14::Start() {
    if (KeyValueStore::Get().GetInt("Charter") != 0) return;
    auto next = puzzle::WhileAlive(this, [this] {
        GameObject::Destroy(gameObject());
        if (EventManager* events = EventManager::Current()) events->ShowMiniGamePanel(kNext);
    });
    // Without a picture a plain delay of the same length keeps the hand-over going.
    if (image)
        scene::FadeImage(image.get(), 0.0f, kFadeSeconds)->OnComplete(next);
    else
        Tweens::DelayedCall(kFadeSeconds, next)->SetTarget(this);
}

LANTERN_COMPONENT(MiniGame14)

}  // namespace lantern
