// The software blitter checked against SDL's own software renderer drawing the same picture over the
// same pixels: unscaled, modulated, clipped, stretched, rotated.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SoftwareDraw.h"
#include "engine/render/SpanBlit.h"

using namespace eng::render;

namespace {

// Rows are packed without padding, so kW is also the row pitch, in pixels. The column ranges in
// Fixture and the source rectangles of the cases rely on this width.
constexpr int kW = 48, kH = 20;

// Clear columns, an opaque block, an alpha ramp, and noise of every kind of pixel.
std::vector<Uint32> Fixture() {
    std::vector<Uint32> px(size_t(kW) * kH);
    Uint32 seed = 12345;
    // Unsigned arithmetic wraps, so the series is the same on every run and machine and a failure
    // can be repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Clear pixels get a random colour too, so a blitter that let the colour of a clear
            // pixel through would show.
            const Uint32 colour = next() & 0xFFFFFF;
            Uint32 a = 0;
            if (x >= 10 && x < 30) a = 255;
            // Alpha climbs by 25 a column and 1 a row: 25 at x 30, y 0. In column 39 it reaches
            // 255 in row 5 and wraps to 0 in row 6, so a fully opaque and a clear pixel also meet
            // inside the ramp.
            if (x >= 30 && x < 40) a = Uint32(25 * (x - 29) + y) & 0xFF;
            // The top two bits of the next number pick one of the four alphas, so the index stays
            // within 0 to 3.
            if (x >= 40) a = std::array<Uint32, 4>{0, 255, 90, 200}[next() >> 30];
            px[size_t(y) * kW + x] = a << 24 | colour;
        }
    return px;
}

// Opaque, with a colour that changes from pixel to pixel, so a picture drawn one pixel off shows.
// At the 64 by 48 used here red reaches 252 and green 235; from row 52 on green would spill into
// red. The caller frees the surface.
SDL_Surface* Background(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                0xFF000000u | Uint32(x * 4) << 16 | Uint32(y * 5) << 8 | Uint32((x * y) & 0xFF);
    return s;
}

// One drawing, given alike to SDL and to the blitter here. A case that turns or flips draws the
// whole picture: src is not read then, on either side.
struct BlitCase {
    const char* name;
    std::optional<SDL_Rect> src;  // whole picture when none
    SDL_FRect dst;
    std::optional<SDL_Rect> clip;
    SDL_Color mod;
    double angle = 0;  // clockwise degrees
    // Measured from the top left corner of dst, not of the surface; none means the middle of dst.
    std::optional<SDL_FPoint> centre = std::nullopt;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

struct Drawn {
    std::vector<Uint32> px;
    int changed = 0;  // pixels that differ from the background
};

// Pixels go in row by row without the pitch's padding, so pixel x, y is at y * w + x and two
// drawings can be compared by index. The background must be at least as large as the surface. The
// count lets a test refuse a case that drew nothing and so would agree with anything.
Drawn Read(SDL_Surface* s, SDL_Surface* background) {
    Drawn d;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            d.px.push_back(p);
            d.changed += p != static_cast<Uint32*>(background->pixels)[y * (background->pitch / 4) + x];
        }
    return d;
}

// Pixels drawn by SDL's software renderer onto target, as the case places them.
void SdlCopy(SDL_Surface* target, const std::vector<Uint32>& pixels, int w, int h, const std::optional<SDL_Rect>& src,
             const SDL_FRect* dst, const std::optional<SDL_Rect>& clip, SDL_Color mod, SDL_BlendMode blend,
             const BlitCase* turn = nullptr) {
    // The renderer draws straight into target's pixels, so no window is needed, and target stays
    // the caller's.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, blend);
    // The stretched cases are compared with SDL's linear filter; another scale mode would give
    // other pixels.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, mod.a);
    if (clip) SDL_RenderSetClipRect(r, &*clip);
    // DrawHere branches on the same condition, so both sides either turn or place. Without turn,
    // the picture is only placed.
    if (turn && (turn->angle != 0 || turn->flip != SDL_FLIP_NONE)) {
        SDL_RenderCopyExF(r, t, nullptr, dst, turn->angle, turn->centre ? &*turn->centre : nullptr, turn->flip);
    } else {
        SDL_RenderCopyF(r, t, src ? &*src : nullptr, dst);
    }
    // SDL queues its drawing, so the queue is run before anyone reads target. The texture goes
    // before its renderer, because destroying a renderer destroys its textures as well.
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
}

