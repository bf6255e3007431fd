// An audio player on an engine object: a clip, loop, volume (0..1), an output mixer group, and
// Play / Stop / Pause / UnPause. Playback runs in real time (the time scale does not slow it); a
// one-shot stops by itself at the end of its clip. It plays through the current engine's backend,
// whichever that is. With playOnAwake it starts each time it is enabled; disabling or destroying
// it stops it. Registered for object templates as "AudioSource".
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace lantern {

class AudioClip;
template <class T>
class FieldBinder;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops playback (as removing it does).
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Loads the clip by resource path ("Audio/SE/嘘"); false (clip removed) if it is missing.
    bool SetClipPath(const std::string& resourcePath);
    // The clip's resource path, or empty.
    std::string clipPath() const;

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    const std::string& outputGroup() const { return group_; }
    void SetOutputGroup(std::string group);

    // Starts the clip from the beginning (restarting it if it plays).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Playing and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Playback position in seconds (0 when stopped); setting it while playing seeks.
    float time() const;
    void SetTime(float seconds);
    // volume x the group's gain while playing; the same from the mixer when stopped.
    float effectiveVolume() const;

    // Template fields: "clip" (resource path), "loop", "volume", "playOnAwake", "group".
    static void Bind(FieldBinder<AudioSource>& b);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioBackend* Backend() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool playOnAwake_ = false;
    std::string group_ = "Master";
    AudioBackend::VoiceId voice_ = 0;
};

}  // namespace lantern
