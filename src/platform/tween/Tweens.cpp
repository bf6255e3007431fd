// The kinds of tween (values through accessors, angles, shakes, paths) and the helpers that make
// them.
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenManager.h"

namespace lantern {

namespace {

Ease gDefaultEase = Ease::OutQuad;

// Exact at both ends: mixing at 0 gives `a`, at 1 gives `b`, whatever rounding would say.
float Mix(float a, float b, float e) {
    // There is no clamp, so an `e` outside 0..1 goes past the ends: from 2 to 6 with e = 1.25
    // gives 7. Curves that overshoot rely on this.
    return a + (b - a) * e;
}
glm::vec2 Mix(glm::vec2 a, glm::vec2 b, float e) {
    return a + (b - a) * e;
}
glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float e) {
    return a + (b - a) * e;
}
Color Mix(const Color& a, const Color& b, float e) {
    return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}
glm::quat Mix(const glm::quat& a, const glm::quat& b, float e) {
    // Slerp turns along the shorter arc, so a quaternion tween cannot show more than half a turn.
    return glm::slerp(a, b, e);
}

float Offset(float a, float b) {
    return a + b;
}
glm::vec2 Offset(glm::vec2 a, glm::vec2 b) {
    return a + b;
}
glm::vec3 Offset(glm::vec3 a, glm::vec3 b) {
    return a + b;
}
Color Offset(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
glm::quat Offset(const glm::quat& a, const glm::quat& b) {
    // The start rotation applies first and the offset after it, so a relative turn is about the
    // outer axes and not the object's own turned ones.
    return b * a;
}

// Drives one value of type T from a start to an end. Both are fixed in Startup, and Render then
// writes without reading the value back, so changes made to it from elsewhere while the tween runs
// are overwritten on the next step.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), endArg_(end) {
        SetDuration(duration);
    }
    // Has to be called before Startup, which then uses this value and leaves the getter alone.
    void SetFrom(const T& from) {
        from_ = from;
        hasFrom_ = true;
    }

protected:
    void Startup() override {
        // A fixed start wins over the getter, and with neither the start is a default value.
        start_ = hasFrom_ ? from_ : (getter_ ? getter_() : T{});
        // The argument is kept apart from the computed end. With a start of 2 and an argument of
        // 3, a relative tween ends on 5 and an absolute one on 3.
        end_ = relative_ ? Offset(start_, endArg_) : endArg_;
    }
    void Render(int, double t, bool) override {
        if (!setter_) return;
        const float e = Eased(t);
        // At exactly 1 or 0 the stored value itself is written, because a + (b - a) can miss b by
        // a rounding error.
        if (e == 1.0f)
            setter_(end_);
        else if (e == 0.0f)
            setter_(start_);
        else
            setter_(Mix(start_, end_, e));
    }
    // Accessors may capture a handle to this very tween, and clearing them breaks that cycle. A
    // Render that comes later finds no setter and returns.
    void Release() override {
        Tween::Release();
        getter_ = nullptr;
        setter_ = nullptr;
    }

    Getter getter_;
    Setter setter_;
    T endArg_;
    T start_{};
    T end_{};
    T from_{};
    bool hasFrom_ = false;
};

