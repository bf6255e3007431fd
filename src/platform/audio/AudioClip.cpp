// Clip loading: WAV through SDL_LoadWAV (no audio device needed) converted to 16-bit 44.1 kHz,
// OGG facts from its pages, synthesis recipes rendered by Synth. The cache maps paths to clips.
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "platform/app/Engine.h"
#include "platform/audio/AudioConvert.h"
#include "platform/audio/Synth.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"

namespace lantern {
namespace {

// Turns an asset path into a shared clip: Load checks a process-wide cache, tries candidate files
// by extension and lets LoadFile fill the clip. WAV samples are converted and kept in memory, Ogg
// files give only channels, rate and length, and recipes are measured at load but rendered when
// samples are asked for. Failures come back as null with a log line, and Load caches that null
// too, so a bad path is not tried again until ClearCache. FromPcm and LoadFile bypass the cache.
std::atomic<std::uint64_t> gNextClipId{1};

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;  // null entries: known missing
};

// Built on first use, so it does not depend on the initialisation order of other globals.
Cache& cache() {
    static Cache c;
    return c;
}

// Drops the folders and one known extension: "music/theme.ogg" gives "theme". The match is
// case-sensitive, so "Theme.OGG" keeps its ending.
std::string NameOf(const std::string& path) {
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    for (const char* ext : {".ogg", ".wav", ".synth"}) {
        // The strict size test keeps a file called just ".ogg" from ending up with an empty name.
        if (name.size() > std::strlen(ext) && name.ends_with(ext)) {
            name.resize(name.size() - std::strlen(ext));
            break;
        }
    }
    return name;
}

std::string ExtensionOf(const std::string& file) {
    auto dot = file.find_last_of('.');
    auto slash = file.find_last_of('/');
    // A dot before the last slash belongs to a folder: "pack.v2/theme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = file.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
}

// Builds the value byte by byte, so neither host byte order nor alignment matters. The casts come
// before the shifts because a byte promoted to int could overflow at << 24.
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint64_t Le64(const unsigned char* p) {
    return Le32(p) | std::uint64_t(Le32(p + 4)) << 32;
}

// Decodes a WAV file to interleaved 16-bit samples at 44.1 kHz, mono or stereo.
bool DecodeWav(const std::string& file, std::vector<std::int16_t>& pcm, int& channels,
               double& seconds, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands `rw` to SDL, which closes it on failure as well, so no path here may close it
    // again.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    const int frameBytes = int(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    // Duration comes from the source format, before resampling: 96000 bytes of 16-bit stereo at 48
    // kHz are 24000 frames, or 0.5 s. The guard avoids dividing by zero.
    seconds = frameBytes > 0 && wav.freq > 0 ? double(length / frameBytes) / wav.freq : 0.0;
    channels = wav.channels >= 2 ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    const bool ok =
        audio_detail::Convert({wav.format, wav.channels, wav.freq}, buffer, length,
                              {AUDIO_S16SYS, channels, AudioClip::kFrequency}, bytes, error);
    pcm.resize(bytes.size() / 2);
    if (!pcm.empty()) std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    SDL_FreeWAV(buffer);
    // Whole frames only.
    pcm.resize(pcm.size() - pcm.size() % std::size_t(channels));
    return ok;
}

// Errors name a recipe by its path under the assets when it has one.
std::string SynthLabel(const std::string& file, const std::string& resourcePath) {
    // A path asked for without its extension gets it back, so "ui/click" is reported as
    // "ui/click.synth".
    return resourcePath.empty()               ? file
           : resourcePath.ends_with(".synth") ? resourcePath
                                              : resourcePath + ".synth";
}

}  // namespace

