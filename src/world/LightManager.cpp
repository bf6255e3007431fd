// The two story lights.
#include "world/LightManager.h"

#include "platform/render/Light2D.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

void LightManager::Save(SaveStage, GameData&) {}
void LightManager::Restore(SaveStage, const GameData&) {}
void LightManager::NewGame(SaveStage) {}

void LightManager::Bind(FieldBinder<LightManager>& b) {
    b.Field("globalLight", &LightManager::globalLight);
    b.Field("playerLight", &LightManager::playerLight);
}

void LightManager::OnSingletonAwake() {}

LANTERN_COMPONENT(LightManager);

}  // namespace lantern
