// No-break spaces in a text field, on creation and whenever its text changes.
#include "panels/NonBreakingSpaceText.h"

#include "platform/res/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace lantern {

std::string NonBreakingSpaceText::Replace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ')
            out += NonBreakingSpace;
        else
            out += c;
    }
    return out;
}

void NonBreakingSpaceText::Awake() {
    if (!txt) txt = Ref<Text>(gameObject()->GetComponent<Text>());
    Apply();
}

void NonBreakingSpaceText::LateUpdate() {
    Text* field = txt.get();
    if (field && field->text != seen_) Apply();
}

void NonBreakingSpaceText::Apply() {
    Text* field = txt.get();
    if (!field) return;
    if (field->text.find(' ') != std::string::npos) field->text = Replace(field->text);
    // A text being typed keeps breaking as its whole does only if both have the same spaces.
    if (field->typedTowards.find(' ') != std::string::npos)
        field->typedTowards = Replace(field->typedTowards);
    seen_ = field->text;
}

void NonBreakingSpaceText::Bind(FieldBinder<NonBreakingSpaceText>& b) {
    b.Field("txt", &NonBreakingSpaceText::txt);
}

LANTERN_COMPONENT(NonBreakingSpaceText)

}  // namespace lantern
