#include "engine/render/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/DirectDraw.h"
#include "engine/render/FramePng.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/TextTextures.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

using render::DirectTarget;
using render::Tex;
using render::ToByte;

// Prepared texts rendered as a frame begins, at least one a frame.
constexpr double kTextSecondsPerFrame = 0.002;

// The drawing calls on an SDL renderer: pictures and texts from their texture caches, drawn here
// where the renderer's surface is at hand (DirectDraw.h), else by the renderer.
class RendererGraphics : public Graphics {
public:
    explicit RendererGraphics(const GraphicsConfig& config)
        : pictures_(config, maker_), texts_(config.fontFile, maker_) {}

    void Prepare(const std::string& svgFile, float drawW, float drawH) override {
        if (renderer_) pictures_.Prepare(svgFile, drawW, drawH);
    }

    void PrepareText(const std::string& utf8, const TextBox& box, float scale) override {
        if (renderer_) texts_.Prepare(utf8, box, scale);
    }

    MadeWhenDrawn MadeWhenDrawnCount() const override { return {pictures_.MadeWhenDrawn(), textsMadeWhenDrawn_}; }

    void FinishPreparing() override {
        if (!renderer_) return;
        pictures_.FinishPreparing();
        texts_.MakeAllPrepared();
    }

    bool PreparingNeedsFrames() const override { return renderer_ && pictures_.PreparingNeedsFrames(); }
    void AdvancePreparing() override {
        if (renderer_) MakePreparedReady();
    }

    void SetClip(std::optional<RectF> clip) override {
        if (!renderer_) return;
        if (!clip) {
            clip_.reset();
        } else {
            const int x0 = int(std::lround(clip->x)), y0 = int(std::lround(clip->y));
            const int x1 = int(std::lround(clip->x + clip->w)), y1 = int(std::lround(clip->y + clip->h));
            clip_ = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        ApplyClip();
    }

    void DrawImage(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                   bool flipY) override {
        if (!renderer_ || !(dst.w > 0) || !(dst.h > 0) || !(tint.a > 0) || OffScreen(dst, angleDeg)) return;
        Tex* t = pictures_.Raster(svgFile, dst.w, dst.h, nullptr);
        if (!t) return;
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        Copy(*t, {dst.x, dst.y, dst.w, dst.h}, angleDeg, nullptr, tint, static_cast<SDL_RendererFlip>(flip));
    }

    PixelBox OpaqueCover(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                         bool flipY) override {
        if (!renderer_ || angleDeg != 0 || flipX || flipY || ToByte(tint.a) != 255) return {};
        if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !(dst.w >= 4) || !(dst.h >= 4)) return {};
        if (!std::isfinite(dst.w) || !std::isfinite(dst.h) || OffScreen(dst, 0)) return {};
        const Tex* t = pictures_.Raster(svgFile, dst.w, dst.h, nullptr);
        if (!t || !t->opaque) return {};
        // A pixel in from each side, whichever way the renderer rounds the copy's edges.
        return {int(std::ceil(dst.x)) + 1, int(std::ceil(dst.y)) + 1, int(std::floor(dst.x + dst.w)) - 1,
                int(std::floor(dst.y + dst.h)) - 1};
    }

