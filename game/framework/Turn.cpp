#include "game/framework/Turn.h"

#include <cmath>

namespace {

// The angle about the vertical axis and the unturned width scale it is applied to.
class Yaw : public eng::Component {
public:
    float degrees = 0;
    float baseScaleX = 1;
};

Yaw* YawOf(const eng::ObjRef& target) {
    eng::Object* o = target.Get();
    if (!o) return nullptr;
    auto* y = o->GetComponent<Yaw>();
    if (!y) {
        y = o->AddComponent<Yaw>();
        y->baseScaleX = std::fabs(o->scale.x);
    }
    return y;
}

void Apply(eng::Object* o, Yaw* y) {
    constexpr float kPi = 3.14159265358979f;
    o->scale.x = y->baseScaleX * std::cos(y->degrees * kPi / 180.0f);
}

}  // namespace

namespace turn {

float Normalized(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

bool Near(float degrees, float target, float toleranceDegrees) {
    float diff = std::fabs(Normalized(degrees) - Normalized(target));
    return std::fmin(diff, 360.0f - diff) <= toleranceDegrees;
}

float AngleOf(const eng::ObjRef& target) {
    eng::Object* o = target.Peek();
    auto* y = o ? o->GetComponent<Yaw>() : nullptr;
    return y ? y->degrees : 0.0f;
}

bool FacesAsDrawn(const eng::ObjRef& target, float toleranceDegrees) {
    return Near(AngleOf(target), 0, toleranceDegrees);
}

bool FacesMirrored(const eng::ObjRef& target, float toleranceDegrees) {
    return Near(AngleOf(target), 180, toleranceDegrees);
}

void SetAngle(const eng::ObjRef& target, float degrees) {
    Yaw* y = YawOf(target);
    if (!y) return;
    y->degrees = degrees;
    Apply(target.Get(), y);
}

eng::Tween TurnTo(const eng::ObjRef& target, float toDegrees, float duration) {
    if (!YawOf(target)) return {};
    eng::ObjRef ref = target;
    float start = 0, goal = 0;
    bool started = false;
    // The tween runs a progress from 0 to 1; the start angle is read at its first step, so a turn
    // queued in a sequence begins where the object is by then.
    return eng::Tween::Float(
        target, [] { return 0.0f; },
        [ref, start, goal, started, toDegrees](float t) mutable {
            eng::Object* o = ref.Peek();
            if (!o) return;
            Yaw* y = o->GetComponent<Yaw>();
            if (!started) {
                started = true;
                start = y->degrees;
                float delta = std::fmod(toDegrees - start, 360.0f);
                if (delta > 180) delta -= 360;
                if (delta < -180) delta += 360;
                goal = start + delta;
            }
            y->degrees = start + (goal - start) * t;
            if (t >= 1.0f) y->degrees = Normalized(goal);
            Apply(o, y);
        },
        1.0f, duration);
}

}  // namespace turn
