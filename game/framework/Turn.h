#pragma once
// Turning a flat character about the vertical axis: the picture narrows to its edge at 90° and is
// drawn mirrored (a negative x scale) beyond it. The angle is kept on the object, so a later turn
// starts from where the last one ended.
#include "engine/anim/Tween.h"
#include "engine/core/Object.h"

namespace turn {

// The angle in [0, 360).
float Normalized(float degrees);
// True when the angle is within toleranceDegrees of target, both taken round the circle.
bool Near(float degrees, float target, float toleranceDegrees = 1.0f);
// Facing the way the picture is drawn (about 0°) or the other way (about 180°).
bool FacesAsDrawn(const eng::ObjRef& target, float toleranceDegrees = 1.0f);
bool FacesMirrored(const eng::ObjRef& target, float toleranceDegrees = 1.0f);
// The current angle about the vertical axis (0 for an object never turned).
float AngleOf(const eng::ObjRef& target);
// Sets the angle at once.
void SetAngle(const eng::ObjRef& target, float degrees);
// Turns to toDegrees the short way round in duration seconds, bound to the target.
eng::Tween TurnTo(const eng::ObjRef& target, float toDegrees, float duration);

}  // namespace turn
