// An animator controller: boolean parameters with defaults, and an ordered list of states, each
// playing a clip. The state shown is the first whose conditions all hold (a state with no
// conditions is never chosen that way), otherwise the default state (or the first state when no
// default is named). Built in C++ or read from JSON (object templates describe animators this way).
//
// JSON shape (every key optional unless marked):
//
//   {
//     "parameters": {"isWalk": false, "isWalk2": false},      // name -> default value
//                                                              // (a list of names also works)
//     "default": "Idle",                                       // else the first state
//     "clips": {                                               // clips by name
//       "Walk": {
//         "loop": true,                                        // default true
//         "length": 0.8,                                       // default: the longest track
//         "frameRate": 10,                                     // default 12
//         "frames": ["Player/walk_0", "Player/walk_1"],        // "Atlas/Sprite"
//         (SpriteAtlas::GetByPath) "framesPath": "",                                    // object
//         below the animator, default itself "curves": [
//           {"property": "localPosition.y",                    // required (see AnimationClip.h)
//            "path": "Body",                                   // default: the animator's object
//            "keys": [[0, 0], [0.4, 0.05], [0.8, 0]]},         // [time, value] or {"time":,
//            "value":}
//           {"property": "color.a", "keys": [{"time": 0, "value": 1}, {"time": 0.8, "value": 0.5}]}
//         ],
//         "events": [{"time": 0.2, "function": "PlayerWalkSE"}, {"time": 0.6, "function":
//         "PlayerWalkSE"}]
//       },
//       "Idle": {"frames": ["Player/idle"]}
//     },
//     "states": [                                              // required, in priority order
//       {"name": "Walk", "clip": "Walk", "when": {"isWalk": true}, "speed": 1},
//       {"name": "Walk2", "clip": "Walk", "when": {"isWalk2": true}},
//       {"name": "Idle", "clip": "Idle"},
//       {"name": "Blink", "clip": {"frames": ["Player/blink"], "loop": false}}   // a clip inline
//     ]
//   }
//
// "when" maps parameters to the value each must have; a state with none is only the default.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"

namespace lantern {

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1.0f;
    std::vector<AnimatorCondition> conditions;
};

class AnimatorController {
public:
    std::vector<std::pair<std::string, bool>> parameters;  // declared parameters and defaults
    std::vector<AnimatorState> states;
    std::string defaultState;

    AnimatorController& AddParameter(std::string name, bool defaultValue = false);
    AnimatorState& AddState(std::string name, AnimationClipPtr clip,
                            std::vector<AnimatorCondition> when = {}, float speed = 1.0f);

    int FindState(const std::string& name) const;  // -1 if none
    int DefaultStateIndex() const;                 // -1 without states
    // The state for the given parameter values (`get(name)` answers a parameter).
    template <class Get>
    int Choose(Get&& get) const {
        for (std::size_t i = 0; i < states.size(); ++i) {
            const auto& conditions = states[i].conditions;
            if (conditions.empty()) continue;
            bool all = true;
            for (const auto& c : conditions)
                if (get(c.parameter) != c.value) {
                    all = false;
                    break;
                }
            if (all) return static_cast<int>(i);
        }
        return DefaultStateIndex();
    }

    // Reads the shape above; problems are logged and appended to `problems` (the content checker
    // reports them), and whatever could be read is kept.
    static std::shared_ptr<AnimatorController> FromJson(
        const nlohmann::ordered_json& json, std::vector<std::string>* problems = nullptr);
    static std::shared_ptr<AnimatorController> FromJson(
        const nlohmann::json& json, std::vector<std::string>* problems = nullptr);
    // A controller file under the assets folder ("Animators/Player.json"), read once and shared;
    // null (with a problem) if it is missing or does not parse.
    static std::shared_ptr<const AnimatorController> Load(
        const std::string& relative, std::vector<std::string>* problems = nullptr);
    static void ClearCache();
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace lantern
