#pragma once
// Characters that turn round about the vertical axis. The angle is kept on the object; the picture
// is squeezed by its cosine, so 0 shows it as drawn, 180 mirrored (a negative x scale) and a turn
// in between looks like a flat figure spinning round.
#include "engine/anim/Tween.h"
#include "engine/core/Object.h"

namespace facing {

// Angles this close count as equal (turns end exactly, but saved or computed angles may not).
constexpr float kTolerance = 0.5f;

// The angle in [0, 360).
float Normalised(float degrees);
// Turned round: the angle is 180 (also -180, 540 or 179.9999).
bool IsTurned(float degrees);
// As drawn: the angle is 0 (also 360 or -0.0001).
bool IsAsDrawn(float degrees);

// The object's angle; an object never turned reads 180 when its view mirrors it, else 0.
float Angle(const eng::ObjRef& object);
void Set(const eng::ObjRef& object, float degrees);
// Turns the short way to toDegrees in duration seconds (a tween bound to the object).
eng::Tween Turn(const eng::ObjRef& object, float toDegrees, float duration);

}  // namespace facing
