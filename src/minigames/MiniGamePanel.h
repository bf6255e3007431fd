// The puzzle host: a world-space object in front of the map whose one child, while a puzzle is
// open, is the puzzle's root made from the template "MiniGame/MiniGame" + number. Reached through
// UIManager::miniGamePanel.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGamePanel : public Component {
public:
    // The number of the puzzle shown last; not cleared by Exit.
    int miniGameIndex = 0;

    // The HUD's puzzle host, or none.
    static MiniGamePanel* Current();
    // The host is shown.
    bool IsShown() const;

    // Stops the player, creates puzzle `index` under the host, centres the host on the view and
    // shows it. A number without a template is logged and shows nothing.
    void ShowMiniGame(int index);
    // The host exit: the puzzle is destroyed, the host hidden, the HUD's main panel shown and the
    // current map's automatic events run again.
    void Exit();
    // Hides the host and destroys whatever puzzle it holds (map changes, loading a slot).
    void CloseAndDiscard();

    static void Bind(FieldBinder<MiniGamePanel>& b);
};

}  // namespace lantern
