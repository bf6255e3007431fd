// Sampling clips, and reading them from JSON.
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/SpriteAtlas.h"

namespace lantern {

namespace {

// Builds clips from JSON or from chained Add calls, and works out which value or frame belongs to
// a given time. FromJson passes curves and events through AddCurve and AddEvent, which sort them
// by time; the search in Evaluate depends on that order. A faulty entry does not stop the reading:
// it is reported, then skipped or replaced, and the caller still gets a clip. One table translates
// property names in both directions.
struct PropertyName {
    const char* name;
    AnimProperty property;
};

// LocalEulerZ has several spellings. AnimPropertyName returns the first match, so
// "localEulerAngles.z" must stay ahead of the others. The array size must equal the number of
// rows, since a spare row would hold a null name that the lookup cannot compare.
constexpr std::array<PropertyName, 12> kProperties = {{
    {"localPosition.x", AnimProperty::LocalPositionX},
    {"localPosition.y", AnimProperty::LocalPositionY},
    {"localEulerAngles.z", AnimProperty::LocalEulerZ},
    {"localScale.x", AnimProperty::LocalScaleX},
    {"localScale.y", AnimProperty::LocalScaleY},
    {"color.r", AnimProperty::ColorR},
    {"color.g", AnimProperty::ColorG},
    {"color.b", AnimProperty::ColorB},
    {"color.a", AnimProperty::ColorA},
    {"rotation.z", AnimProperty::LocalEulerZ},
    {"localEulerZ", AnimProperty::LocalEulerZ},
    {"localRotation.z", AnimProperty::LocalEulerZ},
}};

// The log gets every problem; the list gets it only when the caller passed one.
void Problem(std::vector<std::string>* problems, const std::string& text) {
    Log::Write("AnimatorController: " + text);
    if (problems) problems->push_back(text);
}

// A value that is not a number leaves `out` as it was, so a preset default survives. A number that
// is not finite as a float is refused.
bool ReadNumber(const nlohmann::ordered_json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

}  // namespace

// The match is exact, including upper and lower case.
std::optional<AnimProperty> AnimPropertyFromName(std::string_view name) {
    for (const auto& p : kProperties)
        if (name == p.name) return p.property;
    return std::nullopt;
}

const char* AnimPropertyName(AnimProperty property) {
    for (const auto& p : kProperties)
        if (p.property == property) return p.name;
    return "?";
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // Times outside the keys hold the end values. These two returns also ensure that the search
    // below has a key on both sides, so `it - 1` and `*it` exist.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. With keys (0, 10) and (2, 20), time 0.5 gives f =
    // 0.25 and the value 12.5. Two inner keys at the same time make a jump, and at that time the
    // second one counts.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float span = b.time - a.time;
    // Sorted keys always give a positive span here; this covers keys that were put in without
    // sorting.
    if (span <= 0.0f) return b.value;
    const float f = (time - a.time) / span;
    return a.value + (b.value - a.value) * f;
}

int SpriteTrack::FrameAt(float time) const {
    // -1 means there is nothing to show, unlike 0, which is the first frame.
    if (frames.empty()) return -1;
    if (frameRate <= 0.0f || time <= 0.0f) return 0;
    // A little slack so that a time that is a whole number of frames, give or take rounding, shows
    // that frame.
    const auto index =
        static_cast<long long>(std::floor(static_cast<double>(time) * frameRate + 1e-4));
    // At 10 frames a second, 0.7f comes out just under 7 and the slack lifts it to frame 7. Past
    // the end the last frame stays: with 5 frames the answer is 4. The wide type keeps a very long
    // time from overflowing before the clamp.
    return static_cast<int>(
        std::clamp<long long>(index, 0, static_cast<long long>(frames.size()) - 1));
}

// A positive `length` wins, even if it is shorter than the tracks; otherwise the longest track
// decides. Events do not count, so one placed after the last key does not lengthen the clip.
float AnimationClip::Length() const {
    if (length > 0.0f) return length;
    float longest = 0.0f;
    for (const auto& s : sprites) longest = std::max(longest, s.length());
    for (const auto& c : curves) longest = std::max(longest, c.endTime());
    return longest;
}

AnimationClip& AnimationClip::AddFrames(std::vector<SpritePtr> frames, float frameRate,
                                        std::string path) {
    sprites.push_back(SpriteTrack{std::move(path), frameRate, std::move(frames)});
    return *this;
}

AnimationClip& AnimationClip::AddCurve(AnimProperty property, std::vector<Keyframe> keys,
                                       std::string path) {
    // The stable sort keeps keys of equal time in the order given, which decides the value on the
    // far side of a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curves.push_back(AnimationCurve{std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
    // A negative time becomes 0. The list is sorted after each addition, and events at the same
    // time keep the order in which they were added.
    events.push_back(AnimationEvent{std::max(0.0f, time), std::move(function)});
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::ordered_json& json,
                                                       const std::string& name,
                                                       std::vector<std::string>* problems) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    const std::string where = "clip \"" + name + "\": ";
    if (!json.is_object()) {
        // The caller gets an empty clip with its name set, not null.
        Problem(problems, where + "not an object");
        return clip;
    }
    if (auto it = json.find("loop"); it != json.end()) {
        if (it->is_boolean())
            clip->loop = it->get<bool>();
        else
            Problem(problems, where + "\"loop\" is not true or false");
    }
    if (auto it = json.find("length"); it != json.end() && !ReadNumber(*it, clip->length))
        Problem(problems, where + "\"length\" is not a number");
    // A negative length becomes 0, which Length() takes as "work it out from the tracks".
    clip->length = std::max(0.0f, clip->length);

