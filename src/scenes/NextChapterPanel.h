// The end-of-chapter panel: go on to the next chapter after a rewarded video, or return to the
// start menu. The pending chapter is the key-value entry "Charter", so a player who leaves here
// finds the panel again when resuming. Made from the template "UI/NextChapterPanel" under the HUD.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Button;
template <class T>
class FieldBinder;

class NextChapterPanel : public Component {
public:
    Ref<Button> nextChapterBtn;
    Ref<Button> returnBtn;

    static constexpr const char* kCharterKey = "Charter";

    // Records chapter `index` as pending and writes the automatic save.
    void Init(int index);
    // Asks for a rewarded video; the chapter starts when its reward arrives.
    void NextChapter();
    // The reward: a black mask, the chapter's start, the panel gone; the pending chapter is
    // cleared by the save that completes the change (DataManager::ClearChapterWithSaveOn).
    void OnReward();
    // Starts chapter `index` (1 to 4; any other number does nothing).
    static void LoadNextChapter(int index);
    // The first map of chapter `index`; 0 for a chapter that begins without a map change.
    static int FirstMapOf(int index);
    // Back to the start menu; the pending chapter stays.
    void ReturnStartScene();

    static void Bind(FieldBinder<NextChapterPanel>& b);

    void Start() override;
    void OnDestroy() override;
    // Keeps the HUD's main group (the use button, the bag, the walk buttons) hidden while the
    // panel waits: a resumed game's map change shows it again under the panel.
    void LateUpdate() override;
};

}  // namespace lantern
