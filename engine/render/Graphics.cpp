#include "engine/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/render/LruCache.h"
#include "engine/render/RenderDetail.h"

namespace eng {
namespace {

using render::LruCache;

// Long sessions visit many rooms and sizes; these bounds keep memory flat.
constexpr size_t kImageCacheBytes = size_t(256) << 20;
constexpr size_t kTextCacheBytes = size_t(64) << 20;
constexpr size_t kOpenFonts = 16;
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
};

bool IsOpaque(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return s->format->Amask == 0;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

void DestroyTex(Tex& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

struct ImageKey {
    std::string file;
    int step;
    auto operator<=>(const ImageKey&) const = default;
};

// Colour is not part of the key: text is rendered white and tinted when drawn, so a fading or
// recoloured label keeps its texture.
struct TextKey {
    std::string text;
    int pixels;
    int wrap;
    TextAlign align;
    auto operator<=>(const TextKey&) const = default;
};

// Lines rendered one by one and stacked, each placed by the alignment; white, coverage in alpha.
SDL_Surface* RenderTextSurface(TTF_Font* font, const std::string& text, int wrap, TextAlign align) {
    auto measure = [font](const std::string& s) {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    };
    const std::vector<std::string> lines = render::BreakLines(text, wrap, measure);
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
    const int skip = TTF_FontLineSkip(font);
    int width = 0, height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = converted;
        }
        if (!s) continue;
        rendered[i] = s;
        width = std::max(width, s->w);
        height = std::max(height, int(i) * skip + s->h);
    }
    SDL_Surface* out = nullptr;
    bool inked = false;
    if (width > 0) {
        height = std::max(height, int(lines.size() - 1) * skip + TTF_FontHeight(font));
        out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        if (out) {
            const int x0 = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - s->w : (width - s->w) / 2;
            const int y0 = int(i) * skip;
            // Lines may overlap by a descender: keep the stronger coverage instead of overwriting.
            for (int y = 0; y < s->h && y0 + y < out->h; ++y) {
                const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (y0 + y) * out->pitch) + x0;
                for (int x = 0; x < s->w; ++x) {
                    const Uint32 a = std::max(src[x] >> 24, dst[x] >> 24);
                    dst[x] = (a << 24) | 0xFFFFFFu;
                    inked |= a != 0;
                }
            }
        }
        SDL_FreeSurface(s);
    }
    if (out && !inked) {  // only spaces
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

class RendererGraphics : public Graphics {
public:
    explicit RendererGraphics(const GraphicsConfig& config)
        : images_(kImageCacheBytes, DestroyTex),
          texts_(kTextCacheBytes, DestroyTex),
          fonts_(kOpenFonts, [](TTF_Font*& f) { TTF_CloseFont(f); }) {
        ttfReady_ = TTF_Init() == 0;
        if (!ttfReady_) SDL_Log("text is not drawn: SDL_ttf did not start (%s)", TTF_GetError());
        if (!config.fontFile.empty()) {
            fontFile_ = config.fontFile;
        } else if (auto face = render::FindJapaneseFont()) {
            fontFile_ = face->file;
            fontIndex_ = face->index;
        }
    }

    ~RendererGraphics() override {
        fonts_.Clear();
        if (ttfReady_) TTF_Quit();
    }

    void SetClip(std::optional<RectF> clip) override {
        if (!renderer_) return;
        if (!clip) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        const int x0 = int(std::lround(clip->x)), y0 = int(std::lround(clip->y));
        const int x1 = int(std::lround(clip->x + clip->w)), y1 = int(std::lround(clip->y + clip->h));
        SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(renderer_, &r);
    }

    void DrawImage(const std::string& svgFile, const RectF& dst, float angleDeg, Color tint, bool flipX,
                   bool flipY) override {
        if (!renderer_ || !(dst.w > 0) || !(dst.h > 0) || !(tint.a > 0)) return;
        if (broken_.count(svgFile)) return;
        // Without a declared size the bucket base is arbitrary; SDL2_image keeps the real aspect.
        float nw = 100, nh = 100;
        SvgNativeSize(svgFile, &nw, &nh);
        const render::SvgRaster r = render::PickSvgRaster(nw, nh, dst.w, dst.h, maxSide_, kMaxRasterPixels);
        ImageKey key{svgFile, r.step};
        Tex* t = images_.Find(key);
        if (!t) {
            std::string error;
            SDL_Surface* s = render::RasteriseSvg(svgFile, r.width, r.height, &error);
            Tex made = s ? MakeTexture(s, &error) : Tex{};
            if (s) SDL_FreeSurface(s);
            if (!made.texture) {
                SDL_Log("picture not drawn: %s (%s)", svgFile.c_str(), error.c_str());
                broken_.insert(svgFile);
                return;
            }
            t = &images_.Insert(key, made, size_t(made.w) * made.h * 4);
        }
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        Copy(*t, {dst.x, dst.y, dst.w, dst.h}, angleDeg, nullptr, tint, static_cast<SDL_RendererFlip>(flip));
    }

    void FillRect(const RectF& dst, Color color) override {
        if (!renderer_ || !(dst.w > 0) || !(dst.h > 0) || !(color.a > 0)) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
        SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderFillRectF(renderer_, &r);
    }

    void DrawText(const std::string& utf8, float pixelSize, Color color, TextAlign align, const RectF& box,
                  float angleDeg) override {
        if (!renderer_ || utf8.empty() || !(pixelSize >= 0.5f) || !(color.a > 0)) return;
        if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.w) || !std::isfinite(box.h)) return;
        const int pixels = std::min(int(std::lround(pixelSize)), kMaxFontPixels);
        TTF_Font* font = Font(pixels);
        if (!font) return;
        const int wrap = box.w >= 1 ? int(box.w) : 0;
        TextKey key{utf8, pixels, wrap, align};
        Tex* t = texts_.Find(key);
        if (!t) {
            SDL_Surface* s = RenderTextSurface(font, utf8, wrap, align);
            if (!s) return;  // nothing visible: spaces and line breaks
            std::string error;
            Tex made = MakeTexture(s, &error);
            SDL_FreeSurface(s);
            if (!made.texture) {
                SDL_Log("text not drawn (%s)", error.c_str());
                return;
            }
            t = &texts_.Insert(key, made, size_t(made.w) * made.h * 4);
        }
        float x = align == TextAlign::Left    ? box.x
                  : align == TextAlign::Right ? box.x + box.w - float(t->w)
                                              : box.x + (box.w - float(t->w)) / 2;
        float y = box.y + (box.h - float(t->h)) / 2;
        if (angleDeg == 0) {  // whole pixels keep unrotated glyphs sharp
            x = std::round(x);
            y = std::round(y);
        }
        SDL_FPoint centre{box.x + box.w / 2 - x, box.y + box.h / 2 - y};
        Copy(*t, {x, y, float(t->w), float(t->h)}, angleDeg, &centre, color);
    }