namespace audio_detail {

int PcmFormat::frameBytes() const {
    return int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

// Converts whole frames only; a trailing partial frame is ignored, and input without a full frame
// succeeds with empty output. `out` is replaced, not appended to.
bool Convert(const PcmFormat& from, const std::uint8_t* in, std::size_t bytes, const PcmFormat& to,
             std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    const std::size_t frames = from.frameBytes() > 0 ? bytes / std::size_t(from.frameBytes()) : 0;
    if (frames == 0) return true;
    if (from.format == to.format && from.channels == to.channels && from.rate == to.rate) {
        out.assign(in, in + frames * std::size_t(from.frameBytes()));
        return true;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(SDL_AudioFormat(from.format), Uint8(from.channels), from.rate,
                           SDL_AudioFormat(to.format), Uint8(to.channels), to.rate);
    if (!stream) {
        error = SDL_GetError();
        return false;
    }
    // The resampler keeps back a little at a flush; silence after the end pushes all of the sound
    // out, and the output is cut to the input's duration.
    const std::size_t padFrames = std::size_t(from.rate) / 4 + 4096;
    // Signed formats rest at 0, unsigned 8-bit at 0x80; zero bytes there would be a loud step
    // instead of silence.
    std::vector<std::uint8_t> silence(padFrames * std::size_t(from.frameBytes()),
                                      SDL_AUDIO_ISSIGNED(from.format) ? 0 : 0x80);
    bool ok = SDL_AudioStreamPut(stream, in, int(frames * std::size_t(from.frameBytes()))) == 0 &&
              SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        std::vector<std::uint8_t> piece(65536);
        for (;;) {
            // A result of 0 means the stream is drained, a negative one an error; both end the
            // loop, but only the error clears `ok`.
            const int got = SDL_AudioStreamGet(stream, piece.data(), int(piece.size()));
            if (got < 0) ok = false;
            if (got <= 0) break;
            out.insert(out.end(), piece.begin(), piece.begin() + got);
        }
    }
    if (!ok) error = SDL_GetError();
    SDL_FreeAudioStream(stream);
    // One second at 48 kHz, 48000 frames, becomes 44100 frames, or 176400 bytes as 16-bit stereo.
    // The resize cuts off the padding or fills a shortfall with silence. It also runs after a
    // failure, so callers must go by the result, not by the size of `out`.
    const std::size_t want = std::size_t(std::llround(double(frames) * to.rate / from.rate)) *
                             std::size_t(to.frameBytes());
    out.resize(want, SDL_AUDIO_ISSIGNED(to.format) ? 0 : 0x80);
    return ok;
}

}  // namespace audio_detail

// Reads only the start and the end of the file: the first page identifies the codec, the last
// gives the length. Nothing is decoded.
bool ReadOggInfo(const std::string& file, OggInfo& info, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return (error = "cannot open the file"), false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    std::vector<unsigned char> head(std::size_t(std::min<std::streamoff>(size, 65536)));
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    if (head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0)
        return (error = "not an Ogg file"), false;
    const std::uint32_t serial = Le32(&head[14]);
    const std::size_t segments = head[26];
    // The fixed page header is 27 bytes, followed by one length byte per segment; with one segment
    // the packet starts at byte 28. The 19 bytes required after it cover every header field read
    // below.
    std::size_t packet = 27 + segments;
    if (packet + 19 > head.size()) return (error = "truncated Ogg header"), false;
    const unsigned char* p = &head[packet];
    std::int64_t preSkip = 0;
    if (p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        info.channels = p[11];
        info.frequency = int(Le32(p + 12));
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        info.channels = p[9];
        info.frequency = 48000;  // Opus always decodes at 48 kHz
        // Opus granule positions include the samples a decoder discards at the start, so they are
        // taken off the total: 96312 with a pre-skip of 312 leaves 96000 frames, 2 s.
        preSkip = p[10] | (p[11] << 8);
    } else {
        return (error = "not an Ogg Vorbis or Opus stream"), false;
    }
    if (info.channels <= 0 || info.frequency <= 0) return (error = "bad Ogg stream header"), false;

    // The last page of the stream holds the total sample count as its granule position.
    const std::streamoff tailSize = std::min<std::streamoff>(size, 65536 + 282);
    // An Ogg page is at most 65307 bytes, so this window can hold a complete final page. Smaller
    // files are read whole.
    std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
    // A stream left in a failed state would ignore the seek.
    in.clear();
    in.seekg(size - tailSize);
    in.read(reinterpret_cast<char*>(tail.data()), std::streamsize(tail.size()));
    // Searches backwards so the last matching page wins. Starting 27 bytes before the end keeps
    // every header read in bounds, and the stop at 0 sits in the body because an unsigned index
    // cannot go below it.
    for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 : 0;; --i) {
        // "OggS" can also occur inside audio data or on another stream's page; the version byte
        // and the serial number filter those out.
        if (std::memcmp(&tail[i], "OggS", 4) == 0 && tail[i + 4] == 0 &&
            Le32(&tail[i + 14]) == serial) {
            const std::uint64_t granule = Le64(&tail[i + 6]);
            // All bits set means that no packet ends on this page, so it carries no position and
            // the search goes on to an earlier one.
            if (granule != ~std::uint64_t(0)) {
                info.frames = std::max<std::int64_t>(0, std::int64_t(granule) - preSkip);
                return true;
            }
        }
        if (i == 0) break;
    }
    return (error = "no final Ogg page"), false;
}

// Writes a 44-byte PCM header and then the samples, all little-endian whatever the host.
bool WriteWav(const std::string& file, const std::vector<std::int16_t>& pcm, int channels,
              int frequency) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        const char b[2] = {char(v), char(v >> 8)};
        out.write(b, 2);
    };
    const std::uint32_t dataBytes = std::uint32_t(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(std::uint16_t(channels));
    u32(std::uint32_t(frequency));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    u32(std::uint32_t(frequency * channels * 2));
    u16(std::uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::int16_t s : pcm) u16(std::uint16_t(s));
    return bool(out);
}

