// The HUD: wiring of the screen-space layer and the per-frame checks.
#include "panels/UIManager.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void UIManager::OpenSettingPanel() {}
void UIManager::AdDisplayFailTips() {}
void UIManager::UIAdaptation() {}
void UIManager::ShowUseButton(int, std::function<void()>) {}
void UIManager::HideUseButton() {}
bool UIManager::IsPageShown() const {
    return false;
}
bool UIManager::IsMiniGameShown() const {
    return false;
}
bool UIManager::IsSettingShown() const {
    return false;
}
bool UIManager::IsMaskShown() const {
    return false;
}
void UIManager::Bind(FieldBinder<UIManager>&) {}
void UIManager::Update() {}
void UIManager::OnSingletonAwake() {}

LANTERN_COMPONENT(UIManager)

}  // namespace lantern
