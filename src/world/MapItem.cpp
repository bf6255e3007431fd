// Map objects and trigger strips: building one from its record, its lights and animations, its
// presence as switches change, the use button while the player stands at it, and using items on
// it.
#include "world/MapItem.h"

#include <cmath>
#include <random>
#include <string>
#include <variant>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/GuidePanel.h"
#include "panels/ItemPanel.h"
#include "panels/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "state/DataManager.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern {

namespace {

// The button's icon while a bag item is selected, in place of the record's own icon.
constexpr int kUseItemIcon = 5;
// A first twinkle value of 0 means "for ever" (as good as).
constexpr int kEndlessCycles = 9999;
constexpr float kFadeSeconds = 1.0f;
constexpr float kSceneryDrift = 1.0f;  // world units per second

ResManager* Res() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->resManager.get() : nullptr;
}

bool SwitchesMet(const SwitchList& list) {
    GameManager* gm = GameManager::Instance();
    // Without a game manager or data manager the condition counts as met, so objects are shown.
    return !gm || !gm->dataManager || gm->dataManager->GetSwitchByList(list);
}

float RandomAdvance() {
    // One generator, seeded on first use and shared by all callers, so successive calls give
    // different amounts.
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

// Light intensity through a weak handle, for tweens that may outlive the light.
std::function<void(float)> IntensitySetter(Light2D* light) {
    Ref<Light2D> ref(light);
    return [ref](float v) {
        if (Light2D* l = ref.get()) l->intensity = v;
    };
}

}  // namespace

SpriteRenderer* MapItem::sprite() const {
    return gameObject()->GetComponent<SpriteRenderer>();
}

float MapItem::Alpha() const {
    SpriteRenderer* renderer = sprite();
    // An object without a picture counts as fully opaque, so the tests for alpha 1 let it through.
    return renderer ? renderer->color.a : 1.0f;
}

void MapItem::SetMapItemState(const MapEventData& tempMapEventData) {
    // The record is copied before anything else, because the steps at the end of this function
    // read the member and do nothing without it.
    mapEventData = tempMapEventData;
    const MapEventData& record = *mapEventData;
    GameObject* object = gameObject();
    object->SetName(std::to_string(record.index));
    object->SetLocalPosition(glm::vec3(record.pos, 0.0f));
    SpriteRenderer* renderer = sprite();
    if (renderer)
        renderer->sprite = ResManager::GetSprite("MapEvent", std::to_string(record.imageIndex));

    // Icon 0 means the object offers no button, so no collision area is made for it. A collider
    // already there is kept as it is.
    if (record.btnIconIndex != 0 && !object->GetComponent<Collider2D>()) {
        auto* box = object->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        // Sized from the picture, so the sprite has to be assigned first.
        box->FitToSprite();
    }

    // The click is copied into the HUD's button and may be called after this object is gone; the
    // weak handle turns such a call into nothing.
    Ref<MapItem> self(this);
    clickEvent = [self] {
        MapItem* item = self.get();
        if (!item || !item->mapEventData) return;
        if (EventManager* events = EventManager::Current())
            events->RunEvent(*item->mapEventData, false);
        GuidePanel::Advance(1, 2);
    };

    // The order matters for the lights: CreateLight switches on the recorded light, and the
    // gradients then pick the first active child. On an object that is not active the last three
    // calls do nothing, and OnEnable makes them again when it is shown.
    isScenery();
    isPerson();
    CreateAnim();
    CreateLight();
    StartLightTwinkle();
    LightRadiusGradient();
    LightIntensityGradient();
}

// The player's pictures draw at orders 200 (body) and 201 (lantern); a person keeps the order of
// creation among the map's objects but above both, so whoever the player walks up to and talks
// with stays in sight instead of being covered by him.
void MapItem::isPerson() {
    constexpr int kInFrontOfPlayer = 202;
    if (!mapEventData || !mapEventData->isPerson || mapEventData->isScenery) return;
    // Added to the order the sprite already has, so people keep their order among themselves: 0
    // becomes 202 and 3 becomes 205, both above the lantern's 201.
    if (SpriteRenderer* renderer = sprite()) renderer->sortingOrder += kInFrontOfPlayer;
}

