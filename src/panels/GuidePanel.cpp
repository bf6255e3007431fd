// The first-play tutorial pages and their step.
#include "panels/GuidePanel.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void GuidePanel::Guide(bool) {}
bool GuidePanel::AnyPageShown() const {
    return false;
}
int GuidePanel::Step() {
    return 6;
}
bool GuidePanel::Advance(int, int) {
    return false;
}
void GuidePanel::Save(SaveStage, GameData&) {}
void GuidePanel::Restore(SaveStage, const GameData&) {}
void GuidePanel::NewGame(SaveStage) {}
void GuidePanel::Bind(FieldBinder<GuidePanel>&) {}
void GuidePanel::OnSingletonAwake() {}

LANTERN_COMPONENT(GuidePanel)

}  // namespace lantern
