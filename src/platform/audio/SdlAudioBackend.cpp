// SDL2_mixer backend.
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioConvert.h"
#include "platform/core/Log.h"

namespace lantern {
namespace {
// Plays voices on SDL_mixer channels, from clips decoded to the device's format and cached by clip
// id. OnStart begins a voice at once or, for a recipe not yet in the cache, runs Decode on a
// worker and parks the voice in waiting_ until Continue finds the result. Begin takes a channel
// and enters the voice in playing_; OnStop gives the channel back. A voice missing from playing_
// makes no sound but may still run by its clock, so the other hooks skip it.
bool gDeviceOpen = false;
// A one-shot the device still plays this long after its clock ended is stopped (a stalled device).
constexpr double kMaxOverrun = 1.0;

// Half volume gives 64 of SDL_mixer's 128 steps. A group above 0 dB can push the effective volume
// past 1, which is cut to full volume here.
int MixVolume(float effective) {
    return static_cast<int>(std::lround(std::clamp(effective, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// The view points into data, and channels hold the address of the Mix_Chunk, so a chunk stays in
// place on the heap and must outlive its playback; users keeps Trim from dropping it.
struct SdlAudioBackend::Chunk {
    std::vector<Uint8> data;  // converted PCM, viewed by `view`
    Mix_Chunk view{};
    Mix_Chunk* loaded = nullptr;  // decoded by SDL_mixer (OGG)
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
    int users = 0;  // channels playing it
    Mix_Chunk* get() { return loaded ? loaded : &view; }
    ~Chunk() {
        if (loaded) Mix_FreeChunk(loaded);
    }
};

// SDL_mixer reads tail by address while the channel plays, so this object may go only after the
// channel is halted.
struct SdlAudioBackend::Channel {
    int index = -1;
    Chunk* chunk = nullptr;
    Mix_Chunk tail{};  // the rest of the clip from a start position
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (gDeviceOpen) return fail("an SDL audio backend is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    Mix_Init(MIX_INIT_OGG);  // without it OGG clips fail to decode, which is logged when played
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the shutdown calls, which could replace it.
        std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Uint16 format = AUDIO_S16SYS;
    // The device may differ from what was asked for, so conversion and byte offsets use the values
    // read back here.
    Mix_QuerySpec(&backend->frequency_, &format, &backend->channels_);
    backend->format_ = format;
    backend->channelUsed_.assign(std::size_t(Mix_AllocateChannels(kInitialChannels)), false);
    gDeviceOpen = true;
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    decoding_.clear();  // waits for the renders under way
    waiting_.clear();
    // Channels are halted before the tails and samples they read are freed.
    Mix_HaltChannel(-1);
    playing_.clear();
    chunkBytes_ = 0;
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

std::unique_ptr<SdlAudioBackend::Chunk> SdlAudioBackend::Decode(const AudioClip& clip) const {
    auto chunk = std::make_unique<Chunk>();
    if (clip.hasPcm()) {
        // A recipe is rendered for this conversion only, so its samples are held once, here.
        std::vector<std::int16_t> rendered;
        if (clip.format() == AudioClip::Format::Synth) rendered = clip.Samples();
        const auto& pcm = clip.format() == AudioClip::Format::Synth ? rendered : clip.pcm();
        std::string error;
        if (!audio_detail::Convert({AUDIO_S16SYS, clip.channels(), clip.frequency()},
                                   reinterpret_cast<const std::uint8_t*>(pcm.data()),
                                   pcm.size() * sizeof(std::int16_t),
                                   {std::uint16_t(format_), channels_, frequency_}, chunk->data,
                                   error)) {
            Log::Line("audio clip not convertible for the device: ", clip.path(), " (", error, ")");
            chunk.reset();
        }
        if (chunk) {
            // Zero tells SDL_mixer that it does not own the buffer; data does.
            chunk->view.allocated = 0;
            chunk->view.abuf = chunk->data.data();
            chunk->view.alen = Uint32(chunk->data.size());
            chunk->view.volume = MIX_MAX_VOLUME;
        }
    } else {
        chunk->loaded = Mix_LoadWAV_RW(SDL_RWFromFile(clip.file().c_str(), "rb"), 1);
        if (!chunk->loaded) {
            Log::Line("audio clip undecodable: ", clip.file(), " (", Mix_GetError(), ")");
            chunk.reset();
        }
    }
    return chunk;
}

SdlAudioBackend::Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.get();
    std::unique_ptr<Chunk> chunk;
    if (auto job = decoding_.find(clip.id()); job != decoding_.end()) {
        // Waits if the worker is still rendering, as can happen when DecodedSeconds asks early.
        chunk = job->second.get();
        decoding_.erase(job);
    } else {
        chunk = Decode(clip);
    }
    Chunk* raw = chunk.get();
    if (raw) {
        raw->bytes = raw->get()->alen;
        chunkBytes_ += raw->bytes;
    }
    // A failed decode is stored as null, so the clip is neither tried nor logged again on later
    // calls.
    chunks_[clip.id()] = std::move(chunk);
    // The new chunk has no users yet, so it is named here to keep it from being dropped at once.
    Trim(raw);
    return raw;
}

// Drops the least recently started idle chunks until the total fits. With a budget of 100, a
// playing chunk of 60 and idle ones of 30 (use 3) and 40 (use 5), only the 30 goes. If everything
// left is in use, the total stays over budget.
void SdlAudioBackend::Trim(const Chunk* keep) {
    while (chunkBytes_ > budget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            const Chunk* c = it->second.get();
            if (!c || c == keep || c->users > 0) continue;
            if (oldest == chunks_.end() || c->lastUse < oldest->second->lastUse) oldest = it;
        }
        if (oldest == chunks_.end()) return;
        chunkBytes_ -= oldest->second->bytes;
        chunks_.erase(oldest);
    }
}

double SdlAudioBackend::DecodedSeconds(const AudioClip& clip) {
    Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1.0;
    const int frameBytes = int(SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
    // For 16-bit stereo at 44100 Hz a frame is 4 bytes, so 176400 bytes make one second.
    return double(chunk->get()->alen / Uint32(frameBytes)) / frequency_;
}

int SdlAudioBackend::TakeChannel() {
    for (std::size_t i = 0; i < channelUsed_.size(); ++i) {
        if (!channelUsed_[i]) {
            channelUsed_[i] = true;
            return int(i);
        }
    }
    const int before = int(channelUsed_.size());
    const int now = Mix_AllocateChannels(std::max(kInitialChannels, before * 2));
    channelUsed_.resize(std::size_t(std::max(now, before)), false);
    if (now <= before) return -1;
    // The first new channel has the old count as its index: growing from 32 to 64 hands out 32.
    channelUsed_[std::size_t(before)] = true;
    return before;
}

void SdlAudioBackend::Start(Voice& v, Channel& c) {
    Mix_Chunk* whole = c.chunk->get();
    const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(format_) / 8) * Uint32(channels_);
    // Rounding to a whole frame before scaling to bytes keeps the channels aligned: 1.5 s of
    // 16-bit stereo at 44100 Hz is 66150 frames, or byte 264600.
    Uint32 offset = Uint32(std::llround(v.position * frequency_)) * frameBytes;
    offset = std::min(offset, whole->alen - whole->alen % frameBytes);
    // On a restart the channel may still be reading c.tail, which is rewritten below.
    Mix_HaltChannel(c.index);
    if (offset == 0) {
        Mix_PlayChannel(c.index, whole, v.loop ? -1 : 0);
    } else {
        // From the middle: the rest once; a looping voice goes on with the whole clip (Continue).
        c.tail.allocated = 0;
        c.tail.abuf = whole->abuf + offset;
        c.tail.alen = whole->alen - offset;
        c.tail.volume = MIX_MAX_VOLUME;
        Mix_PlayChannel(c.index, &c.tail, 0);
    }
    Mix_Volume(c.index, MixVolume(v.effective));
    // Mix_PlayChannel starts a channel unpaused, so the pause has to be applied after it.
    if (v.paused) Mix_Pause(c.index);
}

void SdlAudioBackend::OnStart(Voice& v) {
    const std::uint64_t id = v.clip->id();
    if (v.clip->format() == AudioClip::Format::Synth && chunks_.count(id) == 0) {
        // Rendering a recipe takes tens of milliseconds a minute of sound: it is done on a worker,
        // and the voice, kept by its clock meanwhile, starts at its position when it is ready.
        if (decoding_.count(id) == 0) {
            // Voices of the same clip share one job. The lambda holds its own copy of the clip
            // pointer, so the worker does not depend on the voice.
            decoding_[id] =
                std::async(std::launch::async, [this, clip = v.clip] { return Decode(*clip); });
        }
        waiting_.insert(v.id);
        return;
    }
    Begin(v, ChunkFor(*v.clip));
}

void SdlAudioBackend::Begin(Voice& v, Chunk* chunk) {
    if (!chunk || chunk->get()->alen == 0) return;  // kept by its clock only
    const int index = TakeChannel();
    if (index < 0) {
        Log::Line("audio: no free mixer channel for ", v.clip->path());
        return;
    }
    auto c = std::make_unique<Channel>();
    c->index = index;
    c->chunk = chunk;
    ++chunk->users;
    chunk->lastUse = ++useClock_;
    Start(v, *c);
    playing_[v.id] = std::move(c);
}

void SdlAudioBackend::OnStop(Voice& v) {
    // Only the voice stops waiting; the render goes on, and its job stays in decoding_ for the
    // next ChunkFor.
    waiting_.erase(v.id);
    auto it = playing_.find(v.id);
    if (it == playing_.end()) return;
    Mix_HaltChannel(it->second->index);
    channelUsed_[std::size_t(it->second->index)] = false;
    --it->second->chunk->users;
    playing_.erase(it);
}

void SdlAudioBackend::OnPause(Voice& v) {
    auto it = playing_.find(v.id);
    if (it == playing_.end()) return;
    if (v.paused)
        Mix_Pause(it->second->index);
    else
        Mix_Resume(it->second->index);
}

void SdlAudioBackend::OnVolume(Voice& v) {
    auto it = playing_.find(v.id);
    if (it != playing_.end()) Mix_Volume(it->second->index, MixVolume(v.effective));
}

void SdlAudioBackend::OnLoop(Voice& v) {
    // Looping on: the channel is restarted looped when it finishes (Continue). Looping off: play
    // what is left of the current pass once.
    auto it = playing_.find(v.id);
    if (it != playing_.end() && !v.loop) Start(v, *it->second);
}

void SdlAudioBackend::OnSeek(Voice& v) {
    auto it = playing_.find(v.id);
    if (it != playing_.end()) Start(v, *it->second);
}

// Returns whether the voice goes on. One still waiting for its render, or without a channel, lasts
// as long as its clock.
bool SdlAudioBackend::Continue(Voice& v, bool clockEnded) {
    if (waiting_.count(v.id) != 0) {
        auto job = decoding_.find(v.clip->id());
        const bool ready =
            job == decoding_.end() ||
            job->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!ready || clockEnded) return !clockEnded;
        waiting_.erase(v.id);
        Begin(v, ChunkFor(*v.clip));
    }
    auto it = playing_.find(v.id);
    if (it == playing_.end()) return !clockEnded;
    Channel& c = *it->second;
    // The device may lag behind the clock: after the clock ends, an overrun of 0.4 s is let play
    // out, while 1.2 s ends the voice.
    if (Mix_Playing(c.index)) return !(clockEnded && v.overrun > kMaxOverrun);
    if (v.loop) {
        // Reached when a looping voice's single pass, from a middle position or begun before
        // looping was turned on, has run out.
        Mix_PlayChannel(c.index, c.chunk->get(), -1);
        Mix_Volume(c.index, MixVolume(v.effective));
        return true;
    }
    return false;
}

}  // namespace lantern