std::vector<Uint32> ArgbPixels(SDL_Surface* s) {
    std::vector<Uint32> px;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) px.push_back(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    return px;
}

// The pixels with the modulation in them: channel * mod / 255, truncated.
std::vector<Uint32> Modulated(std::vector<Uint32> pixels, SDL_Color mod) {
    // In the order of the bytes from the lowest up, as ARGB8888 keeps blue in bits 0 to 7 and
    // alpha in the top ones. A channel of 200 with a mod of 120 gives 24000 / 255 = 94; a mod of
    // 255 changes nothing.
    const int m[4] = {mod.b, mod.g, mod.r, mod.a};
    for (Uint32& p : pixels) {
        Uint32 out = 0;
        for (int ch = 0; ch < 4; ++ch) out |= ((p >> (8 * ch) & 0xFF) * Uint32(m[ch]) / 255) << (8 * ch);
        p = out;
    }
    return pixels;
}

// SDL's renderer placing (and stretching) the picture on a clear layer, the layer tinted, then
// blended by SDL over the background.
Drawn DrawBySdlTintedAfterPlacing(const std::vector<Uint32>& pixels, const BlitCase& c, SDL_Surface* background) {
    // A new surface is all zero, so what the picture does not cover stays clear and leaves the
    // background alone later.
    SDL_Surface* layer = SDL_CreateRGBSurfaceWithFormat(0, background->w, background->h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Copied without blending, so the layer gets the picture's own colour and alpha. The white
    // modulation leaves tinting for after the stretching: the other order would round differently.
    SdlCopy(layer, pixels, kW, kH, c.src, &c.dst, c.clip, {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    const std::vector<Uint32> tinted = Modulated(ArgbPixels(layer), c.mod);
    SDL_Surface* s = SDL_DuplicateSurface(background);
    // The layer has the background's size and is already placed and clipped, so it goes over it
    // one to one.
    SdlCopy(s, tinted, layer->w, layer->h, std::nullopt, nullptr, std::nullopt, {255, 255, 255, 255},
            SDL_BLENDMODE_BLEND);
    Drawn d = Read(s, background);
    SDL_FreeSurface(s);
    SDL_FreeSurface(layer);
    return d;
}

// SDL's renderer modulating the picture itself.
Drawn DrawBySdl(const std::vector<Uint32>& pixels, const BlitCase& c, SDL_Surface* background) {
    SDL_Surface* s = SDL_DuplicateSurface(background);
    SdlCopy(s, pixels, kW, kH, c.src, &c.dst, c.clip, c.mod, SDL_BLENDMODE_BLEND, &c);
    Drawn d = Read(s, background);
    SDL_FreeSurface(s);
    return d;
}

// The drawing under test, set up from the same case as SDL's. The spans must live as long as the
// picture, which only points to them and to the pixels.
Drawn DrawHere(const std::vector<Uint32>& pixels, const BlitCase& c, SDL_Surface* background) {
    SDL_Surface* s = SDL_DuplicateSurface(background);
    const SpanTable spans(pixels.data(), kW, kH, kW);
    // The clip handed on never reaches past the surface, even when the case asks for none or for a
    // larger one.
    SDL_Rect clip{0, 0, s->w, s->h};
    if (c.clip) SDL_IntersectRect(&clip, &*c.clip, &clip);
    // Cut to whole pixels towards zero, so 3.7, 7.2 becomes 3, 7; the exact comparison with SDL
    // shows that its renderer places the picture there too.
    const SDL_Rect dst{int(c.dst.x), int(c.dst.y), int(c.dst.w), int(c.dst.h)};
    const SpanPicture picture{pixels.data(), kW, kH, kW, &spans};
    if (c.angle != 0 || c.flip != SDL_FLIP_NONE) {
        // DrawRotated has no default centre, so the middle of dst is worked out here, as SDL does
        // when given none.
        DrawRotated(s, picture, dst, c.angle, c.centre.value_or(SDL_FPoint{c.dst.w / 2, c.dst.h / 2}),
                    (c.flip & SDL_FLIP_HORIZONTAL) != 0, (c.flip & SDL_FLIP_VERTICAL) != 0, clip, c.mod);
    } else {
        DrawPicture(s, picture, c.src.value_or(SDL_Rect{0, 0, kW, kH}), dst, clip, c.mod);
    }
    Drawn d = Read(s, background);
    SDL_FreeSurface(s);
    return d;
}

// The largest difference over the four channels, alpha included: 0xFF102030 against 0xFF122030 is
// 2. The bytes become int first, as an unsigned subtraction would wrap below zero.
int ChannelDifference(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

}  // namespace

TEST(SpanBlit, RunsSkipClearPixelsAndCopyOpaqueOnes) {
    const std::vector<Uint32> px = Fixture();
    const SpanTable spans(px.data(), kW, kH, kW);
    for (int y = 0; y < kH; ++y) {
        // Tested both ways: a run marked opaque may hold only alpha 255, since it is copied
        // without blending, and a pixel outside the runs must have alpha 0, since it is never
        // drawn. A clear pixel inside a run that is not opaque is allowed.
        std::vector<bool> covered(kW, false);
        for (const SpanTable::Run* r = spans.begin(y); r != spans.end(y); ++r) {
            // x1 is one past the last pixel of the run.
            for (int x = r->x0; x < r->x1; ++x) {
                covered[size_t(x)] = true;
                if (r->opaque) {
                    EXPECT_EQ(px[size_t(y) * kW + x] >> 24, 255u) << "row " << y << " x " << x;
                }
            }
        }
        for (int x = 0; x < kW; ++x) {
            if (!covered[size_t(x)]) {
                EXPECT_EQ(px[size_t(y) * kW + x] >> 24, 0u) << "row " << y << " x " << x;
            }
        }
        // The clear columns are skipped, the opaque block copied as one run.
        EXPECT_FALSE(covered[0]);
        // The ramp starts at alpha 25 to 44 in column 30, so the opaque run has to end there. The
        // row is first checked to have a run, as the rest reads it.
        EXPECT_TRUE(spans.begin(y) != spans.end(y) && spans.begin(y)->x0 == 10 && spans.begin(y)->x1 == 30 &&
                    spans.begin(y)->opaque);
    }
}

// The same pixels as SDL placing the picture, then tinting and blending it; within a step of
// rounding of SDL's own modulation, which premultiplies.
TEST(SpanBlit, DrawsWhatSdlsSoftwareRendererDraws) {
    // White at full alpha is the modulation that changes nothing.
    const SDL_Color none{255, 255, 255, 255};
    // Sizes of kW by kH are drawn unscaled, the others stretched or shrunk. At y 40 just 8 of the
    // 20 rows are still on the 48-row surface.
    const std::vector<BlitCase> cases = {
        {"opaque part", SDL_Rect{10, 0, 20, 20}, {5, 5, 20, 20}, std::nullopt, none},
        {"cutout with soft edges", std::nullopt, {3.7f, 7.2f, kW, kH}, std::nullopt, none},
        {"half transparent", std::nullopt, {3, 7, kW, kH}, std::nullopt, {255, 255, 255, 128}},
        {"tinted", std::nullopt, {3, 7, kW, kH}, std::nullopt, {200, 120, 40, 255}},
        {"tinted and faded", std::nullopt, {3, 7, kW, kH}, std::nullopt, {90, 200, 255, 77}},
        {"clipped", std::nullopt, {3, 7, kW, kH}, SDL_Rect{10, 10, 20, 15}, none},
        {"partly off the surface", std::nullopt, {-5, 40, kW, kH}, std::nullopt, {255, 255, 255, 200}},
        {"shrunk", std::nullopt, {6, 4, 37, 15}, std::nullopt, none},
        {"enlarged off the surface", std::nullopt, {-3, 25, 70, 30}, std::nullopt, none},
        {"shrunk and clipped", std::nullopt, {6, 4, 40, 33}, SDL_Rect{12, 9, 21, 30}, {255, 200, 255, 220}},
        {"part of it stretched", SDL_Rect{12, 4, 30, 8}, {2, 3, 50, 20}, std::nullopt, none},
    };
    const std::vector<Uint32> pixels = Fixture();
    SDL_Surface* background = Background(64, 48);
    for (const BlitCase& c : cases) {
        const Drawn got = DrawHere(pixels, c, background);
        const Drawn tinted = DrawBySdlTintedAfterPlacing(pixels, c, background);
        const Drawn sdl = DrawBySdl(pixels, c, background);
        // A case that drew nothing would make the comparisons below pass without testing anything.
        ASSERT_GT(tinted.changed, 0) << c.name;
        int most = 0, differing = 0, mostFromSdl = 0;
        for (size_t i = 0; i < got.px.size(); ++i) {
            const int d = ChannelDifference(tinted.px[i], got.px[i]);
            most = std::max(most, d);
            differing += d > 0;
            mostFromSdl = std::max(mostFromSdl, ChannelDifference(sdl.px[i], got.px[i]));
        }
        // Against tinting after placing, not one channel may differ. SDL's own modulation rounds
        // at other points, so there a difference of 2 is allowed.
        EXPECT_EQ(most, 0) << c.name << ": " << differing << " pixels differ";
        EXPECT_LE(mostFromSdl, 2) << c.name;
    }
    SDL_FreeSurface(background);
}

// Turned and mirrored: the same pixels as SDL's renderer unmodulated, within a step of rounding
// modulated.
TEST(SpanBlit, TurnsWhatSdlsSoftwareRendererTurns) {
    const SDL_Color none{255, 255, 255, 255};
    const SDL_FRect at{8, 14, kW, kH};
    std::vector<BlitCase> cases;
    // Quarter and half turns stand beside odd angles, as there the edges fall exactly along pixel
    // rows.
    for (double angle : {3.0, 30.0, -45.0, 90.0, 180.0, 270.0, 200.5})
        cases.push_back({"turned", std::nullopt, at, std::nullopt, none, angle});
    cases.push_back({"turned about a corner", std::nullopt, at, std::nullopt, none, 20, SDL_FPoint{0, 0}});
    // The angle is 0, but a flip alone is enough to take the turning path on both sides.
    cases.push_back({"mirrored", std::nullopt, at, std::nullopt, none, 0, std::nullopt, SDL_FLIP_HORIZONTAL});
    cases.push_back({"mirrored and turned", std::nullopt, at, std::nullopt, none, 33, std::nullopt, SDL_FLIP_VERTICAL});
    // Or-ing two enum values gives an int in C++, so it is cast back to the flip type.
    cases.push_back({"mirrored both ways a quarter turn", std::nullopt, at, std::nullopt, none, 90, std::nullopt,
                     SDL_RendererFlip(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)});
    cases.push_back({"stretched and turned", std::nullopt, {5.5f, 9, 52, 30}, std::nullopt, none, 12});
    cases.push_back({"turned and clipped", std::nullopt, at, SDL_Rect{10, 12, 25, 18}, none, 15});
    cases.push_back({"turned off the surface", std::nullopt, {-20, 35, kW, kH}, std::nullopt, none, 8});
    cases.push_back({"turned and faded", std::nullopt, at, std::nullopt, {255, 255, 255, 140}, 3});
    cases.push_back({"turned and tinted", std::nullopt, at, std::nullopt, {120, 255, 60, 255}, 41});
    const std::vector<Uint32> pixels = Fixture();
    SDL_Surface* background = Background(64, 48);
    for (const BlitCase& c : cases) {
        const Drawn got = DrawHere(pixels, c, background);
        const Drawn sdl = DrawBySdl(pixels, c, background);
        ASSERT_GT(sdl.changed, 0) << c.name << " " << c.angle;
        int most = 0, differing = 0;
        for (size_t i = 0; i < got.px.size(); ++i) {
            const int d = ChannelDifference(sdl.px[i], got.px[i]);
            most = std::max(most, d);
            differing += d > 0;
        }
        // The and of the four bytes is 255 only when each of them is 255; one alpha of 140 makes
        // it 140. So unmodulated cases must match exactly and the others may be off by 2.
        EXPECT_LE(most, (c.mod.r & c.mod.g & c.mod.b & c.mod.a) == 255 ? 0 : 2)
            << c.name << " " << c.angle << ": " << differing << " pixels differ";
    }
    SDL_FreeSurface(background);
}

// The AVX2 loops, the SSE2 ones and the plain loops the browser build draws with: the same pixels
// bit for bit.
TEST(SpanBlit, EveryVectorWidthDrawsTheSamePixels) {
    // The level is shared by all drawing in the process, so the one found is kept and set again at
    // the end for the tests that follow.
    const SimdLevel best = SimdInUse();
    std::vector<SimdLevel> levels;
    for (SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2}) {
        UseSimd(level);
        // Asking for a level does not mean getting it: only those that really took effect are
        // kept, so no level is compared with itself under another name.
        if (SimdInUse() == level) levels.push_back(level);
    }
    if (levels.size() < 2) GTEST_SKIP() << "one level here";
    const SDL_Color none{255, 255, 255, 255};
    const std::vector<BlitCase> cases = {
        {"cutout", std::nullopt, {3, 7, kW, kH}, std::nullopt, none},
        {"faded", std::nullopt, {3, 7, kW, kH}, std::nullopt, {255, 255, 255, 128}},
        {"tinted", std::nullopt, {3, 7, kW, kH}, std::nullopt, {200, 120, 40, 255}},
        {"tinted and faded", std::nullopt, {3, 7, kW, kH}, std::nullopt, {90, 200, 255, 77}},
        {"opaque part faded", SDL_Rect{10, 0, 20, 20}, {5, 5, 20, 20}, std::nullopt, {255, 255, 255, 99}},
        {"opaque part tinted", SDL_Rect{10, 0, 20, 20}, {5, 5, 20, 20}, std::nullopt, {30, 255, 160, 255}},
        {"enlarged and faded", std::nullopt, {-3, 5, 70, 37}, std::nullopt, {255, 255, 255, 180}},
        {"turned", std::nullopt, {8, 14, kW, kH}, std::nullopt, none, 3},
        {"turned enlarged", std::nullopt, {2, 4, 60, 40}, std::nullopt, none, -17},
        {"turned and clipped", std::nullopt, {8, 14, kW, kH}, SDL_Rect{10, 12, 25, 18}, none, 15},
        {"turned, faded and tinted", std::nullopt, {8, 14, kW, kH}, std::nullopt, {120, 255, 60, 140}, 41},
        {"mirrored and turned", std::nullopt, {8, 14, kW, kH}, std::nullopt, none, 33, std::nullopt, SDL_FLIP_VERTICAL},
        {"mirrored both ways and turned",
         std::nullopt,
         {8, 14, kW, kH},
         std::nullopt,
         none,
         200.5,
         std::nullopt,
         SDL_RendererFlip(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)},
        {"mirrored left to right and turned",
         std::nullopt,
         {8, 14, kW, kH},
         std::nullopt,
         none,
         -45,
         std::nullopt,
         SDL_FLIP_HORIZONTAL},
    };
    const std::vector<Uint32> pixels = Fixture();
    SDL_Surface* background = Background(64, 48);
    for (const BlitCase& c : cases) {
        // The level has to be set before each drawing. The first one kept is the narrowest and
        // serves as the measure for the wider ones.
        UseSimd(levels[0]);
        const Drawn plain = DrawHere(pixels, c, background);
        EXPECT_GT(plain.changed, 0) << c.name;
        for (size_t i = 1; i < levels.size(); ++i) {
            UseSimd(levels[i]);
            EXPECT_EQ(plain.px, DrawHere(pixels, c, background).px) << c.name << " at level " << i;
        }
    }
    // Alphas of 1, 128 and 254 all need a real blend, and the two near the ends are where a
    // different rounding would tell.
    for (const SDL_Color fill : {SDL_Color{0, 0, 0, 128}, SDL_Color{250, 30, 90, 1}, SDL_Color{10, 200, 77, 254}}) {
        std::vector<std::vector<Uint32>> drawn;
        for (SimdLevel level : levels) {
            UseSimd(level);
            SDL_Surface* s = SDL_DuplicateSurface(background);
            // 61 pixels are no whole number of vectors: with 8 to an AVX2 register 5 are left
            // over, with 4 to an SSE2 register 1. So the loops for the rest of a row are tested
            // too.
            BlendFill(s, SDL_Rect{1, 2, 61, 43}, fill);
            drawn.push_back(ArgbPixels(s));
            SDL_FreeSurface(s);
        }
        // Makes sure the fill changed something, even at alpha 1, before the levels are compared.
        EXPECT_NE(drawn[0], ArgbPixels(background)) << int(fill.a);
        for (size_t i = 1; i < drawn.size(); ++i) EXPECT_EQ(drawn[0], drawn[i]) << int(fill.a) << " at level " << i;
    }
    SDL_FreeSurface(background);
    UseSimd(best);
}
