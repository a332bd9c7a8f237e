// A room's background is often hidden almost wholly by an opaque panel drawn over it; copying the
// hidden picture costs as much as the visible one. The frame's calls are held, and those whose pixels
// a later opaque call overwrites entirely are left out when the frame is passed on. Where the target
// keeps the last frame's pixels (a window's software path), a frame that differs from the one before
// in a few calls is drawn again only where those calls reach: a turning shine redraws its own box.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

namespace eng {
namespace {

bool Finite(const RectF& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

bool Same(const std::optional<RectF>& a, const std::optional<RectF>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

bool Inside(const PixelBox& in, const PixelBox& out) {
    return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
}

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Every pixel a drawing into r can touch, with a pixel to spare for rounding.
PixelBox Around(float x0, float y0, float x1, float y1) {
    constexpr float kLimit = 1 << 24;
    auto c = [&](float v) { return std::clamp(v, -kLimit, kLimit); };
    return {int(std::floor(c(x0))) - 1, int(std::floor(c(y0))) - 1, int(std::ceil(c(x1))) + 2,
            int(std::ceil(c(y1))) + 2};
}

class OccludingGraphics final : public Graphics {
public:
    explicit OccludingGraphics(std::unique_ptr<Graphics> target) : target_(std::move(target)) {}

    int OutputWidth() const override { return target_->OutputWidth(); }
    int OutputHeight() const override { return target_->OutputHeight(); }
    void Resize(int width, int height) override {
        Flush();
        target_->Resize(width, height);
    }

    // The target's frame begins when the frame's calls are passed on, once it is known how much
    // of it must be drawn.
    void BeginFrame(Color clear) override {
        Flush();
        pendingBegin_ = clear;
        clip_.reset();
        targetClip_.reset();
    }
    void EndFrame() override {
        Flush();
        if (pendingBegin_) BeginTarget(nullptr);  // an empty frame
        target_->EndFrame();
    }
    void DrawWholeNextFrame() override { lastKnown_ = false; }
    void KeepNextFrame() override { target_->KeepNextFrame(); }
    void SetClip(std::optional<RectF> clip) override { clip_ = clip; }

    void DrawImage(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                   bool flipY) override {
        Call& c = Add(Kind::Image, svgFile, dst, tint);
        c.angle = angleDeg;
        c.flipX = flipX;
        c.flipY = flipY;
    }
    void DrawImageSliced(const std::string& svgFile, const RectF& dst, const Insets& slices, float cornerScale,
                         Color tint) override {
        Call& c = Add(Kind::Sliced, svgFile, dst, tint);
        c.slices = slices;
        c.scale = cornerScale;
    }
    void FillRect(const RectF& dst, Color color) override { Add(Kind::Fill, {}, dst, color); }
    void DrawTextBox(const std::string& utf8, const TextBox& box, float scale, Color color, const RectF& dst,
                     float angleDeg) override {
        Call& c = Add(Kind::Text, utf8, dst, color);
        c.box = box;
        c.scale = scale;
        c.angle = angleDeg;
    }

    PixelBox OpaqueCover(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                         bool flipY) override {
        return target_->OpaqueCover(svgFile, dst, angleDeg, tint, flipX, flipY);
    }
    void Prepare(const std::string& svgFile, float drawW, float drawH) override {
        target_->Prepare(svgFile, drawW, drawH);
    }
    void PrepareText(const std::string& utf8, const TextBox& box, float scale) override {
        target_->PrepareText(utf8, box, scale);
    }
    MadeWhenDrawn MadeWhenDrawnCount() const override { return target_->MadeWhenDrawnCount(); }
    void FinishPreparing() override { target_->FinishPreparing(); }
    bool PreparingNeedsFrames() const override { return target_->PreparingNeedsFrames(); }
    void AdvancePreparing() override { target_->AdvancePreparing(); }
    bool SavePng(const std::string& file) override {
        Flush();
        return target_->SavePng(file);
    }
    size_t CachedTextureCount() const override { return target_->CachedTextureCount(); }
    size_t CachedImageBytes() const override { return target_->CachedImageBytes(); }
    size_t CachedTextBytes() const override { return target_->CachedTextBytes(); }
    double PresentSeconds() const override { return target_->PresentSeconds(); }
    bool DrawsInSoftware() const override { return target_->DrawsInSoftware(); }

private:
    enum class Kind { Image, Sliced, Fill, Text };
    struct Call {
        Kind kind = Kind::Image;
        std::string name;  // picture file or text
        RectF dst;
        Color color;
        std::optional<RectF> clip;
        float angle = 0, scale = 0;
        bool flipX = false, flipY = false;
        Insets slices;
        TextBox box;
    };

    Call& Add(Kind kind, const std::string& name, const RectF& dst, Color color) {
        if (count_ == calls_.size()) calls_.emplace_back();
        Call& c = calls_[count_++];
        c.kind = kind;
        c.name = name;
        c.dst = dst;
        c.color = color;
        c.clip = clip_;
        c.angle = 0;
        c.flipX = c.flipY = false;
        return c;
    }

    // The clip as the renderer sets it, on whole pixels.
    static std::optional<PixelBox> ClipBox(const std::optional<RectF>& clip) {
        if (!clip) return std::nullopt;
        if (!Finite(*clip)) return PixelBox{};
        auto r = [](float v) { return int(std::lround(std::clamp(v, -1e8f, 1e8f))); };
        return PixelBox{r(clip->x), r(clip->y), r(clip->x + clip->w), r(clip->y + clip->h)};
    }

    // The pixels c may change; nullopt when unknown (text lays itself out and may overflow its box).
    static std::optional<PixelBox> Reach(const Call& c) {
        if (c.kind == Kind::Text || !Finite(c.dst)) return std::nullopt;
        const RectF& d = c.dst;
        PixelBox box;
        if (c.kind == Kind::Image && c.angle != 0) {
            if (!std::isfinite(c.angle)) return std::nullopt;
            const float a = c.angle * 3.14159265f / 180, cs = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
            const float hw = (d.w * cs + d.h * sn) / 2, hh = (d.w * sn + d.h * cs) / 2;
            const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
            box = Around(cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1);
        } else {
            box = Around(d.x, d.y, d.x + std::max(d.w, 1.0f), d.y + std::max(d.h, 1.0f));
        }
        // An empty clip may mean no clip at all to the renderer: it narrows nothing here.
        if (auto clip = ClipBox(c.clip); clip && !clip->Empty()) box = Intersect(box, *clip);
        return box;
    }

    // The pixels c overwrites with opaque ones; empty when none are known.
    PixelBox Cover(const Call& c) {
        PixelBox box;
        if (!Finite(c.dst)) return box;
        if (c.kind == Kind::Image) {
            box = target_->OpaqueCover(c.name, c.dst, c.angle, c.color, c.flipX, c.flipY);
        } else if (c.kind == Kind::Fill && c.color.a >= 1) {
            const RectF& d = c.dst;
            box = {int(std::ceil(d.x)) + 1, int(std::ceil(d.y)) + 1, int(std::floor(d.x + d.w)) - 1,
                   int(std::floor(d.y + d.h)) - 1};
        }
        if (box.Empty()) return {};
        if (auto clip = ClipBox(c.clip)) box = Intersect(box, *clip);  // an empty one covers nothing
        return box.Empty() ? PixelBox{} : box;
    }

    static bool SameCall(const Call& a, const Call& b) {
        const auto same = [](const RectF& p, const RectF& q) {
            return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
        };
        const auto colour = [](const Color& p, const Color& q) {
            return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
        };
        return a.kind == b.kind && a.name == b.name && same(a.dst, b.dst) && colour(a.color, b.color) &&
               Same(a.clip, b.clip) && a.angle == b.angle && a.scale == b.scale && a.flipX == b.flipX &&
               a.flipY == b.flipY && a.slices.left == b.slices.left && a.slices.top == b.slices.top &&
               a.slices.right == b.slices.right && a.slices.bottom == b.slices.bottom && a.box == b.box;
    }

    // The pixels where this frame's calls differ from the last frame's; nullopt when that is not
    // known or is the whole frame (a call added or removed, text changed, nothing changed, which is a
    // frame asked for anyway, a new clear colour or output size).
    std::optional<PixelBox> Changed(Color clear) const {
        const auto sameColour = [](const Color& p, const Color& q) {
            return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
        };
        if (!lastKnown_ || last_.size() != count_ || !sameColour(clear, lastClear_)) return std::nullopt;
        if (lastW_ != target_->OutputWidth() || lastH_ != target_->OutputHeight()) return std::nullopt;
        std::optional<PixelBox> box;
        for (size_t i = 0; i < count_; ++i) {
            if (SameCall(calls_[i], last_[i])) continue;
            for (const Call* c : {&calls_[i], &last_[i]}) {
                const std::optional<PixelBox> reach = Reach(*c);
                if (!reach) return std::nullopt;
                if (reach->Empty()) continue;
                box = box ? PixelBox{std::min(box->x0, reach->x0), std::min(box->y0, reach->y0),
                                     std::max(box->x1, reach->x1), std::max(box->y1, reach->y1)}
                          : *reach;
            }
        }
        return box;
    }

    // Begins the target's frame, only within *box when it is given and the target can.
    bool BeginTarget(const std::optional<PixelBox>* box) {
        const Color clear = *pendingBegin_;
        pendingBegin_.reset();
        if (box && *box && target_->BeginFrameIn(clear, **box)) return true;
        target_->BeginFrame(clear);
        return false;
    }

    // Walks back from the last call, so each is judged against the covers drawn after it.
    void Flush() {
        if (count_ == 0) return;
        std::optional<PixelBox> partial;
        if (pendingBegin_) {
            const Color clear = *pendingBegin_;
            std::optional<PixelBox> changed = Changed(clear);
            if (changed && !BeginTarget(&changed)) changed.reset();
            if (!changed) BeginTarget(nullptr);
            partial = changed;
            // What this frame drew, for the next one to compare with.
            last_.assign(calls_.begin(), calls_.begin() + long(count_));
            lastClear_ = clear;
            lastW_ = target_->OutputWidth();
            lastH_ = target_->OutputHeight();
            lastKnown_ = true;
        } else {
            lastKnown_ = false;  // drawn in pieces: not a whole frame to compare with
        }
        hidden_.assign(count_, false);
        covers_.clear();
        for (size_t i = count_; i-- > 0;) {
            const std::optional<PixelBox> reach = Reach(calls_[i]);
            if (reach && (reach->Empty() || std::any_of(covers_.begin(), covers_.end(),
                                                        [&](const PixelBox& c) { return Inside(*reach, c); }))) {
                hidden_[i] = true;
                continue;
            }
            if (i == 0) break;  // nothing before it to cover
            const PixelBox cover = Cover(calls_[i]);
            if (!cover.Empty()) covers_.push_back(cover);
        }
        for (size_t i = 0; i < count_; ++i)
            if (!hidden_[i]) partial ? ReplayIn(calls_[i], *partial) : Replay(calls_[i]);
        count_ = 0;
        if (!Same(targetClip_, clip_)) {
            target_->SetClip(clip_);
            targetClip_ = clip_;
        }
    }

    void Replay(const Call& c) {
        if (!Same(targetClip_, c.clip)) {
            target_->SetClip(c.clip);
            targetClip_ = c.clip;
        }
        switch (c.kind) {
            case Kind::Image: target_->DrawImage(c.name, c.dst, c.angle, c.color, c.flipX, c.flipY); break;
            case Kind::Sliced: target_->DrawImageSliced(c.name, c.dst, c.slices, c.scale, c.color); break;
            case Kind::Fill: target_->FillRect(c.dst, c.color); break;
            case Kind::Text: target_->DrawTextBox(c.name, c.box, c.scale, c.color, c.dst, c.angle); break;
        }
    }

    // c in a frame drawn again only within box (the target cuts its drawing there): left out
    // when it cannot reach the box.
    void ReplayIn(const Call& c, const PixelBox& box) {
        if (const std::optional<PixelBox> reach = Reach(c); reach && Intersect(*reach, box).Empty()) return;
        Replay(c);
    }

    std::unique_ptr<Graphics> target_;
    std::optional<Color> pendingBegin_;
    std::vector<Call> last_;  // the last whole frame's calls
    Color lastClear_;
    int lastW_ = 0, lastH_ = 0;
    bool lastKnown_ = false;
    std::vector<Call> calls_;  // kept between frames so their strings keep their storage
    size_t count_ = 0;
    std::vector<bool> hidden_;
    std::vector<PixelBox> covers_;
    std::optional<RectF> clip_, targetClip_;
};

}  // namespace

std::unique_ptr<Graphics> MakeOccludingGraphics(std::unique_ptr<Graphics> target) {
    return std::make_unique<OccludingGraphics>(std::move(target));
}

}  // namespace eng
