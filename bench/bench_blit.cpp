// The hand-written software blitters against the two others the headless frames could be drawn
// with: SDL's own software renderer (what the game drew with before them) and pixman. Each draws
// the same full-screen layers as BM_FullScreenLayer into a 1080x1920 ARGB surface; pixman works
// on premultiplied pixels, so its pictures are converted once, outside the timing. The counters
// compare one drawing with the hand-written blitters' (what the screenshots hold): how many pixels
// differ, and by how many steps at most in any channel. "clear" is the frame's clear alone.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderDetail.h"
#include "engine/render/SoftwareDraw.h"
#include "engine/render/SpanBlit.h"

#ifndef GFX_TEST_DATA
// Used only when the build gives no folder of its own; ESCAPE_SOURCE_DIR must be a string literal,
// as the two are joined by literal concatenation.
#define GFX_TEST_DATA ESCAPE_SOURCE_DIR "/tests/data/gfx"
#endif

namespace {

using eng::render::SpanPicture;
using eng::render::SpanTable;

constexpr int kW = 1080, kH = 1920;

// An Op fixes the whole layer: PictureOf, PlaceOf and ModOf turn it into picture, rectangle and
// colour, so the three blitters get the same job. Clear and Fill use no picture.
enum class Op { Clear, Opaque, Cutout, CutoutAlpha, CutoutTint, CutoutScaled, OpaqueRotated, Fill };
enum class Blitter { Hand, Sdl, Pixman };

// Owns one test picture in each form the blitters need. The pixman image and the SpanPicture only
// point into the other members, so neither may outlive the Picture.
struct Picture {
    SDL_Surface* straight = nullptr;    // ARGB8888, straight alpha: what the game's textures hold
    std::vector<Uint32> premultiplied;  // the same for pixman
    std::unique_ptr<SpanTable> spans;
    pixman_image_t* image = nullptr;

    // On a failed rasterisation every member stays empty; BM_Blit checks straight before anything
    // else touches the picture.
    explicit Picture(const char* name, int w, int h) {
        std::string file = GFX_TEST_DATA, error;
        file += '/';
        file += name;
        SDL_Surface* s = eng::render::RasteriseSvg(file, w, h, &error);
        if (!s) return;
        straight = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        const auto* px = static_cast<const Uint32*>(straight->pixels);
        // In pixels, not bytes. Source rows may be padded, so they are stepped by pitch, while the
        // premultiplied copy is packed at exactly w pixels a row.
        const int pitch = straight->pitch / 4;
        spans = std::make_unique<SpanTable>(px, straight->w, straight->h, pitch);
        premultiplied.resize(size_t(straight->w) * straight->h);
        for (int y = 0; y < straight->h; ++y)
            for (int x = 0; x < straight->w; ++x) {
                const Uint32 p = px[size_t(y) * pitch + x], a = p >> 24;
                // Adding 127 before dividing by 255 rounds to the nearest step: channel 200 at
                // alpha 128 gives (25600 + 127) / 255 = 100. The division binds tighter than the
                // shift, so the result is rounded before it moves back into place.
                auto ch = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
                premultiplied[size_t(y) * straight->w + x] = a << 24 | ch(16) | ch(8) | ch(0);
            }
        // pixman draws straight from the vector's storage without copying it, so premultiplied
        // must not be resized from here on. The stride is in bytes.
        image =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, straight->w, straight->h, premultiplied.data(), straight->w * 4);
    }
    ~Picture() {
        // Released here, while the pixels it points at still exist: the vector is freed only after
        // this body has run.
        if (image) pixman_image_unref(image);
        if (straight) SDL_FreeSurface(straight);
    }
    SpanPicture Span() const {
        return {static_cast<const Uint32*>(straight->pixels), straight->w, straight->h, straight->pitch / 4,
                spans.get()};
    }
};

// Built at the first call and then shared by every benchmark. BM_Blit calls it before its timed
// loop, which keeps the rasterising out of the figures.
const Picture& Room() {
    static Picture p("bench_room.svg", kW, kH);
    return p;
}
const Picture& Panel() {
    static Picture p("bench_panel.svg", kW, 1200);
    return p;
}

