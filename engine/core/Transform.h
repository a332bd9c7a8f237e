#pragma once
// 2D affine matrices of the scene tree: an object's world matrix is its parents' composed with
// its own local transform. Drawing and hit testing both use it.
namespace eng {

// What the renderer can draw: a picture stretched by sx, sy (negative mirrors) and turned by
// angle degrees counter-clockwise about its centre x, y.
struct Placement {
    float x = 0, y = 0;
    float sx = 1, sy = 1;
    float angle = 0;
};

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
    // Scaled, then turned by rotationDeg counter-clockwise, then moved to x, y.
    static Affine Local(float x, float y, float rotationDeg, float sx, float sy);
    Affine operator*(const Affine& o) const;
    void Apply(float x, float y, float* ox, float* oy) const;
    Affine Inverse() const;
    // The matrix as a turn and a stretch along the turned axes. A matrix without a turn keeps its
    // scales as they are; a mirror shows as a negative sx. The one thing a placement cannot hold, a
    // shear (a turned child under a parent stretched unevenly, at an angle other than a quarter
    // turn), is left out: the picture keeps its turn and the lengths of its axes.
    Placement Decompose() const;
    // The placement written as the turns added up and the scales multiplied along the chain
    // (chain), when that is what this matrix is: so a tree without a mirrored or stretched parent
    // of a turned child draws with exactly the values it always did. Else Decompose().
    Placement PlacementFor(const Placement& chain) const;
};

}  // namespace eng