    void DrawImageSliced(const std::string& svgFile, const RectF& dst, const Insets& slices, float cornerScale,
                         Color tint) override {
        if (!renderer_ || !(dst.w > 0) || !(dst.h > 0) || !(tint.a > 0) || !(cornerScale > 0) || OffScreen(dst, 0))
            return;
        float nw = 0, nh = 0;
        if (!SvgNativeSize(svgFile, &nw, &nh) || !(nw > 0) || !(nh > 0)) {
            DrawImage(svgFile, dst, 0, tint, false, false);
            return;
        }
        // Corners wider or taller than the frame shrink together.
        const float scale = render::SlicedPictureScale(dst, slices, cornerScale);
        float rasterScale = 0;
        Tex* t = pictures_.Raster(svgFile, nw * scale, nh * scale, &rasterScale);
        if (!t) return;
        // Source columns and rows in raster pixels, destination ones on whole pixels so the nine
        // pieces meet without seams.
        const int sx[4] = {0, int(std::lround(slices.left * rasterScale)),
                           t->w - int(std::lround(slices.right * rasterScale)), t->w};
        const int sy[4] = {0, int(std::lround(slices.top * rasterScale)),
                           t->h - int(std::lround(slices.bottom * rasterScale)), t->h};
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
                if (!render::DrawDirect(Direct(), *t, src, to, mod)) SDL_RenderCopyF(renderer_, texture, &src, &to);
            }
    }

    void FillRect(const RectF& dst, Color color) override {
        if (!renderer_ || !(dst.w > 0) || !(dst.h > 0) || !(color.a > 0)) return;
        FlushClear();
        const SDL_Color c = ModOf(color);
        if (c.a < 255 && render::FillDirect(Direct(), dst, c)) return;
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
        Tex* t = texts_.Get(utf8, box, scale, &made);
        if (made) ++textsMadeWhenDrawn_;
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

    size_t CachedTextureCount() const override { return pictures_.Count() + texts_.Count(); }
    size_t CachedImageBytes() const override { return pictures_.Bytes(); }
    size_t CachedTextBytes() const override { return texts_.Bytes(); }

protected:
    // The clear waits for the frame's first drawing: a picture that covers the whole output
    // opaquely makes it unnecessary.
    void Clear(Color clear) {
        clearBox_.reset();
        cut_.reset();
        clip_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
        pendingClear_ = clear;
    }

    // The renderer's own clip: the clip, and within a frame drawn again in part, the part (SDL's
    // fills only cut, so they are the same pixels either way).
    void ApplyClip() {
        if (!cut_) {
            SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
            return;
        }
        SDL_Rect r = *cut_;
        if (clip_ && clip_->w > 0 && clip_->h > 0 && !SDL_IntersectRect(&*clip_, &*cut_, &r))
            r = {cut_->x, cut_->y, 0, 0};
        // An empty clip rectangle is no clip at all to SDL: a pixel off the surface stands in for it.
        if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &r);
    }

    // A frame drawn again only within box clears only that (SDL's clear ignores the clip).
    void ClearIn(Color clear, const SDL_Rect& box) {
        Clear(clear);
        clearBox_ = box;
        cut_ = box;
        ApplyClip();
    }

    void FlushClear() {
        if (!pendingClear_ || !renderer_) return;
        const Color clear = *pendingClear_;
        pendingClear_.reset();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
        if (clearBox_) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &*clearBox_);
            clearBox_.reset();
        } else {
            SDL_RenderClear(renderer_);
        }
        ApplyClip();
    }

    // Reads the current render target.
    bool WritePng(const std::string& file) {
        FlushClear();
        return render::WriteFramePng(renderer_, DirectSurface(), file);
    }

    // Textures belong to the renderer: release them before it goes.
    void ReleaseTextures() {
        pictures_.Release();
        texts_.Release();
    }

    // Once renderer_ is made: textures are made on it, within its limits.
    void RendererMade() {
        maker_ = {renderer_, DirectSurface() != nullptr};
        SDL_RendererInfo info{};
        int side = 0;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
            side = std::min(info.max_texture_width, info.max_texture_height);
        pictures_.SetMaxSide(side);
    }

    SDL_Renderer* renderer_ = nullptr;

    // As a frame begins, prepared pictures move on to their textures and prepared texts are
    // rendered, a bounded amount a frame, while the screen still shows the last view (or black):
    // the frame that first draws them only copies them.
    void MakePreparedReady() {
        pictures_.BeginFrame();
        texts_.MakePrepared(kTextSecondsPerFrame);
    }

