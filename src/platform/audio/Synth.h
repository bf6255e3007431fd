// Synthesis recipes (docs/synth-format.md): a small text format of tones, sweeps, noise, rests,
// repeats and layered mixes, measured without rendering, or rendered to 16-bit PCM at 44.1 kHz,
// mono or stereo.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

struct SynthResult {
    static constexpr int kFrequency = 44100;
    int frequency = kFrequency;
    int channels = 1;
    std::int64_t frames = 0;        // samples per channel
    std::vector<std::int16_t> pcm;  // interleaved, frames * channels values
    // "<label>:<line>: <message>", one per problem. With any error the PCM is silence as long as
    // the statements that did parse (at least 0.1 s).
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
    double seconds() const { return double(frames) / frequency; }
};

class Synth {
public:
    static constexpr double kMaxSeconds = 300.0;  // longest recipe rendered
    static constexpr double kErrorSeconds = 0.1;  // length of a broken recipe that parsed nothing

    // Parses and renders `text`; `label` names the file in error messages.
    static SynthResult Render(std::string_view text, std::string_view label);
    // The same facts and errors as Render, without the samples: parses only.
    static SynthResult Measure(std::string_view text, std::string_view label);
    // Frequency of a note name such as "A4" (440), "C#5", "Eb3"; 0 if `name` is not one.
    static double NoteFrequency(std::string_view name);
};

}  // namespace lantern
