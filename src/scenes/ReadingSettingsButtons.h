// The reading rows of a settings group (the start menu's and the pause menu's): a button that
// steps the text speed from slow to instant and round again, and one that turns auto-advance on
// and off, each labelled with the setting as it is now and storing the change at once.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Button;
class Selectable;
template <class T>
class FieldBinder;

class ReadingSettingsButtons : public Component {
public:
    Ref<Button> textSpeedBtn;
    Ref<Button> autoAdvanceBtn;

    void NextTextSpeed();
    void ToggleAutoAdvance();
    // Writes the settings as they are now into the buttons' labels.
    void Refresh();
    // The rows for the group's focus order, top to bottom; none when `group` has no such rows.
    static std::vector<Selectable*> Rows(GameObject* group);

    static void Bind(FieldBinder<ReadingSettingsButtons>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace lantern
