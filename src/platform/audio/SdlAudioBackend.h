// SDL2_mixer playback: the device opened at 44.1 kHz stereo, one mixer channel per playing voice
// (more are allocated as needed), Mix_Volume from the effective volume, loops, pause, and voices
// that end when their channel finishes. PCM clips are converted to the device format once; OGG
// clips are decoded by SDL_mixer on first play. Positions come from the clock the engine advances.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/VoiceBackend.h"

namespace lantern {

class SdlAudioBackend : public VoiceBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kInitialChannels = 32;

    // Opens the device (SDL_AUDIODRIVER=dummy works without hardware); null and `error` set if it
    // cannot be opened. Only one may be open at a time.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error = nullptr);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    int deviceFrequency() const { return frequency_; }
    int deviceChannels() const { return channels_; }
    int allocatedChannels() const { return static_cast<int>(channelUsed_.size()); }
    // Whether the voice is being played on a mixer channel (a clip that cannot be decoded is kept
    // by its clock only).
    bool HasChannel(VoiceId voice) const { return playing_.count(voice) != 0; }
    // Seconds of sound the device has for `clip` once decoded (decodes it now); -1 if it cannot.
    double DecodedSeconds(const AudioClip& clip);

protected:
    void OnStart(Voice& v) override;
    void OnStop(Voice& v) override;
    void OnPause(Voice& v) override;
    void OnVolume(Voice& v) override;
    void OnLoop(Voice& v) override;
    void OnSeek(Voice& v) override;
    bool Continue(Voice& v, bool clockEnded) override;

private:
    struct Chunk;
    struct Channel;
    SdlAudioBackend() = default;
    Chunk* ChunkFor(const AudioClip& clip);
    int TakeChannel();
    // (Re)starts output on the voice's channel at its position; `loopAll` plays the whole clip
    // looped.
    void Start(Voice& v, Channel& c);

    int frequency_ = kFrequency;
    int channels_ = 2;
    int format_ = 0;
    std::map<std::uint64_t, std::unique_ptr<Chunk>> chunks_;  // by clip id; null entry: undecodable
    std::map<VoiceId, std::unique_ptr<Channel>> playing_;
    std::vector<bool> channelUsed_;
};

}  // namespace lantern
