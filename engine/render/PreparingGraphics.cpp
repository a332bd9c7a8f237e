/*
 * Turns ordinary drawing calls into requests to get ready: each visible picture or text becomes a
 * Prepare or PrepareText on the target, at the size it would be drawn, and nothing is painted. A
 * view's normal drawing code can thus run ahead of its first frame. Frame, clip and fill calls do
 * nothing, so pictures outside a clip are requested too, while size queries reach the target and
 * layout sees real numbers.
 */
#include "engine/render/Graphics.h"
#include "engine/render/RenderDetail.h"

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
    // A frame's picture is rasterised at the scale of its corners.
    void DrawImageSliced(const std::string& svgFile, const RectF& dst, const Insets& slices, float cornerScale,
                         Color tint) override {
        // Written as negated comparisons so that NaN is turned away as well as zero and negative
        // sizes.
        if (!(dst.w > 0) || !(dst.h > 0) || !(tint.a > 0) || !(cornerScale > 0)) return;
        float nw = 0, nh = 0;
        // Without a native size there is nothing to scale from, so the drawn size is requested
        // instead.
        if (!SvgNativeSize(svgFile, &nw, &nh) || !(nw > 0) || !(nh > 0)) {
            target_.Prepare(svgFile, dst.w, dst.h);
            return;
        }
        // At a scale of 0.5 a picture of 200 x 100 is requested at 100 x 50, not at dst's size.
        const float scale = render::SlicedPictureScale(dst, slices, cornerScale);
        target_.Prepare(svgFile, nw * scale, nh * scale);
    }
    void FillRect(const RectF&, Color) override {}
    void Prepare(const std::string& svgFile, float drawW, float drawH) override {
        target_.Prepare(svgFile, drawW, drawH);
    }
    void DrawTextBox(const std::string& utf8, const TextBox& box, float scale, Color color, const RectF&,
                     float) override {
        if (color.a > 0) target_.PrepareText(utf8, box, scale);
    }
    void PrepareText(const std::string& utf8, const TextBox& box, float scale) override {
        target_.PrepareText(utf8, box, scale);
    }
    bool SavePng(const std::string&) override { return false; }
    size_t CachedTextureCount() const override { return target_.CachedTextureCount(); }

private:
    // Borrowed, not owned: it must outlive this object.
    Graphics& target_;
};

}  // namespace

std::unique_ptr<Graphics> MakePreparingGraphics(Graphics& target) {
    return std::make_unique<PreparingGraphics>(target);
}

}  // namespace eng
