// Puzzle 15, the radio scene that ends chapter 1: a scripted scene without buttons. The radio's
// needle sweeps its dial over a flickering old-film background while a voice speaks; then a
// breathing sound plays, the picture darkens in step with it (in real time, so a paused game does
// not hold it back) and the chapter panel for chapter 2 is requested before the chapter's end is
// reported. The scene never closes itself: the chapter change removes it.
#pragma once

#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/co/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Material;
template <class T>
class FieldBinder;

class MiniGame15 : public Component {
public:
    // The background; its own material carries "_EffectAmount", "_VignetteAmount" and
    // "_MainTexUVY", which this scene drives.
    Ref<GameObject> backGround;
    // The tuning needle.
    Ref<GameObject> pointer;
    // The radio (with its child 0), faded in at the end.
    Ref<GameObject> radio;
    // The cover in front of the scene, faded in at the end.
    Ref<GameObject> mask;

    // The needle's world position when the scene starts, after the host has been placed.
    glm::vec2 pointerPos{0.0f};

    static constexpr int kNextChapter = 2;
    static constexpr int kFadeSteps = 20;

    static void Bind(FieldBinder<MiniGame15>& b);

    void Start() override;

private:
    Task MiniGame();
    Task IEEffectAmount();
    Task IEVignetteAmount();
    Task IEMainTexUVY();
    Task IEPpointer();
    Task IEFade();
    Material* BackgroundMaterial();
    int RandomStep();

    std::mt19937 random_{std::random_device{}()};
    // What moves under the mask, stopped once the scene has handed over to the chapter panel.
    std::vector<CoroutineId> moving_;
};

}  // namespace lantern