// An Euler z angle in degrees. Fast turns the short way; the end value is set as given.
class AngleTween : public ValueTween<float> {
public:
    AngleTween(Getter getter, Setter setter, float end, float duration, RotateMode mode)
        : ValueTween<float>(std::move(getter), std::move(setter), end, duration), mode_(mode) {}

protected:
    void Startup() override {
        ValueTween<float>::Startup();
        // Kept before the shortening below, which may move end_ by whole turns.
        exactEnd_ = end_;
        if (mode_ == RotateMode::Fast && !relative_) {
            // fmod leaves a difference between -360 and 360, and the two corrections bring it into
            // the range above -180 up to and including 180. From 350 to 10 the difference is -340,
            // which becomes 20, so the tween runs from 350 up to 370. A half turn in either
            // direction becomes +180. Relative tweens skip this and turn by the full offset.
            float delta = std::fmod(end_ - start_, 360.0f);
            if (delta > 180.0f) delta -= 360.0f;
            if (delta <= -180.0f) delta += 360.0f;
            end_ = start_ + delta;
        }
    }
    void Render(int loop, double t, bool silent) override {
        // The last step writes the angle that was asked for: in the 350 to 10 case the tween heads
        // for 370 but finishes on 10, which is the same direction.
        if (Eased(t) == 1.0f && setter_) {
            setter_(exactEnd_);
            return;
        }
        ValueTween<float>::Render(loop, t, silent);
    }

private:
    RotateMode mode_;
    float exactEnd_ = 0.0f;
};