// The atomic counter gives clips made on different threads distinct ids. A clip reloaded after
// ClearCache gets a new one.
AudioClip::AudioClip() : id_(gNextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<std::int16_t> pcm,
                                              int channels, int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->channels_ = channels >= 2 ? 2 : 1;
    clip->frequency_ = frequency > 0 ? frequency : kFrequency;
    // Drops an incomplete last frame: 5 stereo samples become 4, which is 2 frames.
    pcm.resize(pcm.size() - pcm.size() % std::size_t(clip->channels_));
    clip->frames_ = std::int64_t(pcm.size()) / clip->channels_;
    clip->seconds_ = double(clip->frames_) / clip->frequency_;
    clip->pcm_ = std::move(pcm);
    clip->path_ = name;
    clip->name_ = NameOf(name);
    return clip;
}

// The first call on a recipe renders it and concurrent callers wait for that; later calls return
// the stored samples. An Ogg clip from LoadFile gives an empty vector, since its audio is never
// decoded here.
const std::vector<std::int16_t>& AudioClip::pcm() const {
    if (format_ == Format::Synth) std::call_once(rendered_, [this] { pcm_ = Samples(); });
    return pcm_;
}

// Returns a copy, and for a recipe renders anew on each call without filling the stored samples;
// pcm() is the one that keeps them.
std::vector<std::int16_t> AudioClip::Samples() const {
    if (format_ != Format::Synth) return pcm_;
    // The recipe's problems were logged when it was loaded; a broken one renders as silence.
    return Synth::Render(recipe_, SynthLabel(file_, path_)).pcm;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file,
                                               const std::string& resourcePath) {
    const std::string ext = ExtensionOf(file);
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = resourcePath;
    clip->name_ = NameOf(resourcePath.empty() ? file : resourcePath);
    clip->file_ = file;
    std::string error;
    if (ext == ".wav") {
        clip->format_ = Format::Wav;
        if (!DecodeWav(file, clip->pcm_, clip->channels_, clip->seconds_, error)) {
            Log::Line("audio clip unreadable: ", file, " (", error, ")");
            return nullptr;
        }
        clip->frames_ = std::int64_t(clip->pcm_.size()) / clip->channels_;
    } else if (ext == ".ogg") {
        clip->format_ = Format::Ogg;
        OggInfo info;
        if (!ReadOggInfo(file, info, error)) {
            Log::Line("audio clip unreadable: ", file, " (", error, ")");
            return nullptr;
        }
        clip->frequency_ = info.frequency;
        clip->channels_ = info.channels;
        clip->frames_ = info.frames;
        clip->seconds_ = info.seconds();
    } else if (ext == ".synth") {
        clip->format_ = Format::Synth;
        auto text = ReadFileText(file);
        if (!text) {
            Log::Line("audio clip unreadable: ", file);
            return nullptr;
        }
        SynthResult r = Synth::Measure(*text, SynthLabel(file, resourcePath));
        // Recipe errors are logged but do not fail the load, unlike an unreadable WAV or Ogg file.
        for (const auto& e : r.errors) Log::Line("synth recipe ", e);
        clip->channels_ = r.channels;
        clip->frames_ = r.frames;
        clip->seconds_ = r.seconds();
        clip->recipe_ = std::move(*text);
    } else {
        Log::Line("audio clip unreadable: ", file, " (not .wav, .ogg or .synth)");
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Line("audio clip ", resourcePath, " asked for with no engine");
        return nullptr;
    }
    return Load(engine->resources(), resourcePath);
}

std::shared_ptr<AudioClip> AudioClip::Load(const Resources& resources,
                                           const std::string& resourcePath) {
    // The assets root is part of the key, so the same path under two roots gives two entries.
    const std::string key = resources.root() + '\n' + resourcePath;
    auto& c = cache();
    {
        // The lock is released before any file is read, so a slow load does not hold up other
        // lookups. A cached null is returned as it is.
        std::lock_guard lock(c.mutex);
        if (auto it = c.clips.find(key); it != c.clips.end()) return it->second;
    }
    std::vector<std::string> candidates;
    const std::string ext = ExtensionOf(resourcePath);
    if (ext == ".ogg" || ext == ".wav" || ext == ".synth") candidates.push_back(resourcePath);
    // "sfx/hit" tries .ogg, .wav, then .synth. "sfx/hit.wav" is tried as written first, then with
    // each ending added.
    for (const char* e : {".ogg", ".wav", ".synth"}) candidates.push_back(resourcePath + e);
    std::shared_ptr<AudioClip> clip;
    bool found = false;
    for (const auto& candidate : candidates) {
        if (resourcePath.empty() || !resources.Exists(candidate)) continue;
        found = true;
        clip = LoadFile(resources.PathOf(candidate), resourcePath);
        if (clip) break;  // an unreadable file (already logged) gives way to the next kind
    }
    // Files that exist but cannot be read were logged by LoadFile, so only a path with no
    // candidate, or an empty one, is reported here.
    if (!found) Log::Line("audio clip missing: ", resourcePath);
    std::lock_guard lock(c.mutex);
    // If another thread stored this key meanwhile, emplace keeps its entry and this clip is
    // dropped, so both callers share one clip.
    auto [it, inserted] = c.clips.emplace(key, clip);
    return it->second;
}

// Clips still held elsewhere live on through their shared pointers; only the cache's references
// go.
void AudioClip::ClearCache() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.clips.clear();
}

}  // namespace lantern
