// Mixer groups and decibel parameters.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace lantern {

// Keeps a tree of groups, each with its own decibel level, and a table that maps parameter names
// to groups. SetFloat writes a level through that table, and GroupGain multiplies the levels from
// a group up to the root. Master goes into the map directly because AddGroup refuses a group whose
// parent is not there yet; the parameters come last because ExposeParameter needs their groups.
AudioMixer::AudioMixer() {
    groups_["Master"] = Group{};
    AddGroup("BGM");
    AddGroup("SE");
    ExposeParameter("MasterVolume", "Master");
    ExposeParameter("BGMVolume", "BGM");
    ExposeParameter("SEVolume", "SE");
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
    if (name.empty() || groups_.count(name) || !groups_.count(parent)) return false;
    groups_[name] = Group{parent, 0.0f};
    ++revision_;
    return true;
}

std::vector<std::string> AudioMixer::GroupNames() const {
    std::vector<std::string> names;
    for (const auto& [name, group] : groups_) names.push_back(name);
    return names;
}

bool AudioMixer::ExposeParameter(const std::string& parameter, const std::string& group) {
    if (parameter.empty() || parameters_.count(parameter) || !groups_.count(group)) return false;
    parameters_[parameter] = group;
    return true;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) {
        Log::Line("audio mixer: no exposed parameter ", parameter);
        return false;
    }
    // std::clamp would pass NaN through, and it would then spread to the gain of every group below
    // this one.
    if (std::isnan(decibels)) decibels = kMinDecibels;
    groups_[it->second].decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    ++revision_;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    decibels = groups_.at(it->second).decibels;
    return true;
}

float AudioMixer::GroupGain(const std::string& group) const {
    auto it = groups_.find(group);
    if (it == groups_.end()) it = groups_.find("Master");
    float gain = 1.0f;
    // The tree is built parent first, so walking up always ends at Master.
    while (it != groups_.end()) {
        // With BGM at -20 dB and Master at -6 dB, the product is 0.1 x 0.501, about 0.05.
        gain *= DecibelsToGain(it->second.decibels);
        if (it->second.parent.empty()) break;
        it = groups_.find(it->second.parent);
    }
    return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated test also catches NaN. Without this cut, -80 dB would still give a gain of
    // 0.0001.
    if (!(decibels > kMinDecibels)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    // Zero, negative and NaN gains have no usable logarithm. A gain of 0.5 gives about -6 dB.
    if (!(gain > 0.0f)) return kMinDecibels;
    return std::clamp(20.0f * std::log10(gain), kMinDecibels, kMaxDecibels);
}

}  // namespace lantern
