// Music and sound effects. One looping music player that fades in and out, a short-lived player
// per sound effect (made from the object template "Audio/SE" under the manager's object), and one
// reusable player, the child "DialogSE", for dialog voices. The manager's object survives scene
// changes, so music runs on from the start menu into the game. A save records the music of the
// moment and a load plays it again: the manager takes part in them as the music participant of
// the game-state store (DataManager::SetMusic). Main thread only.
//
//     AudioManager::Instance()->PlayBGM("主界面", true);
//     AudioManager::Instance()->PlaySE("道具1", [] { ... }, false);
#pragma once

#include <functional>
#include <string>

#include "core/Singleton.h"
#include "events/EventActions.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "state/SaveParticipant.h"

namespace lantern {

class AudioMixer;
template <class T>
class FieldBinder;

// It is the event engine's music.
class AudioManager : public Singleton<AudioManager>, public actions::Music, public SaveParticipant {
public:
    // The music player, set in the layout; when the layout leaves it empty the manager adds one
    // to its own object (never a child, which StopAllSE would destroy). It plays into "BGM".
    Ref<AudioSource> bgm;
    // Volume (0 to 1) given to every sound effect when it starts.
    float audioSEVolume = 1.0f;

    // The mixer of the engine's audio backend, whose "BGMVolume" sets the music level; none when
    // there is no engine.
    AudioMixer* audioMixer() const;

    // Fades the music in over 1 s and plays `bgmName`, unless that clip is already loaded in the
    // music player (then nothing changes). A name without a clip leaves the player silent.
    void PlayBGM(const std::string& bgmName, bool isLoop);
    // Fades the music out over 1 s from full volume, then removes the clip (no music playing).
    void StopBGM();

    void PlaySound(const std::string& name) override { PlaySE(name); }
    void PlayMusic(const std::string& name) override { PlayBGM(name, true); }
    void StopMusic() override { StopBGM(); }
    // The name of the clip loaded in the music player, "" when none.
    std::string CurrentBGMName() const;

    // Plays a sound effect on a player of its own and returns that player's object (null when
    // nothing plays: an empty name or a missing clip, which is logged as "<name> 音效不存在").
    // A one-shot's player is destroyed after the clip's length in game time, and then `action`
    // runs, unless the player was destroyed before (StopAllSE). A looping sound plays until its
    // player is destroyed.
    GameObject* PlaySE(const std::string& seName, std::function<void()> action = {},
                       bool isLoop = false);
    // Plays a dialog voice on the child "DialogSE" (made on first use), cutting off the previous
    // voice.
    void PlayDialogSE(const std::string& seName);
    // Silences and destroys every child of the manager's object: every sound-effect player,
    // looping ones and the dialog player included. Pending completion actions never run.
    void StopAllSE();

    // Sets the mixer parameter "BGMVolume" (decibels).
    void SetBGMVolume(float volume);
    // Sets the volume of sounds started from now on; sounds already playing keep theirs.
    void SetSEVolume(float volume);

    // The volume sliders' curve: "BGMVolume" = (1 - v)^3 x (-80) dB for a slider value v in 0..1.
    static float SliderToBGMVolume(float value);
    // Applies a volume slider's value: the music level by the curve above, sound volume v.
    void SetVolumeBySlider(float value);

    // Saving puts the name of the clip loaded in the music player into the record; loading plays
    // the record's music again, looping, or fades the music out when the record has none.
    void Save(SaveStage stage, GameData& data) override;
    void Restore(SaveStage stage, const GameData& data) override;

    // Template fields: "bgm" (the music player), "audioSEVolume".
    static void Bind(FieldBinder<AudioManager>& b);

protected:
    void OnSingletonAwake() override;

private:
    GameObject* NewPlayer(const std::string& name);
    void StartFade(float from, float to, std::function<void()> done);

    TweenHandle fade_;
    Ref<GameObject> dialogSE_;
};

}  // namespace lantern
