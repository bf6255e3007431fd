// The two story lights: their colours, and their part in saving, loading and new games.
#include "world/LightManager.h"

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/render/Light2D.h"
#include "platform/res/ComponentRegistry.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "world/PlayerController.h"

namespace lantern {

Color LightManager::MapLightColor() const {
    Light2D* light = globalLight.get();
    return light ? light->color : Color::Black();
}

Light2D* LightManager::PlayerLight() {
    // A found light is kept in `playerLight`, so later calls skip the search. While nothing is
    // found the field stays empty and the next call tries again, so calling this before the player
    // exists does no harm.
    if (!playerLight)
        if (PlayerController* player = PlayerController::Instance())
            playerLight = player->gameObject()->GetComponentInChildren<Light2D>(true);
    return playerLight.get();
}

Color LightManager::PlayerLightColor() {
    Light2D* light = PlayerLight();
    return light ? light->color : Color::Black();
}

void LightManager::SetMapLightColor(const Color& color) {
    if (Light2D* light = globalLight.get()) light->color = color;
}

void LightManager::SetPlayerLightColor(const Color& color) {
    if (Light2D* light = PlayerLight()) light->color = color;
}

Color LightManager::ParseContentColor(const std::string& text, const Color& fallback) {
    if (text.empty()) return fallback;
    // Content colours carry no "#", so it is put in front for the parser: "ff8800" is read as
    // "#ff8800". The two string setters pass the light's current colour as `fallback`, so empty or
    // unreadable text leaves the light as it was.
    if (auto color = Color::ParseHtml("#" + text)) return *color;
    Log::Line("灯光颜色无效：", text);
    return fallback;
}

void LightManager::Save(SaveStage stage, GameData& data) {
    // In any stage but Lights the data is left untouched.
    if (stage != SaveStage::Lights) return;
    data.mapLightColor = MapLightColor();
    data.playerLightColor = PlayerLightColor();
}

void LightManager::Restore(SaveStage stage, const GameData& data) {
    if (stage != SaveStage::Lights) return;
    SetMapLightColor(data.mapLightColor);
    SetPlayerLightColor(data.playerLightColor);
}

void LightManager::NewGame(SaveStage stage) {
    if (stage != SaveStage::Lights) return;
    SetMapLightColor(Color::White());
    SetPlayerLightColor(Color::Black());
}

void LightManager::Bind(FieldBinder<LightManager>& b) {
    b.Field("globalLight", &LightManager::globalLight);
    b.Field("playerLight", &LightManager::playerLight);
}

void LightManager::OnSingletonAwake() {
    actions::Lights::Offer(this, this);
    // The lights join saving here, so GameManager and its data manager must exist by now; without
    // them this function registers nothing for saving.
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->AddParticipant(SaveStage::Lights, this);
}

LANTERN_COMPONENT(LightManager);

}  // namespace lantern