// The layer's placement and colour, as the game's draw calls give them.
const SDL_Rect kScreen{0, 0, kW, kH}, kMiddle{0, 360, kW, 1200}, kScaled{40, 400, 1000, 1111};
// In degrees, as SDL takes it; DrawPixman converts it to radians itself.
constexpr double kTurn = 3;
SDL_Color ModOf(Op op) {
    switch (op) {
        case Op::CutoutAlpha: return {255, 255, 255, 128};
        case Op::CutoutTint: return {209, 209, 209, 255};
        default: return {255, 255, 255, 255};
    }
}
// Clear and Fill would also fall through to Panel, but Draw returns early for the one and each
// blitter handles the other before asking for a picture.
const Picture& PictureOf(Op op) { return op == Op::Opaque || op == Op::OpaqueRotated ? Room() : Panel(); }
// Only kScaled differs in size from its picture: 1080x1200 drawn into 1000x1111, about 1.08 source
// pixels to each drawn one. The other places match their picture's size exactly.
SDL_Rect PlaceOf(Op op) {
    return op == Op::Opaque || op == Op::OpaqueRotated ? kScreen : op == Op::CutoutScaled ? kScaled : kMiddle;
}

// One blitter drawing into one 1080x1920 surface.
class Target {
public:
    // Whichever blitter is chosen, the drawing ends up in surface_'s own memory: the SDL renderer
    // and the pixman image are both set on top of it. That is why Clear and Pixels need no case
    // for each blitter.
    explicit Target(Blitter b) : blitter_(b) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (b == Blitter::Sdl) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (b == Blitter::Pixman)
            dst_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, static_cast<uint32_t*>(surface_->pixels),
                                            surface_->pitch);
    }
    ~Target() {
        // Textures belong to the renderer and go first, since destroying the renderer frees them
        // too. The surface goes last, because the renderer and dst_ both draw into its pixels.
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (dst_) pixman_image_unref(dst_);
        SDL_FreeSurface(surface_);
    }

    // The frame's background, as BeginFrame clears it.
    void Clear() { SDL_FillRect(surface_, nullptr, 0xFF1F1712u); }

    void Draw(Op op) {
        // The caller has already cleared the surface, so doing nothing here leaves the clear as
        // the only work timed.
        if (op == Op::Clear) return;
        switch (blitter_) {
            case Blitter::Hand: DrawHand(op); break;
            case Blitter::Sdl: DrawSdl(op); break;
            case Blitter::Pixman: DrawPixman(op); break;
        }
    }

    // BM_Blit walks this as one run of kW * kH pixels, which relies on rows without padding (a
    // pitch of 4 * kW bytes).
    const Uint32* Pixels() const { return static_cast<const Uint32*>(surface_->pixels); }

