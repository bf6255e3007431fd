// Shared voice bookkeeping, the null backend and the default factory.
#include "platform/audio/VoiceBackend.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"

namespace lantern {
namespace {
// A clock this close to the end counts as at the end (frame times are floats).
constexpr double kEndEpsilon = 1e-5;
// Ids are unique across backends, so a player holding an id from a replaced backend never reaches
// another player's voice.
std::atomic<AudioBackend::VoiceId> gNextVoice{1};
}  // namespace

float VoiceBackend::GainOf(const std::string& group) {
    // The set insertion comes last in the test, so a missing group is logged on first use only. An
    // empty name skips the message.
    if (!group.empty() && !mixer_.HasGroup(group) && unknownGroups_.insert(group).second)
        Log::Line("audio mixer: no group ", group, ", playing through Master");
    return mixer_.GroupGain(group);
}

AudioBackend::VoiceId VoiceBackend::Play(std::shared_ptr<const AudioClip> clip,
                                         const VoiceParams& params) {
    // Ids start at 1, so 0 can tell the caller that nothing was started.
    if (!clip) return 0;
    Voice v;
    v.id = gNextVoice++;
    v.length = clip->lengthSeconds();
    v.clip = std::move(clip);
    v.loop = params.loop;
    v.volume = std::clamp(params.volume, 0.0f, 1.0f);
    v.group = params.group;
    // A start time beyond the clip lands on its end, so a one-shot started there reaches its clock
    // end in the first unpaused Update.
    v.position = std::clamp(params.startTime, 0.0, v.length);
    v.effective = v.volume * GainOf(v.group);
    // The hook gets the stored voice, not the local one. Map nodes keep their address, so that
    // reference holds until the voice is erased.
    auto [it, inserted] = voices_.emplace(v.id, std::move(v));
    OnStart(it->second);
    return it->first;
}

void VoiceBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    OnStop(it->second);
    voices_.erase(it);
}

void VoiceBackend::StopAll() {
    // The hooks run inside the walk over the map, so an OnStop override must not erase voices.
    for (auto& [id, v] : voices_) OnStop(v);
    voices_.clear();
}

void VoiceBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    OnPause(it->second);
}

void VoiceBackend::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.loop == loop) return;
    it->second.loop = loop;
    OnLoop(it->second);
}

void VoiceBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    // A volume of 0.5 in a group with gain 0.5 gives 0.25. The new value is stored before OnVolume
    // runs, so the hook can read it.
    const float effective = it->second.volume * GainOf(it->second.group);
    if (effective != it->second.effective) {
        it->second.effective = effective;
        OnVolume(it->second);
    }
}

void VoiceBackend::SetGroup(VoiceId voice, const std::string& group) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.group = group;
    // The volume is unchanged; the call recomputes the effective volume with the new group's gain
    // and notifies the device only if it differs.
    SetVolume(voice, it->second.volume);
}

void VoiceBackend::Seek(VoiceId voice, double seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.position = std::clamp(seconds, 0.0, it->second.length);
    it->second.overrun = 0.0;
    OnSeek(it->second);
}

bool VoiceBackend::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

double VoiceBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    // An unknown voice reads as 0, the same as one at its start; IsAlive tells them apart.
    return it == voices_.end() ? 0.0 : it->second.position;
}

float VoiceBackend::EffectiveVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.effective;
}

void VoiceBackend::Update(float unscaledDelta) {
    const double dt = std::max(0.0f, unscaledDelta);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        bool alive = true;
        if (!v.paused) {
            bool clockEnded = false;
            v.position += dt;
            // An empty clip has no time to advance through: a loop stays at 0 and a one-shot ends.
            // This also keeps a zero divisor out of fmod below.
            if (v.length <= 0.0) {
                v.position = 0.0;
                clockEnded = !v.loop;
            } else if (v.loop) {
                // The remainder carries over: with length 2.0, a step of 0.3 from 1.9 reaches 2.2
                // and wraps to 0.2.
                if (v.position >= v.length - kEndEpsilon)
                    v.position = std::fmod(v.position, v.length);
                // A position just short of the end passes through fmod unchanged, so it is wrapped
                // to 0 here.
                if (v.position >= v.length - kEndEpsilon) v.position = 0.0;
            } else if (v.position >= v.length - kEndEpsilon) {
                // The position is set back to the end each time, so later updates add just their
                // own step: length 1.0 and steps of 0.3 from 0.9 give an overrun of 0.2, then 0.5.
                v.overrun += v.position - v.length;
                v.position = v.length;
                clockEnded = true;
            }
            // An override may keep the voice past its clock end or end it sooner. Paused voices
            // skip this and stay alive.
            alive = Continue(v, clockEnded);
        }
        // Read again in each update, for paused voices too, so a changed mixer gain reaches voices
        // already playing.
        const float effective = v.volume * GainOf(v.group);
        if (alive && effective != v.effective) {
            v.effective = effective;
            OnVolume(v);
        }
        if (alive) {
            ++it;
        } else {
            // The hook needs the voice intact, so it runs before the erase, which yields the next
            // iterator.
            OnStop(v);
            it = voices_.erase(it);
        }
    }
}

std::unique_ptr<AudioBackend> AudioBackend::CreateNull() {
    return std::make_unique<NullAudioBackend>();
}

std::unique_ptr<AudioBackend> AudioBackend::CreateDefault(bool headless) {
    if (headless) return CreateNull();
    std::string error;
    if (auto sdl = SdlAudioBackend::Open(&error)) return sdl;
    Log::Line("audio device unavailable (", error, "): playing silently");
    return CreateNull();
}

AudioBackend* AudioBackend::Current() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // An engine without a backend is given the silent one on first use. Without an engine the
    // result is null, which callers must check.
    if (!engine->audio()) engine->SetAudio(CreateNull());
    return engine->audio();
}

}  // namespace lantern