    size_t CachedTextureCount() const override { return images_.Count() + texts_.Count(); }

protected:
    void Clear(Color clear) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
        SDL_RenderClear(renderer_);
    }

    // Reads the current render target.
    bool WritePng(const std::string& file) {
        int w = 0, h = 0;
        if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
            SDL_Log("screenshot not written: %s (nothing to read)", file.c_str());
            return false;
        }
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
                  IMG_SavePNG(s, file.c_str()) == 0;
        if (!ok) SDL_Log("screenshot not written: %s (%s)", file.c_str(), SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return ok;
    }

    // Textures belong to the renderer: release them before it goes.
    void ReleaseTextures() {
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

private:
    Tex MakeTexture(SDL_Surface* s, std::string* error) {
        Tex t;
        // In the output's own format the software renderer blits and scales on its fast paths.
        SDL_Surface* converted = nullptr;
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (converted) s = converted;
        }
        t.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (t.texture) {
            t.w = s->w;
            t.h = s->h;
            t.opaque = IsOpaque(s);
        } else {
            *error = SDL_GetError();
        }
        if (converted) SDL_FreeSurface(converted);
        if (!t.texture) return t;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        return t;
    }

    void Copy(const Tex& t, SDL_FRect dst, float angleDeg, const SDL_FPoint* centre, Color tint,
              SDL_RendererFlip flip = SDL_FLIP_NONE) {
        SDL_SetTextureColorMod(t.texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
        const Uint8 alpha = ToByte(tint.a);
        SDL_SetTextureAlphaMod(t.texture, alpha);
        const bool upright = (!std::isfinite(angleDeg) || std::fmod(angleDeg, 360.0f) == 0) && flip == SDL_FLIP_NONE;
        // Same pixels either way, but the software renderer copies an opaque full-screen picture much
        // faster. A rotated one stays blended: its turned edges are partly transparent.
        const bool copy = t.opaque && alpha == 255 && upright;
        SDL_SetTextureBlendMode(t.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (upright) {
            SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, t.texture, nullptr, &dst, std::isfinite(angleDeg) ? angleDeg : 0, centre, flip);
        }
    }

    TTF_Font* Font(int pixels) {
        if (!ttfReady_ || fontBroken_) return nullptr;
        if (TTF_Font** f = fonts_.Find(pixels)) return *f;
        if (fontFile_.empty()) {
            SDL_Log("text not drawn: no Japanese-capable font found through fontconfig");
            fontBroken_ = true;
            return nullptr;
        }
        TTF_Font* f = TTF_OpenFontIndex(fontFile_.c_str(), pixels, fontIndex_);
        if (!f) {
            SDL_Log("text not drawn: font %s cannot be opened (%s)", fontFile_.c_str(), TTF_GetError());
            fontBroken_ = true;
            return nullptr;
        }
        return fonts_.Insert(pixels, f, 1);
    }

    LruCache<ImageKey, Tex> images_;
    LruCache<TextKey, Tex> texts_;
    LruCache<int, TTF_Font*> fonts_;
    std::set<std::string> broken_;  // pictures already logged as not drawable
    std::string fontFile_;
    long fontIndex_ = 0;
    bool ttfReady_ = false;
    bool fontBroken_ = false;
    int maxSide_ = kDefaultMaxSide;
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
        if (renderer_) Clear(clear);
    }
    void EndFrame() override {
        if (renderer_) SDL_RenderFlush(renderer_);
    }
    bool SavePng(const std::string& file) override { return WritePng(file); }

private:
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
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
        inFrame_ = true;
        if (useTarget_) BindTarget();
        Clear(clear);
    }

    void EndFrame() override {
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
        if (g->Init(config.width, config.height, &why)) return g;
    } else {
        auto g = std::make_unique<WindowGraphics>(config);
        if (g->Init(config, &why)) return g;
    }
    if (error) *error = why;
    return nullptr;
}

}  // namespace eng
