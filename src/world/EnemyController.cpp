// The chasing creature.
#include "world/EnemyController.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

EnemyController* EnemyController::Current() {
    return nullptr;
}

void EnemyController::StartRun(const OrderedMap<int, glm::vec2>&) {}

bool EnemyController::IsVisible() const {
    return false;
}

void EnemyController::Bind(FieldBinder<EnemyController>& b) {
    b.Field("spider", &EnemyController::spider);
    b.Field("moveSpeed", &EnemyController::moveSpeed);
}

void EnemyController::Update() {}

float EnemyController::HalfWidth() const {
    return 0.0f;
}

LANTERN_COMPONENT(EnemyController);

}  // namespace lantern
