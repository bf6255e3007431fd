// No-break spaces in a text field.
#include "panels/NonBreakingSpaceText.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

std::string NonBreakingSpaceText::Replace(const std::string& text) {
    return text;
}
void NonBreakingSpaceText::Bind(FieldBinder<NonBreakingSpaceText>&) {}
void NonBreakingSpaceText::Awake() {}

LANTERN_COMPONENT(NonBreakingSpaceText)

}  // namespace lantern
