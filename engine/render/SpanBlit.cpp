#include "engine/render/SpanBlit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SoftwareDraw.h"

namespace eng::render {
namespace {

// Shorter transparent gaps and opaque stretches are blended with their neighbours: a run costs
// more than blending a few pixels.
constexpr int kMinSkip = 8;
constexpr int kMinCopy = 16;

enum class Coverage { Clear, Opaque, Partial };

Coverage CoverageOf(Uint32 p) {
    const Uint32 a = p >> 24;
    return a == 0 ? Coverage::Clear : a == 255 ? Coverage::Opaque : Coverage::Partial;
}

// The first x from x0 on (at most w) whose pixel is not of the given coverage.
int SameCoverageEnd(const Uint32* row, int x, int w, Coverage kind) {
#if ESCAPE_SIMD_X86
    // Long clear or opaque stretches are walked four pixels at a time.
    if (kind != Coverage::Partial && SimdInUse() != SimdLevel::Scalar) {
        const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
        const __m128i want = kind == Coverage::Opaque ? alphaBytes : _mm_setzero_si128();
        for (; x + 4 <= w; x += 4) {
            const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), alphaBytes);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, want)) != 0xFFFF) break;
        }
    }
#endif
    while (x < w && CoverageOf(row[x]) == kind) ++x;
    return x;
}

// Where the renderer's bilinear stretch of n source pixels onto m samples each destination pixel:
// between source pixels i0 and i1, weight of i1 in 128ths. The renderer works in 16.16 fixed point
// from the first destination pixel's centre, and repeats the edge pixels where a sample falls
// outside.
struct Tap {
    int i0, i1, frac;
};

std::vector<Tap> Taps(int n, int m, int first, int count) {
    const int step = int((int64_t(n) << 16) / m);
    const int64_t start = ((int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    std::vector<Tap> taps(size_t(std::max(0, count)));
    for (int k = 0; k < count; ++k) {
        const int64_t fp = start + int64_t(first + k) * step;
        Tap& t = taps[size_t(k)];
        if (fp < 0) {
            t = {0, 0, 0};
        } else if (int(fp >> 16) > n - 2) {
            t = {n - 1, n - 1, 0};
        } else {
            t = {int(fp >> 16), int(fp >> 16) + 1, int((fp >> 9) & 127)};
        }
    }
    return taps;
}

// The renderer interpolates rows first, keeps the sums unrounded, then columns, and truncates.
inline Uint32 StretchPixel(Uint32 a, Uint32 b, Uint32 c, Uint32 d, Uint32 wy0, Uint32 wy1, Uint32 wx1) {
    const Uint32 wx0 = 128 - wx1;
    Uint32 p = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 left = ((a >> shift) & 0xFF) * wy0 + ((c >> shift) & 0xFF) * wy1;
        const Uint32 right = ((b >> shift) & 0xFF) * wy0 + ((d >> shift) & 0xFF) * wy1;
        p |= ((left * wx0 + right * wx1) >> 14) << shift;
    }
    return p;
}

#if ESCAPE_SIMD_X86
// StretchRow two pixels at a time: rows first for every source column the taps reach (sums kept in
// 16 bits, at most 255 * 128), then columns; sums is scratch space.
void StretchRowSse(const Uint32* row0, const Uint32* row1, Uint32 wy0, Uint32 wy1, const Tap* taps, int n, Uint32* out,
                   std::vector<int16_t>* sums) {
    const int first = taps[0].i0, count = taps[n - 1].i1 - first + 1;
    sums->resize(size_t(count) * 4 + 8);
    int16_t* v = sums->data();
    const __m128i zero = _mm_setzero_si128();
    const __m128i vy0 = _mm_set1_epi16(short(wy0)), vy1 = _mm_set1_epi16(short(wy1));
    int c = 0;
    for (; c + 2 <= count; c += 2) {
        const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + first + c));
        const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + first + c));
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), vy0),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), vy1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + c * 4), sum);
    }
    for (; c < count; ++c) {
        const Uint32 a = row0[first + c], b = row1[first + c];
        for (int ch = 0; ch < 4; ++ch)
            v[c * 4 + ch] = int16_t(((a >> (8 * ch)) & 0xFF) * wy0 + ((b >> (8 * ch)) & 0xFF) * wy1);
    }
    auto column = [&](const Tap& t) {
        const __m128i left = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + (t.i0 - first) * 4));
        const __m128i right = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + (t.i1 - first) * 4));
        const __m128i wx = _mm_set1_epi32(t.frac << 16 | (128 - t.frac));
        return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(left, right), wx), 14);
    };
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const __m128i two = _mm_packs_epi32(column(taps[k]), column(taps[k + 1]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(two, two));
    }
    for (; k < n; ++k) {
        const __m128i one = _mm_packs_epi32(column(taps[k]), zero);
        out[k] = Uint32(_mm_cvtsi128_si32(_mm_packus_epi16(one, one)));
    }
}
#endif