void MapItem::isScenery() {
    if (!mapEventData || !mapEventData->isScenery) return;
    GameObject* object = gameObject();
    if (SpriteRenderer* renderer = sprite()) {
        if (commonMaterial) renderer->SetSharedMaterial(commonMaterial);
        renderer->sortingLayerName = "UI";
        GameObject* parent = object->parent();
        // The order follows the number of siblings at this moment, so scenery created later is
        // drawn above earlier scenery: with 12 children under the parent it is -88, with 13 it is
        // -87.
        renderer->sortingOrder = (parent ? parent->childCount() : 0) - 100;
    }
    for (Collider2D* collider : object->GetComponents<Collider2D>()) {
        // Switched off before it is destroyed, so it stops taking part in collisions even if the
        // removal comes later.
        collider->SetEnabled(false);
        GameObject::Destroy(collider);
    }
}

void MapItem::CreateAnim() {
    GameObject* container = anims.get();
    if (!container || !mapEventData) return;
    int n = mapEventData->animIndex;
    // Animation 0 means none, so all children are hidden. Other numbers count from 1: animation 3
    // is child 2.
    if (n == 0) {
        for (const auto& child : container->children()) child->SetActive(false);
        return;
    }
    if (GameObject* anim = container->GetChild(n - 1))
        anim->SetActive(true);
    else
        Log::Line("事件", mapEventData->index, "的动画", n, "不存在");
    // Copies of one animation should not move in step.
    std::vector<Animator*> animators;
    gameObject()->GetComponentsInChildren<Animator>(animators, true);
    // Each animator is moved on by its own random amount between 0 and 1.
    for (Animator* animator : animators) animator->Update(RandomAdvance());
}

GameObject* MapItem::LightChild(int n) const {
    GameObject* container = lights.get();
    // Numbers below 1 give no light instead of reaching for a negative child index.
    return container && n >= 1 ? container->GetChild(n - 1) : nullptr;
}

void MapItem::CreateLight() {
    GameObject* container = lights.get();
    if (!container || !mapEventData) return;
    if (mapEventData->lightState.empty()) {
        for (const auto& child : container->children()) child->SetActive(false);
        return;
    }
    // The first entry alone decides which light is lit; any further entries are not read here.
    const LightData& state = mapEventData->lightState.front();
    GameObject* object = LightChild(state.type);
    if (!object) {
        Log::Line("事件", mapEventData->index, "的灯光", state.type, "不存在");
        return;
    }
    object->SetActive(true);
    if (Light2D* light = object->GetComponent<Light2D>()) {
        light->intensity = state.intensity;
        // An unreadable colour is logged and the light keeps the colour it had, but it stays on
        // with the recorded intensity.
        if (auto color = Color::ParseHtml("#" + state.color))
            light->color = *color;
        else
            Log::Line("事件", mapEventData->index, "的灯光颜色无效：", state.color);
    }
}

void MapItem::StartLightTwinkle() {
    if (!mapEventData || !gameObject()->activeInHierarchy()) return;
    // A twinkle still running is stopped first; otherwise two coroutines would toggle the same
    // light against each other.
    if (twinkle_ != 0) StopCoroutine(twinkle_);
    if (const auto& twinkle = mapEventData->startLightTwinkle)
        twinkle_ = StartCoroutine(IELightTwinkle(*twinkle));
}