// The alpha of a colour; the other channels stay whatever they are at each step.
class AlphaTween : public Tween {
public:
    AlphaTween(std::function<Color()> getter, std::function<void(const Color&)> setter, float end,
               float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), endArg_(end) {
        SetDuration(duration);
    }

protected:
    void Startup() override {
        start_ = getter_ ? getter_().a : 1.0f;
        end_ = relative_ ? start_ + endArg_ : endArg_;
    }
    void Render(int, double t, bool) override {
        // Unlike ValueTween this needs the getter at every step, since the setter takes a whole
        // colour and the other channels must come from somewhere.
        if (!setter_ || !getter_) return;
        const float e = Eased(t);
        // Reading the colour afresh lets something else change red, green and blue while the alpha
        // is tweened.
        Color c = getter_();
        c.a = e == 1.0f ? end_ : (e == 0.0f ? start_ : Mix(start_, end_, e));
        setter_(c);
    }
    void Release() override {
        Tween::Release();
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    std::function<Color()> getter_;
    std::function<void(const Color&)> setter_;
    float endArg_, start_ = 1.0f, end_ = 1.0f;
};

// Shows nothing and only lets time pass, so that the callbacks of Tween fire at the right moment.
// The wait is stored as the duration and not as the delay of Tween, which leaves SetDelay free to
// add to it.
class CallbackTween : public Tween {
public:
    explicit CallbackTween(float delay) { SetDuration(delay); }

protected:
    void Render(int, double, bool) override {}
};

// A shake: a zig-zag of points around the start (each segment a little longer than the one
// before), ending back on the start.
class ShakeTween : public Tween {
public:
    // Randomness is the largest deviation in degrees from a straight reversal. It is held to
    // 0..180, where 180 already allows every direction.
    ShakeTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
               bool fadeOut, bool angleOnly)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          snapping_(snapping),
          fadeOut_(fadeOut),
          angleOnly_(angleOnly) {
        SetDuration(duration);
    }

protected:
    // Works out the whole shake in advance: when each segment ends (ends_) and which offset from
    // the origin it reaches (points_). Render only interpolates between them, so random numbers
    // are drawn here and nowhere else.
    void Startup() override {
        origin_ = getter_ ? getter_() : glm::vec3(0.0f);
        const float seconds = static_cast<float>(duration());
        // Vibrato counts points per second: 10 over half a second gives 5. Two is the least that
        // works, one point away from the start and one back on it.
        const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * seconds));
        TweenManager* manager = TweenManager::Current();
        std::mt19937 local(TweenManager::kDefaultSeed);
        // Shakes share the manager's generator, so the numbers one gets depend on how many were
        // drawn before it. Without a manager a local generator with the default seed is used.
        std::mt19937& rng = manager ? manager->random() : local;
        auto uniform = [&rng](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };

        // Segment ends on 0..1: durations proportional to (i + 1).
        ends_.assign(count, 0.0f);
        points_.assign(count, glm::vec3(0.0f));
        // The sum 1 + 2 + ... + count. For 4 segments it is 10, which puts the segment ends at
        // 0.1, 0.3, 0.6 and 1.
        const float sum = static_cast<float>(count) * static_cast<float>(count + 1) / 2.0f;
        float acc = 0.0f;
        for (int i = 0; i < count; ++i) {
            acc += static_cast<float>(i + 1) / sum;
            ends_[i] = acc;
        }
        // The running sum can miss 1 by rounding, and the last segment has to close the range
        // exactly.
        ends_[count - 1] = 1.0f;
        float angle = uniform(0.0f, 360.0f);
        // Stops one short, since the last point is the return to the start.
        for (int i = 0; i < count - 1; ++i) {
            // Each point lies opposite the one before, give or take the randomness. With 0 the
            // shake stays on one line; with 90 the direction turns by 90 to 270 degrees.
            if (i > 0)
                angle = angle - 180.0f +
                        (randomness_ > 0.0f ? uniform(-randomness_, randomness_) : 0.0f);
            // Strength falls in even steps: with 5 points the four outer ones get 1, 0.8, 0.6 and
            // 0.4 of it.
            const float fade =
                fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
            const float rad = glm::radians(angle);
            // An angle shake uses only z, as the cosine of the direction, so its sign swings from
            // point to point. The other kind uses x and y and ignores strength_.z, which keeps it
            // in the plane.
            if (angleOnly_)
                points_[i] = glm::vec3(0.0f, 0.0f, strength_.z * std::cos(rad) * fade);
            else
                points_[i] =
                    glm::vec3(std::cos(rad) * strength_.x, std::sin(rad) * strength_.y, 0.0f) *
                    fade;
        }
        points_[count - 1] = glm::vec3(0.0f);
    }
    void Render(int, double t, bool) override {
        if (!setter_) return;
        const float e = Eased(t);
        // Both ends, and whatever an easing curve gives beyond them, show the exact origin without
        // rounding, even when snapping is on.
        if (e >= 1.0f || e <= 0.0f || points_.empty()) {
            setter_(origin_);
            return;
        }
        // Looks for the first segment whose end is not before `e`. The bound on `i` makes the last
        // segment take whatever is left.
        std::size_t i = 0;
        while (i + 1 < ends_.size() && e > ends_[i]) ++i;
        // The first segment starts at time 0 with no offset, as no earlier entry exists.
        const float begin = i == 0 ? 0.0f : ends_[i - 1];
        const glm::vec3 from = i == 0 ? glm::vec3(0.0f) : points_[i - 1];
        const float span = ends_[i] - begin;
        // The share of the segment that has passed. With ends at 0.1 and 0.3 and e = 0.2, segment
        // 1 is half done and f is 0.5. A segment of no length counts as finished, which avoids
        // dividing by zero.
        const float f = span > 0.0f ? (e - begin) / span : 1.0f;
        glm::vec3 v = origin_ + Mix(from, points_[i], f);
        // Rounds the final value and not the offset, so an origin between whole numbers is rounded
        // along with it.
        if (snapping_) v = glm::round(v);
        setter_(v);
    }
    void Release() override {
        Tween::Release();
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    glm::vec3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_, fadeOut_, angleOnly_;
    glm::vec3 origin_{0.0f};
    std::vector<float> ends_;
    std::vector<glm::vec3> points_;
};

// Through waypoints at an even speed: a table of lengths along the path maps time to position.
class PathTween : public Tween {
public:
    PathTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
              std::vector<glm::vec3> waypoints, float duration, PathType type)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          waypoints_(std::move(waypoints)),
          type_(type) {
        SetDuration(duration);
    }