// One row of the stretch from two source rows, fracY the weight of row1 in 128ths.
void StretchRow(const Uint32* row0, const Uint32* row1, int fracY, const Tap* taps, int n, Uint32* out,
                std::vector<int16_t>* sums) {
    const Uint32 wy1 = Uint32(fracY), wy0 = 128 - wy1;
    if (n <= 0) return;
#if ESCAPE_SIMD_X86
    if (SimdInUse() != SimdLevel::Scalar) {
        StretchRowSse(row0, row1, wy0, wy1, taps, n, out, sums);
        return;
    }
#endif
    (void)sums;
    for (int k = 0; k < n; ++k) {
        const Tap& t = taps[k];
        out[k] = StretchPixel(row0[t.i0], row0[t.i1], row1[t.i0], row1[t.i1], wy0, wy1, Uint32(t.frac));
    }
}

void DrawUnscaled(SDL_Surface* target, const SpanPicture& pic, const SDL_Rect& src, const SDL_Rect& dst,
                  const SDL_Rect& clip, SDL_Color mod) {
    SDL_Rect v;
    if (!SDL_IntersectRect(&dst, &clip, &v)) return;
    const int ox = dst.x - src.x, oy = dst.y - src.y;  // destination minus source coordinates
    const int sx0 = v.x - ox, sx1 = v.x + v.w - ox;
    for (int y = v.y; y < v.y + v.h; ++y) {
        const int sy = y - oy;
        const Uint32* in = pic.pixels + size_t(sy) * pic.pitch;
        Uint32* out = SurfaceRow(target, y) + ox;
        for (const SpanTable::Run* r = pic.spans->begin(sy); r != pic.spans->end(sy); ++r) {
            const int a = std::max(r->x0, sx0), b = std::min(r->x1, sx1);
            if (a >= b) {
                if (r->x0 >= sx1) break;
                continue;
            }
            if (r->opaque) {
                CopyOpaqueRow(out + a, in + a, b - a, mod);
            } else {
                BlendRow(out + a, in + a, b - a, mod);
            }
        }
    }
}

// Stretches src onto stretched (whole, perhaps beyond the surface) and draws the part in visible.
void DrawStretched(SDL_Surface* target, const SpanPicture& pic, const SDL_Rect& src, const SDL_Rect& stretched,
                   const SDL_Rect& visible, SDL_Color mod) {
    SDL_Rect v;
    if (!SDL_IntersectRect(&stretched, &visible, &v)) return;
    const std::vector<Tap> cols = Taps(src.w, stretched.w, v.x - stretched.x, v.w);
    const std::vector<Tap> rows = Taps(src.h, stretched.h, v.y - stretched.y, v.h);
    const Uint32* origin = pic.pixels + size_t(src.y) * pic.pitch + src.x;
    std::vector<Uint32> line(size_t(v.w));
    std::vector<int16_t> sums;
    for (int k = 0; k < v.h; ++k) {
        const Tap& t = rows[size_t(k)];
        StretchRow(origin + size_t(t.i0) * pic.pitch, origin + size_t(t.i1) * pic.pitch, t.frac, cols.data(), v.w,
                   line.data(), &sums);
        BlendRow(SurfaceRow(target, v.y + k) + v.x, line.data(), v.w, mod);
    }
}

}  // namespace

