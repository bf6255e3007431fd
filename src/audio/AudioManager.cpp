// Music fades, sound-effect players and the volume curve.
#include "audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "content/ResManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/co/Task.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "state/DataManager.h"

namespace lantern {

namespace {

// Plays music on one AudioSource and sound effects on child objects. Music changes go through
// StartFade, which keeps the volume tween in fade_; effects and dialog voices get their player
// from NewPlayer, and a coroutine removes a one-shot's player. Delayed callbacks hold a Ref and
// look the object up again, because it may be gone by then. OnSingletonAwake supplies the music
// player and offers the manager to events and saves, so it has to come before the rest.
constexpr float kFadeSeconds = 1.0f;
constexpr const char* kBGMGroup = "BGM";
constexpr const char* kSEGroup = "SE";
constexpr const char* kSETemplate = "Audio/SE";
constexpr const char* kDialogPlayerName = "DialogSE";

void LogMissingSE(const std::string& seName) {
    Log::Line(seName, " 音效不存在");
}

// Waits out a one-shot, then removes its player and reports the end, unless the player went first.
Task IEFinishSE(Ref<GameObject> player, float seconds, std::function<void()> action) {
    co_await Wait{seconds};
    GameObject* object = player.get();
    // A player that StopAllSE has marked can still be reachable here, so pending destruction
    // counts as gone and the action is dropped.
    if (object == nullptr || object->IsDestroyPending()) co_return;
    GameObject::Destroy(object);
    if (action) action();
}

}  // namespace

void AudioManager::OnSingletonAwake() {
    actions::Music::Offer(this, this);
    gameObject()->DontDestroyOnLoad();
    if (!bgm) bgm = gameObject()->AddComponent<AudioSource>();
    bgm->SetOutputGroup(kBGMGroup);
    DataManager::SetMusic(this);
}

void AudioManager::Save(SaveStage, GameData& data) {
    data.bgm = CurrentBGMName();
}

void AudioManager::Restore(SaveStage, const GameData& data) {
    if (!data.bgm.empty())
        PlayBGM(data.bgm, true);
    else
        StopBGM();
}

AudioMixer* AudioManager::audioMixer() const {
    AudioBackend* backend = AudioBackend::Current();
    return backend ? &backend->mixer() : nullptr;
}

void AudioManager::StartFade(float from, float to, std::function<void()> done) {
    // Without this, a StopBGM fade still under way would finish later and clear the clip that a
    // following PlayBGM has set.
    if (fade_) fade_->Kill();
    AudioSource* player = bgm.get();
    if (player == nullptr) return;
    player->SetVolume(from);
    Ref<AudioSource> target = bgm;
    fade_ = Tweens::FromTo(
                [target](float v) {
                    if (AudioSource* p = target.get()) p->SetVolume(v);
                },
                from, to, kFadeSeconds)
                ->SetEase(Ease::Linear)
                ->SetTarget(player);
    if (done) fade_->OnComplete(std::move(done));
}

void AudioManager::PlayBGM(const std::string& bgmName, bool isLoop) {
    AudioSource* player = bgm.get();
    if (player == nullptr) {
        Log::Line("没有音乐播放器，无法播放 ", bgmName);
        return;
    }
    if (player->clip() && !bgmName.empty() && player->clip()->name() == bgmName) return;
    // Sets the volume to 0 at once, so the new clip starts silent and rises from there.
    StartFade(0.0f, 1.0f, {});
    player->SetClip(ResManager::GetBGM(bgmName));
    player->SetLoop(isLoop);
    player->Play();
}

void AudioManager::StopBGM() {
    Ref<AudioSource> target = bgm;
    StartFade(1.0f, 0.0f, [target] {
        if (AudioSource* p = target.get()) p->SetClip(nullptr);
    });
}

std::string AudioManager::CurrentBGMName() const {
    AudioSource* player = bgm.get();
    if (player == nullptr || !player->clip()) return "";
    return player->clip()->name();
}

// The player becomes a child of the manager's object, which is where StopAllSE looks for players
// to end.
GameObject* AudioManager::NewPlayer(const std::string& name) {
    GameObject* object = ResManager::LoadPrefabs(kSETemplate).Instantiate(gameObject());
    if (object == nullptr) {
        // The sound still plays when the template is missing from the assets.
        Log::Line("缺少音效模板 ", kSETemplate);
        object = GameObject::Create(name, gameObject());
    }
    object->SetName(name);
    // A template that brings its own AudioSource keeps its output group; only one added here is
    // put into "SE". Callers use the component without a null check, so it must exist on return.
    if (object->GetComponent<AudioSource>() == nullptr)
        object->AddComponent<AudioSource>()->SetOutputGroup(kSEGroup);
    return object;
}

GameObject* AudioManager::PlaySE(const std::string& seName, std::function<void()> action,
                                 bool isLoop) {
    if (seName.empty()) return nullptr;
    // The clip is looked up before a player is made, so a missing sound leaves no idle child
    // behind.
    auto clip = ResManager::GetSE(seName);
    if (!clip) {
        LogMissingSE(seName);
        return nullptr;
    }
    GameObject* object = NewPlayer(seName);
    AudioSource* player = object->GetComponent<AudioSource>();
    player->SetClip(clip);
    player->SetLoop(isLoop);
    player->SetVolume(audioSEVolume);
    player->Play();
    // A looping sound has no end to wait for: no coroutine starts, and the action is not used.
    if (!isLoop)
        StartCoroutine(IEFinishSE(Ref<GameObject>(object), clip->length(), std::move(action)));
    return object;
}

void AudioManager::PlayDialogSE(const std::string& seName) {
    GameObject* object = dialogSE_.get();
    // After StopAllSE the old player may linger until the frame ends. Reusing it would lose the
    // new voice with it, so a marked player is replaced.
    if (object == nullptr || object->IsDestroyPending()) {
        object = NewPlayer(kDialogPlayerName);
        dialogSE_ = Ref<GameObject>(object);
    }
    AudioSource* player = object->GetComponent<AudioSource>();
    auto clip = ResManager::GetSE(seName);
    // Stopping comes before the clip check, so a missing voice still cuts off the previous one.
    player->Stop();
    if (!clip) {
        LogMissingSE(seName);
        return;
    }
    player->SetClip(clip);
    player->SetVolume(audioSEVolume);
    player->Play();
}

void AudioManager::StopAllSE() {
    for (const auto& child : gameObject()->children()) {
        // Silence now; the objects themselves go at the end of the frame.
        for (AudioSource* player : child->GetComponents<AudioSource>()) player->Stop();
        GameObject::Destroy(child.get());
    }
}

void AudioManager::SetBGMVolume(float volume) {
    if (AudioMixer* mixer = audioMixer()) mixer->SetFloat("BGMVolume", volume);
}

void AudioManager::SetSEVolume(float volume) {
    audioSEVolume = volume;
}

float AudioManager::SliderToBGMVolume(float value) {
    // NaN is tested first because clamp would let it through; it counts as 0. The cube keeps the
    // middle of the slider audible: 0 gives -80 dB, 0.5 gives 0.125 x -80 = -10 dB, and 1 gives 0
    // dB.
    float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    float rest = 1.0f - v;
    return rest * rest * rest * -80.0f;
}

void AudioManager::SetVolumeBySlider(float value) {
    // Limited here as well because the sound volume takes v directly, without the curve: a value
    // of 1.5 gives 0 dB for music and 1 for sounds.
    float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    SetBGMVolume(SliderToBGMVolume(v));
    SetSEVolume(v);
}

void AudioManager::Bind(FieldBinder<AudioManager>& b) {
    b.Field("bgm", &AudioManager::bgm);
    b.Field("audioSEVolume", &AudioManager::audioSEVolume);
}

LANTERN_COMPONENT(AudioManager);

}  // namespace lantern
