/*
 * Turns flat objects about the vertical axis by keeping an angle in a Yaw component and scaling x
 * by its cosine. YawOf adds that component on first use, and Angle and Set both go through it, so
 * the full width stays known even while the picture is squeezed to nothing.
 */
#include "game/rooms/Facing.h"

#include <cmath>
#include <memory>

namespace facing {
namespace {

constexpr float kPi = 3.14159265358979f;

// The angle and the unmirrored width of an object that turns.
class Yaw : public eng::Component {
public:
    // The width is read once, so a scale.x changed elsewhere later is overwritten by the next Set.
    explicit Yaw(const eng::Object& o) : degrees(o.scale.x < 0 ? 180.0f : 0.0f), width(std::fabs(o.scale.x)) {}
    float degrees;
    float width;
};

Yaw* YawOf(const eng::ObjRef& object) {
    eng::Object* o = object.Get();
    if (!o) return nullptr;
    if (auto* y = o->GetComponent<Yaw>()) return y;
    return o->AddComponent<Yaw>(*o);
}

// The result lies in (-180, 180]: from 350 to 10, fmod gives -340 and adding 360 makes it 20. A
// half turn goes the positive way.
float ShortestDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

float Normalised(float degrees) {
    float n = std::fmod(degrees, 360.0f);
    if (n < 0) n += 360.0f;
    // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360 in a float, which has to
    // read as 0.
    return n >= 360.0f ? 0.0f : n;
}

bool IsTurned(float degrees) { return std::fabs(Normalised(degrees) - 180.0f) <= kTolerance; }

bool IsAsDrawn(float degrees) {
    float n = Normalised(degrees);
    return n <= kTolerance || n >= 360.0f - kTolerance;
}

float Angle(const eng::ObjRef& object) {
    Yaw* y = YawOf(object);
    return y ? y->degrees : 0.0f;
}

void Set(const eng::ObjRef& object, float degrees) {
    Yaw* y = YawOf(object);
    if (!y) return;
    y->degrees = Normalised(degrees);
    // A width of 2 gives a scale of 1 at 60 degrees and -2 at 180.
    y->GetObject()->scale.x = y->width * std::cos(degrees * kPi / 180.0f);
}

eng::Tween Turn(const eng::ObjRef& object, float toDegrees, float duration) {
    // The tween runs a progress from 0 to 1; where the turn starts is read when it starts.
    auto from = std::make_shared<float>(0.0f);
    // The two lambdas share the start angle through from. A turn from 350 to 10 ends at 350 + 20 =
    // 370, which Set stores as 10.
    return eng::Tween::Float(
        object,
        [object, from] {
            *from = Angle(object);
            return 0.0f;
        },
        [object, from, toDegrees](float p) { Set(object, *from + ShortestDelta(*from, toDegrees) * p); }, 1.0f,
        duration);
}

}  // namespace facing