protected:
    void Startup() override {
        points_.clear();
        // The path begins where the object is when the delay has passed, so the waypoints should
        // not repeat the start.
        points_.push_back(getter_ ? getter_() : glm::vec3(0.0f));
        // Relative waypoints count from the start and not from each other: a start of x = 1 with
        // waypoints 2 and 3 passes through 3 and 4.
        for (const auto& p : waypoints_) points_.push_back(relative_ ? points_.front() + p : p);
        samples_.clear();
        lengths_.clear();
        // A straight segment needs only its end point. A curve is cut into 16 pieces whose chords
        // stand for its length, and Render uses the same number to get from a sample back to the
        // curve.
        const int perSegment = type_ == PathType::Linear ? 1 : 16;
        // Without waypoints this is 0, leaving one sample and a total length of 0; Render then
        // stays on the start point until the last step, which is the same point.
        const int segments = static_cast<int>(points_.size()) - 1;
        float total = 0.0f;
        // samples_ and lengths_ run in parallel: the entry at s * perSegment + k holds step k of
        // segment s and the distance travelled up to it.
        samples_.push_back(points_.front());
        lengths_.push_back(0.0f);
        for (int s = 0; s < segments; ++s)
            for (int k = 1; k <= perSegment; ++k) {
                glm::vec3 p = PointOn(s, static_cast<float>(k) / static_cast<float>(perSegment));
                total += glm::length(p - samples_.back());
                samples_.push_back(p);
                lengths_.push_back(total);
            }
    }
    void Render(int, double t, bool) override {
        if (!setter_ || points_.empty()) return;
        const float e = Eased(t);
        // An easing curve that overshoots is held at the ends here, because the path has no points
        // beyond them.
        if (e >= 1.0f) {
            setter_(points_.back());
            return;
        }
        if (e <= 0.0f || lengths_.back() <= 0.0f) {
            setter_(points_.front());
            return;
        }
        // Easing acts on the distance travelled, so long and short segments are passed at the same
        // speed when the ease is linear.
        const float want = e * lengths_.back();
        // Finds the first sample at or beyond the wanted distance; the lower bound of 1 makes sure
        // that one exists before it. With lengths 0, 2 and 6 and e = 0.5 the wanted distance is 3,
        // so i is 2 and f is (3 - 2) / 4 = 0.25.
        auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
        std::size_t i = std::clamp<std::size_t>(static_cast<std::size_t>(it - lengths_.begin()), 1,
                                                lengths_.size() - 1);
        const float span = lengths_[i] - lengths_[i - 1];
        const float f = span > 0.0f ? (want - lengths_[i - 1]) / span : 1.0f;
        if (type_ == PathType::Linear) {
            setter_(Mix(samples_[i - 1], samples_[i], f));
        } else {
            // Evaluate the curve itself between the two samples rather than the chord.
            const int perSegment = 16;
            // Position along the curve counted in segments: i = 20 and f = 0.5 give 19.5 / 16 =
            // 1.21875, which is segment 1 at 0.21875.
            const float u = (static_cast<float>(i - 1) + f) / static_cast<float>(perSegment);
            // At the very last sample u equals the number of segments, so it is held to the last
            // one, which is then evaluated at 1.
            const int segment = std::min(static_cast<int>(u), static_cast<int>(points_.size()) - 2);
            setter_(PointOn(segment, u - static_cast<float>(segment)));
        }
    }
    void Release() override {
        Tween::Release();
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    // A Catmull-Rom curve: it passes through p1 at u = 0 and p2 at u = 1, and the outer neighbours
    // p0 and p3 only shape the bend.
    glm::vec3 PointOn(int segment, float u) const {
        const glm::vec3& p1 = points_[segment];
        const glm::vec3& p2 = points_[segment + 1];
        if (type_ == PathType::Linear) return Mix(p1, p2, u);
        // The first and last segments lack a neighbour, so their own end point is used in its
        // place.
        const glm::vec3& p0 = segment > 0 ? points_[segment - 1] : p1;
        const glm::vec3& p3 =
            segment + 2 < static_cast<int>(points_.size()) ? points_[segment + 2] : p2;
        const float u2 = u * u, u3 = u2 * u;
        return 0.5f *
               ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
    }

    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    std::vector<glm::vec3> waypoints_;
    PathType type_;
    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> samples_;
    std::vector<float> lengths_;
};

