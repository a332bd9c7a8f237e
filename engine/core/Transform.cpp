/*
 * Composes the scene tree's 2D matrices and turns them back into the position, scale and angle a
 * picture is drawn with. Local builds one object's matrix, operator* places it under its parent's,
 * and PlacementFor or Decompose reads a Placement from the result.
 */
#include "engine/core/Transform.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Affine Affine::Local(float x, float y, float rotationDeg, float sx, float sy) {
    Affine m;
    m.tx = x;
    m.ty = y;
    // b and c stay exactly 0, the case Decompose reads back directly.
    if (rotationDeg == 0) {
        m.a = sx;
        m.d = sy;
        return m;
    }
    const float rad = rotationDeg * kPi / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    m.a = cs * sx;
    m.b = sn * sx;
    m.c = -sn * sy;
    m.d = cs * sy;
    return m;
}

// Applies o first, then this, so it is parent * child.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

void Affine::Apply(float x, float y, float* ox, float* oy) const {
    *ox = a * x + c * y + tx;
    *oy = b * x + d * y + ty;
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    Affine r;
    // A matrix flattened by a zero scale has no inverse; the identity is returned.
    if (std::fabs(det) < 1e-12f) return r;
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Placement Affine::PlacementFor(const Placement& chain) const {
    const Affine simple = Local(tx, ty, chain.angle, chain.sx, chain.sy);
    const float size = std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d);
    // Compared relative to size, so the tolerance suits tiny and huge scales.
    const float off =
        std::fabs(simple.a - a) + std::fabs(simple.b - b) + std::fabs(simple.c - c) + std::fabs(simple.d - d);
    if (off <= 1e-4f * size) return {tx, ty, chain.sx, chain.sy, chain.angle};
    return Decompose();
}

Placement Affine::Decompose() const {
    Placement p;
    p.x = tx;
    p.y = ty;
    if (b == 0 && c == 0) {
        p.sx = a;
        p.sy = d;
        return p;
    }
    // The turn is read from the picture's y axis, so a mirror shows on x, as the game writes it.
    p.sy = std::hypot(c, d);
    if (p.sy == 0) {  // flattened to nothing along y: only x's turn is left
        p.sx = std::hypot(a, b);
        p.angle = std::atan2(b, a) * 180.0f / kPi;
        return p;
    }
    p.angle = std::atan2(-c, d) * 180.0f / kPi;
    // The determinant carries the mirror's sign: Local(0, 0, 90, -1, 1) has determinant -1 and
    // gives sx -1, sy 1, angle 90.
    p.sx = (a * d - b * c) / p.sy;
    return p;
}

}  // namespace eng
