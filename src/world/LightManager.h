// The two lights the story colours: the scene-wide global light (the map light) and the point
// light the player carries. Their colours are saved with the game.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "events/EventActions.h"
#include "platform/render/Color.h"
#include "platform/scene/Ref.h"
#include "state/SaveParticipant.h"

namespace lantern {

class Light2D;
template <class T>
class FieldBinder;

// It is the event engine's lights.
class LightManager : public Singleton<LightManager>,
                     public SaveParticipant,
                     public actions::Lights {
public:
    Ref<Light2D> globalLight;
    // Set in the layout, or found on the player (the light carried by PlayerController's object).
    Ref<Light2D> playerLight;

    // The player's light, looked up on the player when the layout did not set it; or none.
    Light2D* PlayerLight();

    // Colours of the two lights (black when a light is missing).
    Color MapLightColor() const;
    Color PlayerLightColor();
    void SetMapLightColor(const Color& color);
    void SetPlayerLightColor(const Color& color);
    // A content colour: six or eight hex digits without "#". `fallback` for empty text, and for
    // text that is not a colour (logged).
    static Color ParseContentColor(const std::string& text, const Color& fallback);

    void SetMapLight(const std::string& color) override {
        SetMapLightColor(ParseContentColor(color, MapLightColor()));
    }
    void SetPlayerLight(const std::string& color) override {
        SetPlayerLightColor(ParseContentColor(color, PlayerLightColor()));
    }

    void Save(SaveStage stage, GameData& data) override;
    void Restore(SaveStage stage, const GameData& data) override;
    void NewGame(SaveStage stage) override;

    static void Bind(FieldBinder<LightManager>& b);

protected:
    void OnSingletonAwake() override;
};

}  // namespace lantern
