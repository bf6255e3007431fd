// The dialog panel: typing, taps, choices and the closing steps of a conversation.
#include "panels/DialogPanel.h"

#include "audio/AudioManager.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/GuidePanel.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "state/DataManager.h"
#include "state/ReadingSettings.h"

namespace lantern {

namespace {

// Runs one conversation as a small state machine. ShowText is the step that Open, SetDialog, taps
// and auto-advance all go through: it starts typing a line, completes the one being typed, or,
// after the last line, offers the choices or closes. SetTextUI is the coroutine that types, and
// isDialog is true while it owns the current line. dialogIndex names the line in progress and
// moves on only once that line stands whole. ClosePanel applies the outcome once, guarded by
// closed_, and destroys the object; OnDestroy covers removal from outside.
int liveCount = 0;

// A tap counts only when more than this many seconds have passed since the last accepted one. The
// timer starts at 0, so a tap in the panel's first 0.2 s is dropped too.
constexpr float kTapInterval = 0.2f;
constexpr float kEnforcedHold = 2.0f;
constexpr float kSignRise = 10.0f;
constexpr float kSignHalfPeriod = 0.5f;
constexpr int kGuideAfterDialog = 0;

void SetShown(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool PuzzleOpen() {
    UIManager* hud = UIManager::Instance();
    return hud && hud->IsMiniGameShown();
}

}  // namespace

int DialogPanel::LiveCount() {
    return liveCount;
}

// With colour "ff0000", name "A" and typing on, the result is "<color=#ff0000>A</color>" plus
// three spaces. A hero without a colour of his own is written plain and does not fall back to
// nameColor.
std::string DialogPanel::NamePrefix(const std::string& name, bool typing) const {
    const std::string& colour = name == heroName ? heroNameColor : nameColor;
    const std::string spaces = typing ? "   " : "  ";
    if (colour.empty()) return name + spaces;
    return "<color=#" + colour + ">" + name + "</color>" + spaces;
}

void DialogPanel::Awake() {
    // The choices answer Up / Down and a confirm key; a conversation has no back key.
    FocusScope::Add(optionsObj.get(), [this] {
        std::vector<Selectable*> choices;
        if (GameObject* options = optionsObj.get())
            for (const auto& child : options->children())
                choices.push_back(child->GetComponent<Button>());
        return choices;
    });
    // counted_ pairs this increment with the decrement in OnDestroy, so a panel adds to liveCount
    // at most once and takes away only what it added.
    if (!counted_) {
        counted_ = true;
        ++liveCount;
    }
    if (npcImage) SetShown(npcImage->gameObject(), false);
    changeSwitch.Clear();
    if (GameObject* sign = nextSign.get()) {
        // The mark's layout position is settled before the bob starts from it.
        if (auto* rect = sign->GetComponent<RectTransform>()) rect->Sync();
        float y = sign->localPosition().y;
        bob_ = Tweens::Sequence()
                   ->Append(Tweens::LocalMoveY(sign, y + kSignRise, kSignHalfPeriod))
                   ->Append(Tweens::LocalMoveY(sign, y, kSignHalfPeriod))
                   ->SetLoops(-1)
                   ->SetTarget(sign);
    }
}

// Everything is stored before ShowText, because a group with no lines and no choices closes within
// that call, and closing already needs the lease and the end action.
void DialogPanel::Open(const DialogGroup& group, Lease lease, Action endAction) {
    dialogLease = std::move(lease);
    dialogIndex = 0;
    dialogEndAction = std::move(endAction);
    dialogGroup = group;
    ShowText();
}

// Also runs after ClosePanel has destroyed the object. On a removal from outside, the next group,
// the switches, the auto event and the end action are not applied: those belong to ClosePanel
// alone.
void DialogPanel::OnDestroy() {
    if (counted_) {
        counted_ = false;
        --liveCount;
    }
    if (bob_) bob_->Kill();
    // Removed from outside (its scene is going away): nothing of the conversation runs on, and
    // the story is no longer blocked by a dialog that no longer exists.
    closed_ = true;
    dialogLease.Release();
    closed.Fire();
}

void DialogPanel::Update() {
    const float dt = Engine::Get().time().deltaTime();
    clickIntervalTime += dt;
    const Input& input = Engine::Get().input();
    if (input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::PadA)) OnTap();
    voiceLeft_ -= dt;
    if (!awaitingAdvance_ || closed_) return;
    // Counted while the setting is off too, so turning it on goes on from a line already read.
    shownFor_ += dt;
    // Both waits must be over: with a pause of 2 s and 3 s of voice left, the line stays for 3 s.
    // ShowText clears awaitingAdvance_, so this fires once for a line.
    if (ReadingSettings::AutoAdvance() && shownFor_ >= autoPause_ && voiceLeft_ <= 0.0f) ShowText();
}

void DialogPanel::OnPointerClick(const PointerEventData&) {
    OnTap();
}

// Clicks and keys share one timer, so a click and Space in the same frame make one step. A
// rejected tap does not restart the timer.
void DialogPanel::OnTap() {
    if (closed_ || clickIntervalTime <= kTapInterval) return;
    clickIntervalTime = 0.0f;
    ShowText();
}

// In a group of three lines dialogIndex is 2 while the last is typed, which is not yet done, and 3
// once it stands whole.
bool DialogPanel::LinesDone() const {
    return dialogIndex >= static_cast<int>(dialogGroup.dialogList.size());
}

// Starts another group from its first line but, unlike Open, keeps the lease already held.
void DialogPanel::SetDialog(const DialogGroup& tempDialogGroup, Action action) {
    dialogGroup = tempDialogGroup;
    dialogIndex = 0;
    dialogEndAction = std::move(action);
    ShowText();
}

// An unknown id is logged and dialogData keeps its former contents.
void DialogPanel::GetDialogData(int index) {
    GameManager* gm = GameManager::Instance();
    const DialogData* line = gm && gm->resManager ? gm->resManager->GetDialogData(index) : nullptr;
    if (line)
        dialogData = *line;
    else
        Log::Line("对话不存在，对话id为", index);
}

void DialogPanel::ShowText() {
    if (closed_) return;
    awaitingAdvance_ = false;
    ShowNextSign(false);
    if (isShowOption) return;  // only a choice goes on from here
    if (!LinesDone()) {
        if (isDialog) {
            // isDialog stays true through an enforced line's hold as well, so taps can shorten
            // neither the typing nor the hold.
            if (dialogGroup.isEnforce) return;
            // The coroutine must stop first, or it would go on appending letters to the finished
            // text and move dialogIndex a second time.
            StopCoroutine(typing_);
            typing_ = 0;
            SetText((dialogData.name.empty() ? std::string() : NamePrefix(dialogData.name, false)) +
                    dialogData.text);
            ShowNextSign(true);
            isDialog = false;
            // Moved before LineFinished, which asks LinesDone whether this was the last line.
            ++dialogIndex;
            LineFinished();
        } else {
            GetDialogData(dialogGroup.dialogList[dialogIndex]);
            typing_ = StartCoroutine(SetTextUI());
        }
        return;
    }
    ShowOptions();
    // isShowOption is still false when the group has no choices or its switches closed every one,
    // and the conversation then ends here.
    if (!isShowOption) ClosePanel();
}

Task DialogPanel::SetTextUI() {
    // A copy, because the enforced branch loads the next line into dialogData before this
    // coroutine ends.
    const DialogData line = dialogData;
    if (Image* portrait = npcImage.get()) {
        if (!line.spriteName.empty())
            portrait->sprite = ResManager::GetSprite("NPC", line.spriteName);
        SetShown(portrait->gameObject(), !line.spriteName.empty());
    }
    SetShown(dialogMask.get(), true);
    // Set before the first wait, so that a tap during the first letter already completes the line.
    isDialog = true;
    const std::string prefix = line.name.empty() ? std::string() : NamePrefix(line.name, true);
    SetText(prefix);
    // The letters come one by one, but the lines break as for the whole line, so a word that
    // closes with a full stop does not jump to the next line when the stop arrives.
    if (Text* text = dialogText.get()) text->typedTowards = prefix + line.text;

    float voiceLength = 0.0f;
    if (!line.audio.empty()) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayDialogSE(line.audio);
        if (auto clip = ResManager::GetSE(line.audio)) voiceLength = clip->length();
    }

