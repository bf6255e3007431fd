// The bag.
#include "panels/ItemPanel.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

ItemPanel* ItemPanel::Current() {
    return nullptr;
}
void ItemPanel::GetItem(int) {}
void ItemPanel::LostItem(int, bool) {}
void ItemPanel::OpenItemPanel() {}
void ItemPanel::CloseItemPanel() {}
void ItemPanel::ToggleBag() {}
void ItemPanel::GetItemInfo(int) {}
void ItemPanel::GetItemData(int, bool) {}
void ItemPanel::UnSelectItem() {}
void ItemPanel::RefreshItemUI() {}
bool ItemPanel::HasItem(int) const {
    return false;
}
void ItemPanel::Save(SaveStage, GameData&) {}
void ItemPanel::Restore(SaveStage, const GameData&) {}
void ItemPanel::NewGame(SaveStage) {}
void ItemPanel::Bind(FieldBinder<ItemPanel>&) {}
void ItemPanel::Awake() {}
void ItemPanel::Start() {}
void ItemPanel::Update() {}

LANTERN_COMPONENT(ItemPanel)

}  // namespace lantern
