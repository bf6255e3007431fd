// The dialog panel.
#include "panels/DialogPanel.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

int DialogPanel::LiveCount() {
    return 0;
}
void DialogPanel::ShowText() {}
void DialogPanel::SetDialog(const DialogGroup&, Action) {}
void DialogPanel::GetDialogData(int) {}
void DialogPanel::ShowOptions() {}
void DialogPanel::OnTap() {}
void DialogPanel::Bind(FieldBinder<DialogPanel>&) {}
void DialogPanel::Awake() {}
void DialogPanel::Update() {}
void DialogPanel::OnDestroy() {}
Task DialogPanel::SetTextUI() {
    co_return;
}
void DialogPanel::ClosePanel() {}

LANTERN_COMPONENT(DialogPanel)

}  // namespace lantern
