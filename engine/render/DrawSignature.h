#pragma once
// A drawing back end that draws nothing: it folds every call it is given into a 64-bit signature.
// Two frames with the same signature put the same pixels on the screen, so the window presents a
// frame only when its signature changes. Rendering the world into it walks the whole draw list but
// touches no pixel.
#include <cstdint>
#include <string>

#include "engine/render/Graphics.h"

namespace eng {

class DrawSignature final : public Graphics {
public:
    // The signature of everything drawn since the last BeginFrame.
    uint64_t Value() const { return hash_; }

    int OutputWidth() const override { return width_; }
    int OutputHeight() const override { return height_; }
    void Resize(int width, int height) override;

    void BeginFrame(Color clear) override;
    void EndFrame() override {}
    void SetClip(std::optional<RectF> clip) override;
    void DrawImage(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                   bool flipY) override;
    void DrawImageSliced(const std::string& svgFile, const RectF& dst, const Insets& slices, float cornerScale,
                         Color tint) override;
    void FillRect(const RectF& dst, Color color) override;
    void DrawTextBox(const std::string& utf8, const TextBox& box, float scale, Color color, const RectF& dst,
                     float angleDeg) override;
    bool SavePng(const std::string&) override { return false; }
    size_t CachedTextureCount() const override { return 0; }

private:
    void Mix(uint64_t v);
    void Mix(float v);
    void Mix(const std::string& s);
    void Mix(const RectF& r);
    void Mix(const Color& c);
    uint64_t hash_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
