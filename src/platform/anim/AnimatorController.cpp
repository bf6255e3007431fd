// Controller building, state lookup and the JSON reader.
#include "platform/anim/AnimatorController.h"

#include <map>
#include <mutex>

#include "platform/app/Engine.h"
#include "platform/res/Resources.h"

#include "platform/core/Log.h"

namespace lantern {

namespace {
// Builds controllers in code or from JSON, and keeps those loaded from files in a process-wide
// cache. The reader works through parameters, clips, states and the default in that order, since
// states look up clips by name and the default must name a state already read. A bad entry is
// reported and reading goes on, so a caller gets a usable object together with a list of problems.
// Load puts a mutex-guarded map in front of the reader and hands out shared const controllers.
void Problem(std::vector<std::string>* problems, const std::string& text) {
    Log::Write("AnimatorController: " + text);
    if (problems) problems->push_back(text);
}
}  // namespace

// Declaring a name again replaces its default and keeps its place, so the list holds no duplicates
// when filled through here.
AnimatorController& AnimatorController::AddParameter(std::string name, bool defaultValue) {
    for (auto& p : parameters)
        if (p.first == name) {
            p.second = defaultValue;
            return *this;
        }
    parameters.emplace_back(std::move(name), defaultValue);
    return *this;
}

// The reference points into the states vector, so another AddState can invalidate it. Finish with
// it before adding the next state.
AnimatorState& AnimatorController::AddState(std::string name, AnimationClipPtr clip,
                                            std::vector<AnimatorCondition> when, float speed) {
    states.push_back(AnimatorState{std::move(name), std::move(clip), speed, std::move(when)});
    return states.back();
}

// With duplicate names the first state wins.
int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A defaultState that matches no state falls back to index 0.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (!defaultState.empty()) {
        int i = FindState(defaultState);
        if (i >= 0) return i;
    }
    return 0;
}

// Returns an object even for unusable input; then it has no states, and Choose gives -1.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(
    const nlohmann::ordered_json& json, std::vector<std::string>* problems) {
    auto controller = std::make_shared<AnimatorController>();
    if (!json.is_object()) {
        Problem(problems, "the controller is not an object");
        return controller;
    }

    if (auto it = json.find("parameters"); it != json.end()) {
        if (it->is_object()) {
            for (const auto& [name, value] : it->items()) {
                if (!value.is_boolean())
                    Problem(problems, "parameter \"" + name + "\" is not true or false");
                // A value that isn't a boolean is reported, but the parameter is still declared,
                // as false.
                controller->AddParameter(name, value.is_boolean() && value.get<bool>());
            }
        } else if (it->is_array()) {
            for (const auto& name : *it)
                if (name.is_string())
                    controller->AddParameter(name.get<std::string>());
                else
                    Problem(problems, "a parameter name is not a string");
        } else {
            Problem(problems, "\"parameters\" is neither an object nor a list");
        }
    }

    // States that name the same clip share one AnimationClip through these pointers.
    std::map<std::string, AnimationClipPtr> clips;
    if (auto it = json.find("clips"); it != json.end()) {
        if (it->is_object())
            for (const auto& [name, clip] : it->items())
                clips[name] = AnimationClip::FromJson(clip, name, problems);
        else
            Problem(problems, "\"clips\" is not an object");
    }

    auto states = json.find("states");
    if (states == json.end() || !states->is_array()) {
        Problem(problems, "\"states\" is missing or not a list");
    } else {
        for (const auto& s : *states) {
            // The order of the tests matters: indexing a const JSON object with a missing key is
            // undefined, so contains comes before s["name"].
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                Problem(problems, "a state has no \"name\"");
                continue;
            }
            AnimatorState state;
            state.name = s["name"].get<std::string>();
            if (auto c = s.find("clip"); c != s.end()) {
                if (c->is_string()) {
                    auto found = clips.find(c->get<std::string>());
                    if (found == clips.end())
                        Problem(problems, "state \"" + state.name + "\": no clip \"" +
                                              c->get<std::string>() + "\"");
                    else
                        state.clip = found->second;
                } else if (c->is_object()) {
                    state.clip = AnimationClip::FromJson(*c, state.name, problems);
                } else {
                    // The state is still added, with a null clip, which Animator treats as nothing
                    // to play.
                    Problem(problems,
                            "state \"" + state.name + "\": \"clip\" is neither a name nor a clip");
                }
            }
            if (auto sp = s.find("speed"); sp != s.end()) {
                if (sp->is_number())
                    state.speed = sp->get<float>();
                else
                    Problem(problems, "state \"" + state.name + "\": \"speed\" is not a number");
            }
            if (auto when = s.find("when"); when != s.end()) {
                if (!when->is_object()) {
                    Problem(problems, "state \"" + state.name + "\": \"when\" is not an object");
                } else {
                    for (const auto& [param, value] : when->items()) {
                        if (!value.is_boolean()) {
                            Problem(problems, "state \"" + state.name + "\": condition \"" + param +
                                                  "\" is not true or false");
                            // Only this condition is dropped. A state left with no conditions can
                            // be shown just as the default or through Play.
                            continue;
                        }
                        state.conditions.push_back(AnimatorCondition{param, value.get<bool>()});
                        bool declared = false;
                        for (const auto& p : controller->parameters) declared |= p.first == param;
                        // A parameter used only in a condition is declared as false. So {"isRun":
                        // false} holds from the start, and {"isRun": true} waits for a SetBool.
                        if (!declared) controller->AddParameter(param);
                    }
                }
            }
            controller->states.push_back(std::move(state));
        }
    }

    // A name that matches no state is not stored, so defaultState stays empty and the first state
    // serves as default.
    if (auto d = json.find("default"); d != json.end()) {
        if (d->is_string() && controller->FindState(d->get<std::string>()) >= 0)
            controller->defaultState = d->get<std::string>();
        else
            Problem(problems, "\"default\" names no state");
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(
    const nlohmann::json& json, std::vector<std::string>* problems) {
    // The explicit conversion selects the ordered overload. Object keys arrive here already sorted
    // by name, but the states are a list, so their priority order is kept.
    return FromJson(nlohmann::ordered_json(json), problems);
}

namespace {
std::mutex gCacheMutex;
// The map is created on first use. Hold gCacheMutex for as long as the returned reference is used.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(
    const std::string& relative, std::vector<std::string>* problems) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Problem(problems, "no engine to load \"" + relative + "\" from");
        return nullptr;
    }
    const std::string key = engine->resources().PathOf(relative);
    {
        // The lock is released before the file is read, so slow reading doesn't hold up other
        // loads. Two threads that miss together both read the file, and the later store replaces
        // the earlier.
        std::lock_guard lock(gCacheMutex);
        if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    }
    std::string error;
    auto json = engine->resources().ReadJson(relative, &error);
    if (!json) {
        Problem(problems, "controller file \"" + relative + "\": " + error);
        // Failures aren't cached, so the next call tries the file again.
        return nullptr;
    }
    std::shared_ptr<const AnimatorController> controller = FromJson(*json, problems);
    std::lock_guard lock(gCacheMutex);
    // A controller read with problems is cached too; later hits return it without adding to the
    // problems list.
    Cache()[key] = controller;
    return controller;
}

// Drops only the cache's own references. Animators keep the controllers they hold, and the next
// Load reads the file again.
void AnimatorController::ClearCache() {
    std::lock_guard lock(gCacheMutex);
    Cache().clear();
}

}  // namespace lantern
