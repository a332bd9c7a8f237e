#include "engine/render/TextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace eng::render {
namespace {

constexpr size_t kTextCacheBytes = size_t(8) << 20;
constexpr size_t kTextFits = 4096;
constexpr size_t kMaxPendingTexts = 512;
constexpr int kMaxFontPixels = 1024;

// Laid-out lines rendered one by one at the pixel size and stacked, each placed by the alignment;
// white, coverage in alpha. Each line is drawn run by run, every run on the first line's baseline.
// *middle: the row halfway between the top of the first line's ink and the bottom of the last
// line's, descenders left out, where the eye puts the middle of the text (a label with capitals,
// with kana, on two lines), whatever room the font leaves above and below.
SDL_Surface* RenderTextSurface(FontSet& fonts, const std::vector<std::string>& lines, TextFace face, int pixels,
                               TextAlign align, float* middle) {
    const int skip = fonts.LineSkip(face, pixels);
    const int lineHeight = fonts.Height(face, pixels);
    const int baseline = fonts.Ascent(face, pixels);
    std::vector<std::vector<FontSet::Run>> runs(lines.size());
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

}  // namespace

TextTextures::TextTextures(const std::string& fontFile, const TextureMaker& maker)
    : maker_(maker), texts_(kTextCacheBytes, DestroyTex), fits_(kTextFits, nullptr), fonts_(fontFile) {}

const TextFit& TextTextures::Fit(const std::string& utf8, const TextBox& box) {
    FitKey key{utf8, box};
    if (const TextFit* f = fits_.Find(key)) return *f;
    return fits_.Insert(key, FitText(utf8, box, fonts_), 1);
}

Tex* TextTextures::Get(const std::string& utf8, const TextBox& box, float scale, bool* made) {
    if (!(box.size * scale >= 0.5f) || !std::isfinite(box.size)) return nullptr;
    if (!fonts_.Usable(box.face)) return nullptr;
    const TextFit& fit = Fit(utf8, box);
    const int pixels = std::min(int(std::lround(fit.size * scale)), kMaxFontPixels);
    if (pixels < 1) return nullptr;
    TextKey key{utf8, box, pixels};
    if (Tex* t = texts_.Find(key)) return t;
    float middle = 0;
    SDL_Surface* s = RenderTextSurface(fonts_, fit.lines, box.face, pixels, box.align, &middle);
    if (!s) return nullptr;  // nothing visible: spaces and line breaks
    *made = true;
    std::string error;
    Tex tex = maker_.Make(s, &error);
    tex.middle = middle;
    SDL_FreeSurface(s);
    if (!tex.texture) {
        SDL_Log("text not drawn (%s)", error.c_str());
        return nullptr;
    }
    return &texts_.Insert(key, tex, tex.Bytes());
}

void TextTextures::Prepare(const std::string& utf8, const TextBox& box, float scale) {
    if (utf8.empty() || !(scale > 0) || !std::isfinite(scale)) return;
    if (pending_.size() >= kMaxPendingTexts) pending_.pop_front();
    pending_.push_back({utf8, box, scale});
}

void TextTextures::MakeOldestPending() {
    const PendingText p = std::move(pending_.front());
    pending_.pop_front();
    bool made = false;
    Get(p.utf8, p.box, p.scale, &made);
}

void TextTextures::MakePrepared(double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    while (!pending_.empty()) {
        MakeOldestPending();
        if (double(SDL_GetPerformanceCounter() - start) / freq >= seconds) break;
    }
}

void TextTextures::MakeAllPrepared() {
    while (!pending_.empty()) MakeOldestPending();
}

}  // namespace eng::render
