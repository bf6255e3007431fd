// The close-up page.
#include "panels/PagePanel.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

PagePanel* PagePanel::Current() {
    return nullptr;
}
bool PagePanel::IsShown() const {
    return false;
}
void PagePanel::SetPagePanelData(int) {}
void PagePanel::ItemEventList() {}
MapItem* PagePanel::CreateItem(int, bool) {
    return nullptr;
}
void PagePanel::UIAdaptation() {}
void PagePanel::Bind(FieldBinder<PagePanel>&) {}
void PagePanel::Awake() {}
void PagePanel::OnEnable() {}
void PagePanel::OnDisable() {}

LANTERN_COMPONENT(PagePanel)

}  // namespace lantern
