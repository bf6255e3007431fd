// The save-slot panel: the three manual slots with their captions ("空", or "存档" + n and the
// time of the last save), and for a chosen slot the actions save, load and clear. Loading an
// empty slot starts a new game in place. A load that would drop progress not yet saved into a slot
// asks first. Reached from the pause menu.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Button;
template <class T>
class FieldBinder;

class GameDataPanel : public Component {
public:
    static constexpr int kSlots = 3;

    // Children 0 to 2: the buttons of slots 1 to 3, each with its caption text as child 0;
    // child 3: the button back to the title.
    Ref<GameObject> dataPanel;
    // Children 0 to 2: save, load, clear; child 3 (if present): back to the slot list.
    Ref<GameObject> selectPanel;
    // Asked before a load drops progress made since the last save: child 0 the question, child 1
    // loads anyway, child 2 goes back to the action chooser.
    Ref<GameObject> confirmPanel;
    // Leaves the panel (back to the menu that opened it).
    Ref<Button> closeBtn;

    // Set by the menu that holds the panel: leaving it, and after a slot was loaded or a new game
    // began (the menu then closes so the game runs).
    std::function<void()> onClose;
    std::function<void()> onGameLoaded;

    void SaveGameData(int index);
    // Loads slot `index` (or starts a new game for an empty one), after the question when the
    // game in play has progress not yet saved.
    void LoadGameData(int index);
    void ClearGameData(int index);
    // Shows the slot list with fresh captions and hides the action chooser.
    void ShowSlots();
    // The caption of slot `index` as the key-value store describes it.
    static std::string Caption(int index);

    static void Bind(FieldBinder<GameDataPanel>& b);

    void Start() override;

private:
    void ChooseSlot(int index);
    void Load(int index);
    // Leaves the question for the action chooser, nothing loaded.
    void BackToActions();
    void RefreshCaptions();
    void StartNewGame();
};

}  // namespace lantern
