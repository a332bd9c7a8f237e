#include "engine/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <deque>
#include <set>
#include <tuple>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/render/LruCache.h"
#include "engine/render/PngFile.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/RenderDetail.h"
#include "engine/render/SoftwareDraw.h"
#include "engine/render/SpanBlit.h"

namespace eng {
namespace {

using render::LruCache;

// Long sessions visit many rooms and sizes; these bounds keep memory flat. The pictures hold a
// view (a full-screen picture is 8 MB at 1080 x 1920), and more while one frame draws more: what is on
// screen is never evicted. One evicted comes back from the disk cache, prepared during
// the next fade.
constexpr size_t kImageCacheBytes = size_t(24) << 20;
constexpr size_t kTextCacheBytes = size_t(8) << 20;
constexpr size_t kTextFits = 4096;
// Pictures made ahead of drawing and not yet textures.
constexpr size_t kPreparedBytes = size_t(8) << 20;
// Prepared pictures reach their textures in bands: a full-screen picture's upload costs about 4 ms
// at 1080 x 1920, too much for one frame on top of the fade's own drawing.
constexpr size_t kUploadBytesPerFrame = size_t(1080) * 1920 * 2;
// Prepared pictures wait for their first drawing in a cache of their own: the view shown before
// them holds most of the picture budget until the change.
constexpr size_t kPreparedTextureBytes = size_t(16) << 20;
// Everything prepared and not drawn yet, from asked for to texture: a view the game passed
// through without drawing it (or left before it was drawn) makes room for the next one.
constexpr size_t kPreparingBytes = size_t(32) << 20;
// Prepared texts rendered as a frame begins, at least one a frame.
constexpr double kTextSecondsPerFrame = 0.002;
// Where pictures have no worker threads, the time a frame gives to making the prepared ones.
constexpr double kRasterSecondsPerFrame = 0.008;
constexpr size_t kMaxPendingTexts = 512;
constexpr int64_t kMaxRasterPixels = int64_t(4096) * 4096;
constexpr int kDefaultMaxSide = 8192;  // the software renderer reports no limit
constexpr int kMaxFontPixels = 1024;

Uint8 ToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return Uint8(std::lround(v * 255.0f));
}

struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // drawn untinted by alpha, it can be copied without blending
    long long drawnInFrame = -1;
    float middle = 0;     // text: rows from the top to the optical middle of its lines
    // Where the pictures are drawn here rather than by the renderer: the texture's own pixels
    // (the software renderer keeps them in place) and their runs.
    const Uint32* pixels = nullptr;
    int pitch = 0;  // in pixels
    std::shared_ptr<const render::SpanTable> spans;
    size_t Bytes() const { return size_t(w) * h * 4 + (spans ? spans->Bytes() : 0); }
};

