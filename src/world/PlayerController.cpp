// The player character.
#include "world/PlayerController.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void PlayerController::PlayerBack() {}
void PlayerController::PlayerSide() {}
void PlayerController::PlayerTurnAround() {}
void PlayerController::Quicken() {}

OrderedMap<int, glm::vec2> PlayerController::GetNextMapData(int, int) {
    return {};
}

bool PlayerController::FacingLeft() const {
    return true;
}

void PlayerController::SetAnimBool(const char*, bool) {}

void PlayerController::Save(SaveStage, GameData&) {}
void PlayerController::Restore(SaveStage, const GameData&) {}

void PlayerController::Bind(FieldBinder<PlayerController>& b) {
    b.Field("mainCamera", &PlayerController::mainCamera);
    b.Field("moveSpeed", &PlayerController::moveSpeed);
    b.Field("player", &PlayerController::player);
    b.Field("playerBack", &PlayerController::playerBack);
}

void PlayerController::Update() {}
void PlayerController::LateUpdate() {}
void PlayerController::OnSingletonAwake() {}
void PlayerController::Movement() {}
void PlayerController::PosCheck() {}

LANTERN_COMPONENT(PlayerController);

}  // namespace lantern
