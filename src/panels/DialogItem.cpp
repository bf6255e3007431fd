// The speech bubble.
#include "panels/DialogItem.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void DialogItem::SetDialogItemData(const DialogGroup&) {}
void DialogItem::ShowDialog() {}
void DialogItem::SetDialogItem(const DialogData&) {}
float DialogItem::LetterX(int, int) {
    return 0.0f;
}
void DialogItem::Bind(FieldBinder<DialogItem>&) {}
Task DialogItem::IESetDialogItem(DialogData) {
    co_return;
}

LANTERN_COMPONENT(DialogItem)

}  // namespace lantern
