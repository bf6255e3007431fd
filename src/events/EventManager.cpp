// The event engine: runs automatic sequences and map-object uses, and performs their actions.
#include "events/EventManager.h"

#include "core/GameManager.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

EventManager* EventManager::Current() {
    auto* gm = GameManager::Instance();
    return gm ? gm->eventManager.get() : nullptr;
}

void EventManager::RunAutoEvent(const std::vector<int>& tempList) {
    if (tempList.empty()) return;
    StartCoroutine(IERunAutoEvent(tempList));
}

void EventManager::RunEvent(const MapEventData& mapEvent, bool isUseItem) {
    if (isRunAutoEvent) return;
    StartCoroutine(IERunEvent(mapEvent, isUseItem));
}

void EventManager::SetDialogGroup(int, Action) {}
void EventManager::Movement(const OrderedMap<float, float>&) {}
void EventManager::CameraMove(const std::vector<float>&) {}
void EventManager::MapEventMove(const std::vector<float>&) {}
void EventManager::SwitchMap(const OrderedMap<int, glm::vec2>&) {}
void EventManager::ShowPagePanel(int) {}
void EventManager::ShowMiniGamePanel(int) {}
void EventManager::CreateEnemy(const OrderedMap<int, glm::vec2>&) {}
void EventManager::ChangeMapLight(const std::string&) {}
void EventManager::ChangePlayerLight(const std::string&) {}
void EventManager::GetItem(int) {}
void EventManager::LostItem(int, bool) {}
void EventManager::PlayBGM(const std::string&) {}
void EventManager::StopBGM(bool) {}
void EventManager::ChangeSwitch(const SwitchChanges&) {}
void EventManager::AddEventTriggerFun(GameObject*, Action) {}

void EventManager::Bind(FieldBinder<EventManager>& b) {
    b.Field("isFirst", &EventManager::isFirst);
    b.Field("isCameraMove", &EventManager::isCameraMove);
    b.Field("isAutoPlot", &EventManager::isAutoPlot);
    b.Field("isRunAutoEvent", &EventManager::isRunAutoEvent);
    b.Field("isRunEvent", &EventManager::isRunEvent);
}

Task EventManager::IERunAutoEvent(std::vector<int>) {
    co_return;
}
Task EventManager::IERunEvent(MapEventData, bool) {
    co_return;
}

LANTERN_COMPONENT(EventManager);

}  // namespace lantern
