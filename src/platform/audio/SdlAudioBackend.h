// SDL2_mixer playback: the device opened at 44.1 kHz stereo, one mixer channel per playing voice
// (more are allocated as needed), Mix_Volume from the effective volume, loops, pause, and voices
// that end when their channel finishes. A clip is made ready for the device when first played: PCM
// converted to the device format, a recipe rendered for it on a worker thread (its voice starts
// when that is done, at the position its clock has reached), OGG decoded by SDL_mixer. Those
// chunks are kept for the next play within a byte budget; past it, the ones used longest ago that
// no channel plays are dropped, and decoded again when played again. Positions come from the clock
// the engine advances.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceBackend.h"

namespace lantern {

class SdlAudioBackend : public VoiceBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kInitialChannels = 32;
    static constexpr std::size_t kChunkBudget = std::size_t(24) << 20;  // bytes of idle chunks

    // Opens the device (SDL_AUDIODRIVER=dummy works without hardware); null and `error` set if it
    // cannot be opened. Only one may be open at a time.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error = nullptr);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    int deviceFrequency() const { return frequency_; }
    int deviceChannels() const { return channels_; }
    int allocatedChannels() const { return static_cast<int>(channelUsed_.size()); }
    // Whether the voice is being played on a mixer channel (a clip that cannot be decoded is kept
    // by its clock only, as is a voice whose recipe is still being rendered).
    bool HasChannel(VoiceId voice) const { return playing_.count(voice) != 0; }
    // Seconds of sound the device has for `clip` once decoded (decodes it now); -1 if it cannot.
    double DecodedSeconds(const AudioClip& clip);
    // Bytes of device-ready sound held, and whether `clip`'s is among them.
    std::size_t chunkBytes() const { return chunkBytes_; }
    bool HasChunk(const AudioClip& clip) const { return chunks_.count(clip.id()) != 0; }
    // Bytes kept past the ones channels play (kChunkBudget unless set); applied at the next decode.
    void SetChunkBudget(std::size_t bytes) { budget_ = bytes; }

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
    // The clip in the device's format; reads only what is fixed once the device is open, so a
    // worker may call it.
    std::unique_ptr<Chunk> Decode(const AudioClip& clip) const;
    // The clip's chunk, kept; decoded now, or taken from its worker (waiting for it), if not held.
    Chunk* ChunkFor(const AudioClip& clip);
    // Output for a voice on a new channel from `chunk` (none: kept by its clock only).
    void Begin(Voice& v, Chunk* chunk);
    // Drops idle chunks, longest unused first, until the held bytes fit the budget; `keep` stays.
    void Trim(const Chunk* keep);
    int TakeChannel();
    // (Re)starts output on the voice's channel at its position; `loopAll` plays the whole clip
    // looped.
    void Start(Voice& v, Channel& c);

    int frequency_ = kFrequency;
    int channels_ = 2;
    int format_ = 0;
    std::map<std::uint64_t, std::unique_ptr<Chunk>> chunks_;  // by clip id; null entry: undecodable
    std::map<VoiceId, std::unique_ptr<Channel>> playing_;
    std::map<std::uint64_t, std::future<std::unique_ptr<Chunk>>> decoding_;  // by clip id
    std::set<VoiceId> waiting_;  // voices whose recipe is being rendered
    std::vector<bool> channelUsed_;
    std::size_t chunkBytes_ = 0;
    std::size_t budget_ = kChunkBudget;
    std::uint64_t useClock_ = 0;  // counts plays; a chunk's lastUse is the count at its last play
};

}  // namespace lantern
