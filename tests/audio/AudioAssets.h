// A small assets folder for audio tests: music and sound clips of known lengths (silent WAV files)
// and the game's sound-effect template.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace lantern::test {

inline void WriteSilentClip(const std::string& file, float seconds) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * AudioClip::kFrequency), 0);
    WriteWav(file, pcm, 1, AudioClip::kFrequency);
}

// Music "甲" and "乙" (3 s each); sounds "叮" (0.5 s), "长" (2 s), "语一" and "语二" (1 s).
inline void MakeAudioAssets(const std::string& dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir + "/Audio/BGM");
    fs::create_directories(dir + "/Audio/SE");
    fs::create_directories(dir + "/Prefabs/Audio");
    fs::copy_file(std::string(LANTERN_SOURCE_DIR) + "/assets/Prefabs/Audio/SE.json",
                  dir + "/Prefabs/Audio/SE.json", fs::copy_options::overwrite_existing);
    WriteSilentClip(dir + "/Audio/BGM/甲.wav", 3.0f);
    WriteSilentClip(dir + "/Audio/BGM/乙.wav", 3.0f);
    WriteSilentClip(dir + "/Audio/SE/叮.wav", 0.5f);
    WriteSilentClip(dir + "/Audio/SE/长.wav", 2.0f);
    WriteSilentClip(dir + "/Audio/SE/语一.wav", 1.0f);
    WriteSilentClip(dir + "/Audio/SE/语二.wav", 1.0f);
}

}  // namespace lantern::test
