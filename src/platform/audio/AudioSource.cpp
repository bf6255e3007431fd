// Audio players: thin state over a backend voice.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

// Turns the component's settings into calls on one voice of the current backend. Zero in voice_
// means there is no voice: Play stores a new id and Stop clears it. The setters keep their value
// here and also pass it to an existing voice, so settings made while stopped reach the next Play
// through VoiceParams. A one-shot that ends by itself leaves its id in voice_, so isPlaying and
// effectiveVolume also ask the backend whether the voice is alive.
AudioSource::~AudioSource() {
    // Never installs a backend while tearing down.
    if (Engine* engine = Engine::Current(); voice_ && engine && engine->audio())
        engine->audio()->Stop(voice_);
}

AudioBackend* AudioSource::Backend() const {
    return AudioBackend::Current();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip already held leaves its playback running.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

bool AudioSource::SetClipPath(const std::string& resourcePath) {
    auto clip = resourcePath.empty() ? nullptr : AudioClip::Load(resourcePath);
    SetClip(clip);
    return clip != nullptr;
}

std::string AudioSource::clipPath() const {
    return clip_ ? clip_->path() : std::string();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_)
        if (AudioBackend* b = Backend()) b->SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would return it unchanged.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (voice_)
        if (AudioBackend* b = Backend()) b->SetVolume(voice_, volume_);
}

void AudioSource::SetOutputGroup(std::string group) {
    group_ = group.empty() ? "Master" : std::move(group);
    if (voice_)
        if (AudioBackend* b = Backend()) b->SetGroup(voice_, group_);
}

void AudioSource::Play() {
    AudioBackend* b = Backend();
    if (!b) return;
    // The old voice ends before the checks below, so a call without a clip or on an inactive
    // player still leaves the player silent.
    if (voice_) b->Stop(voice_);
    voice_ = 0;
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Line("audio: cannot play ", clip_->name(), " on an inactive player",
                  gameObject() ? " (" + gameObject()->name() + ")" : std::string());
        return;
    }
    AudioBackend::VoiceParams params;
    params.loop = loop_;
    params.volume = volume_;
    params.group = group_;
    voice_ = b->Play(clip_, params);
}

void AudioSource::Stop() {
    if (!voice_) return;
    if (AudioBackend* b = Backend()) b->Stop(voice_);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (voice_)
        if (AudioBackend* b = Backend()) b->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (voice_)
        if (AudioBackend* b = Backend()) b->SetPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    AudioBackend* b = Backend();
    return b && b->IsAlive(voice_) && !b->IsPaused(voice_);
}

bool AudioSource::isPaused() const {
    if (!voice_) return false;
    AudioBackend* b = Backend();
    return b && b->IsPaused(voice_);
}

float AudioSource::time() const {
    if (!voice_) return 0.0f;
    AudioBackend* b = Backend();
    return b ? static_cast<float>(b->Position(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!voice_) return;
    // With zero as the first argument, std::max turns NaN into zero as well as negative times.
    if (AudioBackend* b = Backend()) b->Seek(voice_, std::max(0.0f, seconds));
}

float AudioSource::effectiveVolume() const {
    AudioBackend* b = Backend();
    if (!b) return 0.0f;
    if (voice_ && b->IsAlive(voice_)) return b->EffectiveVolume(voice_);
    // Without a live voice the value is worked out here: volume 0.5 in a group whose gain is 0.1
    // gives 0.05.
    return volume_ * b->mixer().GroupGain(group_);
}

// Template values go through the setters, so clamping, clip loading and the fall back to Master
// for an empty group apply to them too.
void AudioSource::Bind(FieldBinder<AudioSource>& b) {
    b.Property<std::string>("clip", [](AudioSource& s, std::string path) { s.SetClipPath(path); });
    b.Property<bool>("loop", [](AudioSource& s, bool loop) { s.SetLoop(loop); });
    b.Property<float>("volume", [](AudioSource& s, float volume) { s.SetVolume(volume); });
    b.Property<bool>("playOnAwake", [](AudioSource& s, bool play) { s.SetPlayOnAwake(play); });
    b.Property<std::string>("group",
                            [](AudioSource& s, std::string group) { s.SetOutputGroup(group); });
}

void AudioSource::OnEnable() {
    // This is the only place that reads playOnAwake_, so setting the flag or a clip on a player
    // that is already enabled starts nothing until it is enabled again.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

LANTERN_COMPONENT(AudioSource)

}  // namespace lantern
