// The close-up page: its picture and objects, the lit or unlit look, its place in front of the
// camera, and the sequences run when it opens and closes.
#include "panels/PagePanel.h"

#include <string>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/GuidePanel.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/ui/FocusScope.h"
#include "state/DataManager.h"
#include "world/MapItem.h"
#include "world/SetMapData.h"

namespace lantern {

namespace {

constexpr int kGuidePage = 3;
constexpr int kStepPage = 5;
constexpr int kObjectOrderBase = 11;

ResManager* Res() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->resManager.get() : nullptr;
}

// Children of `parent` that are not on their way out.
int LiveChildren(const GameObject* parent) {
    int count = 0;
    for (const auto& child : parent->children())
        if (!child->IsDestroyPending()) ++count;
    return count;
}

}  // namespace

PagePanel* PagePanel::Current() {
    UIManager* hud = UIManager::Instance();
    return hud ? hud->pagePanel.get() : nullptr;
}

bool PagePanel::IsShown() const {
    return gameObject() && gameObject()->activeInHierarchy();
}

const PageData* PagePanel::Page() const {
    ResManager* res = Res();
    if (!res || !hasPage_ || listIndex < 0 || listIndex >= static_cast<int>(res->pageList.size()))
        return nullptr;
    return &res->pageList[listIndex];
}

void PagePanel::Awake() {
    EventManager::AddEventTriggerFun(exitBtn.get(), [this] { OnExitTapped(); });
    // The back key is the exit button, with its rule: nothing while a story step runs.
    FocusScope::Add(gameObject(), {}, [this] {
        if (GameObject* exit = exitBtn.get(); exit && exit->activeInHierarchy()) OnExitTapped();
    });
}

void PagePanel::OnExitTapped() {
    // A dialog, a walk or a move opened from the page must end before the page can close.
    EventManager* events = EventManager::Current();
    if (events && events->isRunEvent) return;
    gameObject()->SetActive(false);
}

void PagePanel::SetPagePanelData(int pageIndex) {
    ResManager* res = Res();
    const int position = res ? ResManager::PositionOf(res->pageList, pageIndex) : -1;
    if (position < 0) {
        // Opening the page shown last instead would show the wrong picture and run its events.
        Log::Line("页面不存在，页面id为", pageIndex);
        return;
    }
    listIndex = position;
    hasPage_ = true;
    const PageData& page = res->pageList[position];
    if (SpriteRenderer* picture = pageImage.get()) {
        picture->sprite = ResManager::GetSprite("Page", std::to_string(page.imageIndex));
        picture->SetSharedMaterial(commonMaterial);
    }
    // Showing runs the page's automatic sequence; its first step waits long enough for the
    // objects built below to exist.
    gameObject()->SetActive(true);
    ItemEventList();
    if (pageIndex == kGuidePage && GuidePanel::Step() == kStepPage)
        if (GuidePanel* guide = GuidePanel::Instance()) guide->Guide(true);
}

void PagePanel::ItemEventList() {
    SpriteRenderer* picture = pageImage.get();
    ResManager* res = Res();
    const PageData* page = Page();
    if (!picture || !res || !page) return;
    for (const auto& child : picture->gameObject()->children()) GameObject::Destroy(child.get());

    useLight = false;
    for (int number : page->normalEvent)
        if (const MapEventData* record = res->GetMapEventData(number);
            record && !record->lightState.empty())
            useLight = true;

    GameManager* gm = GameManager::Instance();
    for (int number : page->normalEvent)
        if (const MapEventData* record = res->GetMapEventData(number)) {
            bool met = gm && gm->dataManager
                           ? gm->dataManager->GetSwitchByList(record->requireSwitch)
                           : record->requireSwitch.empty();
            CreateItem(number, met);
        }
    picture->SetSharedMaterial(useLight ? lightMaterial : commonMaterial);
}

MapItem* PagePanel::CreateItem(int eventIndex, bool isActive) {
    SpriteRenderer* picture = pageImage.get();
    ResManager* res = Res();
    const MapEventData* record = res ? res->GetMapEventData(eventIndex) : nullptr;
    if (!picture || !record) return nullptr;
    GameObject* object =
        ResManager::LoadPrefabs("MapObject/MapItem").Instantiate(picture->gameObject());
    MapItem* item = object ? object->GetComponent<MapItem>() : nullptr;
    if (!item) {
        if (object) GameObject::Destroy(object);
        return nullptr;
    }
    item->SetMapItemState(*record);
    object->SetActive(isActive);
    SpriteRenderer* sprite = item->sprite();
    if (sprite) {
        sprite->sortingLayerName = "UI";
        sprite->sortingOrder = LiveChildren(picture->gameObject()) + kObjectOrderBase;
    }
    Ref<MapItem> target(item);
    EventManager::AddEventTriggerFun(object, [target] {
        if (MapItem* tapped = target.get()) tapped->PageEvent();
    });
    if (sprite) sprite->SetSharedMaterial(useLight ? lightMaterial : commonMaterial);
    return item;
}

void PagePanel::UIAdaptation() {
    float h = 0.0f;
    if (SetMapData* map = SetMapData::Instance())
        if (SpriteRenderer* background = map->backgroundMap.get()) h = background->boundsSize().y;
    Camera* camera = Camera::main();
    // Without a map picture the view's own height stands in for it.
    if (h <= 0.0f && camera) h = camera->viewSize().y;
    const float x = camera ? camera->gameObject()->position().x : 0.0f;
    gameObject()->SetPosition({x, 0.0f, 0.0f});
    if (GameObject* exit = exitBtn.get())
        exit->SetLocalPosition({h * 1920.0f / -1080.0f * 0.45f, h * 0.3f, 0.0f});
}

void PagePanel::OnEnable() {
    if (!hasPage_) return;
    UIAdaptation();
    if (const PageData* page = Page())
        if (EventManager* events = EventManager::Current()) events->RunAutoEvent(page->autoEvent);
}

void PagePanel::OnDisable() {
    // Only a hidden panel closes its page: when the program quits or the panel itself is being
    // removed with its scene, no story runs on.
    GameObject* self = gameObject();
    if (!hasPage_ || quitting_ || Engine::Get().quitRequested() || self->activeInHierarchy() ||
        self->IsDestroyPending())
        return;
    if (const PageData* page = Page())
        if (EventManager* events = EventManager::Current())
            events->RunAutoEvent(page->exitAutoEvent);
    if (GuidePanel* guide = GuidePanel::Instance(); guide && GuidePanel::Step() == kStepPage)
        guide->Guide(false);
}

void PagePanel::OnApplicationQuit() {
    quitting_ = true;
}

void PagePanel::Bind(FieldBinder<PagePanel>& b) {
    b.Field("pageImage", &PagePanel::pageImage);
    b.Field("commonMaterial", &PagePanel::commonMaterial);
    b.Field("lightMaterial", &PagePanel::lightMaterial);
    b.Field("exitBtn", &PagePanel::exitBtn);
}

LANTERN_COMPONENT(PagePanel)

}  // namespace lantern
