// The component of every object on a map or a close-up page, and of a map's trigger strips.
// A map object is built from its record (picture, collision area, animation, light and light
// animations, scenery drift, a person drawn in front of the player) and shows or hides itself as
// switches change; standing at it offers the HUD's use button. A trigger strip is an invisible
// vertical strip that runs an automatic sequence each time the player walks into it. Created from
// the template "MapObject/MapItem".
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "content/ContentRecords.h"
#include "events/EventActions.h"
#include "platform/co/Task.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace lantern {

class SpriteRenderer;
class Collider2D;
class Light2D;
template <class T>
class FieldBinder;

class MapItem : public Component, public actions::NumberedObject {
public:
    using ClickEvent = std::function<void()>;

    // The record of a map object; none for a trigger strip.
    std::optional<MapEventData> mapEventData;
    ClickEvent clickEvent;
    std::vector<int> targetIndexList;
    // A trigger strip's sequence; empty for a map object.
    std::vector<int> autoEventList;
    // Containers of the numbered lights and animations (child n-1 is number n); may be absent.
    Ref<GameObject> lights;
    Ref<GameObject> anims;
    // Material given to scenery objects.
    MaterialPtr commonMaterial;

    void SetMapItemState(const MapEventData& tempMapEventData);
    void SetTouchAutoEventState(const TriggerStrip& touchAutoEvent);
    // Re-evaluates presence after a switch change.
    void MapItemActiveChange();
    // MapItemActiveChange for every map object among the children of `parent` (none for null).
    static void RefreshAll(GameObject* parent);
    void UseItem();
    void PageEvent();

    void StartLightTwinkle();
    void LightRadiusGradient();
    void LightIntensityGradient();
    void CreateLight();
    void CreateAnim();
    void isScenery();
    void isPerson();

    // The object's picture (on the object itself).
    SpriteRenderer* sprite() const;
    bool IsTriggerStrip() const { return !autoEventList.empty(); }

    static void Bind(FieldBinder<MapItem>& b);

    std::optional<int> RecordNumber() const override {
        return mapEventData ? std::optional<int>(mapEventData->index) : std::nullopt;
    }

    void Update() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    Task IELightTwinkle(LightTwinkle twinkle);
    // Light n of the `lights` container (child n-1), or none.
    GameObject* LightChild(int n) const;
    // The light the gradients animate: the first active child of `lights`, else child 0.
    Light2D* GradientLight() const;
    // Standing at the object: offers the use button while nothing else has the player's
    // attention.
    void Stand();
    bool IsPlayer(const Collider2D& other) const;
    float Alpha() const;
    // The player stands at it and it is fully shown with a use button of its own.
    bool Offers() const;
    // Of the objects of this one's map the player stands at, the one he faces, then of those the
    // nearest to him: the one the use button and E are for (this one when it stands alone).
    MapItem* Chosen();

    CoroutineId twinkle_ = 0;
    TweenHandle radiusTween_;
    TweenHandle intensityTween_;
    TweenHandle fade_;
    // The player's collision area overlaps this object's.
    bool playerInside_ = false;
};

}  // namespace lantern