// The settings are taken by value because the coroutine goes on after its caller has returned, so
// it needs a copy of its own.
Task MapItem::IELightTwinkle(LightTwinkle twinkle) {
    if (!mapEventData) co_return;
    if (mapEventData->lightState.empty()) {
        Log::Line("事件", mapEventData->index, "的灯光闪烁没有灯光");
        co_return;
    }
    // Held weakly and tested again after each toggle wait, since the light can be destroyed while
    // the coroutine sleeps.
    Ref<GameObject> light(LightChild(mapEventData->lightState.front().type));
    if (!light) co_return;
    light->SetActive(true);
    const int cycles = twinkle.cycles == 0 ? kEndlessCycles : twinkle.cycles;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        // An even number of toggles ends a cycle as it began. With 3 toggles a lit light goes off,
        // on, off and stays dark through the pause, and the next cycle leaves it lit. A cycle
        // lasts toggles × toggleSeconds + pauseSeconds.
        for (int k = 0; k < twinkle.toggles; ++k) {
            co_await Wait{twinkle.toggleSeconds};
            if (!light) co_return;
            light->SetActive(!light->activeSelf());
        }
        co_await Wait{twinkle.pauseSeconds};
    }
}

Light2D* MapItem::GradientLight() const {
    GameObject* container = lights.get();
    if (!container || container->childCount() == 0) return nullptr;
    // Child 0 is the answer when no child is active; an empty container has already returned none.
    GameObject* target = container->GetChild(0);
    for (const auto& child : container->children())
        if (child->activeSelf()) {
            target = child.get();
            break;
        }
    return target->GetComponent<Light2D>();
}

void MapItem::LightRadiusGradient() {
    if (!mapEventData || !gameObject()->activeInHierarchy()) return;
    const std::optional<LightRamp>& g = mapEventData->lightRadiusGradient;
    if (!g) return;
    // The old tween runs for ever, so it must be killed before a new one is made, or both would
    // write the radius.
    if (radiusTween_) radiusTween_->Kill();
    Light2D* light = GradientLight();
    if (!light) return;
    Ref<Light2D> ref(light);
    // Yoyo runs the ramp back and forth: from 2 to 3 in one second, then from 3 to 2 in the next,
    // without a jump. The weak handle guards the setter once the light is gone.
    radiusTween_ = Tweens::FromTo(
                       [ref](float r) {
                           if (Light2D* l = ref.get()) l->pointLightOuterRadius = r;
                       },
                       g->from, g->to, g->seconds)
                       ->SetEase(Ease::Linear)
                       ->SetLoops(-1, LoopType::Yoyo)
                       ->SetTarget(light);
}

void MapItem::LightIntensityGradient() {
    if (!mapEventData || !gameObject()->activeInHierarchy()) return;
    const IntensityGradient& g = mapEventData->lightIntensityGradient;
    // The empty alternative means the record asks for no intensity animation.
    if (std::holds_alternative<std::monostate>(g)) return;
    if (intensityTween_) intensityTween_->Kill();
    Light2D* light = GradientLight();
    if (!light) return;
    auto set = IntensitySetter(light);
    // This helper captures locals by reference, so it may be used within this call but must not be
    // stored.
    auto step = [&](float from, float to, float seconds) {
        return Tweens::FromTo(set, from, to, seconds)->SetEase(Ease::Linear)->SetTarget(light);
    };
    if (const auto* wave = std::get_if<LightWave>(&g)) {
        // Up, hold, down, hold, for ever.
        auto sequence = Tweens::Sequence();
        // With low 0.2, high 1, two seconds of change and one of holding, a round lasts 2 + 1 + 2
        // + 1 = 6 seconds. It ends at the low value, where the restart begins.
        sequence->Append(step(wave->low, wave->high, wave->seconds))
            ->AppendInterval(wave->holdSeconds)
            ->Append(step(wave->high, wave->low, wave->seconds))
            ->AppendInterval(wave->holdSeconds)
            ->SetLoops(-1, LoopType::Restart)
            ->SetTarget(light);
        intensityTween_ = sequence;
    } else if (const auto* pulse = std::get_if<LightPulse>(&g)) {
        // Hold high, then drop and rise again, for ever.
        auto sequence = Tweens::Sequence();
        // The first step runs from high to high, which holds the light and also sets it to high on
        // the first round. The second step starts at low, which makes the drop instant; only the
        // rise takes time.
        sequence->Append(step(pulse->high, pulse->high, pulse->holdSeconds))
            ->Append(step(pulse->low, pulse->high, pulse->riseSeconds))
            ->SetLoops(-1, LoopType::Restart)
            ->SetTarget(light);
        intensityTween_ = sequence;
    } else {
        const LightRamp& ramp = std::get<LightRamp>(g);
        // A plain ramp has no loop: it runs once and leaves the light at `to`, until OnEnable
        // plays it again.
        intensityTween_ = step(ramp.from, ramp.to, ramp.seconds);
    }
}

