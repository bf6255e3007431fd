// The puzzle host.
#include "minigames/MiniGamePanel.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

MiniGamePanel* MiniGamePanel::Current() {
    return nullptr;
}
bool MiniGamePanel::IsShown() const {
    return false;
}
void MiniGamePanel::ShowMiniGame(int) {}
void MiniGamePanel::Exit() {}
void MiniGamePanel::CloseAndDiscard() {}
void MiniGamePanel::Bind(FieldBinder<MiniGamePanel>&) {}

LANTERN_COMPONENT(MiniGamePanel)

}  // namespace lantern