    // Decoded so that a letter of several bytes is added whole and the count below is of letters,
    // not bytes.
    const std::u32string letters = utf8::Decode(line.text);
    if (!dialogGroup.isEnforce) {
        // Set before typing starts: Update counts the voice down while the letters appear, leaving
        // only the remainder to wait for.
        voiceLeft_ = voiceLength;
        // The speed is read before every letter, so a change in the settings takes the rest of
        // the line along; instant shows what is left at once.
        for (std::size_t at = 0; at < letters.size(); ++at) {
            if (ReadingSettings::TextSpeed() == ReadingSettings::kInstantSpeed) {
                if (Text* text = dialogText.get())
                    text->text += utf8::Encode(std::u32string_view(letters).substr(at));
                break;
            }
            co_await Wait{ReadingSettings::LetterInterval(intervalTime)};
            if (Text* text = dialogText.get()) text->text += utf8::Encode(letters[at]);
        }
        ShowNextSign(true);
        isDialog = false;
        ++dialogIndex;
        typing_ = 0;
        LineFinished();
        co_return;
    }

    // An enforced line runs in real time, so the pause menu does not hold it, and goes on by
    // itself after a hold: 2 s, or until its voice has ended.
    for (char32_t letter : letters) {
        // Uses the panel's own intervalTime, not the player's text speed.
        co_await WaitRealtime{intervalTime};
        if (Text* text = dialogText.get()) text->text += utf8::Encode(letter);
    }
    // The typing time is taken off the voice: 3 s of voice and 20 letters at 0.08 s leave 3 - 1.6
    // = 1.4 s. A voice shorter than the typing gives a negative value and no hold.
    float hold = line.audio.empty()
                     ? kEnforcedHold
                     : voiceLength - intervalTime * static_cast<float>(letters.size());
    if (hold > 0.0f) co_await WaitRealtime{hold};
    isDialog = false;
    ++dialogIndex;
    typing_ = 0;
    if (!LinesDone()) {
        GetDialogData(dialogGroup.dialogList[dialogIndex]);
        typing_ = StartCoroutine(SetTextUI());
        co_return;
    }
    ShowOptions();
    if (!isShowOption) ClosePanel();
}

