// The one chasing creature. Hidden until an automatic event starts it with a state and a start
// position; then it runs straight at the player. In PlotKill it catches the player (the music
// stops and puzzle 7 opens); in Chase it runs through the player and vanishes. It stands still
// while a dialog panel exists.
#pragma once

#include <glm/glm.hpp>

#include "content/OrderedMap.h"
#include "events/EventActions.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Animator;
template <class T>
class FieldBinder;

// It is the event engine's creature.
class EnemyController : public Component, public actions::Enemy {
public:
    enum class State { Idle = 0, PlotKill = 1, Chase = 2 };

    // The visible creature, the first child; its box collision area's width sets the catching
    // distance.
    Ref<GameObject> spider;
    float moveSpeed = 5.0f;
    Ref<Animator> spiderAnim;
    State state = State::Idle;
    glm::vec2 dir{-1.0f, 0.0f};

    // The scene's one enemy, or none.
    static EnemyController* Current();

    void StartRun(const OrderedMap<int, glm::vec2>& tempDic) override;
    // The creature is shown.
    bool IsVisible() const;

    static void Bind(FieldBinder<EnemyController>& b);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Half the world width of the creature's collision box: the catching distance.
    float HalfWidth() const;
    void Run();
};

}  // namespace lantern