// Hands the tween to the current manager, which first advances it on its next Update; chained
// setters therefore still come in time. The handle is returned even when no manager exists, so
// callers can chain without a test.
template <class T>
T Register(T tween) {
    if (TweenManager* manager = TweenManager::Current())
        manager->Add(tween);
    else
        Log::Write("tween created with no tween manager; it will not run");
    return tween;
}

template <class T, class... Args>
TweenHandle Make(GameObject* target, Args&&... args) {
    auto tween = std::make_shared<T>(std::forward<Args>(args)...);
    // Set before registering. A null target is allowed and leaves the tween tied to nothing until
    // the caller uses SetTarget.
    if (target) tween->SetTarget(target);
    return Register<TweenHandle>(tween);
}

bool Check(const void* object, const char* what) {
    if (object) return true;
    Log::Line(what, ": no target; nothing is tweened");
    return false;
}

// An empty tween stands in for one on a missing target, so that chained calls stay valid.
TweenHandle Nothing(float duration) {
    // Keeps the duration, so a sequence built with it has the same length and its callbacks come
    // at the usual time.
    auto tween = std::make_shared<CallbackTween>(duration);
    return Register<TweenHandle>(tween);
}

glm::vec3 EulerOf(const glm::quat& q) {
    return glm::degrees(glm::eulerAngles(q));
}
// The counterpart of EulerOf: degrees outside, radians for glm.
glm::quat FromEuler(glm::vec3 degrees) {
    return glm::quat(glm::radians(degrees));
}

}  // namespace

namespace Tweens {

void SetDefaultEase(Ease ease) {
    gDefaultEase = ease;
}
Ease DefaultEase() {
    return gDefaultEase;
}

void SetRandomSeed(std::uint32_t seed) {
    // Affects shakes that have yet to start; a running one worked out its points in Startup.
    if (TweenManager* manager = TweenManager::Current()) manager->SetRandomSeed(seed);
}

TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
               float duration) {
    // The wrapper only adapts a setter taking a value to one taking a const reference.
    return Make<ValueTween<float>>(
        nullptr, std::move(getter), [s = std::move(setter)](const float& v) { s(v); }, endValue,
        duration);
}

TweenHandle ToVec2(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                   glm::vec2 endValue, float duration) {
    return Make<ValueTween<glm::vec2>>(
        nullptr, std::move(getter), [s = std::move(setter)](const glm::vec2& v) { s(v); }, endValue,
        duration);
}

TweenHandle ToVec3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                   glm::vec3 endValue, float duration) {
    return Make<ValueTween<glm::vec3>>(
        nullptr, std::move(getter), [s = std::move(setter)](const glm::vec3& v) { s(v); }, endValue,
        duration);
}

TweenHandle ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter,
                    Color endValue, float duration) {
    return Make<ValueTween<Color>>(nullptr, std::move(getter), std::move(setter), endValue,
                                   duration);
}

TweenHandle FromTo(std::function<void(float)> setter, float startValue, float endValue,
                   float duration) {
    // Built by hand and not through Make, because SetFrom belongs to ValueTween and is out of
    // reach once the handle is a plain Tween.
    auto tween = std::make_shared<ValueTween<float>>(
        nullptr, [s = std::move(setter)](const float& v) { s(v); }, endValue, duration);
    tween->SetFrom(startValue);
    return Register<TweenHandle>(tween);
}

TweenHandle Fade(std::function<Color()> getter, std::function<void(const Color&)> setter,
                 float endAlpha, float duration) {
    return Make<AlphaTween>(nullptr, std::move(getter), std::move(setter), endAlpha, duration);
}

TweenHandle FillAmount(std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration) {
    return To(std::move(getter), std::move(setter), endValue, duration);
}

