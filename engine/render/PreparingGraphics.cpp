/*
 * Runs ordinary drawing code without drawing, so that the pictures it will need are asked for
 * beforehand. DrawImage and Prepare pass the file and drawn size to the target's Prepare, while
 * the output size and texture count are read from the target. The other calls do nothing, and
 * Resize leaves the reported size as the target has it.
 */
#include "engine/render/Graphics.h"

namespace eng {
namespace {

class PreparingGraphics final : public Graphics {
public:
    explicit PreparingGraphics(Graphics& target) : target_(target) {}

    int OutputWidth() const override { return target_.OutputWidth(); }
    int OutputHeight() const override { return target_.OutputHeight(); }
    void Resize(int, int) override {}
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    void SetClip(std::optional<RectF>) override {}

    // Same conditions as drawing: what would draw nothing is not prepared either.
    void DrawImage(const std::string& svgFile, const RectF& dst, float, Color tint, bool, bool) override {
        if (dst.w > 0 && dst.h > 0 && tint.a > 0) target_.Prepare(svgFile, dst.w, dst.h);
    }
    // Framed pictures are small and rare; they are made when drawn.
    void DrawImageSliced(const std::string&, const RectF&, const Insets&, float, Color) override {}
    void FillRect(const RectF&, Color) override {}
    void Prepare(const std::string& svgFile, float drawW, float drawH) override { target_.Prepare(svgFile, drawW, drawH); }
    void DrawTextBox(const std::string&, const TextBox&, float, Color, const RectF&, float) override {}
    bool SavePng(const std::string&) override { return false; }
    size_t CachedTextureCount() const override { return target_.CachedTextureCount(); }

private:
    // Held by reference, so the target must outlive this object, including when it comes from
    // MakePreparingGraphics.
    Graphics& target_;
};

}  // namespace

std::unique_ptr<Graphics> MakePreparingGraphics(Graphics& target) { return std::make_unique<PreparingGraphics>(target); }

}  // namespace eng
