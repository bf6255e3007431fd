// A speech bubble: shows each line of a dialog group as a row of trembling letters at a place on
// the map, advances by itself and blocks nothing. Created from "Prefabs/MapObject/DialogItem"
// under the map builder, so a map change removes it.
#pragma once

#include <vector>

#include "content/ContentRecords.h"
#include "events/EventActions.h"
#include "platform/co/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace lantern {

template <class T>
class FieldBinder;

class DialogItem : public Component, public actions::BubbleView {
public:
    // Children are single-letter text fields: child k shows letter k.
    Ref<GameObject> text;
    DialogGroup dialogGroup;
    int dialogIndex = 0;

    void SetDialogItemData(const DialogGroup& tempDialogGroup);
    void Show(const DialogGroup& group) override { SetDialogItemData(group); }
    void ShowDialog();
    void SetDialogItem(const DialogData& dialogData);

    // Anchored x of letter k in a row of `letters` letters, 30 units apart, centred.
    static float LetterX(int k, int letters);

    static void Bind(FieldBinder<DialogItem>& b);

private:
    Task IESetDialogItem(DialogData line);
    void StopShakes();

    std::vector<TweenHandle> shakes_;
};

}  // namespace lantern