private:
    // The software renderer's own surface, where blending is done here rather than by SDL's slow
    // per-pixel loops; nullptr where the pixels are out of reach.
    virtual SDL_Surface* DirectSurface() { return nullptr; }

    DirectTarget Direct() { return {renderer_, DirectSurface(), clip_, cut_}; }

    static SDL_Color ModOf(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

    // Sets up t for drawing under mod by the renderer and returns its texture.
    // copy: drawn over what is below instead of blended, the same pixels for an opaque picture
    // but much faster in software.
    SDL_Texture* SetTint(const Tex& t, SDL_Color mod, bool copy) {
        SDL_SetTextureColorMod(t.texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(t.texture, mod.a);
        SDL_SetTextureBlendMode(t.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return t.texture;
    }

    void Copy(const Tex& t, SDL_FRect dst, float angleDeg, const SDL_FPoint* centre, Color tint,
              SDL_RendererFlip flip = SDL_FLIP_NONE) {
        const bool upright = (!std::isfinite(angleDeg) || std::fmod(angleDeg, 360.0f) == 0) && flip == SDL_FLIP_NONE;
        const SDL_Color mod = ModOf(tint);
        // A rotated picture stays blended: its turned edges are partly transparent.
        const bool copy = upright && t.opaque && mod.a == 255;
        if (pendingClear_ && !(copy && Covers(dst))) FlushClear();
        pendingClear_.reset();
        if (upright && render::DrawDirect(Direct(), t, {0, 0, t.w, t.h}, dst, mod)) return;
        if (!upright &&
            render::DrawTurnedDirect(Direct(), t, dst, std::isfinite(angleDeg) ? angleDeg : 0, centre, flip, mod))
            return;
        SDL_Texture* texture = SetTint(t, mod, copy);
        if (upright) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, std::isfinite(angleDeg) ? angleDeg : 0, centre, flip);
        }
    }

    // Whether no pixel of dst, turned by angleDeg about its centre, can land in the output inside the
    // clip: such a picture is not made at all (a story page waiting beside the screen). The near
    // sides keep a pixel's margin for the copy's truncated placement.
    bool OffScreen(const RectF& dst, float angleDeg) const {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
        float x0 = 0, y0 = 0, x1 = float(w), y1 = float(h);
        if (clip_) {
            x0 = std::max(x0, float(clip_->x));
            y0 = std::max(y0, float(clip_->y));
            x1 = std::min(x1, float(clip_->x + clip_->w));
            y1 = std::min(y1, float(clip_->y + clip_->h));
        }
        const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        float hw = dst.w / 2, hh = dst.h / 2;
        if (angleDeg != 0) hw = hh = std::hypot(hw, hh);
        return cx - hw >= x1 || cy - hh >= y1 || cx + hw <= x0 - 1 || cy + hh <= y0 - 1;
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

    render::TextureMaker maker_;
    render::PictureTextures pictures_;
    render::TextTextures texts_;
    size_t textsMadeWhenDrawn_ = 0;
    std::optional<SDL_Rect> clip_;
    std::optional<Color> pendingClear_;
    std::optional<SDL_Rect> clearBox_;
    std::optional<SDL_Rect> cut_;  // a frame drawn again only here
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
        RendererMade();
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

// Why the renderer, though called accelerated, computes its pixels on the CPU (SDL's software
// renderer, or OpenGL on a software rasteriser); empty when it does not, as far as can be told.
std::string SoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
    if (info.flags & SDL_RENDERER_SOFTWARE) return "SDL's software renderer";
    const std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return {};
    // The renderer's context is current: its GL_RENDERER string names the rasteriser.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* said = get ? get(kGlRenderer) : nullptr;
    if (!said) return {};
    std::string gl = reinterpret_cast<const char*>(said), lower = gl;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software"})
        if (lower.find(cpu) != std::string::npos) return name + " on " + gl;
    return {};
}

// A window, drawn one of two ways. The GPU path: an SDL renderer draws a frame that changed much
// straight into the back buffer, whose pixels are undefined once presented. Where only a small part
// changes (a looping shine), frames are drawn into a target texture that keeps them, only that part
// drawn again, and the texture copied whole into the back buffer; a frame kept for a screenshot is
// drawn into the texture and not presented. The software path: the game's own blitters draw
// straight into the window's surface, which SDL hands to the display with no OpenGL in between;
// the surface keeps the frame for screenshots and for drawing again only what changed.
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
                                   std::max(1, config.width), std::max(1, config.height), WindowFlags());
        if (!window_) {
            *error = std::string("window: ") + SDL_GetError();
            return false;
        }
        RenderPath path = config.renderPath;
#ifdef __EMSCRIPTEN__
        path = RenderPath::Gpu;  // the browser's canvas is drawn through WebGL