void MapItem::SetTouchAutoEventState(const TriggerStrip& touchAutoEvent) {
    // An empty sequence sets nothing up. The strip never gets a record here, and that missing
    // record is how the trigger functions tell a strip from a map object.
    if (touchAutoEvent.autoEvent.empty()) return;
    autoEventList = touchAutoEvent.autoEvent;
    GameObject* object = gameObject();
    object->SetPosition(glm::vec3(touchAutoEvent.x, 0.0f, 0.0f));
    object->SetName("触发事件");
    float height = 0.0f;
    if (SetMapData* map = SetMapData::Instance(); map && map->backgroundMap)
        height = map->backgroundMap->boundsSize().y;
    auto* box = object->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->offset = glm::vec2(0.0f);
    // A thin strip as tall as the background picture, so the player meets it at whatever height he
    // walks.
    box->size = glm::vec2(0.1f, height);
}

void MapItem::RefreshAll(GameObject* parent) {
    if (!parent) return;
    // A refresh may create tweens and toggle objects, never children; a copy keeps it safe.
    std::vector<std::shared_ptr<GameObject>> children = parent->children();
    for (const auto& child : children) {
        // Objects already marked for destruction are passed over, so no fade is started on them.
        if (child->IsDestroyPending()) continue;
        if (MapItem* item = child->GetComponent<MapItem>()) item->MapItemActiveChange();
    }
}

void MapItem::MapItemActiveChange() {
    if (!mapEventData) return;
    SpriteRenderer* renderer = sprite();
    float alpha = Alpha();
    if (alpha != 0.0f && alpha != 1.0f) return;  // a fade is running
    GameObject* object = gameObject();
    const MapEventData& record = *mapEventData;
    if (SwitchesMet(record.requireSwitch)) {
        if (object->activeSelf() || !record.isFadeIn || !renderer) {
            // A finished fade-out leaves alpha at 0, so showing the object without a fade has to
            // restore full white, or it would be active but invisible.
            if (renderer) renderer->color = Color::White();
            object->SetActive(true);
        } else {
            // Made transparent before it is activated, so it does not flash at full strength.
            // Until the fade reaches 1, the alpha tests keep its use button away.
            renderer->color = Color(1, 1, 1, 0);
            Ref<GameObject> ref(object);
            fade_ = Tweens::Fade(renderer, 1.0f, kFadeSeconds)->OnStart([ref] {
                if (GameObject* o = ref.get()) o->SetActive(true);
            });
        }
    } else {
        if (!object->activeSelf() || !record.isFadeOut || !renderer) {
            object->SetActive(false);
        } else {
            renderer->color = Color::White();
            Ref<GameObject> ref(object);
            // The object stays active while it fades, because deactivating it at once would hide
            // the picture before the fade could be seen.
            fade_ = Tweens::Fade(renderer, 0.0f, kFadeSeconds)->OnComplete([ref] {
                if (GameObject* o = ref.get()) o->SetActive(false);
            });
        }
    }
}

