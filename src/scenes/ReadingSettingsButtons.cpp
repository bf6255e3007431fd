// The text speed and auto-advance buttons of the settings groups.
#include "scenes/ReadingSettingsButtons.h"

#include <string>

#include "platform/res/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/ReadingSettings.h"

namespace lantern {

namespace {

// Connects two buttons to ReadingSettings, which holds the values; the component keeps no copy of
// them. A click stores the new value, then Refresh reads both settings back and rewrites both
// labels, each on the Text of its button's first child. OnEnable refreshes too, so a group that is
// shown again picks up a change made through the other one. A missing button, child or Text is
// skipped.
void SetLabel(const Ref<Button>& button, const std::string& label) {
    if (!button || button->gameObject()->childCount() == 0) return;
    if (Text* text = button->gameObject()->GetChild(0)->GetComponent<Text>()) text->text = label;
}

}  // namespace

void ReadingSettingsButtons::Awake() {
    if (textSpeedBtn) textSpeedBtn->onClick.SetListener([this] { NextTextSpeed(); });
    if (autoAdvanceBtn) autoAdvanceBtn->onClick.SetListener([this] { ToggleAutoAdvance(); });
}

void ReadingSettingsButtons::OnEnable() {
    Refresh();
}

void ReadingSettingsButtons::OnDestroy() {
    if (textSpeedBtn) textSpeedBtn->onClick.RemoveAllListeners();
    if (autoAdvanceBtn) autoAdvanceBtn->onClick.RemoveAllListeners();
}

void ReadingSettingsButtons::NextTextSpeed() {
    // The remainder wraps the last speed, kSpeedCount - 1, back to 0.
    ReadingSettings::StoreTextSpeed((ReadingSettings::TextSpeed() + 1) %
                                    ReadingSettings::kSpeedCount);
    Refresh();
}

void ReadingSettingsButtons::ToggleAutoAdvance() {
    ReadingSettings::StoreAutoAdvance(!ReadingSettings::AutoAdvance());
    Refresh();
}

void ReadingSettingsButtons::Refresh() {
    SetLabel(textSpeedBtn, "文字速度：" + ReadingSettings::SpeedName(ReadingSettings::TextSpeed()));
    SetLabel(autoAdvanceBtn,
             std::string("自动播放：") + (ReadingSettings::AutoAdvance() ? "开" : "关"));
}

std::vector<Selectable*> ReadingSettingsButtons::Rows(GameObject* group) {
    ReadingSettingsButtons* rows = group ? group->GetComponent<ReadingSettingsButtons>() : nullptr;
    if (!rows) return {};
    // An unset button gives a null entry, so the list has two entries whenever the component is
    // found.
    return {rows->textSpeedBtn.get(), rows->autoAdvanceBtn.get()};
}

void ReadingSettingsButtons::Bind(FieldBinder<ReadingSettingsButtons>& b) {
    b.Field("textSpeedBtn", &ReadingSettingsButtons::textSpeedBtn);
    b.Field("autoAdvanceBtn", &ReadingSettingsButtons::autoAdvanceBtn);
}

LANTERN_COMPONENT(ReadingSettingsButtons)

}  // namespace lantern
