// The hint panel.
#include "panels/TipsPanel.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void TipsPanel::LoadTips() {}
void TipsPanel::GetTipsData(int) {}
void TipsPanel::GetMiniGameTipsData(int) {}
void TipsPanel::Save(SaveStage, GameData&) {}
void TipsPanel::Restore(SaveStage, const GameData&) {}
void TipsPanel::NewGame(SaveStage) {}
void TipsPanel::Bind(FieldBinder<TipsPanel>&) {}
void TipsPanel::Awake() {}

LANTERN_COMPONENT(TipsPanel)

}  // namespace lantern