// The callback is the tween's OnComplete, so killing the tween without completing it cancels the
// call, and completing it makes the call at once.
TweenHandle DelayedCall(float delay, std::function<void()> callback) {
    auto tween = std::make_shared<CallbackTween>(delay);
    tween->SetEase(Ease::Linear);
    tween->OnComplete(std::move(callback));
    return Register<TweenHandle>(tween);
}

TweenHandle Move(GameObject* o, glm::vec3 endValue, float duration) {
    if (!Check(o, "Move")) return Nothing(duration);
    // The accessors hold a plain pointer, so they depend on `o` also being the tween's target: the
    // tween ends with the object. The same holds for the object helpers below.
    return Make<ValueTween<glm::vec3>>(
        o, [o] { return o->position(); }, [o](const glm::vec3& v) { o->SetPosition(v); }, endValue,
        duration);
}

TweenHandle MoveX(GameObject* o, float endValue, float duration) {
    if (!Check(o, "MoveX")) return Nothing(duration);
    return Make<ValueTween<float>>(
        o, [o] { return o->position().x; },
        [o](const float& x) {
            // Reads the whole position at each step and replaces one coordinate, so MoveX and
            // MoveY can run on the same object together.
            glm::vec3 p = o->position();
            p.x = x;
            o->SetPosition(p);
        },
        endValue, duration);
}

TweenHandle MoveY(GameObject* o, float endValue, float duration) {
    if (!Check(o, "MoveY")) return Nothing(duration);
    return Make<ValueTween<float>>(
        o, [o] { return o->position().y; },
        [o](const float& y) {
            glm::vec3 p = o->position();
            p.y = y;
            o->SetPosition(p);
        },
        endValue, duration);
}

TweenHandle LocalMove(GameObject* o, glm::vec3 endValue, float duration) {
    if (!Check(o, "LocalMove")) return Nothing(duration);
    return Make<ValueTween<glm::vec3>>(
        o, [o] { return o->localPosition(); }, [o](const glm::vec3& v) { o->SetLocalPosition(v); },
        endValue, duration);
}

TweenHandle LocalMoveX(GameObject* o, float endValue, float duration) {
    if (!Check(o, "LocalMoveX")) return Nothing(duration);
    return Make<ValueTween<float>>(
        o, [o] { return o->localPosition().x; },
        [o](const float& x) {
            // Works on the position within the parent, so a moving parent still carries the object
            // along.
            glm::vec3 p = o->localPosition();
            p.x = x;
            o->SetLocalPosition(p);
        },
        endValue, duration);
}

TweenHandle LocalMoveY(GameObject* o, float endValue, float duration) {
    if (!Check(o, "LocalMoveY")) return Nothing(duration);
    return Make<ValueTween<float>>(
        o, [o] { return o->localPosition().y; },
        [o](const float& y) {
            glm::vec3 p = o->localPosition();
            p.y = y;
            o->SetLocalPosition(p);
        },
        endValue, duration);
}

TweenHandle Rotate(GameObject* o, float endEulerZ, float duration, RotateMode mode) {
    if (!Check(o, "Rotate")) return Nothing(duration);
    // The setter writes only the z angle, and AngleTween picks the direction of the turn from the
    // mode.
    return Make<AngleTween>(
        o, [o] { return o->eulerZ(); }, [o](const float& z) { o->SetEulerZ(z); }, endEulerZ,
        duration, mode);
}

TweenHandle LocalRotate(GameObject* o, float endEulerZ, float duration, RotateMode mode) {
    if (!Check(o, "LocalRotate")) return Nothing(duration);
    return Make<AngleTween>(
        o, [o] { return o->localEulerZ(); }, [o](const float& z) { o->SetLocalEulerZ(z); },
        endEulerZ, duration, mode);
}

