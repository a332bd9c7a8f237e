/*
 * Reduces a frame's drawing calls to one running hash. Each call mixes in a tag for its kind, then
 * its arguments in a fixed order, and every Mix overload ends in the uint64_t one. BeginFrame
 * restarts the hash, so it must come before the frame's other calls. Resize leaves the hash alone.
 */
#include "engine/render/DrawSignature.h"

#include <cstring>
#include <functional>

namespace eng {

namespace {
// The tag keeps apart calls whose arguments could match, such as an image and a sliced image with
// the same file and rectangle.
enum Call : uint64_t { kBegin = 1, kClip, kNoClip, kImage, kSliced, kFill, kText };
}

void DrawSignature::Mix(uint64_t v) {
    // splitmix64's finaliser over the running value: cheap, and order matters.
    uint64_t z = hash_ ^ (v + 0x9e3779b97f4a7c15ULL + (hash_ << 6) + (hash_ >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    hash_ = z ^ (z >> 31);
}

// Hashes the bits, not the value: 0.0f and -0.0f compare equal but give different signatures.
void DrawSignature::Mix(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Mix(static_cast<uint64_t>(bits));
}

void DrawSignature::Mix(const std::string& s) {
    // std::hash may differ between runs of the program, so compare signatures only within one
    // process.
    Mix(static_cast<uint64_t>(std::hash<std::string>{}(s)));
    Mix(static_cast<uint64_t>(s.size()));
}

void DrawSignature::Mix(const RectF& r) {
    Mix(r.x);
    Mix(r.y);
    Mix(r.w);
    Mix(r.h);
}

void DrawSignature::Mix(const Color& c) {
    Mix(c.r);
    Mix(c.g);
    Mix(c.b);
    Mix(c.a);
}

void DrawSignature::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}

void DrawSignature::BeginFrame(Color clear) {
    hash_ = 0;
    Mix(uint64_t{kBegin});
    Mix(clear);
}

void DrawSignature::SetClip(std::optional<RectF> clip) {
    Mix(uint64_t{clip ? kClip : kNoClip});
    if (clip) Mix(*clip);
}

void DrawSignature::DrawImage(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                              bool flipY) {
    Mix(uint64_t{kImage});
    Mix(svgFile);
    Mix(dst);
    Mix(angleDeg);
    Mix(tint);
    // One number for both flips: flipX alone gives 1, flipY alone 2, both 3.
    Mix(static_cast<uint64_t>(flipX) | static_cast<uint64_t>(flipY) << 1);
}

void DrawSignature::DrawImageSliced(const std::string& svgFile, const RectF& dst, const Insets& slices,
                                    float cornerScale, Color tint) {
    Mix(uint64_t{kSliced});
    Mix(svgFile);
    Mix(dst);
    Mix(RectF{slices.left, slices.top, slices.right, slices.bottom});
    Mix(cornerScale);
    Mix(tint);
}

void DrawSignature::FillRect(const RectF& dst, Color color) {
    Mix(uint64_t{kFill});
    Mix(dst);
    Mix(color);
}

void DrawSignature::DrawTextBox(const std::string& utf8, const TextBox& box, float scale, Color color, const RectF& dst,
                                float angleDeg) {
    Mix(uint64_t{kText});
    Mix(utf8);
    Mix(box.size);
    Mix(box.minSize);
    // The face sits above the low byte, so face 1 with align 2 gives 258 and face 2 with align 1
    // gives 513.
    Mix(static_cast<uint64_t>(box.face) << 8 | static_cast<uint64_t>(box.align));
    Mix(RectF{box.width, box.height, box.padX, box.padY});
    Mix(scale);
    Mix(color);
    Mix(dst);
    Mix(angleDeg);
}

}  // namespace eng
