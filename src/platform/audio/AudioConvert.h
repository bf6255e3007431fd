// Internal to the audio folder: sample format, channel and rate conversion through SDL_AudioStream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lantern::audio_detail {

struct PcmFormat {
    std::uint16_t format;  // an SDL_AudioFormat
    int channels;
    int rate;
    int frameBytes() const;
};

// Converts whole frames of `in` from `from` to `to`; the output has exactly the input's duration
// in `to` frames (rounded). False and `error` set on failure.
bool Convert(const PcmFormat& from, const std::uint8_t* in, std::size_t bytes, const PcmFormat& to,
             std::vector<std::uint8_t>& out, std::string& error);

}  // namespace lantern::audio_detail
