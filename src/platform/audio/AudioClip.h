// A sound by resource path ("Audio/BGM/第三章1", "Audio/SE/嘘"): its name, length, format and, for
// WAV files and synthesis recipes, its samples as 16-bit PCM. OGG files are not decoded here: their
// length, rate and channels come from the Ogg headers, and the SDL backend decodes them itself, so
// a clip's length is known with or without an audio device. A recipe is only measured when loaded
// and rendered when its samples are first asked for: a run without an audio device never renders
// one, and a start loads its clips without the cost of their samples.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lantern {

class Resources;

class AudioClip {
public:
    enum class Format { Pcm, Wav, Ogg, Synth };
    static constexpr int kFrequency = 44100;  // rate of decoded and synthesized PCM

    // The clip at `resourcePath` under the current engine's assets: the first of "<path>.ogg",
    // "<path>.wav", "<path>.synth" (or the path itself when it names one of these files). Clips are
    // cached by path. A missing clip gives null and one log line (later calls for it stay quiet).
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    static std::shared_ptr<AudioClip> Load(const Resources& resources,
                                           const std::string& resourcePath);
    // Reads one file (.wav, .ogg or .synth) without the cache; null and a log line if unreadable.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file,
                                               const std::string& resourcePath);
    // A clip of interleaved 16-bit samples.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<std::int16_t> pcm,
                                              int channels, int frequency = kFrequency);
    static void ClearCache();

    const std::string& name() const { return name_; }  // last part of the path, no extension
    const std::string& path() const { return path_; }  // resource path as asked for
    const std::string& file() const { return file_; }  // the file read (empty for FromPcm)
    Format format() const { return format_; }
    float length() const { return static_cast<float>(seconds_); }
    double lengthSeconds() const { return seconds_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Samples per channel at frequency() (also known for OGG).
    std::int64_t frames() const { return frames_; }
    bool hasPcm() const { return format_ != Format::Ogg; }
    // The samples, kept with the clip from the first call (a recipe is rendered then).
    const std::vector<std::int16_t>& pcm() const;
    // The same samples as pcm(), but a recipe's are rendered anew and not kept: for a caller that
    // holds them in a form of its own, so the clip does not hold them twice.
    std::vector<std::int16_t> Samples() const;
    // Unique for the process; backends key their decoded data by it.
    std::uint64_t id() const { return id_; }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    AudioClip();
    std::string name_, path_, file_;
    Format format_ = Format::Pcm;
    double seconds_ = 0.0;
    int frequency_ = kFrequency;
    int channels_ = 1;
    std::int64_t frames_ = 0;
    std::string recipe_;  // a synthesis recipe's text, rendered on demand
    mutable std::once_flag rendered_;
    mutable std::vector<std::int16_t> pcm_;
    std::uint64_t id_;
};

// Ogg Vorbis or Opus stream facts from the headers and the last page, without decoding.
struct OggInfo {
    int frequency = 0;
    int channels = 0;
    std::int64_t frames = 0;
    double seconds() const { return frequency > 0 ? double(frames) / frequency : 0.0; }
};
bool ReadOggInfo(const std::string& file, OggInfo& info, std::string& error);

// Writes a canonical 16-bit PCM WAV file (used by tests and tools).
bool WriteWav(const std::string& file, const std::vector<std::int16_t>& pcm, int channels,
              int frequency);

}  // namespace lantern
