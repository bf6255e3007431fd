// The click receiver of objects wired by the event engine.
#include "events/EventTrigger.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void EventTrigger::OnPointerClick(const PointerEventData&) {
    // The action may replace itself (a puzzle rewiring its own button), so run a copy.
    if (Action action = click_) action();
}

LANTERN_COMPONENT(EventTrigger);

}  // namespace lantern
