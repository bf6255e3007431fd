// The chasing creature: started by an automatic event, it runs at the player; in PlotKill it
// catches them (music off, the capture scene), in Chase it runs through and vanishes. A dialog
// panel holds it still.
#include "world/EnemyController.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "events/EventManager.h"
#include "panels/DialogPanel.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "world/PlayerController.h"

namespace lantern {

namespace {

constexpr int kCaughtPuzzle = 7;
// Without a collision box the creature catches at this half width.
constexpr float kFallbackHalfWidth = 0.5f;

Ref<EnemyController>& CurrentRef() {
    static Ref<EnemyController> current;
    return current;
}

}  // namespace

EnemyController* EnemyController::Current() {
    return CurrentRef().get();
}

void EnemyController::Awake() {
    if (!CurrentRef()) CurrentRef() = Ref<EnemyController>(this);
    actions::Enemy::Offer(this, this);
    if (!spider && gameObject()->childCount() > 0) spider = gameObject()->GetChild(0);
    if (!spiderAnim && spider) spiderAnim = spider->GetComponentInChildren<Animator>(true);
}

void EnemyController::OnDestroy() {
    if (CurrentRef() == this) CurrentRef().Reset();
}

bool EnemyController::IsVisible() const {
    GameObject* creature = spider.get();
    return creature && creature->activeInHierarchy();
}

float EnemyController::HalfWidth() const {
    GameObject* creature = spider.get();
    if (!creature) return kFallbackHalfWidth;
    if (auto* box = creature->GetComponent<BoxCollider2D>())
        return box->size.x * std::abs(creature->lossyScale().x) / 2.0f;
    return kFallbackHalfWidth;
}

void EnemyController::StartRun(const OrderedMap<int, glm::vec2>& tempDic) {
    if (tempDic.empty()) return;
    const auto& [s, start] = tempDic.front();
    if (s < static_cast<int>(State::Idle) || s > static_cast<int>(State::Chase)) {
        Log::Line("敌人状态无效：", s);
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE("蜘蛛出现");
    state = static_cast<State>(s);
    GameObject* self = gameObject();
    self->SetPosition(glm::vec3(start, 0.0f));
    if (GameObject* creature = spider.get()) creature->SetActive(true);

    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    float h = HalfWidth();
    float x = player->gameObject()->position().x;
    if (start.x > x + h) {
        dir = glm::vec2(-1.0f, 0.0f);
        self->SetLocalScale(glm::vec3(1.0f, 1.0f, 1.0f));
    } else if (start.x < x + h) {
        dir = glm::vec2(1.0f, 0.0f);
        self->SetLocalScale(glm::vec3(-1.0f, 1.0f, 1.0f));
    }
}

void EnemyController::Run() {
    if (Animator* anim = spiderAnim.get()) anim->SetBool("isRun", true);
    GameObject* self = gameObject();
    float dt = Engine::Get().time().deltaTime();
    self->SetPosition(self->position() + glm::vec3(dir * dt * moveSpeed, 0.0f));
}

void EnemyController::Update() {
    if (IsVisible() && (state == State::Idle || DialogPanel::LiveCount() > 0)) {
        if (Animator* anim = spiderAnim.get()) anim->SetBool("isRun", false);
        return;
    }
    if (state == State::Idle) return;
    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    // How far the player is ahead of the creature along its run. A slow frame can carry it further
    // than its reach in one step; a creature that has run past him has reached him all the same,
    // or it would run on for ever and the story would wait for the catch in vain.
    float ahead = (player->gameObject()->position().x - gameObject()->position().x) * dir.x;
    bool reached = ahead < HalfWidth();
    if (state == State::PlotKill) {
        if (reached) {
            if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
            state = State::Idle;
            if (EventManager* events = EventManager::Current())
                events->ShowMiniGamePanel(kCaughtPuzzle);
        } else {
            Run();
        }
    } else if (state == State::Chase) {
        if (reached) {
            state = State::Idle;
            if (GameObject* creature = spider.get()) creature->SetActive(false);
        } else {
            Run();
        }
    }
}

void EnemyController::Bind(FieldBinder<EnemyController>& b) {
    b.Field("spider", &EnemyController::spider);
    b.Field("moveSpeed", &EnemyController::moveSpeed);
    b.Field("spiderAnim", &EnemyController::spiderAnim);
}

LANTERN_COMPONENT(EnemyController);

}  // namespace lantern