TweenHandle Rotate(GameObject* o, glm::vec3 endEuler, float duration, RotateMode mode) {
    if (!Check(o, "Rotate")) return Nothing(duration);
    // Fast blends quaternions along the shorter arc. An end of 720 degrees is the same orientation
    // as 0 there, so an object standing at 0 would not turn.
    if (mode == RotateMode::Fast)
        return Make<ValueTween<glm::quat>>(
            o, [o] { return o->rotation(); }, [o](const glm::quat& q) { o->SetRotation(q); },
            FromEuler(endEuler), duration);
    // Each Euler angle runs on its own and may pass 360, so from 0 to 720 degrees makes two full
    // turns.
    return Make<ValueTween<glm::vec3>>(
        o, [o] { return EulerOf(o->rotation()); },
        [o](const glm::vec3& e) { o->SetRotation(FromEuler(e)); }, endEuler, duration);
}

TweenHandle LocalRotate(GameObject* o, glm::vec3 endEuler, float duration, RotateMode mode) {
    if (!Check(o, "LocalRotate")) return Nothing(duration);
    // The quaternion helper does its own target check and registration, so nothing more is needed
    // here.
    if (mode == RotateMode::Fast) return LocalRotateQuaternion(o, FromEuler(endEuler), duration);
    return Make<ValueTween<glm::vec3>>(
        o, [o] { return EulerOf(o->localRotation()); },
        [o](const glm::vec3& e) { o->SetLocalRotation(FromEuler(e)); }, endEuler, duration);
}

TweenHandle LocalRotateQuaternion(GameObject* o, glm::quat endValue, float duration) {
    if (!Check(o, "LocalRotateQuaternion")) return Nothing(duration);
    return Make<ValueTween<glm::quat>>(
        o, [o] { return o->localRotation(); }, [o](const glm::quat& q) { o->SetLocalRotation(q); },
        endValue, duration);
}

TweenHandle Scale(GameObject* o, glm::vec3 endValue, float duration) {
    if (!Check(o, "Scale")) return Nothing(duration);
    return Make<ValueTween<glm::vec3>>(
        o, [o] { return o->localScale(); }, [o](const glm::vec3& s) { o->SetLocalScale(s); },
        endValue, duration);
}

TweenHandle Scale(GameObject* o, float endValue, float duration) {
    // The one value goes to all three axes, z included.
    return Scale(o, glm::vec3(endValue), duration);
}

TweenHandle ScaleX(GameObject* o, float endValue, float duration) {
    if (!Check(o, "ScaleX")) return Nothing(duration);
    return Make<ValueTween<float>>(
        o, [o] { return o->localScale().x; },
        [o](const float& x) {
            glm::vec3 s = o->localScale();
            s.x = x;
            o->SetLocalScale(s);
        },
        endValue, duration);
}

TweenHandle ScaleY(GameObject* o, float endValue, float duration) {
    if (!Check(o, "ScaleY")) return Nothing(duration);
    return Make<ValueTween<float>>(
        o, [o] { return o->localScale().y; },
        [o](const float& y) {
            glm::vec3 s = o->localScale();
            s.y = y;
            o->SetLocalScale(s);
        },
        endValue, duration);
}

TweenHandle ShakePosition(GameObject* o, float duration, float strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    // A single strength shakes x and y equally and leaves z at 0.
    return ShakePosition(o, duration, glm::vec3(strength, strength, 0.0f), vibrato, randomness,
                         snapping, fadeOut);
}

TweenHandle ShakePosition(GameObject* o, float duration, glm::vec3 strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    if (!Check(o, "ShakePosition")) return Nothing(duration);
    // The origin is the local position at the start, and every step writes origin plus offset.
    // Another tween moving the same local position would therefore be overwritten, while movement
    // of the parent is kept.
    return Make<ShakeTween>(
        o, [o] { return o->localPosition(); }, [o](glm::vec3 v) { o->SetLocalPosition(v); },
        duration, strength, vibrato, randomness, snapping, fadeOut, false);
}