void DestroyTex(Tex& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

struct ImageKey {
    std::string file;
    int step;
    // Spelt out: the web build's standard library has no <=> for std::string.
    bool operator<(const ImageKey& o) const { return std::tie(file, step) < std::tie(o.file, o.step); }
    bool operator==(const ImageKey& o) const { return file == o.file && step == o.step; }
};

// Colour is not part of the key: text is rendered white and tinted when drawn, so a fading or
// recoloured label keeps its texture.
struct TextKey {
    std::string text;
    TextBox box;
    int pixels;
    bool operator<(const TextKey& o) const { return std::tie(text, box, pixels) < std::tie(o.text, o.box, o.pixels); }
    bool operator==(const TextKey& o) const { return text == o.text && box == o.box && pixels == o.pixels; }
};

struct FitKey {
    std::string text;
    TextBox box;
    bool operator<(const FitKey& o) const { return std::tie(text, box) < std::tie(o.text, o.box); }
    bool operator==(const FitKey& o) const { return text == o.text && box == o.box; }
};

// Laid-out lines rendered one by one at the pixel size and stacked, each placed by the alignment;
// white, coverage in alpha. Each line is drawn run by run, every run on the first line's baseline.
// *middle: the row halfway between the top of the first line's ink and the bottom of the last
// line's, descenders left out, where the eye puts the middle of the text (a label with capitals,
// with kana, on two lines), whatever room the font leaves above and below.
SDL_Surface* RenderTextSurface(render::FontSet& fonts, const std::vector<std::string>& lines, TextFace face,
                               int pixels, TextAlign align, float* middle) {
    const int skip = fonts.LineSkip(face, pixels);
    const int lineHeight = fonts.Height(face, pixels);
    const int baseline = fonts.Ascent(face, pixels);
    std::vector<std::vector<render::FontSet::Run>> runs(lines.size());
    int width = 0;
    std::optional<int> top, bottom;  // rows of the surface
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        runs[i] = fonts.Runs(lines[i], face, pixels);
        int w = 0;
        for (const auto& r : runs[i]) w += r.width;
        width = std::max(width, w);
        if (const auto body = fonts.LineBody(runs[i])) {
            const int lineBaseline = int(i) * skip + baseline;
            if (!top) top = lineBaseline - body->top;
            bottom = lineBaseline - body->bottom;
        }
    }
    if (width <= 0) return nullptr;
    const int height = int(lines.size() - 1) * skip + lineHeight;
    *middle = top ? (*top + *bottom) / 2.0f : height / 2.0f;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    bool inked = false;
    for (size_t i = 0; i < runs.size(); ++i) {
        int lineWidth = 0;
        for (const auto& r : runs[i]) lineWidth += r.width;
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - lineWidth : (width - lineWidth) / 2;
        for (const auto& r : runs[i]) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = converted;
            }
            if (!s) {
                x += r.width;
                continue;
            }
            const int y0 = int(i) * skip + baseline - TTF_FontAscent(r.font);
            // Lines may overlap by a descender: keep the stronger coverage instead of overwriting.
            for (int y = 0; y < s->h; ++y) {
                if (y0 + y < 0 || y0 + y >= out->h) continue;
                const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (y0 + y) * out->pitch);
                for (int sx = 0; sx < s->w; ++sx) {
                    if (x + sx < 0 || x + sx >= out->w) continue;
                    const Uint32 a = std::max(src[sx] >> 24, dst[x + sx] >> 24);
                    dst[x + sx] = (a << 24) | 0xFFFFFFu;
                    inked |= a != 0;
                }
            }
            SDL_FreeSurface(s);
            x += r.width;
        }
    }
    if (!inked) {  // only spaces
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

class RendererGraphics : public Graphics {
public:
    explicit RendererGraphics(const GraphicsConfig& config)
        : images_(kImageCacheBytes, DestroyTex, [this](const Tex& t) { return t.drawnInFrame >= frame_ - 1; }),
          prepared_(kPreparedTextureBytes, DestroyTex),
          texts_(kTextCacheBytes, DestroyTex),
          fits_(kTextFits, nullptr),
          fonts_(config.fontFile),
          pictureCache_(config.pictureCacheFolder, config.pictureCacheBytes),
          workers_(&pictureCache_, 0, kPreparedBytes, kPreparingBytes) {}

    void Prepare(const std::string& svgFile, float drawW, float drawH) override {
        if (!renderer_ || !(drawW > 0) || !(drawH > 0) || broken_.count(svgFile)) return;
        const render::SvgRaster r = PickRaster(svgFile, drawW, drawH);
        const ImageKey key{svgFile, r.step};
        if (images_.Find(key) || prepared_.Contains(key) || FindUpload(key) != uploads_.end()) return;
        if (!workers_.Request(svgFile, r.width, r.height, r.step)) return;
        // What is asked for now is for the next view: pictures prepared before it go first.
        size_t pending = workers_.PendingBytes();
        for (const Upload& u : uploads_) pending += size_t(u.made.surface->pitch) * u.made.surface->h + u.tex.Bytes();
        prepared_.ShrinkTo(pending < kPreparingBytes ? kPreparingBytes - pending : 0);
    }

    void PrepareText(const std::string& utf8, const TextBox& box, float scale) override {
        if (!renderer_ || utf8.empty() || !(scale > 0) || !std::isfinite(scale)) return;
        if (pendingTexts_.size() >= kMaxPendingTexts) pendingTexts_.pop_front();
        pendingTexts_.push_back({utf8, box, scale});
    }

    MadeWhenDrawn MadeWhenDrawnCount() const override { return madeWhenDrawn_; }

    void FinishPreparing() override {
        if (!renderer_) return;
        for (;;) {
            workers_.WaitIdle();
            auto ready = workers_.TakeReady(~size_t(0));
            if (ready.empty()) break;
            StartUploads(std::move(ready));
        }
        while (!uploads_.empty()) FinishUploadPrepared(uploads_.begin());
        while (!pendingTexts_.empty()) MakePendingText();
    }

    void SetClip(std::optional<RectF> clip) override {
        if (!renderer_) return;
        if (!clip) {
            clip_.reset();
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        const int x0 = int(std::lround(clip->x)), y0 = int(std::lround(clip->y));
        const int x1 = int(std::lround(clip->x + clip->w)), y1 = int(std::lround(clip->y + clip->h));
        clip_ = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(renderer_, &*clip_);
    }

    void DrawImage(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                   bool flipY) override {
        if (!renderer_ || !(dst.w > 0) || !(dst.h > 0) || !(tint.a > 0)) return;
        Tex* t = Raster(svgFile, dst.w, dst.h, nullptr);
        if (!t) return;
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        Copy(*t, {dst.x, dst.y, dst.w, dst.h}, angleDeg, nullptr, tint, static_cast<SDL_RendererFlip>(flip));
    }

    PixelBox OpaqueCover(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                         bool flipY) override {
        if (!renderer_ || angleDeg != 0 || flipX || flipY || ToByte(tint.a) != 255) return {};
        if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !(dst.w >= 4) || !(dst.h >= 4)) return {};
        if (!std::isfinite(dst.w) || !std::isfinite(dst.h)) return {};
        const Tex* t = Raster(svgFile, dst.w, dst.h, nullptr);
        if (!t || !t->opaque) return {};
        // A pixel in from each side, whichever way the renderer rounds the copy's edges.
        return {int(std::ceil(dst.x)) + 1, int(std::ceil(dst.y)) + 1, int(std::floor(dst.x + dst.w)) - 1,
                int(std::floor(dst.y + dst.h)) - 1};
    }

    void DrawImageSliced(const std::string& svgFile, const RectF& dst, const Insets& slices, float cornerScale,
                         Color tint) override {
        if (!renderer_ || !(dst.w > 0) || !(dst.h > 0) || !(tint.a > 0) || !(cornerScale > 0)) return;
        float nw = 0, nh = 0;
        if (!SvgNativeSize(svgFile, &nw, &nh) || !(nw > 0) || !(nh > 0)) {
            DrawImage(svgFile, dst, 0, tint, false, false);
            return;
        }
        // Corners wider or taller than the frame shrink together.
        const float scale = render::SlicedPictureScale(dst, slices, cornerScale);
        float rasterScale = 0;
        Tex* t = Raster(svgFile, nw * scale, nh * scale, &rasterScale);
        if (!t) return;
        // Source columns and rows in raster pixels, destination ones on whole pixels so the nine
        // pieces meet without seams.
        const int sx[4] = {0, int(std::lround(slices.left * rasterScale)), t->w - int(std::lround(slices.right * rasterScale)), t->w};
        const int sy[4] = {0, int(std::lround(slices.top * rasterScale)), t->h - int(std::lround(slices.bottom * rasterScale)), t->h};
        const float dx[4] = {std::round(dst.x), std::round(dst.x + slices.left * scale),
                             std::round(dst.x + dst.w - slices.right * scale), std::round(dst.x + dst.w)};
        const float dy[4] = {std::round(dst.y), std::round(dst.y + slices.top * scale),
                             std::round(dst.y + dst.h - slices.bottom * scale), std::round(dst.y + dst.h)};
        FlushClear();
        const SDL_Color mod = ModOf(tint);
        SDL_Texture* texture = t->pixels ? nullptr : SetTint(*t, mod, false);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                SDL_FRect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                if (src.w <= 0 || src.h <= 0 || !(to.w > 0) || !(to.h > 0)) continue;
                if (!DrawDirect(*t, src, to, mod)) SDL_RenderCopyF(renderer_, texture, &src, &to);
            }
    }

    void FillRect(const RectF& dst, Color color) override {
        if (!renderer_ || !(dst.w > 0) || !(dst.h > 0) || !(color.a > 0)) return;
        FlushClear();
        const SDL_Color c = ModOf(color);
        if (SDL_Surface* s = c.a < 255 ? DirectSurface() : nullptr) {
            // Where the software renderer puts a fill: truncated, at least a pixel each way.
            SDL_Rect r{int(dst.x), int(dst.y), std::max(1, int(dst.w)), std::max(1, int(dst.h))};
            if (Visible(s, &r)) {
                SDL_RenderFlush(renderer_);
                render::BlendFill(s, r, c);
            }
            return;
        }
        // An opaque colour overwrites: the same pixels as blending it, filled much faster.
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderFillRectF(renderer_, &r);
    }

    void DrawTextBox(const std::string& utf8, const TextBox& box, float scale, Color color, const RectF& dst,
                     float angleDeg) override {
        if (!renderer_ || utf8.empty() || !(color.a > 0) || !(scale > 0) || !std::isfinite(scale)) return;
        if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.w) || !std::isfinite(dst.h)) return;
        bool made = false;
        Tex* t = TextTexture(utf8, box, scale, &made);
        if (made) ++madeWhenDrawn_.texts;
        if (!t) return;
        const float padX = box.padX * scale;
        float x = box.align == TextAlign::Left    ? dst.x + padX
                  : box.align == TextAlign::Right ? dst.x + dst.w - padX - float(t->w)
                                                  : dst.x + (dst.w - float(t->w)) / 2;
        float y = dst.y + dst.h / 2 - t->middle;
        if (angleDeg == 0) {  // whole pixels keep unrotated glyphs sharp
            x = std::round(x);
            y = std::round(y);
        }
        SDL_FPoint centre{dst.x + dst.w / 2 - x, dst.y + dst.h / 2 - y};
        Copy(*t, {x, y, float(t->w), float(t->h)}, angleDeg, &centre, color);
    }

    size_t CachedTextureCount() const override { return images_.Count() + prepared_.Count() + texts_.Count(); }
    size_t CachedImageBytes() const override { return images_.TotalCost() + prepared_.TotalCost(); }
    size_t CachedTextBytes() const override { return texts_.TotalCost(); }

