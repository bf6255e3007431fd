// The first-play tutorial: six overlay pages (child k is page k) shown at the moments the player
// first walks, meets an object, gets the first key item, opens the bag, selects an item and uses
// it. guideIndex is the step; it only moves forwards and is saved with the game. Every page
// carries a button of its own (its text box) whose tap hides it, since no one can walk while a
// page is shown.
#pragma once

#include "core/Singleton.h"
#include "state/SaveParticipant.h"

namespace lantern {

template <class T>
class FieldBinder;

class GuidePanel : public Singleton<GuidePanel>, public SaveParticipant {
public:
    // The step after the last page: the tutorial is over.
    static constexpr int kOver = 6;

    int guideIndex = 0;

    // Hides every page; with `isShowGuide` shows page guideIndex (and stops the walk animation).
    void Guide(bool isShowGuide);
    // Shows page `page` alone; the step stays.
    void ShowPage(int page);
    // Any page is shown (the player cannot walk then).
    bool AnyPageShown() const;
    // The current step, or 6 (over) when there is no tutorial in the scene.
    static int Step();
    // Hides the pages and moves to `next` when the tutorial is at `at`; true if it was.
    static bool Advance(int at, int next);

    void Save(SaveStage stage, GameData& data) override;
    void Restore(SaveStage stage, const GameData& data) override;
    void NewGame(SaveStage stage) override;

    static void Bind(FieldBinder<GuidePanel>& b);

protected:
    void OnSingletonAwake() override;

private:
    // Puts page 2 over the bag button, pages 3 and 4 over the bag's first slot and its
    // item-information button.
    void PlacePages();
};

}  // namespace lantern