TweenHandle ShakeRotation(GameObject* o, float duration, float strength, int vibrato,
                          float randomness, bool fadeOut) {
    if (!Check(o, "ShakeRotation")) return Nothing(duration);
    // The angle is kept signed around the start so that the offsets add up the usual way.
    return Make<ShakeTween>(
        o,
        [o] {
            // An angle of 350 is read as -10, so an offset of 15 gives 5 and not 365.
            float z = o->localEulerZ();
            return glm::vec3(0.0f, 0.0f, z > 180.0f ? z - 360.0f : z);
        },
        [o](glm::vec3 v) { o->SetLocalEulerZ(v.z); }, duration, glm::vec3(0.0f, 0.0f, strength),
        vibrato, randomness, false, fadeOut, true);
}

TweenHandle Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                  float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
                  bool fadeOut) {
    // There is no target here; a caller whose accessors use an object should name it with
    // SetTarget.
    return Make<ShakeTween>(nullptr, std::move(getter), std::move(setter), duration, strength,
                            vibrato, randomness, snapping, fadeOut, false);
}

TweenHandle Path(GameObject* o, std::vector<glm::vec3> waypoints, float duration, PathType type) {
    if (!Check(o, "Path")) return Nothing(duration);
    // Waypoints are in world space here, and in the parent's space in LocalPath.
    return Make<PathTween>(
        o, [o] { return o->position(); }, [o](glm::vec3 v) { o->SetPosition(v); },
        std::move(waypoints), duration, type);
}

TweenHandle LocalPath(GameObject* o, std::vector<glm::vec3> waypoints, float duration,
                      PathType type) {
    if (!Check(o, "LocalPath")) return Nothing(duration);
    return Make<PathTween>(
        o, [o] { return o->localPosition(); }, [o](glm::vec3 v) { o->SetLocalPosition(v); },
        std::move(waypoints), duration, type);
}

TweenHandle ToColor(SpriteRenderer* r, Color endValue, float duration) {
    if (!Check(r, "ToColor")) return Nothing(duration);
    auto tween = ToColor([r] { return r->color; }, [r](const Color& c) { r->color = c; }, endValue,
                         duration);
    // The accessor version has already registered the tween without a target, as Make takes only a
    // GameObject. Setting the component now is early enough, because the tween first advances in a
    // later Update, and it ties the tween to the renderer the lambdas point to.
    return tween->SetTarget(r);
}

TweenHandle Fade(SpriteRenderer* r, float endAlpha, float duration) {
    if (!Check(r, "Fade")) return Nothing(duration);
    auto tween =
        Fade([r] { return r->color; }, [r](const Color& c) { r->color = c; }, endAlpha, duration);
    // Sets the renderer as the target for the same reason as in ToColor. The alpha tween reads the
    // colour at each step, so a change of the other channels in between is kept.
    return tween->SetTarget(r);
}

SequenceHandle Sequence() {
    auto sequence = std::make_shared<TweenSequence>();
    // Registered under its own handle type, so that Append and the other sequence calls can follow
    // directly.
    return Register<SequenceHandle>(sequence);
}

int Kill(const GameObject* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    // Matches by the target's address, so tweens whose target is one of the object's components
    // are left running. Without a manager nothing is live and the answer is 0.
    return m ? m->Kill(target, complete) : 0;
}

int Kill(const Component* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Kill(target, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    // Reaches sequences as a whole; the tweens inside them are not counted.
    return m ? m->KillAll(complete) : 0;
}

int CountOf(const GameObject* target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CountOf(target) : 0;
}

int CountOf(const Component* target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CountOf(target) : 0;
}

bool IsTweening(const GameObject* target) {
    // Also true while a tween is paused or waiting for its delay. A tween inside a sequence does
    // not count, only the sequence's own target does.
    return CountOf(target) > 0;
}
bool IsTweening(const Component* target) {
    return CountOf(target) > 0;
}

}  // namespace Tweens

}  // namespace lantern
