// An animation clip: sprite frames at a frame rate (shown on a SpriteRenderer's `sprite`),
// keyframed curves of transform and colour with linear interpolation, and named events at times in
// the clip. Tracks act on the animator's own object or, with a `path` ("Body/Arm", as
// GameObject::Find takes it), on an object below it. The JSON form is described in
// AnimatorController.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Sprite.h"

namespace lantern {

enum class AnimProperty {
    LocalPositionX,
    LocalPositionY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    ColorR,  // SpriteRenderer::color
    ColorG,
    ColorB,
    ColorA,
};

// "localPosition.x", "localPosition.y", "localEulerAngles.z" (or "rotation.z"), "localScale.x",
// "localScale.y", "color.r", "color.g", "color.b", "color.a".
std::optional<AnimProperty> AnimPropertyFromName(std::string_view name);
const char* AnimPropertyName(AnimProperty property);

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationCurve {
    std::string path;
    AnimProperty property = AnimProperty::LocalPositionX;
    std::vector<Keyframe> keys;  // sorted by time

    // Linear between keys, held before the first and after the last.
    float Evaluate(float time) const;
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
};

struct SpriteTrack {
    std::string path;
    float frameRate = 12.0f;  // frames per second
    std::vector<SpritePtr> frames;

    // The frame shown at `time` (the last one after the end).
    int FrameAt(float time) const;
    float length() const {
        return frameRate > 0.0f ? static_cast<float>(frames.size()) / frameRate : 0.0f;
    }
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;  // the name handed to the receivers (see Animator.h)
};

class AnimationClip {
public:
    std::string name;
    bool loop = true;
    // 0: the longest track (sprite frames count frames / rate; curves their last key).
    float length = 0.0f;
    std::vector<SpriteTrack> sprites;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    float Length() const;

    // Building in C++.
    AnimationClip& AddFrames(std::vector<SpritePtr> frames, float frameRate, std::string path = "");
    AnimationClip& AddCurve(AnimProperty property, std::vector<Keyframe> keys,
                            std::string path = "");
    AnimationClip& AddEvent(float time, std::string function);

    // One clip object of the controller JSON; problems are logged and appended to `problems`.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::ordered_json& json,
                                                   const std::string& name,
                                                   std::vector<std::string>* problems = nullptr);
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace lantern