SpanTable::SpanTable(const Uint32* pixels, int w, int h, int pitch) {
    rowStart_.reserve(size_t(h) + 1);
    rowStart_.push_back(0);
    for (int y = 0; y < h; ++y) {
        const Uint32* row = pixels + size_t(y) * pitch;
        int blendFrom = -1;  // start of the blended run being gathered
        auto closeBlend = [&](int x) {
            if (blendFrom >= 0) runs_.push_back({blendFrom, x, false});
            blendFrom = -1;
        };
        for (int x = 0; x < w;) {
            const Coverage kind = CoverageOf(row[x]);
            int end = SameCoverageEnd(row, x + 1, w, kind);
            const int n = end - x;
            if (kind == Coverage::Clear && (n >= kMinSkip || x == 0 || end == w)) {
                closeBlend(x);
            } else if (kind == Coverage::Opaque && n >= kMinCopy) {
                closeBlend(x);
                runs_.push_back({x, end, true});
            } else if (blendFrom < 0) {
                blendFrom = x;
            }
            x = end;
        }
        closeBlend(w);
        rowStart_.push_back(uint32_t(runs_.size()));
    }
}

void DrawPicture(SDL_Surface* target, const SpanPicture& pic, const SDL_Rect& src, const SDL_Rect& dst,
                 const SDL_Rect& clip, SDL_Color mod) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    if (src.w == dst.w && src.h == dst.h) {
        DrawUnscaled(target, pic, src, dst, clip, mod);
        return;
    }
    // A stretch reaching out of the surface is made whole and then cut, so it keeps its proportions.
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > target->w || dst.y + dst.h > target->h) {
        DrawStretched(target, pic, src, dst, clip, mod);
        return;
    }
    // Inside the surface, the clip cuts the source in proportion, rounded to whole pixels.
    const double sw = double(dst.w) / src.w, sh = double(dst.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w, sy1 = src.y + src.h;
    double dx0 = dst.x - clip.x, dy0 = dst.y - clip.y, dx1 = dx0 + dst.w, dy1 = dy0 + dst.h;
    if (dx0 < 0) sx0 -= dx0 / sw, dx0 = 0;
    if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / sw, dx1 = clip.w;
    if (dy0 < 0) sy0 -= dy0 / sh, dy0 = 0;
    if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / sh, dy1 = clip.h;
    SDL_Rect s{int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
    SDL_Rect d{int(std::round(dx0 + clip.x)), int(std::round(dy0 + clip.y)), int(std::round(dx1 - dx0)),
               int(std::round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, pic.w, pic.h};
    if (!SDL_IntersectRect(&s, &whole, &s) || !SDL_IntersectRect(&d, &clip, &d)) return;
    if (s.w == d.w && s.h == d.h) {
        DrawUnscaled(target, pic, s, d, clip, mod);
    } else {
        DrawStretched(target, pic, s, d, d, mod);
    }
}

void Stretch(const SpanPicture& pic, int w, int h, Uint32* out) {
    const std::vector<Tap> cols = Taps(pic.w, w, 0, w);
    const std::vector<Tap> rows = Taps(pic.h, h, 0, h);
    std::vector<int16_t> sums;
    for (int k = 0; k < h; ++k) {
        const Tap& t = rows[size_t(k)];
        StretchRow(pic.pixels + size_t(t.i0) * pic.pitch, pic.pixels + size_t(t.i1) * pic.pitch, t.frac, cols.data(), w,
                   out + size_t(k) * w, &sums);
    }
}

}  // namespace eng::render