void DialogPanel::LineFinished() {
    // The line that brings the choices waits for one; enforced groups keep their own hold.
    if (dialogGroup.isEnforce || (LinesDone() && !dialogGroup.dialogOptionsList.empty())) return;
    // A last line without choices is armed too, so auto-advance also closes the panel.
    awaitingAdvance_ = true;
    shownFor_ = 0.0f;
    autoPause_ = ReadingSettings::AutoAdvancePause(utf8::Decode(dialogData.text).size());
}

void DialogPanel::ShowOptions() {
    if (dialogGroup.dialogOptionsList.empty() || !LinesDone()) return;
    GameObject* options = optionsObj.get();
    if (!options) return;
    SetShown(options, true);
    GameManager* gm = GameManager::Instance();
    DataManager* data = gm ? gm->dataManager.get() : nullptr;
    // Only the first three options have a closing condition; a later one is offered whenever a
    // button exists for it.
    const SwitchCondition* closers[] = {&dialogGroup.closeOption1, &dialogGroup.closeOption2,
                                        &dialogGroup.closeOption3};
    const int count = static_cast<int>(dialogGroup.dialogOptionsList.size());
    for (int i = 0; i < options->childCount(); ++i) {
        GameObject* button = options->GetChild(i);
        bool offered = i < count;
        // A condition that is met withdraws the option. Without a data manager it counts as not
        // met, and the option stays.
        if (offered && i < 3 && !closers[i]->empty())
            offered = !(data ? data->GetSwitchByDic(*closers[i]) : false);
        SetShown(button, offered);
        if (!offered) continue;
        isShowOption = true;
        SetShown(dialogMask.get(), false);
        if (button->childCount() > 0)
            if (Text* label = button->GetChild(0)->GetComponent<Text>())
                label->text = dialogGroup.dialogOptionsList[i].optionName;
        // Button i always stands for option i. A withdrawn option leaves its button hidden and
        // does not shift the ones after it.
        if (Button* click = button->GetComponent<Button>())
            click->onClick.SetListener([this, i] { ChooseOption(i); });
    }
    if (count > options->childCount())
        Log::Line("对话选项多于选项按钮，对话组id为", dialogGroup.index);
}

