// The game manager's template field "eventManager", read here where the event engine's class is
// known: the path of the object whose EventManager the field points at (normally "." itself).
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

[[maybe_unused]] const bool kEventManagerField = [] {
    GameManager::SetEventManagerField([](GameManager& gm, const nlohmann::json& j,
                                         BindContext& ctx) { ctx.Read(j, gm.eventManager); });
    return true;
}();

}  // namespace lantern
