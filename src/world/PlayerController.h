// The player character: walks by the two walk buttons, keeps inside the map's limits, crosses to
// the neighbouring map at an edge, shows its back while it interacts, and after all updates makes
// the camera follow it within the camera bounds. Its object is the player's root; it carries the
// collision area tagged "Player".
#pragma once

#include <map>

#include <glm/glm.hpp>

#include "content/OrderedMap.h"
#include "core/Singleton.h"
#include "events/EventActions.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "state/SaveParticipant.h"

namespace lantern {

class Animator;
class ButtonListener;
template <class T>
class FieldBinder;

// It is the event engine's walker and the rig of its camera.
class PlayerController : public Singleton<PlayerController>,
                         public SaveParticipant,
                         public actions::Walker,
                         public actions::CameraRig {
public:
    Ref<GameObject> mainCamera;
    float moveSpeed = 3.0f;
    Ref<Animator> playerAnim;
    // The side view; its x scale gives the facing: positive = left, negative = right.
    Ref<GameObject> player;
    Ref<GameObject> playerBack;
    float time = 0.0f;
    float enterTime = -5.0f;
    bool sceneryMove = false;
    bool isQuicken = false;
    // Game time at which the speed-up ends.
    double quickenEnd = 0.0;
    // The scripted walk (EventManager::Movement); a puzzle opening kills it.
    TweenHandle playerMove;

    void PlayerBack();
    void PlayerSide();
    void PlayerTurnAround();
    void Quicken();
    // The map change's argument for arriving on `nextMapIndex` from side `dir` (0 from its left
    // neighbour, 1 from its right); empty when the map has no record.
    static OrderedMap<int, glm::vec2> GetNextMapData(int nextMapIndex, int dir);
    // True while the side view faces left (positive x scale).
    bool FacingLeft() const;
    // Sets the animator flag (nothing without an animator).
    void SetAnimBool(const char* name, bool value);

    void SetAnim(const char* name, bool value) override { SetAnimBool(name, value); }
    void FaceBack() override { PlayerBack(); }
    void FaceSide() override { PlayerSide(); }
    void TurnAround() override { PlayerTurnAround(); }
    TweenHandle WalkTo(float x, float seconds, Lease lease) override;
    GameObject* CameraObject() override { return mainCamera.get(); }

    void Save(SaveStage stage, GameData& data) override;
    void Restore(SaveStage stage, const GameData& data) override;

    static void Bind(FieldBinder<PlayerController>& b);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

protected:
    void OnSingletonAwake() override;

private:
    void Movement();
    void PosCheck();
    // Something has the player's attention: an event, a panel, the back view.
    bool IsBlocked() const;
    // Walk button `child` of the HUD's walk panel (0 left, 1 right), or none.
    static ButtonListener* WalkButton(int child);
    // The keyboard, the gamepad and the stick press the walk buttons.
    void ReadKeys();
    Task IETurnAround();

    bool keyLeft_ = false;
    bool keyRight_ = false;
};

}  // namespace lantern
