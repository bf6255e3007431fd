// What the tests of puzzles 8 to 13 add to the puzzle scene: items handed over the way the player
// ends up holding them (the new item's information box closed again), the dialog group on screen,
// and a piece's alpha.
#pragma once

#include "minigames/PuzzleFixture.h"
#include "panels/DialogPanel.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"

namespace lantern::test {

class PuzzleBFixture : public PuzzleFixture {
protected:
    // The item is in the bag, its information box has been closed, and it is selected.
    void Hold(int item) {
        if (!Holds(item)) {
            Give(item);
            if (bag() && bag()->closeBtn) bag()->closeBtn->onClick.Invoke();
            Frame();
        }
        bag()->currentItemIndex = item;
    }
    // The group shown in the dialog panel now, 0 when no panel is open.
    int DialogShown() {
        if (!hud) return 0;
        std::vector<DialogPanel*> panels;
        hud->gameObject()->GetComponentsInChildren<DialogPanel>(panels);
        for (DialogPanel* panel : panels)
            if (!panel->gameObject()->IsDestroyPending()) return panel->dialogGroup.index;
        return 0;
    }
    static float Alpha(GameObject* object) {
        SpriteRenderer* r = object ? object->GetComponent<SpriteRenderer>() : nullptr;
        return r ? r->color.a : -1.0f;
    }
};

}  // namespace lantern::test
