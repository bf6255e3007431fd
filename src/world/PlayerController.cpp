// The player character: walking by the walk buttons (and the keys that press them), the limits,
// crossing to the neighbouring maps, the back view, the speed-up and the camera that follows.
#include "world/PlayerController.h"

#include <cmath>
#include <memory>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/GuidePanel.h"
#include "panels/ItemPanel.h"
#include "panels/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "world/ButtonListener.h"
#include "world/SetMapData.h"

namespace lantern {

namespace {

// Counted on the game clock: a second speed-up restarts these six minutes instead of adding to
// them.
constexpr float kQuickenSeconds = 360.0f;
constexpr float kTurnAroundSeconds = 0.7f;
// Free walking time between two tries at an edge, and before the dead-end remark may come again.
constexpr float kCrossingInterval = 1.0f;
constexpr float kRemarkInterval = 5.0f;
constexpr int kDeadEndDialogGroup = -1;
// How far the stick must lean to press a walk button.
constexpr float kStickThreshold = 0.5f;

}  // namespace

// The two offers let the event engine reach the player through the Walker and CameraRig
// interfaces. Saving is joined at the Player stage, the one stage that Save and Restore below
// respond to.
void PlayerController::OnSingletonAwake() {
    actions::Walker::Offer(this, this);
    actions::CameraRig::Offer(this, this);
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->AddParticipant(SaveStage::Player, this);
}

void PlayerController::Start() {
    // The player's template cannot name the scene's camera; the layout may, else the main one.
    if (!mainCamera)
        if (Camera* camera = Camera::main()) mainCamera = camera->gameObject();
}

// Without a side view the answer is left, while an x scale of exactly zero counts as right.
bool PlayerController::FacingLeft() const {
    GameObject* side = player.get();
    return !side || side->localScale().x > 0.0f;
}

void PlayerController::SetAnimBool(const char* name, bool value) {
    if (Animator* anim = playerAnim.get()) anim->SetBool(name, value);
}

// Moves the root's local x in a straight tween and keeps the handle in playerMove, so that others
// can kill the walk. Facing and animator flag are set when the tween starts, not when it is made,
// so the direction is judged from where the walk really begins.
TweenHandle PlayerController::WalkTo(float x, float seconds, Lease lease) {
    // The tween owns the lease: killed, completed or dropped with the player, it gives it back.
    auto held = std::make_shared<Lease>(std::move(lease));
    // The callbacks go through this Ref and check it, so a walk killed after the controller is
    // gone still gives back the lease and touches nothing else.
    Ref<PlayerController> walker(this);
    playerMove = Tweens::LocalMoveX(gameObject(), x, seconds)
                     ->SetEase(Ease::Linear)
                     ->OnStart([walker, x] {
                         PlayerController* p = walker.get();
                         if (!p) return;
                         p->SetAnimBool("isWalk2", true);
                         if (GameObject* side = p->player.get()) {
                             glm::vec3 scale = side->localScale();
                             // Walking from x 2 to x 5 gives right and a negative scale; a target
                             // equal to the present x also counts as right. std::abs keeps the
                             // size of the scale, whichever way the player faced before.
                             const bool right = x >= p->gameObject()->localPosition().x;
                             scale.x = right ? -std::abs(scale.x) : std::abs(scale.x);
                             side->SetLocalScale(scale);
                         }
                     })
                     // Also when a puzzle opening stops the walk halfway: the walk is over.
                     ->OnKill([held, walker] {
                         held->Release();
                         if (PlayerController* p = walker.get()) p->SetAnimBool("isWalk2", false);
                     });
    return playerMove;
}

// Switches off only the renderers of the side view's direct children. The side object itself is
// left alone, so its x scale still holds the facing. The active back view also makes IsBlocked
// true, which stops the walking until PlayerSide is called.
void PlayerController::PlayerBack() {
    if (GameObject* side = player.get())
        for (const auto& child : side->children())
            if (auto* renderer = child->GetComponent<SpriteRenderer>()) renderer->SetEnabled(false);
    if (GameObject* back = playerBack.get()) back->SetActive(true);
}

// Undoes PlayerBack and may be called when the side view already shows, as SetMapData::SetData
// does. It enables the renderer of every direct child, including one that was off before.
void PlayerController::PlayerSide() {
    if (GameObject* side = player.get())
        for (const auto& child : side->children())
            if (auto* renderer = child->GetComponent<SpriteRenderer>()) renderer->SetEnabled(true);
    if (GameObject* back = playerBack.get()) back->SetActive(false);
}

void PlayerController::PlayerTurnAround() {
    StartCoroutine(IETurnAround());
}

// The back view is active for the 0.7 seconds of the wait, so IsBlocked keeps the walk buttons and
// keys off for that time too.
Task PlayerController::IETurnAround() {
    PlayerBack();
    co_await Wait{kTurnAroundSeconds};
    PlayerSide();
}

void PlayerController::Quicken() {
    // Set before the early return, so that a repeated call moves the end without doubling again.
    // With moveSpeed 3 the first call gives 6; a second one 100 s later leaves 6 and ends the
    // speed-up 460 s after the first.
    quickenEnd = Engine::Get().time().time() + kQuickenSeconds;
    if (isQuicken) return;
    isQuicken = true;
    moveSpeed *= 2.0f;
    if (Animator* anim = playerAnim.get()) anim->speed = 2.0f;
}

OrderedMap<int, glm::vec2> PlayerController::GetNextMapData(int nextMapIndex, int dir) {
    GameManager* gm = GameManager::Instance();
    const MapData* map = gm && gm->resManager ? gm->resManager->GetMapData(nextMapIndex) : nullptr;
    if (!map) return {};
    // A record may list fewer arrival points than the side asked for. That is logged and gives an
    // empty result, on which SetMapData::SetData returns without building.
    if (dir < 0 || dir >= static_cast<int>(map->playerPos.size())) {
        Log::Line("地图", nextMapIndex, "缺少到达位置", dir);
        return {};
    }
    return {{nextMapIndex, map->playerPos[dir]}};
}

// Looks the button up through the HUD on every call, so no pointer is kept that could go stale.
// Any missing link gives nullptr, which the callers check.
ButtonListener* PlayerController::WalkButton(int child) {
    UIManager* hud = UIManager::Instance();
    GameObject* panel = hud ? hud->mobilePanel.get() : nullptr;
    GameObject* button = panel ? panel->GetChild(child) : nullptr;
    return button ? button->GetComponent<ButtonListener>() : nullptr;
}

bool PlayerController::IsBlocked() const {
    if (EventManager* events = EventManager::Current())
        if (events->isRunAutoEvent || events->isRunEvent) return true;
    if (UIManager* hud = UIManager::Instance())
        if (hud->IsSettingShown() || hud->IsPageShown() || hud->IsMiniGameShown()) return true;
    // The tips can have their own flag on while a parent is hidden, so the test asks whether they
    // are active in the hierarchy.
    if (ItemPanel* bag = ItemPanel::Current())
        if (GameObject* tips = bag->itemTips.get(); tips && tips->activeInHierarchy()) return true;
    GameObject* back = playerBack.get();
    return back && back->activeSelf();
}

void PlayerController::ReadKeys() {
    const Input& input = Engine::Get().input();
    // A lean of exactly half counts: -0.5 presses left, -0.49 does not.
    bool left = input.GetKey(Key::A) || input.GetKey(Key::Left) || input.GetKey(Key::PadLeft) ||
                input.axis() <= -kStickThreshold;
    bool right = input.GetKey(Key::D) || input.GetKey(Key::Right) || input.GetKey(Key::PadRight) ||
                 input.axis() >= kStickThreshold;
    // A key presses its button while held and lets go of it when released; a pointer holding the
    // button meanwhile is not disturbed otherwise.
    if (ButtonListener* button = WalkButton(0)) {
        if (left)
            button->isPress = true;
        else if (keyLeft_)
            button->isPress = false;
    }
    if (ButtonListener* button = WalkButton(1)) {
        if (right)
            button->isPress = true;
        else if (keyRight_)
            button->isPress = false;
    }
    // Last frame's state turns a release into a single event: on the first frame after letting go,
    // left is false and keyLeft_ still true, and only then is the button let go.
    keyLeft_ = left;
    keyRight_ = right;
}

void PlayerController::Update() {
    UIManager* hud = UIManager::Instance();
    GameObject* walkPanel = hud ? hud->mobilePanel.get() : nullptr;
    if (IsBlocked()) {
        if (walkPanel) walkPanel->SetActive(false);
        // Presses are dropped so that a button held when the block began does not walk on when it
        // ends. A key still held then presses its button again on the first free frame.
        for (int k = 0; k < 2; ++k)
            if (ButtonListener* button = WalkButton(k)) button->isPress = false;
        keyLeft_ = keyRight_ = false;
        return;
    }
    if (walkPanel) walkPanel->SetActive(true);
    // Stands still while blocked, so the intervals at the edges do not run out during an event or
    // behind a page. It does go on while a guide page holds up Movement.
    time += Engine::Get().time().deltaTime();

    // Tested against the game clock but only on free frames, so a speed-up that runs out during an
    // event is undone on the first frame after it. Halving exactly reverses the doubling in
    // Quicken.
    if (isQuicken && Engine::Get().time().time() > quickenEnd) {
        isQuicken = false;
        moveSpeed /= 2.0f;
        if (Animator* anim = playerAnim.get()) anim->speed = 1.0f;
    }

    // Keys come before the movement, so a key pressed this frame already moves the player in it.
    ReadKeys();
    Movement();
}

// Takes the step first, then pulls the position back inside the limits, and only then looks at the
// map's edges, so the edge test sees the corrected position.
void PlayerController::Movement() {
    if (GuidePanel* guide = GuidePanel::Instance(); guide && guide->AnyPageShown()) return;

    GameObject* root = gameObject();
    GameObject* side = player.get();
    ButtonListener* leftButton = WalkButton(0);
    ButtonListener* rightButton = WalkButton(1);
    // The root's scale comes from the map's record, so a player drawn smaller also covers less
    // ground: speed 3, scale 0.5 and a frame of 0.02 s give a step of 0.03.
    float step = moveSpeed * Engine::Get().time().deltaTime() * root->localScale().x;
    auto walk = [&](float direction) {
        GuidePanel::Advance(0, 1);
        SetAnimBool("isWalk", true);
        if (side) {
            glm::vec3 s = side->localScale();
            // Positive x scale faces left.
            s.x = direction < 0.0f ? std::abs(s.x) : -std::abs(s.x);
            side->SetLocalScale(s);
        }
        root->SetPosition(root->position() + glm::vec3(direction * step, 0.0f, 0.0f));
    };
    // With both buttons pressed left wins; a missing button counts as not pressed.
    if (leftButton && leftButton->isPress)
        walk(-1.0f);
    else if (rightButton && rightButton->isPress)
        walk(1.0f);
    else
        SetAnimBool("isWalk", false);

    SetMapData* map = SetMapData::Instance();
    if (!map) return;
    glm::vec3 p = root->position();
    // The limits are asked for on every frame because they depend on switches. With a limit of -4,
    // a step that reached -4.05 is put back to -4 before the frame goes on.
    if (float limit = map->LeftLimit(); p.x < limit) {
        SetAnimBool("isWalk", false);
        root->SetPosition(glm::vec3(limit, p.y, 0.0f));
    } else if (float right = map->RightLimit(); p.x > right) {
        SetAnimBool("isWalk", false);
        root->SetPosition(glm::vec3(right, p.y, 0.0f));
    }

    float x = root->position().x;
    bool left = FacingLeft();
    // Being at the edge is not enough, the player must also face outwards. With mapLeftmost at -6,
    // x -6 facing left goes on and facing right returns. A tighter limit, such as -4, keeps the
    // player from getting this far at all.
    if (!((x <= map->mapLeftmost && left) || (x >= map->mapRightmost && !left))) return;
    SetAnimBool("isWalk", false);
    const MapData* current = map->CurrentMap();
    if (!current) return;
    // enterTime starts at -5, so the first edge touched is not held back. After a crossing or a
    // dead end, another try needs more than one second of free time.
    if (time - enterTime <= kCrossingInterval) return;
    EventManager* events = EventManager::Current();
    // The edges are derived from half the picture's width around 0, so the sign of x tells the
    // side. A neighbour of 0 means there is none.
    int neighbour = x < 0.0f ? current->leftMap : current->rightMap;
    if (neighbour != 0) {
        // Arriving from the right neighbour's side when going left, and the other way round.
        if (events) events->SwitchMap(GetNextMapData(neighbour, x < 0.0f ? 1 : 0));
        enterTime = time;
        return;
    }
    // A dead end: the remark comes only after a while away from one.
    if (time - enterTime > kRemarkInterval && events) events->SetDialogGroup(kDeadEndDialogGroup);
    // Renewed at a dead end even without a remark. A player who keeps standing there therefore
    // renews it about once a second, and the gap does not grow to the five seconds a new remark
    // needs.
    enterTime = time;
}

void PlayerController::LateUpdate() {
    // The HUD shows the walk buttons in its own update; while blocked they stay hidden whichever
    // update ran last.
    if (IsBlocked()) {
        UIManager* hud = UIManager::Instance();
        if (GameObject* walkPanel = hud ? hud->mobilePanel.get() : nullptr)
            walkPanel->SetActive(false);
    }
    PosCheck();
}

void PlayerController::PosCheck() {
    // During a scripted camera move both the camera and sceneryMove are left as they are.
    if (EventManager* events = EventManager::Current(); events && events->isCameraMove) return;
    SetMapData* map = SetMapData::Instance();
    if (!map) return;
    float x = gameObject()->position().x;
    GameObject* camera = mainCamera.get();
    // Only x follows the player; the camera keeps its own y and z.
    auto placeCamera = [&](float cx) {
        if (!camera) return;
        glm::vec3 c = camera->position();
        camera->SetPosition(glm::vec3(cx, c.y, c.z));
    };
    // Strictly between the limits the camera takes the player's x, otherwise it rests on the
    // nearer limit. With limits -3 and 3, x 2 puts it at 2 and x 5 at 3. When both limits are 0,
    // as FitCamera sets them for a narrow map, it stays at 0.
    if (map->cameraLeftMoveLimit < x && x < map->cameraRightMoveLimit) {
        placeCamera(x);
        sceneryMove = true;
    } else {
        sceneryMove = false;
    }
    if (x <= map->cameraLeftMoveLimit)
        placeCamera(map->cameraLeftMoveLimit);
    else if (x >= map->cameraRightMoveLimit)
        placeCamera(map->cameraRightMoveLimit);
}

void PlayerController::Save(SaveStage stage, GameData& data) {
    if (stage != SaveStage::Player) return;
    data.playerPos = glm::vec2(gameObject()->position());
    // The saved direction has the opposite sign to the side view's x scale: left is -1 here but a
    // positive scale.
    data.playerDir = FacingLeft() ? -1 : 1;
}

// Restores only the facing. The saved position comes back through the map change that SetMapData
// requests at the MapEntry stage. A direction of 0 faces left.
void PlayerController::Restore(SaveStage stage, const GameData& data) {
    if (stage != SaveStage::Player) return;
    GameObject* side = player.get();
    if (!side) return;
    glm::vec3 s = side->localScale();
    s.x = data.playerDir > 0 ? -std::abs(s.x) : std::abs(s.x);
    side->SetLocalScale(s);
}

void PlayerController::Bind(FieldBinder<PlayerController>& b) {
    b.Field("mainCamera", &PlayerController::mainCamera);
    b.Field("moveSpeed", &PlayerController::moveSpeed);
    b.Field("playerAnim", &PlayerController::playerAnim);
    b.Field("player", &PlayerController::player);
    b.Field("playerBack", &PlayerController::playerBack);
}

LANTERN_COMPONENT(PlayerController);

}  // namespace lantern