void MapItem::UseItem() {
    if (!mapEventData) return;
    ItemPanel* bag = ItemPanel::Current();
    int item = bag ? bag->currentItemIndex : 0;
    if (ResManager* res = Res())
        if (const ItemData* data = res->GetItemData(item)) targetIndexList = data->targetIndexList;
    for (int target : targetIndexList) {
        Log::Line("使用道具 ", item, "作用于事件 ", mapEventData->index);
        // The item decides where it works: one with targets 12 and 15, used on record 15, passes
        // over 12 and runs the event at 15. The `true` given to RunEvent marks the use of an item;
        // a plain click gives `false`.
        if (target == mapEventData->index) {
            if (EventManager* events = EventManager::Current())
                events->RunEvent(*mapEventData, true);
            // The tutorial over, the bag it had the player open slides closed again.
            if (GuidePanel::Advance(5, 6) && bag && bag->IsOpen()) bag->CloseItemPanel();
            if (bag) bag->UnSelectItem();
            return;
        }
    }
    // With no matching target no event runs, but the item is still deselected, so it has to be
    // chosen again after a failed use as after a successful one.
    if (bag) bag->UnSelectItem();
}

void MapItem::PageEvent() {
    ItemPanel* bag = ItemPanel::Current();
    // A selected item takes precedence over the object's own click event; item 0 means none is
    // selected.
    if (bag && bag->currentItemIndex != 0) {
        UseItem();
    } else if (clickEvent && Alpha() == 1.0f) {
        clickEvent();
    }
}

bool MapItem::IsPlayer(const Collider2D& other) const {
    return other.CompareTag("Player");
}

bool MapItem::Offers() const {
    // Objects that are hidden, fading or without an icon do not compete, so they cannot take the
    // button from one that can use it.
    return playerInside_ && mapEventData && mapEventData->btnIconIndex != 0 &&
           gameObject()->activeInHierarchy() && Alpha() == 1.0f;
}

MapItem* MapItem::Chosen() {
    PlayerController* player = PlayerController::Instance();
    GameObject* map = gameObject()->parent();
    // Without a player or a parent there is nothing to compare, so this object counts as chosen.
    if (!player || !map) return this;
    const float playerX = player->gameObject()->position().x;
    const bool facingLeft = player->FacingLeft();
    MapItem* best = nullptr;
    bool bestFaced = false;
    float bestDistance = 0.0f;
    for (const auto& child : map->children()) {
        MapItem* item = child->GetComponent<MapItem>();
        if (!item || !item->Offers()) continue;
        const float dx = child->position().x - playerX;
        // An object exactly at the player's x counts as faced whichever way he looks.
        const bool faced = facingLeft ? dx <= 0.0f : dx >= 0.0f;
        const float distance = std::abs(dx);
        // Facing outweighs distance. With the player at 5 looking right, an object at 7 beats one
        // at 4.5 although it is farther away; between 7 and 6, both faced, 6 wins. At equal
        // distance the earlier child stays, because the comparison is strict.
        if (!best || (faced && !bestFaced) || (faced == bestFaced && distance < bestDistance)) {
            best = item;
            bestFaced = faced;
            bestDistance = distance;
        }
    }
    return best ? best : this;
}

void MapItem::Stand() {
    UIManager* hud = UIManager::Instance();
    // Read without a test, so callers must make sure there is a record: the trigger functions
    // check it, and an object picked by Chosen has passed Offers.
    const MapEventData& record = *mapEventData;
    bool panelShown = hud && (hud->IsMiniGameShown() || hud->IsPageShown());
    if (Alpha() == 1.0f && record.btnIconIndex != 0 && !panelShown) {
        // Another object in reach is the one he faces or stands nearer to: its button shows.
        if (Chosen() != this) return;
        ItemPanel* bag = ItemPanel::Current();
        Ref<MapItem> self(this);
        if (hud) {
            if (bag && bag->currentItemIndex != 0) {
                // The weak handle is tested when the button is pressed, since the object may have
                // been removed by then.
                hud->ShowUseButton(kUseItemIcon, [self] {
                    if (MapItem* item = self.get()) item->UseItem();
                });
            } else if (clickEvent) {
                hud->ShowUseButton(record.btnIconIndex, [self] {
                    if (MapItem* item = self.get(); item && item->clickEvent) item->clickEvent();
                });
            } else {
                hud->HideUseButton();
            }
        }
        if (GuidePanel::Step() == 1)
            if (GuidePanel* guide = GuidePanel::Instance()) guide->Guide(true);
        EventManager* events = EventManager::Current();
        // With no sequence running the button stays. While one runs, control falls through to the
        // hiding below, which takes back the button just offered.
        if (!events || (!events->isRunEvent && !events->isRunAutoEvent)) return;
    }
    if (hud) hud->HideUseButton();
}