void DialogPanel::ChooseOption(int option) {
    if (closed_ || option < 0 || option >= static_cast<int>(dialogGroup.dialogOptionsList.size()))
        return;
    const DialogOptionData& chosen = dialogGroup.dialogOptionsList[option];
    // Both must be copied before ClosePanel, which applies them. When no choice is made they keep
    // their defaults: index 0 and no switch changes.
    nextIndex = chosen.nextIndex;
    changeSwitch = chosen.changeSwitch;
    ClosePanel();
}

void DialogPanel::ClosePanel() {
    if (closed_) return;
    // Set before anything is called, so a listener or action that leads back here finds the panel
    // closed and nothing is applied twice.
    closed_ = true;
    EventManager* events = EventManager::Current();
    GameManager* gm = GameManager::Instance();
    dialogLease.Release();
    closed.Fire();
    if (events) events->SetDialogGroup(nextIndex);
    if (gm && gm->dataManager) gm->dataManager->SetSwitchByDic(changeSwitch);
    // Runs after the switches are written, so the event meets the state the choice has made.
    if (events) events->RunAutoEvent(dialogGroup.autoEvent);
    if (GameObject* options = optionsObj.get())
        for (const auto& child : options->children())
            if (Button* button = child->GetComponent<Button>())
                button->onClick.RemoveAllListeners();
    // Moved out and cleared before the call, so the member no longer holds the action while it
    // runs.
    if (dialogEndAction) {
        Action action = std::move(dialogEndAction);
        dialogEndAction = nullptr;
        action();
    }
    // The tutorial's first page follows a conversation, but not while a puzzle is on screen.
    if (GuidePanel::Step() == kGuideAfterDialog && !PuzzleOpen())
        if (GuidePanel* guide = GuidePanel::Instance()) guide->Guide(true);
    // Last, since the steps above use members. LiveCount falls only in OnDestroy, so the panel
    // still counts during them.
    GameObject::Destroy(gameObject());
}

void DialogPanel::SetText(const std::string& text) {
    if (Text* field = dialogText.get()) {
        field->text = text;
        // Drops the line-break guide of the previous line. SetTextUI therefore sets typedTowards
        // after calling SetText, not before.
        field->typedTowards.clear();
    }
}

void DialogPanel::ShowNextSign(bool shown) {
    SetShown(nextSign.get(), shown);
}

void DialogPanel::Bind(FieldBinder<DialogPanel>& b) {
    b.Field("dialogText", &DialogPanel::dialogText);
    b.Field("dialogMask", &DialogPanel::dialogMask);
    b.Field("npcImage", &DialogPanel::npcImage);
    b.Field("nextSign", &DialogPanel::nextSign);
    b.Field("optionsObj", &DialogPanel::optionsObj);
    b.Field("intervalTime", &DialogPanel::intervalTime);
    b.Field("heroName", &DialogPanel::heroName);
    b.Field("heroNameColor", &DialogPanel::heroNameColor);
    b.Field("nameColor", &DialogPanel::nameColor);
}

LANTERN_COMPONENT(DialogPanel)

}  // namespace lantern
