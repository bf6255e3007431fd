// The voice bookkeeping both backends share: ids, loop and pause state, the playback clock (real
// time from Update), effective volumes from the mixer, and the end of one-shot voices. A device
// backend overrides the hooks to drive its channels; the null backend uses it as it is.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace lantern {

class VoiceBackend : public AudioBackend {
public:
    ~VoiceBackend() override = default;

    void Update(float unscaledDelta) override;
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetGroup(VoiceId voice, const std::string& group) override;
    void Seek(VoiceId voice, double seconds) override;
    void StopAll() override;

    bool IsAlive(VoiceId voice) const override { return voices_.count(voice) != 0; }
    bool IsPaused(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    float EffectiveVolume(VoiceId voice) const override;
    int AliveCount() const override { return static_cast<int>(voices_.size()); }

protected:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        double length = 0.0;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
        std::string group;
        double position = 0.0;  // seconds into the clip
        double overrun = 0.0;   // seconds past the end of a one-shot that the device still plays
        float effective = 0.0f;
    };

    // Device hooks. OnStart begins output at voice.position; OnStop releases it.
    virtual void OnStart(Voice&) {}
    virtual void OnStop(Voice&) {}
    virtual void OnPause(Voice&) {}
    virtual void OnVolume(Voice&) {}
    virtual void OnLoop(Voice&) {}
    virtual void OnSeek(Voice&) {}
    // Called from Update for a voice that is not paused. `clockEnded` tells that the clock has
    // reached the end of a one-shot. Returns whether the voice goes on. The default ends it by the
    // clock alone.
    virtual bool Continue(Voice&, bool clockEnded) { return !clockEnded; }

    std::map<VoiceId, Voice> voices_;

private:
    float GainOf(const std::string& group);
    std::set<std::string> unknownGroups_;
};

}  // namespace lantern
