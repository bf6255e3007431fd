// What the engine and audio players need of an audio device. The engine calls Update once per frame
// with the real (unscaled) frame time; players start voices on the backend and ask it about them.
// Two implementations: SdlAudioBackend (SDL2_mixer) and NullAudioBackend (no device: positions
// advance with Update's time, one-shot voices end at their clip's end). Both own an AudioMixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"

namespace lantern {

class AudioClip;

class AudioBackend {
public:
    using VoiceId = std::uint64_t;  // 0 is no voice; ids are never reused

    struct VoiceParams {
        bool loop = false;
        float volume = 1.0f;           // 0..1, before the group's gain
        std::string group = "Master";  // mixer group
        double startTime = 0.0;        // seconds into the clip
    };

    virtual ~AudioBackend() = default;

    // Advances playback by `unscaledDelta` seconds of real time, ends finished voices and applies
    // mixer changes. Called by the engine once per frame.
    virtual void Update(float unscaledDelta) = 0;
    virtual const char* name() const = 0;  // "sdl", "null"

    // Starts `clip` on a new voice; returns 0 when nothing can play (no clip).
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetGroup(VoiceId voice, const std::string& group) = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;
    virtual void StopAll() = 0;

    // A voice is alive from Play until Stop or, for a one-shot, its end; pausing keeps it alive.
    virtual bool IsAlive(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    virtual double Position(VoiceId voice) const = 0;  // seconds into the clip, 0 if not alive
    virtual float EffectiveVolume(VoiceId voice) const = 0;  // volume x group gain, 0 if not alive
    virtual int AliveCount() const = 0;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    // The backend for the program: the null one when headless or when the SDL device cannot be
    // opened (one log line says why), else SDL2_mixer at 44.1 kHz.
    static std::unique_ptr<AudioBackend> CreateDefault(bool headless);
    static std::unique_ptr<AudioBackend> CreateNull();
    // The current engine's backend; installs the null backend if the engine has none. Null when
    // there is no engine.
    static AudioBackend* Current();

protected:
    AudioMixer mixer_;
};

}  // namespace lantern