void MapItem::OnTriggerEnter2D(Collider2D& other) {
    if (!IsPlayer(other)) return;
    // Set before Stand, because Chosen counts only objects that have this flag.
    playerInside_ = true;
    if (!mapEventData) {
        // A strip runs its sequence on entry; OnTriggerStay2D leaves strips out, so standing in
        // one does not repeat it.
        if (EventManager* events = EventManager::Current()) events->RunAutoEvent(autoEventList);
        return;
    }
    Stand();
}

void MapItem::OnTriggerStay2D(Collider2D& other) {
    if (!IsPlayer(other) || !mapEventData) return;
    // Asked again while he stands here, because his facing, the selected item, open panels and
    // running events can all change without his leaving.
    Stand();
}

void MapItem::OnTriggerExit2D(Collider2D& other) {
    if (!IsPlayer(other)) return;
    // Cleared before Chosen is asked, so this object no longer competes. Getting this object back
    // then means that no other one offers a button.
    playerInside_ = false;
    if (!mapEventData) return;
    // Still standing at another object, its button takes this one's place.
    if (MapItem* other = Chosen(); other != this) {
        // Here `other` is the chosen map object, not the collider that left.
        other->Stand();
        return;
    }
    if (UIManager* hud = UIManager::Instance()) hud->HideUseButton();
    if (GuidePanel::Step() == 1)
        if (GuidePanel* guide = GuidePanel::Instance()) guide->Guide(false);
}

void MapItem::Update() {
    if (!mapEventData || !mapEventData->isScenery) return;
    PlayerController* player = PlayerController::Instance();
    if (!player || !player->sceneryMove || !player->playerAnim ||
        !player->playerAnim->GetBool("isWalk"))
        return;
    // The foreground drifts against the walk.
    float dx =
        (player->FacingLeft() ? kSceneryDrift : -kSceneryDrift) * Engine::Get().time().deltaTime();
    GameObject* object = gameObject();
    // The step is scaled by the frame time, so the speed does not depend on the frame rate: at
    // 0.02 seconds a player walking right moves the scenery by -0.02, one walking left by +0.02.
    object->SetPosition(object->position() + glm::vec3(dx, 0.0f, 0.0f));
}

void MapItem::OnEnable() {
    // Shown again after a switch hid it: the light animations start over.
    if (!mapEventData) return;
    // These calls stop or kill what they started before, so repeated showing does not pile up
    // animations.
    StartLightTwinkle();
    LightRadiusGradient();
    LightIntensityGradient();
}

void MapItem::OnDestroy() {
    clickEvent = nullptr;
    // A map being rebuilt under a standing player must not leave this object's button behind.
    if (playerInside_ && mapEventData)
        if (UIManager* hud = UIManager::Instance()) hud->HideUseButton();
}

void MapItem::Bind(FieldBinder<MapItem>& b) {
    // These three references are filled by field name, and the code above accepts each of them
    // being absent.
    b.Field("lights", &MapItem::lights);
    b.Field("anims", &MapItem::anims);
    b.Field("commonMaterial", &MapItem::commonMaterial);
}

LANTERN_COMPONENT(MapItem);

}  // namespace lantern
