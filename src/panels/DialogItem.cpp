// The speech bubble: one row of trembling letters per line, each line for a second or for its
// voice, then the next; the bubble removes itself after the last line.
#include "panels/DialogItem.h"

#include <string>

#include "audio/AudioManager.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace lantern {

namespace {

constexpr float kLetterSpacing = 30.0f;
constexpr float kLineTime = 1.0f;
constexpr float kVoiceOverlap = 0.1f;
constexpr float kShakeTime = 100.0f;
constexpr float kShakeStrength = 3.0f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;

}  // namespace

float DialogItem::LetterX(int k, int letters) {
    const int L = letters;
    return static_cast<float>(k + 1 - L / 2 - L % 2) * kLetterSpacing -
           static_cast<float>((L + 1) % 2) * (kLetterSpacing / 2.0f);
}

void DialogItem::SetDialogItemData(const DialogGroup& tempDialogGroup) {
    dialogGroup = tempDialogGroup;
    dialogIndex = 0;
    gameObject()->SetPosition(glm::vec3(dialogGroup.pos, 0.0f));
    ShowDialog();
}

void DialogItem::ShowDialog() {
    if (dialogIndex >= static_cast<int>(dialogGroup.dialogList.size())) {
        GameObject::Destroy(gameObject());
        return;
    }
    GameManager* gm = GameManager::Instance();
    const int number = dialogGroup.dialogList[dialogIndex];
    const DialogData* line = gm && gm->resManager ? gm->resManager->GetDialogData(number) : nullptr;
    if (!line) {
        // The bubble keeps its last line; nothing more is said.
        Log::Line("对话不存在，对话id为", number);
        return;
    }
    SetDialogItem(*line);
    ++dialogIndex;
}

void DialogItem::SetDialogItem(const DialogData& dialogData) {
    StartCoroutine(IESetDialogItem(dialogData));
}

Task DialogItem::IESetDialogItem(DialogData line) {
    const std::u32string letters = utf8::Decode(line.text);
    const int count = static_cast<int>(letters.size());
    GameObject* row = text.get();
    StopShakes();
    if (row) {
        for (const auto& field : row->children()) field->SetActive(false);
        if (count > row->childCount()) Log::Line("对话气泡的字数多于字格，对话id为", line.index);
        for (int k = 0; k < count && k < row->childCount(); ++k) {
            GameObject* field = row->GetChild(k);
            if (Text* letter = field->GetComponent<Text>()) letter->text = utf8::Encode(letters[k]);
            if (auto* rect = field->GetComponent<RectTransform>())
                rect->SetAnchoredPosition({LetterX(k, count), 0.0f});
            else
                field->SetLocalPosition({LetterX(k, count), 0.0f, 0.0f});
            shakes_.push_back(Tweens::ShakePosition(field, kShakeTime, kShakeStrength,
                                                    kShakeVibrato, kShakeRandomness, false, true)
                                  ->SetEase(Ease::Linear));
            field->SetActive(true);
        }
    }

    float wait = kLineTime;
    if (!line.audio.empty()) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(line.audio);
        // A voice that cannot be found gets the time of a silent line.
        if (auto clip = ResManager::GetSE(line.audio)) wait = clip->length() - kVoiceOverlap;
    }
    // The next line always comes in a later frame, so a bubble can never run through its lines
    // at once.
    if (wait > 0.0f)
        co_await Wait{wait};
    else
        co_await NextFrame{};
    StopShakes();
    ShowDialog();
}

void DialogItem::StopShakes() {
    for (const TweenHandle& shake : shakes_)
        if (shake) shake->Kill();
    shakes_.clear();
}

void DialogItem::Bind(FieldBinder<DialogItem>& b) {
    b.Field("text", &DialogItem::text);
}

LANTERN_COMPONENT(DialogItem)

}  // namespace lantern