#endif
        // The window's surface, where the software path draws, goes to the display directly, not
        // through a texture of a renderer; set before anything asks for the surface (SDL's own
        // software renderer does, and SDL decides this once).
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        if (path != RenderPath::Software) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (renderer_ && path == RenderPath::Automatic) {
                if (const std::string cpu = SoftwareRasteriser(renderer_); !cpu.empty()) {
                    SDL_Log("the accelerated renderer draws on the CPU (%s): drawing in software into the window",
                            cpu.c_str());
                    SDL_DestroyRenderer(renderer_);
                    renderer_ = nullptr;
                    path = RenderPath::Software;
                }
            } else if (!renderer_ && path == RenderPath::Automatic) {
                SDL_Log("no accelerated renderer (%s): drawing in software into the window", SDL_GetError());
                path = RenderPath::Software;
            } else if (!renderer_) {
                SDL_Log("no accelerated renderer (%s): drawing through SDL's software renderer", SDL_GetError());
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        if (path == RenderPath::Software) {
            software_ = true;
            if (!BindSurface()) {
                *error = std::string("window surface: ") + SDL_GetError();
                return false;
            }
            return true;
        }
        if (!renderer_) {
            *error = std::string("renderer: ") + SDL_GetError();
            return false;
        }
        RendererMade();
        useTarget_ = SDL_RenderTargetSupported(renderer_);
        SDL_RendererInfo info{};
        accelerated_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
        return true;
    }

    int OutputWidth() const override { return OutputSize().first; }
    int OutputHeight() const override { return OutputSize().second; }
    void Resize(int, int) override {}  // the user resizes the window
    bool DrawsInSoftware() const override { return software_; }

    void BeginFrame(Color clear) override {
        if (software_) {
            // A new window size means a new surface, and a new renderer bound to it.
            auto [w, h] = OutputSize();
            if (!surface_ || surface_->w != w || surface_->h != h) BindSurface();
            if (!renderer_) return;
        }
        MakePreparedReady();
        inFrame_ = true;
        show_ = !keepNext_;
        if (!software_) {
            if (useTarget_ && (keepNext_ || intoTarget_)) BindTarget();
            kept_ = targetBound_;  // drawn straight into the back buffer, the texture is out of date
        } else {
            kept_ = true;
        }
        keepNext_ = intoTarget_ = false;
        Clear(clear);
        presentBox_.reset();
    }

    void KeepNextFrame() override { keepNext_ = !software_ && useTarget_; }

    bool BeginFrameIn(Color clear, const PixelBox& box) override {
        if (!renderer_ || (software_ && !surface_)) return false;
        auto [w, h] = OutputSize();
        if (software_ && (surface_->w != w || surface_->h != h)) return false;
        SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        const SDL_Rect all{0, 0, w, h};
        if (!SDL_IntersectRect(&r, &all, &r)) return false;
        if (!software_) {
            // Drawing a part again costs a copy of the whole texture: worth it for a small part. SDL's
            // own software renderer moves a stretched picture's pixels where it is cut; OpenGL's clip
            // cuts only.
            if (!useTarget_ || keepNext_ || !accelerated_ || 2 * int64_t(r.w) * r.h > int64_t(w) * h) return false;
            if (!kept_ || !TargetFits(w, h)) {
                intoTarget_ = true;  // the whole frame now begun is kept for the next ones
                return false;
            }
            BindTarget();
            if (!targetBound_) return false;
            show_ = true;
        } else if (!kept_) {
            return false;
        }
        MakePreparedReady();
        inFrame_ = true;
        ClearIn(clear, r);
        presentBox_ = r;
        return true;
    }

    void EndFrame() override {
        if (!renderer_) return;
        FlushClear();
        inFrame_ = false;
        if (targetBound_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            targetBound_ = false;
            if (!show_) {  // kept to be read, not shown
                SDL_RenderFlush(renderer_);
                presentSeconds_ = 0;
                return;
            }
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        if (software_) {
            SDL_RenderFlush(renderer_);
            if (presentBox_)
                SDL_UpdateWindowSurfaceRects(window_, &*presentBox_, 1);
            else
                SDL_UpdateWindowSurface(window_);
        } else {
            SDL_RenderPresent(renderer_);
        }
        presentSeconds_ = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    }

    double PresentSeconds() const override { return presentSeconds_; }

    bool SavePng(const std::string& file) override {
        if (!renderer_) return false;
        if (software_ || !kept_ || !target_ || inFrame_) return WritePng(file);
        SDL_SetRenderTarget(renderer_, target_);
        const bool ok = WritePng(file);
        SDL_SetRenderTarget(renderer_, nullptr);
        return ok;
    }

private:
    SDL_Surface* DirectSurface() override { return software_ ? surface_ : nullptr; }

    std::pair<int, int> OutputSize() const {
        int w = 0, h = 0;
        if (software_)
            SDL_GetWindowSizeInPixels(window_, &w, &h);
        else
            SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {w, h};
    }

    // The software path: a software renderer on the window's surface as it is now.
    bool BindSurface() {
        kept_ = false;
        ReleaseTextures();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        surface_ = SDL_GetWindowSurface(window_);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            SDL_Log("the window cannot be drawn: %s", SDL_GetError());
            return false;
        }
        RendererMade();
        return true;
    }

    bool TargetFits(int w, int h) const {
        int tw = 0, th = 0;
        if (target_) SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
        return target_ && tw == w && th == h;
    }

    void BindTarget() {
        auto [w, h] = OutputSize();
        if (w <= 0 || h <= 0) return;  // minimised: draw straight to the window
        if (!TargetFits(w, h)) {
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
    SDL_Surface* surface_ = nullptr;  // the window's, on the software path
    bool software_ = false;
    bool kept_ = false;  // the surface (software) or target_ (GPU) holds the whole last frame
    std::optional<SDL_Rect> presentBox_;  // only this changed in the frame being drawn
    bool videoStarted_ = false;
    bool useTarget_ = false;
    bool accelerated_ = false;  // the GPU path's renderer is not SDL's software one
    bool keepNext_ = false;    // the next frame is kept in target_ for a screenshot
    bool intoTarget_ = false;  // the next whole frame is drawn into target_, for parts drawn again after it
    bool show_ = true;         // the frame being drawn is presented
    bool targetBound_ = false;
    bool inFrame_ = false;
    double presentSeconds_ = 0;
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
