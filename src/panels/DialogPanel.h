// The dialog panel at the bottom of the screen: types each line of a dialog group letter by
// letter at the player's text speed, waits for a tap (or Space; with auto-advance on, a pause for
// the line's length), may end with up to three choices, and blocks the story while it exists.
// Closing it is where a conversation's consequences happen. Created for each conversation from the
// template "Prefabs/UI/DialogPanel" and destroyed at its end.
#pragma once

#include <functional>
#include <string>

#include "content/ContentRecords.h"
#include "events/EventActions.h"
#include "events/Lease.h"
#include "platform/co/Task.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace lantern {

class Text;
class Image;
template <class T>
class FieldBinder;

// The panel's root covers the screen, so a click anywhere on it is a tap.
class DialogPanel : public Component, public IPointerClickHandler, public actions::DialogView {
public:
    using Action = std::function<void()>;

    Ref<Text> dialogText;
    Ref<GameObject> dialogMask;
    Ref<Image> npcImage;
    Ref<GameObject> nextSign;
    bool isDialog = false;
    bool isShowOption = false;
    int dialogIndex = 0;
    float intervalTime = 0.08f;
    // Set in the template: the speaker's name is written in `nameColor`, the hero's (`heroName`)
    // in `heroNameColor` (six or eight hex digits, as the content writes colours); without a
    // colour the name is written plain.
    std::string heroName;
    std::string heroNameColor;
    std::string nameColor;
    float clickIntervalTime = 0.0f;
    Ref<GameObject> optionsObj;
    int nextIndex = 0;
    SwitchChanges changeSwitch;
    Action dialogEndAction;
    // The story's block while the panel is open: given back when it closes or is removed.
    Lease dialogLease;
    DialogData dialogData;
    DialogGroup dialogGroup;

    // How many dialog panels exist now (the enemy freezes while one does).
    static int LiveCount();

    // The event engine's start of a conversation: the group from its first line.
    void Open(const DialogGroup& group, Lease lease, Action endAction) override;
    // Fires when the conversation closes, or the panel is removed before.
    const Signal& Closed() const override { return closed; }

    void ShowText();
    void SetDialog(const DialogGroup& tempDialogGroup, Action action);
    void GetDialogData(int index);
    void ShowOptions();
    // A tap on the panel or the Space key, subject to the 0.2-s rule.
    void OnTap();

    // The speaker's coloured name in front of a line: three spaces after it while the line is
    // typed, two when a tap completes it.
    std::string NamePrefix(const std::string& name, bool typing) const;

    void OnPointerClick(const PointerEventData& e) override;

    static void Bind(FieldBinder<DialogPanel>& b);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Task SetTextUI();
    void ClosePanel();
    void ChooseOption(int option);
    void SetText(const std::string& text);
    void ShowNextSign(bool shown);
    // The group's lines have all been shown.
    bool LinesDone() const;
    // A line stands whole: with auto-advance on it goes on by itself after a pause for its
    // length (and its voice), unless a choice follows.
    void LineFinished();

    CoroutineId typing_ = 0;
    TweenHandle bob_;
    bool counted_ = false;
    bool closed_ = false;
    bool awaitingAdvance_ = false;
    float shownFor_ = 0.0f;
    float autoPause_ = 0.0f;
    float voiceLeft_ = 0.0f;
    Signal closed;
};

}  // namespace lantern
