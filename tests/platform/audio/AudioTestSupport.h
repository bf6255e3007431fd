// Helpers of the audio tests: a scratch assets folder, PCM makers and signal measures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace lantern::test {

// A fresh folder under the system temp folder, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running side by side apart, the counter keeps several
        // folders of one test apart. Outside a running test there is no test info, hence the "x".
        path_ = std::filesystem::temp_directory_path() /
                ("lantern-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                 "-" + (info ? info->name() : "x"));
        // Process ids are reused, so a folder left by a run that was killed may carry the same
        // name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The overload with an error code does not throw for a failed removal; an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    std::string root() const { return path_.string(); }
    std::string Write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    // Creates the parent folders but not the file, so it serves both to name a file about to be
    // written and to find one already there.
    std::string File(const std::string& relative) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        return file.string();
    }

private:
    std::filesystem::path path_;
};

// Samples are interleaved and every channel carries the same wave. Rounding the frame count keeps
// 0.5 s at 44100 Hz at exactly 22050 frames.
inline std::vector<std::int16_t> SinePcm(double seconds, double hz, int channels, int rate,
                                         double amplitude = 0.5) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<std::int16_t> pcm(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * channels + c] = static_cast<std::int16_t>(
                std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * double(i) / rate)));
    return pcm;
}

// Root mean square of channel `channel` over frames [from, to), on a 0..1 scale.
inline double Rms(const std::vector<std::int16_t>& pcm, int channels, std::size_t from,
                  std::size_t to, int channel = 0) {
    double sum = 0;
    std::size_t n = 0;
    // `to` may lie past the end: n counts the frames really read and the mean is taken over those.
    // An empty range gives 0.
    for (std::size_t i = from; i < to && i * channels + channel < pcm.size(); ++i, ++n) {
        const double s = pcm[i * channels + channel] / 32768.0;
        sum += s * s;
    }
    return n ? std::sqrt(sum / n) : 0.0;
}

inline int ZeroCrossings(const std::vector<std::int16_t>& pcm, int channels, int channel = 0) {
    int n = 0;
    for (std::size_t i = 1; i * channels + channel < pcm.size(); ++i) {
        const int a = pcm[(i - 1) * channels + channel], b = pcm[i * channels + channel];
        // Zero counts as positive, so a wave that lands exactly on zero is not counted twice. A
        // tone crosses about twice per period.
        if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) ++n;
    }
    return n;
}

}  // namespace lantern::test