    if (auto it = json.find("frames"); it != json.end()) {
        SpriteTrack track;
        // A missing rate keeps the track's default without a report; one that is unreadable, zero
        // or negative is reported and becomes 12.
        if (auto rate = json.find("frameRate");
            rate != json.end() &&
            (!ReadNumber(*rate, track.frameRate) || track.frameRate <= 0.0f)) {
            Problem(problems, where + "\"frameRate\" is not a positive number");
            track.frameRate = 12.0f;
        }
        if (auto path = json.find("framesPath"); path != json.end() && path->is_string())
            track.path = path->get<std::string>();
        if (!it->is_array()) {
            Problem(problems, where + "\"frames\" is not a list");
        } else {
            for (const auto& f : *it) {
                if (!f.is_string()) {
                    Problem(problems, where + "a frame is not an \"Atlas/Sprite\" name");
                    continue;
                }
                const std::string path = f.get<std::string>();
                SpritePtr sprite = SpriteAtlas::GetByPath(path);
                if (!sprite || sprite->placeholder)
                    Problem(problems, where + "missing sprite " + path);
                // A missing sprite still takes its slot, so the frames after it keep their times.
                // An entry that is not a string is left out above, and the later frames move up by
                // one.
                track.frames.push_back(sprite ? sprite : SpriteAtlas::Placeholder());
            }
        }
        clip->sprites.push_back(std::move(track));
    }

    if (auto it = json.find("curves"); it != json.end()) {
        if (!it->is_array()) Problem(problems, where + "\"curves\" is not a list");
        // Anything but a list is replaced by an empty one, so the loop runs zero times after the
        // report.
        for (const auto& c : it->is_array() ? *it : nlohmann::ordered_json::array()) {
            if (!c.is_object()) {
                Problem(problems, where + "a curve is not an object");
                continue;
            }
            auto prop = c.find("property");
            std::optional<AnimProperty> property;
            if (prop != c.end() && prop->is_string())
                property = AnimPropertyFromName(prop->get<std::string>());
            if (!property) {
                Problem(problems, where + "a curve has no known \"property\"" +
                                      (prop != c.end() && prop->is_string()
                                           ? " (" + prop->get<std::string>() + ")"
                                           : ""));
                continue;
            }
            std::string path;
            if (auto p = c.find("path"); p != c.end() && p->is_string())
                path = p->get<std::string>();
            std::vector<Keyframe> keys;
            auto k = c.find("keys");
            // Without a list the whole curve is dropped. An empty list is accepted and gives a
            // curve that evaluates to 0.
            if (k == c.end() || !k->is_array()) {
                Problem(problems, where + "a curve has no \"keys\" list");
                continue;
            }
            for (const auto& key : *k) {
                Keyframe kf;
                bool ok = false;
                // Both [0.5, 2] and {"time": 0.5, "value": 2} are read as the same key; a list of
                // any other size is refused.
                if (key.is_array() && key.size() == 2)
                    ok = ReadNumber(key[0], kf.time) && ReadNumber(key[1], kf.value);
                else if (key.is_object() && key.contains("time") && key.contains("value"))
                    ok = ReadNumber(key["time"], kf.time) && ReadNumber(key["value"], kf.value);
                // A bad key is dropped alone, so the curve runs straight between its neighbours.
                if (ok)
                    keys.push_back(kf);
                else
                    Problem(problems, where + "a key is not [time, value]");
            }
            clip->AddCurve(*property, std::move(keys), std::move(path));
        }
    }

    if (auto it = json.find("events"); it != json.end()) {
        if (!it->is_array()) Problem(problems, where + "\"events\" is not a list");
        for (const auto& e : it->is_array() ? *it : nlohmann::ordered_json::array()) {
            float time = 0.0f;
            // The order of these tests matters: reading a missing name from a const JSON object is
            // undefined, so `contains` must come before each access.
            if (!e.is_object() || !e.contains("time") || !ReadNumber(e["time"], time) ||
                !e.contains("function") || !e["function"].is_string()) {
                Problem(problems, where + "an event needs a \"time\" and a \"function\"");
                continue;
            }
            clip->AddEvent(time, e["function"].get<std::string>());
        }
    }
    return clip;
}

}  // namespace lantern
