// Helpers that create tweens and register them with the engine's tween manager (see Tween.h for
// the rules they follow). Object helpers target the object (so Tweens::Kill(object) stops them and
// they die with it); SpriteRenderer helpers target the renderer; getter/setter tweens have no
// target unless given one with SetTarget, which they should be whenever the accessors capture an
// object or component.
//
//     Tweens::Move(obj, {1, 2, 0}, 0.5f);                         // world position
//     Tweens::LocalMoveX(obj, 3.0f, 2.0f)->SetEase(Ease::Linear);
//     Tweens::To([&] { return light->radius; }, [&](float r) { light->radius = r; }, 3.6f, 0.5f)
//         ->SetTarget(light)->SetLoops(-1, LoopType::Yoyo);
//     Tweens::Fade(renderer, 0.0f, 1.0f);                         // alpha of a SpriteRenderer
//     Tweens::Fade([img] { return img->color; }, [img](Color c) { img->color = c; }, 1.0f, 1.5f)
//         ->SetTarget(img);                                       // any colour through accessors
//     auto seq = Tweens::Sequence();
//     seq->Append(Tweens::LocalMoveY(eye1, 5, 1))->Join(Tweens::LocalMoveY(eye2, -5, 1))
//        ->AppendInterval(0.5f)->AppendCallback([] { ... })->SetLoops(2, LoopType::Yoyo);
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Color.h"
#include "platform/tween/Tween.h"

namespace lantern {

class GameObject;
class Component;
class SpriteRenderer;

enum class RotateMode {
    Fast,           // the shortest way (never more than 180 degrees)
    FastBeyond360,  // exactly the angle asked, turning more than once if it says so
};

enum class PathType { Linear, CatmullRom };

namespace Tweens {

// The easing of tweens created from now on (out-quad until changed); sequences stay linear.
void SetDefaultEase(Ease ease);
Ease DefaultEase();
// Seeds the random numbers of shakes (the engine's manager starts from a fixed seed).
void SetRandomSeed(std::uint32_t seed);

// Values through a getter and a setter. The start value is read when the tween starts.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
               float duration);
TweenHandle ToVec2(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                   glm::vec2 endValue, float duration);
TweenHandle ToVec3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                   glm::vec3 endValue, float duration);
TweenHandle ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter,
                    Color endValue, float duration);
// From an explicit start value (the getter is not needed).
TweenHandle FromTo(std::function<void(float)> setter, float startValue, float endValue,
                   float duration);
// Only the alpha of a colour; the other channels are read back every step and kept.
TweenHandle Fade(std::function<Color()> getter, std::function<void(const Color&)> setter,
                 float endAlpha, float duration);
// An image's fill amount (0..1), or any float: the same as To.
TweenHandle FillAmount(std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration);
// Does nothing for `delay` seconds, then calls `callback` (a tween with no value: killable, real
// time with SetUpdate(true)).
TweenHandle DelayedCall(float delay, std::function<void()> callback);

// Transform of a GameObject (rotations in degrees).
TweenHandle Move(GameObject* object, glm::vec3 endValue, float duration);
TweenHandle MoveX(GameObject* object, float endValue, float duration);
TweenHandle MoveY(GameObject* object, float endValue, float duration);
TweenHandle LocalMove(GameObject* object, glm::vec3 endValue, float duration);
TweenHandle LocalMoveX(GameObject* object, float endValue, float duration);
TweenHandle LocalMoveY(GameObject* object, float endValue, float duration);
TweenHandle Rotate(GameObject* object, float endEulerZ, float duration,
                   RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(GameObject* object, float endEulerZ, float duration,
                        RotateMode mode = RotateMode::Fast);
// Full rotation from Euler angles (glm's XYZ order): Fast takes the shortest arc between the two
// orientations; FastBeyond360 turns each angle by exactly the difference.
TweenHandle Rotate(GameObject* object, glm::vec3 endEuler, float duration,
                   RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(GameObject* object, glm::vec3 endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotateQuaternion(GameObject* object, glm::quat endValue, float duration);
TweenHandle Scale(GameObject* object, glm::vec3 endValue, float duration);
TweenHandle Scale(GameObject* object, float endValue, float duration);  // all three axes
TweenHandle ScaleX(GameObject* object, float endValue, float duration);
TweenHandle ScaleY(GameObject* object, float endValue, float duration);

// Shakes around the value the tween starts from and ends exactly on it. `vibrato` is shakes per
// second, `randomness` (0..180 degrees) how far each direction may turn from the opposite of the
// previous one; `fadeOut` shrinks the shake to nothing by the end. Random numbers come from the
// manager's seeded generator.
TweenHandle ShakePosition(GameObject* object, float duration, float strength = 1.0f,
                          int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                          bool fadeOut = true);
TweenHandle ShakePosition(GameObject* object, float duration, glm::vec3 strength, int vibrato = 10,
                          float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
// Shakes the local Euler z angle by up to `strength` degrees.
TweenHandle ShakeRotation(GameObject* object, float duration, float strength = 90.0f,
                          int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
// Shakes any vector (a UI element's anchored position, say) through accessors.
TweenHandle Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                  float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                  bool snapping = false, bool fadeOut = true);

// Through waypoints from where the object is when the tween starts, at an even speed along the
// path. Catmull-Rom passes smoothly through every waypoint.
TweenHandle Path(GameObject* object, std::vector<glm::vec3> waypoints, float duration,
                 PathType type = PathType::Linear);
TweenHandle LocalPath(GameObject* object, std::vector<glm::vec3> waypoints, float duration,
                      PathType type = PathType::Linear);

// SpriteRenderer colour (targets the renderer).
TweenHandle ToColor(SpriteRenderer* renderer, Color endValue, float duration);
TweenHandle Fade(SpriteRenderer* renderer, float endAlpha, float duration);

SequenceHandle Sequence();

// Kills the tweens of a target (see Tween.h for sequences); returns how many.
int Kill(const GameObject* target, bool complete = false);
int Kill(const Component* target, bool complete = false);
int KillAll(bool complete = false);
// Live tweens of a target.
int CountOf(const GameObject* target);
int CountOf(const Component* target);
bool IsTweening(const GameObject* target);
bool IsTweening(const Component* target);

}  // namespace Tweens

}  // namespace lantern