private:
    void DrawHand(Op op) {
        const SDL_Color mod = ModOf(op);
        if (op == Op::Fill) {
            eng::render::BlendFill(surface_, kScreen, {0, 0, 0, 128});
        } else if (op == Op::OpaqueRotated) {
            eng::render::DrawRotated(surface_, Room().Span(), kScreen, kTurn, {kW / 2.0f, kH / 2.0f}, false, false,
                                     kScreen, mod);
        } else {
            const Picture& p = PictureOf(op);
            eng::render::DrawPicture(surface_, p.Span(), {0, 0, p.straight->w, p.straight->h}, PlaceOf(op), kScreen,
                                     mod);
        }
    }

    // Picks a slot by the picture's address: 0 for Room, 1 for Panel. A texture is made at its
    // first use and kept for the life of the Target, so later iterations time the drawing and not
    // the upload.
    SDL_Texture* TextureOf(const Picture& p) {
        const size_t i = &p == &Room() ? 0 : 1;
        if (textures_.size() < 2) textures_.resize(2, nullptr);
        if (!textures_[i]) {
            textures_[i] = SDL_CreateTextureFromSurface(renderer_, p.straight);
            SDL_SetTextureScaleMode(textures_[i], SDL_ScaleModeLinear);
        }
        return textures_[i];
    }

    // As the game drew before the hand-written blitters: opaque and untinted is a plain copy.
    void DrawSdl(Op op) {
        if (op == Op::Fill) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 128);
            SDL_RenderFillRect(renderer_, &kScreen);
        } else {
            SDL_Texture* t = TextureOf(PictureOf(op));
            const SDL_Color mod = ModOf(op);
            // Modulation and blend mode stay with the texture between draws, so all of them are
            // set each time.
            SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(t, mod.a);
            SDL_SetTextureBlendMode(t, op == Op::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_Rect to = PlaceOf(op);
            if (op == Op::OpaqueRotated) {
                // The null centre means the middle of the target rectangle, (540, 960), the same
                // point the other two blitters turn about.
                SDL_RenderCopyEx(renderer_, t, nullptr, &to, kTurn, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_RenderCopy(renderer_, t, nullptr, &to);
            }
        }
        // SDL may queue render commands. Without the flush the pixels might not be written when
        // they are read, and the loop would not time the real drawing.
        SDL_RenderFlush(renderer_);
    }

    void DrawPixman(Op op) {
        if (op == Op::Fill) {
            // pixman colours have 16 bits a channel: 128 * 257 = 0x8080, the same half alpha as in
            // the other blitters. Premultiplied black stays 0.
            const pixman_color_t half{0, 0, 0, 0x8080};
            const pixman_rectangle16_t all{0, 0, kW, kH};
            pixman_image_fill_rectangles(PIXMAN_OP_OVER, dst_, &half, 1, &all);
            return;
        }
        const Picture& p = PictureOf(op);
        const SDL_Rect to = PlaceOf(op);
        pixman_image_t* mask = nullptr;
        const SDL_Color mod = ModOf(op);
        if (eng::render::Modulates(mod)) {
            // Per channel, as a tint modulates; premultiplied like every pixman colour.
            auto faded = [&](Uint8 c) { return uint16_t(c * mod.a * 257 / 255); };
            // Multiplying by 257 widens 8 bits to 16 (255 becomes 65535). The tint gives 209 * 257
            // = 53713 with full alpha; the half-faded layer gives 128 * 257 = 32896 in all four
            // channels.
            const pixman_color_t m{faded(mod.r), faded(mod.g), faded(mod.b), uint16_t(mod.a * 257)};
            mask = pixman_image_create_solid_fill(&m);
            // Makes each mask channel scale its own colour channel. Otherwise only the mask's
            // alpha would count, and the tint, whose alpha is full, would change nothing.
            pixman_image_set_component_alpha(mask, 1);
        }
        pixman_transform_t tr;
        if (op == Op::OpaqueRotated) {
            // Destination to source: about the centre, turned back (each step applies after the last).
            const double rad = -kTurn * M_PI / 180;
            // The centre moves to the origin, the turn is made there, and the last step moves it
            // back, so destination (540, 960) reads source (540, 960).
            pixman_transform_init_translate(&tr, pixman_double_to_fixed(-kW / 2.0), pixman_double_to_fixed(-kH / 2.0));
            pixman_transform_rotate(&tr, nullptr, pixman_double_to_fixed(std::cos(rad)),
                                    pixman_double_to_fixed(std::sin(rad)));
            pixman_transform_translate(&tr, nullptr, pixman_double_to_fixed(kW / 2.0),
                                       pixman_double_to_fixed(kH / 2.0));
        } else {
            // Source size over drawn size, the inverse of the visible scaling, because pixman
            // looks up a source point for each destination pixel: 1080 / 1000 = 1.08 across.
            pixman_transform_init_scale(&tr, pixman_double_to_fixed(double(p.straight->w) / to.w),
                                        pixman_double_to_fixed(double(p.straight->h) / to.h));
        }
        const bool moved = op == Op::OpaqueRotated || op == Op::CutoutScaled;
        // The image is shared by all ops that use the picture and keeps its settings, so both are
        // set on every draw. Passing null clears what a scaled or rotated draw left behind. pixman
        // copies the transform, so the local tr may go out of scope.
        pixman_image_set_transform(p.image, moved ? &tr : nullptr);
        pixman_image_set_filter(p.image, moved ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        // SRC overwrites without blending, the counterpart of SDL's BLENDMODE_NONE. The rotated
        // picture needs OVER although it is opaque: outside its edges pixman reads transparent
        // pixels, and SRC would wipe the background in the corners.
        const pixman_op_t how = op == Op::Opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
        pixman_image_composite32(how, p.image, mask, dst_, 0, 0, 0, 0, to.x, to.y, to.w, to.h);
        if (mask) pixman_image_unref(mask);
    }

    Blitter blitter_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    pixman_image_t* dst_ = nullptr;
};

// level: the hand-written blitters' vector instructions; none: the widest here.
void BM_Blit(benchmark::State& state, Blitter blitter, Op op, std::optional<eng::render::SimdLevel> forced) {
    if (!Room().straight || !Panel().straight) {
        state.SkipWithError("pictures not rasterised");
        return;
    }
    // The level is a setting shared by the whole process, so the one in use is remembered and put
    // back on every way out after this point.
    const eng::render::SimdLevel widest = eng::render::SimdInUse(), level = forced.value_or(widest);
    eng::render::UseSimd(level);
    // Reading the level back shows whether the request took effect; otherwise another level's time
    // would be reported under this name.
    if (eng::render::SimdInUse() != level) {
        eng::render::UseSimd(widest);
        state.SkipWithError("level not available here");
        return;
    }
    Target target(blitter);
    for (auto _ : state) {
        // Blended layers would pile up from one iteration to the next without this, so each figure
        // includes one clear.
        target.Clear();
        target.Draw(op);
        benchmark::DoNotOptimize(target.Pixels()[kW * kH / 2]);
    }
    eng::render::UseSimd(widest);
    // The yardstick is drawn by hand at the widest level, whatever is being measured. The level
    // under test is then set again and its picture redrawn from a clean background, all outside
    // the timed loop.
    Target reference(Blitter::Hand);
    reference.Clear();
    reference.Draw(op);
    eng::render::UseSimd(level);
    target.Clear();
    target.Draw(op);
    size_t differing = 0;
    int most = 0;
    for (int i = 0; i < kW * kH; ++i) {
        const Uint32 a = target.Pixels()[i], b = reference.Pixels()[i];
        // The largest gap among blue, green and red; alpha is left out. 0xFF1F1712 against
        // 0xFF1D1713 differs by 2 in red and 1 in blue, so d is 2.
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d = std::max(d, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
        differing += d > 0;
        most = std::max(most, d);
    }
    state.counters["differing"] = double(differing);
    state.counters["most"] = double(most);
    eng::render::UseSimd(widest);
}

using eng::render::SimdLevel;
// Holds no value, so BM_Blit's value_or falls back to the level already in use.
constexpr std::optional<SimdLevel> kWidest;
// Registers one op five ways: by hand at the widest, SSE2 and scalar levels, then SDL and pixman.
// The last line has no semicolon, as each use supplies it.
#define ESCAPE_BLIT(name, op)                                                                                        \
    BENCHMARK_CAPTURE(BM_Blit, name##_hand, Blitter::Hand, op, kWidest)->Unit(benchmark::kMillisecond);              \
    BENCHMARK_CAPTURE(BM_Blit, name##_hand_sse2, Blitter::Hand, op, SimdLevel::Sse2)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Blit, name##_hand_plain, Blitter::Hand, op, SimdLevel::Scalar)                              \
        ->Unit(benchmark::kMillisecond);                                                                             \
    BENCHMARK_CAPTURE(BM_Blit, name##_sdl, Blitter::Sdl, op, kWidest)->Unit(benchmark::kMillisecond);                \
    BENCHMARK_CAPTURE(BM_Blit, name##_pixman, Blitter::Pixman, op, kWidest)->Unit(benchmark::kMillisecond)

// Registered once, since Draw returns before the blitter matters. Subtracting its time from
// another row leaves roughly the cost of the layer itself.
BENCHMARK_CAPTURE(BM_Blit, clear, Blitter::Hand, Op::Clear, kWidest)->Unit(benchmark::kMillisecond);
ESCAPE_BLIT(opaque, Op::Opaque);
ESCAPE_BLIT(cutout, Op::Cutout);
ESCAPE_BLIT(cutout_alpha, Op::CutoutAlpha);
ESCAPE_BLIT(cutout_tint, Op::CutoutTint);
ESCAPE_BLIT(cutout_scaled, Op::CutoutScaled);
ESCAPE_BLIT(opaque_rotated, Op::OpaqueRotated);
ESCAPE_BLIT(fill_half_black, Op::Fill);

}  // namespace