protected:
    // The clear waits for the frame's first drawing: a picture that covers the whole output
    // opaquely makes it unnecessary.
    void Clear(Color clear) {
        clip_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
        pendingClear_ = clear;
    }

    void FlushClear() {
        if (!pendingClear_ || !renderer_) return;
        const Color clear = *pendingClear_;
        pendingClear_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
        SDL_RenderClear(renderer_);
        if (clip_) SDL_RenderSetClipRect(renderer_, &*clip_);
    }

    // Reads the current render target.
    bool WritePng(const std::string& file) {
        FlushClear();
        int w = 0, h = 0;
        if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
            SDL_Log("screenshot not written: %s (nothing to read)", file.c_str());
            return false;
        }
        // The software renderer's own surface is written as it is, without a copy of the frame;
        // its alpha changes no colour drawn later, and every frame clears or covers it.
        SDL_Surface* direct = DirectSurface();
        if (direct && (direct->w != w || direct->h != h || direct->format->format != SDL_PIXELFORMAT_ARGB8888))
            direct = nullptr;
        if (direct) SDL_RenderFlush(renderer_);
        SDL_Surface* s = direct ? direct : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = s && (direct || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0);
        // The screen shows no transparency; SDL's blending leaves the frame's alpha a step short
        // here and there.
        for (int y = 0; ok && y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        std::string error = ok ? "" : SDL_GetError();
        ok = ok && render::WritePngFile(file, s, &error);
        if (!ok) SDL_Log("screenshot not written: %s (%s)", file.c_str(), error.c_str());
        if (s && s != direct) SDL_FreeSurface(s);
        return ok;
    }

    // Textures belong to the renderer: release them before it goes.
    void ReleaseTextures() {
        for (Upload& u : uploads_) {
            DestroyTex(u.tex);
            workers_.Finish(u.made);
        }
        uploads_.clear();
        prepared_.Clear();
        images_.Clear();
        texts_.Clear();
    }

    void ReadLimits() {
        SDL_RendererInfo info{};
        maxSide_ = kDefaultMaxSide;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
            maxSide_ = std::min(info.max_texture_width, info.max_texture_height);
    }

    SDL_Renderer* renderer_ = nullptr;

    // As a frame begins, prepared pictures move on to their textures and prepared texts are
    // rendered, a bounded amount a frame, while the screen still shows the last view (or black):
    // the frame that first draws them only copies them.
    void MakePreparedReady() {
        ++frame_;
        workers_.RunSlice(kRasterSecondsPerFrame);
        size_t budget = kUploadBytesPerFrame;
        while (budget > 0) {
            // Taken from the workers as the uploads need them: a surface waiting here is memory.
            if (uploads_.empty()) StartUploads(workers_.TakeReady(budget));
            if (uploads_.empty()) break;
            Upload& u = uploads_.front();
            const int pitch = u.made.surface->pitch;
            const int rows = std::clamp(int(budget / size_t(pitch)), 1, u.made.surface->h - u.rowsDone);
            UploadRows(u, rows);
            budget -= std::min(budget, size_t(rows) * pitch);
            if (u.rowsDone == u.made.surface->h) FinishUploadPrepared(uploads_.begin());
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        const double freq = double(SDL_GetPerformanceFrequency());
        while (!pendingTexts_.empty()) {
            MakePendingText();
            if (double(SDL_GetPerformanceCounter() - start) / freq >= kTextSecondsPerFrame) break;
        }
    }

private:
    // The software renderer's own surface, where blending is done here rather than by SDL's slow
    // per-pixel loops; nullptr where the pixels are out of reach.
    virtual SDL_Surface* DirectSurface() { return nullptr; }

    // Cuts r down to what the surface and the clip let through; false when nothing is left.
    bool Visible(SDL_Surface* s, SDL_Rect* r) const {
        const SDL_Rect all{0, 0, s->w, s->h};
        if (!SDL_IntersectRect(r, &all, r)) return false;
        return !clip_ || SDL_IntersectRect(r, &*clip_, r);
    }

    static SDL_Color ModOf(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

    Tex MakeTexture(SDL_Surface* s, std::string* error, std::optional<bool> opaque = std::nullopt) {
        Tex t;
        // In the output's own format the software renderer blits and scales on its fast paths.
        SDL_Surface* converted = nullptr;
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (converted) s = converted;
        }
        if (DirectSurface()) {
            t = MakeDirectTexture(s);
        } else {
            t.texture = SDL_CreateTextureFromSurface(renderer_, s);
        }
        if (t.texture) {
            t.w = s->w;
            t.h = s->h;
            t.opaque = opaque ? *opaque : render::IsOpaque(s);
        } else {
            *error = SDL_GetError();
        }
        if (converted) SDL_FreeSurface(converted);
        if (!t.texture) return t;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        return t;
    }

    // A texture whose pixels stay readable: the software renderer keeps a streaming texture's
    // pixels in place, and locking it hands them out without a copy.
    Tex MakeDirectTexture(SDL_Surface* s) {
        Tex t;
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
        t.w = s->w;
        t.h = s->h;
        if (!t.texture || SDL_UpdateTexture(t.texture, nullptr, s->pixels, s->pitch) != 0) {
            DestroyTex(t);
            return t;
        }
        AdoptPixels(t);
        return t;
    }

    // Points t at its streaming texture's pixels, with their runs; t is destroyed when they are
    // out of reach.
    void AdoptPixels(Tex& t) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) != 0) {
            DestroyTex(t);
            return;
        }
        SDL_UnlockTexture(t.texture);
        t.pixels = static_cast<const Uint32*>(pixels);
        t.pitch = pitch / 4;
        t.spans = std::make_shared<const render::SpanTable>(t.pixels, t.w, t.h, t.pitch);
    }

    // Without a declared size the bucket base is arbitrary; SDL2_image keeps the real aspect.
    render::SvgRaster PickRaster(const std::string& svgFile, float drawW, float drawH, float* nw = nullptr,
                                 float* nh = nullptr) const {
        float w = 100, h = 100;
        SvgNativeSize(svgFile, &w, &h);
        if (nw) *nw = w;
        if (nh) *nh = h;
        return render::PickSvgRaster(w, h, drawW, drawH, maxSide_, kMaxRasterPixels);
    }

    // The picture of svgFile rasterised for drawing at drawW x drawH pixels, from the cache or made
    // now; *rasterScale (when asked) is the raster's pixels per unit of the picture.
    Tex* Raster(const std::string& svgFile, float drawW, float drawH, float* rasterScale) {
        if (broken_.count(svgFile)) return nullptr;
        float nw = 100, nh = 100;
        const render::SvgRaster r = PickRaster(svgFile, drawW, drawH, &nw, &nh);
        ImageKey key{svgFile, r.step};
        Tex* t = images_.Find(key);
        if (!t) {
            if (std::optional<Tex> ready = prepared_.Remove(key)) t = &images_.Insert(key, *ready, ready->Bytes());
        }
        if (!t && FindUpload(key) != uploads_.end()) {
            ++madeWhenDrawn_.pictures;
            Tex tex = FinishUpload(FindUpload(key));
            if (tex.texture) t = &images_.Insert(key, tex, tex.Bytes());
        }
        if (t) t->drawnInFrame = frame_;
        if (!t) {
            ++madeWhenDrawn_.pictures;
            render::RasterResult made = workers_.Take(svgFile, r.width, r.height);
            std::string error = made.error;
            Tex tex = made.surface ? MakeTexture(made.surface, &error, made.opaque) : Tex{};
            workers_.Finish(made);
            if (!tex.texture) {
                SDL_Log("picture not drawn: %s (%s)", svgFile.c_str(), error.c_str());
                broken_.insert(svgFile);
                return nullptr;
            }
            tex.drawnInFrame = frame_;
            t = &images_.Insert(key, tex, tex.Bytes());
        }
        if (rasterScale) *rasterScale = float(t->w) / nw;
        return t;
    }

    // A prepared picture on its way to a texture, a band of rows a frame.
    struct Upload {
        ImageKey key;
        render::RasterResult made;
        Tex tex;
        int rowsDone = 0;
    };

    std::deque<Upload>::iterator FindUpload(const ImageKey& key) {
        return std::find_if(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.key == key; });
    }

    void StartUploads(std::vector<std::pair<std::string, render::RasterResult>> ready) {
        for (auto& [file, made] : ready) {
            ImageKey key{file, made.tag};
            SDL_Surface* s = made.surface;
            if (images_.Find(key) || prepared_.Contains(key) || FindUpload(key) != uploads_.end()) {
                workers_.Finish(made);
                continue;
            }
            if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {  // converted, and made whole
                std::string error;
                Tex tex = MakeTexture(s, &error, made.opaque);
                if (tex.texture) prepared_.Insert(key, tex, tex.Bytes());
                workers_.Finish(made);
                continue;
            }
            Tex tex;
            // Streaming where pictures are drawn here: their pixels stay readable in place.
            const int access = DirectSurface() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
            tex.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, s->w, s->h);
            if (!tex.texture) {
                workers_.Finish(made);  // made again when drawn, where a failure is reported
                continue;
            }
            tex.w = s->w;
            tex.h = s->h;
            tex.opaque = made.opaque;
            SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeLinear);
            uploads_.push_back({std::move(key), made, tex, 0});
        }
    }

    void UploadRows(Upload& u, int rows) {
        SDL_Surface* s = u.made.surface;
        const SDL_Rect band{0, u.rowsDone, s->w, rows};
        SDL_UpdateTexture(u.tex.texture, &band, static_cast<const Uint8*>(s->pixels) + size_t(u.rowsDone) * s->pitch,
                          s->pitch);
        u.rowsDone += rows;
    }

    // Uploads what is left of it; the texture is the caller's.
    Tex FinishUpload(std::deque<Upload>::iterator it) {
        Upload u = std::move(*it);
        uploads_.erase(it);
        if (u.rowsDone < u.made.surface->h) UploadRows(u, u.made.surface->h - u.rowsDone);
        workers_.Finish(u.made);
        if (DirectSurface()) AdoptPixels(u.tex);
        return u.tex;
    }

    void FinishUploadPrepared(std::deque<Upload>::iterator it) {
        const ImageKey key = it->key;
        Tex tex = FinishUpload(it);
        if (tex.texture) prepared_.Insert(key, tex, tex.Bytes());
    }

    struct PendingText {
        std::string utf8;
        TextBox box;
        float scale;
    };

    void MakePendingText() {
        const PendingText p = std::move(pendingTexts_.front());
        pendingTexts_.pop_front();
        bool made = false;
        TextTexture(p.utf8, p.box, p.scale, &made);
    }

    // The texture of the text laid out in box at scale pixels per unit, from the cache or made now
    // (*made then true); nullptr when nothing would be drawn.
    Tex* TextTexture(const std::string& utf8, const TextBox& box, float scale, bool* made) {
        if (!(box.size * scale >= 0.5f) || !std::isfinite(box.size)) return nullptr;
        if (!fonts_.Usable(box.face)) return nullptr;
        const render::TextFit& fit = Fit(utf8, box);
        const int pixels = std::min(int(std::lround(fit.size * scale)), kMaxFontPixels);
        if (pixels < 1) return nullptr;
        TextKey key{utf8, box, pixels};
        if (Tex* t = texts_.Find(key)) return t;
        float middle = 0;
        SDL_Surface* s = RenderTextSurface(fonts_, fit.lines, box.face, pixels, box.align, &middle);
        if (!s) return nullptr;  // nothing visible: spaces and line breaks
        *made = true;
        std::string error;
        Tex tex = MakeTexture(s, &error);
        tex.middle = middle;
        SDL_FreeSurface(s);
        if (!tex.texture) {
            SDL_Log("text not drawn (%s)", error.c_str());
            return nullptr;
        }
        return &texts_.Insert(key, tex, tex.Bytes());
    }

    // Sets up t for drawing under mod by the renderer and returns its texture.
    // copy: drawn over what is below instead of blended, the same pixels for an opaque picture
    // but much faster in software.
    SDL_Texture* SetTint(const Tex& t, SDL_Color mod, bool copy) {
        SDL_SetTextureColorMod(t.texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(t.texture, mod.a);
        SDL_SetTextureBlendMode(t.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return t.texture;
    }

    // Draws t here into the renderer's surface, through draw(surface, picture, clip), the same
    // pixels as the renderer would draw; false when its pixels are out of reach.
    template <class Draw>
    bool DrawHere(const Tex& t, Draw&& draw) {
        SDL_Surface* s = DirectSurface();
        if (!s || !t.pixels) return false;
        SDL_Rect clip{0, 0, s->w, s->h};
        if (!Visible(s, &clip)) return true;
        SDL_RenderFlush(renderer_);
        draw(s, render::SpanPicture{t.pixels, t.w, t.h, t.pitch, t.spans.get()}, clip);
        return true;
    }

    // The src part of an upright picture, placed as the renderer places a copy: truncated.
    bool DrawDirect(const Tex& t, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod) {
        const SDL_Rect to{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
        return DrawHere(t, [&](SDL_Surface* s, const render::SpanPicture& p, const SDL_Rect& clip) {
            render::DrawPicture(s, p, src, to, clip, mod);
        });
    }

    // As DrawDirect for a picture turned (about centre, relative to dst; its middle when none) or
    // mirrored.
    bool DrawTurnedDirect(const Tex& t, const SDL_FRect& dst, float angleDeg, const SDL_FPoint* centre,
                          SDL_RendererFlip flip, SDL_Color mod) {
        const SDL_Rect to{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
        return DrawHere(t, [&](SDL_Surface* s, const render::SpanPicture& p, const SDL_Rect& clip) {
            render::DrawRotated(s, p, to, angleDeg, centre ? *centre : SDL_FPoint{dst.w / 2, dst.h / 2},
                                (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, clip, mod);
        });
    }

    void Copy(const Tex& t, SDL_FRect dst, float angleDeg, const SDL_FPoint* centre, Color tint,
              SDL_RendererFlip flip = SDL_FLIP_NONE) {
        const bool upright = (!std::isfinite(angleDeg) || std::fmod(angleDeg, 360.0f) == 0) && flip == SDL_FLIP_NONE;
        const SDL_Color mod = ModOf(tint);
        // A rotated picture stays blended: its turned edges are partly transparent.
        const bool copy = upright && t.opaque && mod.a == 255;
        if (pendingClear_ && !(copy && Covers(dst))) FlushClear();
        pendingClear_.reset();
        if (upright && DrawDirect(t, {0, 0, t.w, t.h}, dst, mod)) return;
        if (!upright && DrawTurnedDirect(t, dst, std::isfinite(angleDeg) ? angleDeg : 0, centre, flip, mod)) return;
        SDL_Texture* texture = SetTint(t, mod, copy);
        if (upright) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, std::isfinite(angleDeg) ? angleDeg : 0, centre, flip);
        }
    }

    // Whether dst, placed as the renderer places a copy (truncated), covers the whole output and
    // nothing clips it.
    bool Covers(const SDL_FRect& dst) const {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
        const int x = int(dst.x), y = int(dst.y);
        if (x > 0 || y > 0 || x + int(dst.w) < w || y + int(dst.h) < h) return false;
        return !clip_ || (clip_->x <= 0 && clip_->y <= 0 && clip_->x + clip_->w >= w && clip_->y + clip_->h >= h);
    }

    const render::TextFit& Fit(const std::string& utf8, const TextBox& box) {
        FitKey key{utf8, box};
        if (const render::TextFit* f = fits_.Find(key)) return *f;
        return fits_.Insert(key, render::FitText(utf8, box, fonts_), 1);
    }

    LruCache<ImageKey, Tex> images_;
    LruCache<ImageKey, Tex> prepared_;  // not drawn yet
    LruCache<TextKey, Tex> texts_;
    LruCache<FitKey, render::TextFit> fits_;
    render::FontSet fonts_;
    std::set<std::string> broken_;  // pictures already logged as not drawable
    int maxSide_ = kDefaultMaxSide;
    std::optional<SDL_Rect> clip_;
    std::optional<Color> pendingClear_;
    // Pictures drawn in this frame or the last (still on screen while prepared ones arrive) are
    // never evicted to make room.
    long long frame_ = 0;
    std::deque<Upload> uploads_;
    std::deque<PendingText> pendingTexts_;
    MadeWhenDrawn madeWhenDrawn_;
    render::RasterCache pictureCache_;
    render::RasterWorkers workers_;  // after the cache it writes to
};

// A software renderer on a plain surface: no video subsystem, so it runs without a display.
class HeadlessGraphics final : public RendererGraphics {
public:
    using RendererGraphics::RendererGraphics;
    ~HeadlessGraphics() override { Destroy(); }

    bool Init(int width, int height, std::string* error) {
        if (width <= 0 || height <= 0) {
            *error = "offscreen size must be positive, not " + std::to_string(width) + "x" + std::to_string(height);
            return false;
        }
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            *error = std::string("offscreen renderer: ") + SDL_GetError();
            Destroy();
            return false;
        }
        ReadLimits();
        return true;
    }

    int OutputWidth() const override { return surface_ ? surface_->w : 0; }
    int OutputHeight() const override { return surface_ ? surface_->h : 0; }

    // The software renderer is bound to its surface, so a new size means a new renderer.
    void Resize(int width, int height) override {
        if (surface_ && surface_->w == width && surface_->h == height) return;
        Destroy();
        std::string error;
        if (!Init(width, height, &error)) SDL_Log("offscreen surface not resized: %s", error.c_str());
    }

    void BeginFrame(Color clear) override {
        if (!renderer_) return;
        MakePreparedReady();
        Clear(clear);
    }
    void EndFrame() override {
        if (!renderer_) return;
        FlushClear();
        SDL_RenderFlush(renderer_);
    }
    bool SavePng(const std::string& file) override { return WritePng(file); }

private:
    SDL_Surface* DirectSurface() override { return surface_; }

    void Destroy() {
        ReleaseTextures();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }

    SDL_Surface* surface_ = nullptr;
};

// Frames are drawn into a target texture and copied to the window, so a screenshot can read the
// finished frame after it was presented (the back buffer is undefined by then).
class WindowGraphics final : public RendererGraphics {
public:
    using RendererGraphics::RendererGraphics;

    ~WindowGraphics() override {
        ReleaseTextures();
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Init(const GraphicsConfig& config, std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("video: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, config.width), std::max(1, config.height),
                                   WindowFlags());
        if (!window_) {
            *error = std::string("window: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            SDL_Log("no accelerated renderer (%s); drawing in software", SDL_GetError());
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            *error = std::string("renderer: ") + SDL_GetError();
            return false;
        }
        ReadLimits();
        useTarget_ = SDL_RenderTargetSupported(renderer_);
        return true;
    }

    int OutputWidth() const override { return OutputSize().first; }
    int OutputHeight() const override { return OutputSize().second; }
    void Resize(int, int) override {}  // the user resizes the window

    void BeginFrame(Color clear) override {
        MakePreparedReady();
        inFrame_ = true;
        if (useTarget_) BindTarget();
        Clear(clear);
    }

    void EndFrame() override {
        FlushClear();
        if (inFrame_ && targetBound_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        }
        targetBound_ = false;
        inFrame_ = false;
        SDL_RenderPresent(renderer_);
    }

    bool SavePng(const std::string& file) override {
        if (!target_ || inFrame_) return WritePng(file);
        SDL_SetRenderTarget(renderer_, target_);
        const bool ok = WritePng(file);
        SDL_SetRenderTarget(renderer_, nullptr);
        return ok;
    }

private:
    std::pair<int, int> OutputSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {w, h};
    }

    void BindTarget() {
        auto [w, h] = OutputSize();
        if (w <= 0 || h <= 0) return;  // minimised: draw straight to the window
        int tw = 0, th = 0;
        if (target_) SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
        if (!target_ || tw != w || th != h) {
            if (target_) SDL_DestroyTexture(target_);
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (target_) SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        }
        targetBound_ = target_ && SDL_SetRenderTarget(renderer_, target_) == 0;
        if (!targetBound_) {
            SDL_Log("drawing straight to the window; screenshots may be empty (%s)", SDL_GetError());
            if (target_) SDL_DestroyTexture(target_);
            target_ = nullptr;
            useTarget_ = false;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Texture* target_ = nullptr;
    bool videoStarted_ = false;
    bool useTarget_ = false;
    bool targetBound_ = false;
    bool inFrame_ = false;
};

}  // namespace

std::unique_ptr<Graphics> Graphics::Create(const GraphicsConfig& config, std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::string why;
    if (config.headless) {
        auto g = std::make_unique<HeadlessGraphics>(config);
        if (g->Init(config.width, config.height, &why)) return MakeOccludingGraphics(std::move(g));
    } else {
        auto g = std::make_unique<WindowGraphics>(config);
        if (g->Init(config, &why)) return MakeOccludingGraphics(std::move(g));
    }
    if (error) *error = why;
    return nullptr;
}

}  // namespace eng
