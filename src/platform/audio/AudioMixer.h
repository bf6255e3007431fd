// Named mixer groups (a tree under "Master") and exposed decibel parameters that set their levels.
// The default mixer has "Master" with children "BGM" and "SE", exposed as "MasterVolume",
// "BGMVolume" and "SEVolume". A group's gain is its own 10^(dB/20) times its parent's; -80 dB (or
// less) is silence. A source's effective volume is its own volume times its group's gain.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lantern {

class AudioMixer {
public:
    static constexpr float kMinDecibels = -80.0f;  // at or below: silent
    static constexpr float kMaxDecibels = 20.0f;

    AudioMixer();

    // Adds a group under `parent` (which must exist); false if the name is taken or the parent
    // unknown.
    bool AddGroup(const std::string& name, const std::string& parent = "Master");
    bool HasGroup(const std::string& name) const { return groups_.count(name) != 0; }
    std::vector<std::string> GroupNames() const;

    // Exposes `parameter` as the decibel level of `group`; false if the group is unknown or the
    // name taken.
    bool ExposeParameter(const std::string& parameter, const std::string& group);
    bool HasParameter(const std::string& parameter) const {
        return parameters_.count(parameter) != 0;
    }

    // Sets an exposed parameter in decibels (clamped to -80..20); false (and a log line) if
    // unknown.
    bool SetFloat(const std::string& parameter, float decibels);
    // Reads an exposed parameter; false if unknown (then `decibels` is untouched).
    bool GetFloat(const std::string& parameter, float& decibels) const;
    // Resets a parameter to 0 dB.
    bool ClearFloat(const std::string& parameter) { return SetFloat(parameter, 0.0f); }

    // Linear gain of a group including its parents. An empty or unknown name is "Master".
    float GroupGain(const std::string& group) const;
    // Changes every time a level changes, so players can cache gains.
    unsigned revision() const { return revision_; }

    static float DecibelsToGain(float decibels);
    static float GainToDecibels(float gain);

private:
    struct Group {
        std::string parent;  // empty for Master
        float decibels = 0.0f;
    };
    std::map<std::string, Group> groups_;
    std::map<std::string, std::string> parameters_;  // parameter -> group
    unsigned revision_ = 0;
};

}  // namespace lantern
