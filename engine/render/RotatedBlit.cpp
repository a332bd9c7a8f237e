// Turned pictures sampled as SDL's software renderer samples them: the picture is stretched to its
// drawn size first, then each pixel of the turned picture's bounding box is traced back into it in
// 16.16 fixed point and interpolated between the four pixels around, which must all lie inside (the
// outermost half pixel is left out). Quarter turns move pixels without interpolating.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/SoftwareDraw.h"
#include "engine/render/SpanBlit.h"

namespace eng::render {
namespace {

struct Turn {
    SDL_Rect box;       // bounding box of the turned picture, relative to its destination
    double cosA, sinA;  // of the angle turned back, as the sampler uses them
    int quarter = -1;   // 0..3 for a multiple of 90 degrees
};

Turn TurnOf(int w, int h, double angle, SDL_FPoint centre) {
    const double rad = angle * (M_PI / 180.0), s = std::sin(rad), c = std::cos(rad);
    // The box around the corner pixels' centres, in double precision as the renderer computes it.
    double xs[4], ys[4];
    const double px[4] = {0.5, w - 0.5, 0.5, w - 0.5}, py[4] = {0.5, 0.5, h - 0.5, h - 0.5};
    for (int i = 0; i < 4; ++i) {
        const double x = px[i] - centre.x, y = py[i] - centre.y;
        xs[i] = c * x - s * y + centre.x;
        ys[i] = s * x + c * y + centre.y;
    }
    Turn t;
    const int minX = int(std::floor(*std::min_element(xs, xs + 4))),
              maxX = int(std::ceil(*std::max_element(xs, xs + 4)));
    const int minY = int(std::floor(*std::min_element(ys, ys + 4))),
              maxY = int(std::ceil(*std::max_element(ys, ys + 4)));
    t.box = {minX, minY, maxX - minX, maxY - minY};
    t.sinA = -s;
    t.cosA = c;
    const int q = int(angle / 90);
    if (q == angle / 90) {
        t.quarter = ((q % 4) + 4) % 4;
        if (t.quarter & 1) {
            t.box.w = h;
            t.box.h = w;
        } else {
            t.box.w = w;
            t.box.h = h;
        }
    }
    return t;
}

// The renderer's interpolation of one channel: truncating 16.16 steps along the row, then down.
inline Uint32 Lerp4(Uint32 c00, Uint32 c01, Uint32 c10, Uint32 c11, int ex, int ey) {
    Uint32 v = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int(c00 >> shift & 0xFF), b = int(c01 >> shift & 0xFF);
        const int c = int(c10 >> shift & 0xFF), d = int(c11 >> shift & 0xFF);
        const int t1 = ((((b - a) * ex) >> 16) + a) & 0xFF;
        const int t2 = ((((d - c) * ex) >> 16) + c) & 0xFF;
        v |= Uint32(((((t2 - t1) * ey) >> 16) + t1) & 0xFF) << shift;
    }
    return v;
}

#if ESCAPE_SIMD_X86
// floor(d * e / 65536) over 16-bit lanes, for e in 0..65535 held as a signed 16-bit value.
inline __m128i MulFraction(__m128i d, __m128i e) {
    return _mm_add_epi16(_mm_mulhi_epi16(d, e), _mm_and_si128(d, _mm_srai_epi16(e, 15)));
}

// Lerp4 for the four pixels around p, the fractions in every lane of exv and eyv: kFlip bit 0
// mirrors them left to right, bit 1 top to bottom.
template <int kFlip> inline Uint32 Lerp4Sse(const Uint32* p, int pitch, __m128i exv, __m128i eyv) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch));
    __m128i px = _mm_unpacklo_epi32(top, bottom);  // top-left, bottom-left, top-right, bottom-right
    if constexpr (kFlip == 1) px = _mm_shuffle_epi32(px, _MM_SHUFFLE(1, 0, 3, 2));
    if constexpr (kFlip == 2) px = _mm_shuffle_epi32(px, _MM_SHUFFLE(2, 3, 0, 1));
    if constexpr (kFlip == 3) px = _mm_shuffle_epi32(px, _MM_SHUFFLE(0, 1, 2, 3));
    const __m128i left = _mm_unpacklo_epi8(px, zero), right = _mm_unpackhi_epi8(px, zero);
    const __m128i rows = _mm_add_epi16(left, MulFraction(_mm_sub_epi16(right, left), exv));
    const __m128i v = _mm_add_epi16(rows, MulFraction(_mm_sub_epi16(_mm_srli_si128(rows, 8), rows), eyv));
    return Uint32(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}
#endif

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Narrows [*k0, *k1) to the steps k at which a + k * b lies in [lo, hi).
void KeepInside(int64_t a, int64_t b, int64_t lo, int64_t hi, int* k0, int* k1) {
    int64_t first = *k0, end = *k1;
    if (b == 0) {
        if (a < lo || a >= hi) end = first;
    } else if (b > 0) {
        first = std::max(first, -FloorDiv(a - lo, b));  // ceil((lo - a) / b)
        end = std::min(end, -FloorDiv(a - hi, b));
    } else {
        first = std::max(first, FloorDiv(a - hi, -b) + 1);
        end = std::min(end, FloorDiv(a - lo, -b) + 1);
    }
    if (first >= end) {
        *k1 = *k0;  // nothing inside
        return;
    }
    *k0 = int(first);
    *k1 = int(end);
}

// The top-left of the four pixels around the sample at 16.16 position (sdx, sdy), mirrored.
template <int kFlip> inline const Uint32* CornerOf(const Uint32* px, int w, int h, int pitch, int sdx, int sdy) {
    int dx = sdx >> 16, dy = sdy >> 16;
    if constexpr ((kFlip & 1) != 0) dx = w - 1 - dx;
    if constexpr ((kFlip & 2) != 0) dy = h - 1 - dy;
    return px + size_t(dy) * pitch + dx;
}

#if ESCAPE_SIMD_X86
// The pixel at a, the one at b, the one right of a, the one right of b.
inline __m128i PixelPairs(const Uint32* a, const Uint32* b) {
    return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
}

// Lerp4Sse for the samples around p0 and p1 at once: the top and bottom pixel pairs of both, with
// the first sample's fractions in the low four lanes of ex and ey, the second's in the high four.
template <int kFlip> inline __m128i LerpPairSse(const Uint32* p0, const Uint32* p1, int pitch, __m128i ex, __m128i ey) {
    const int upper = (kFlip & 2) != 0 ? pitch : 0, lower = pitch - upper;
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = PixelPairs(p0 + upper, p1 + upper), bottom = PixelPairs(p0 + lower, p1 + lower);
    __m128i tl = _mm_unpacklo_epi8(top, zero), tr = _mm_unpackhi_epi8(top, zero);
    __m128i bl = _mm_unpacklo_epi8(bottom, zero), br = _mm_unpackhi_epi8(bottom, zero);
    if constexpr ((kFlip & 1) != 0) std::swap(tl, tr), std::swap(bl, br);
    const __m128i t = _mm_add_epi16(tl, MulFraction(_mm_sub_epi16(tr, tl), ex));
    const __m128i b = _mm_add_epi16(bl, MulFraction(_mm_sub_epi16(br, bl), ex));
    return _mm_add_epi16(t, MulFraction(_mm_sub_epi16(b, t), ey));
}

// The low 16 bits of v in the low four lanes, of v + step in the high four.
inline __m128i FractionPair(int v, int step) {
    const short a = short(v & 0xFFFF), b = short((v + step) & 0xFFFF);
    return _mm_set_epi16(b, b, b, b, a, a, a, a);
}

// Samples k0 on, four at a time while four are left; returns the first not sampled.
template <int kFlip>
int SampleFourSse(const Uint32* px, int w, int h, int pitch, int sdx, int sdy, int icos, int isin, int k0, int k1,
                  Uint32* out) {
    __m128i exA = FractionPair(sdx, icos), exB = FractionPair(sdx + 2 * icos, icos);
    __m128i eyA = FractionPair(sdy, isin), eyB = FractionPair(sdy + 2 * isin, isin);
    const __m128i stepX = _mm_set1_epi16(short((4 * icos) & 0xFFFF)),
                  stepY = _mm_set1_epi16(short((4 * isin) & 0xFFFF));
    int k = k0;
    for (; k + 4 <= k1; k += 4, sdx += 4 * icos, sdy += 4 * isin) {
        const Uint32* p0 = CornerOf<kFlip>(px, w, h, pitch, sdx, sdy);
        const Uint32* p1 = CornerOf<kFlip>(px, w, h, pitch, sdx + icos, sdy + isin);
        const Uint32* p2 = CornerOf<kFlip>(px, w, h, pitch, sdx + 2 * icos, sdy + 2 * isin);
        const Uint32* p3 = CornerOf<kFlip>(px, w, h, pitch, sdx + 3 * icos, sdy + 3 * isin);
        const __m128i lo = LerpPairSse<kFlip>(p0, p1, pitch, exA, eyA);
        const __m128i hi = LerpPairSse<kFlip>(p2, p3, pitch, exB, eyB);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
        exA = _mm_add_epi16(exA, stepX), exB = _mm_add_epi16(exB, stepX);
        eyA = _mm_add_epi16(eyA, stepY), eyB = _mm_add_epi16(eyB, stepY);
    }
    return k;
}
#endif

// Where a visible row of the box starts in the picture (16.16), and which of its pixels are sampled.
struct RowTrace {
    int sdx, sdy;    // the sample at the row's first visible pixel
    int first, end;  // the pixels [first, end) from there whose four pixels around lie inside
};

// Row y of the box from box pixel x0 on, n pixels: traced once per row, whatever the columns.
RowTrace TraceRow(int w, int h, const Turn& t, SDL_FPoint centre, bool flipX, bool flipY, int y, int x0, int n) {
    const int isin = int(t.sinA * 65536.0), icos = int(t.cosA * 65536.0);
    const int cx = int(centre.x * 65536.0), cy = int(centre.y * 65536.0);
    const double sx = double(t.box.x) + 0.5 - centre.x, sy = double(t.box.y) + y + 0.5 - centre.y;
    RowTrace r;
    r.sdx = int((icos * sx - isin * sy) + cx - (1 << 15)) + icos * x0;
    r.sdy = int((isin * sx + icos * sy) + cy - (1 << 15)) + isin * x0;
    // Only where all four pixels around the sample lie inside the picture (mirrored, one further in).
    r.first = 0, r.end = n;
    KeepInside(r.sdx, icos, flipX ? 65536 : 0, int64_t(flipX ? w : w - 1) << 16, &r.first, &r.end);
    KeepInside(r.sdy, isin, flipY ? 65536 : 0, int64_t(flipY ? h : h - 1) << 16, &r.first, &r.end);
    return r;
}

// Pixels [x0, x1) of a traced row into out, 0 where nothing is sampled.
template <int kFlip>
void SampleRow(const Uint32* px, int w, int h, int pitch, int icos, int isin, const RowTrace& r, int x0, int x1,
               Uint32* out) {
    const int k0 = std::clamp(r.first, x0, x1), k1 = std::clamp(r.end, k0, x1);
    std::fill(out, out + (k0 - x0), 0u);
    std::fill(out + (k1 - x0), out + (x1 - x0), 0u);
    out += k0 - x0;  // the first sampled pixel, k = 0 from here
    const int n = k1 - k0;
    int sdx = r.sdx + icos * k0, sdy = r.sdy + isin * k0;
    int k = 0;
#if ESCAPE_SIMD_X86
    if (SimdInUse() != SimdLevel::Scalar) {
        k = SampleFourSse<kFlip>(px, w, h, pitch, sdx, sdy, icos, isin, 0, n, out);
        sdx += icos * k;
        sdy += isin * k;
        // The fractions are the low 16 bits of the positions, stepped along in every lane.
        __m128i exv = _mm_set1_epi16(short(sdx & 0xFFFF)), eyv = _mm_set1_epi16(short(sdy & 0xFFFF));
        const __m128i stepX = _mm_set1_epi16(short(icos & 0xFFFF)), stepY = _mm_set1_epi16(short(isin & 0xFFFF));
        for (; k < n; ++k, sdx += icos, sdy += isin) {
            out[k] = Lerp4Sse<kFlip>(CornerOf<kFlip>(px, w, h, pitch, sdx, sdy), pitch, exv, eyv);
            exv = _mm_add_epi16(exv, stepX);
            eyv = _mm_add_epi16(eyv, stepY);
        }
        return;
    }
#endif
    for (; k < n; ++k, sdx += icos, sdy += isin) {
        const Uint32* p = CornerOf<kFlip>(px, w, h, pitch, sdx, sdy);
        Uint32 c00 = p[0], c01 = p[1], c10 = p[pitch], c11 = p[pitch + 1];
        if constexpr ((kFlip & 1) != 0) std::swap(c00, c01), std::swap(c10, c11);
        if constexpr ((kFlip & 2) != 0) std::swap(c00, c10), std::swap(c01, c11);
        out[k] = Lerp4(c00, c01, c10, c11, sdx & 0xFFFF, sdy & 0xFFFF);
    }
}

// Box pixel (x, y) of a quarter turn: the picture's pixel it moves there.
Uint32 QuarterPixel(const Uint32* px, int w, int h, int pitch, int quarter, bool flipX, bool flipY, int x, int y) {
    int sx = 0, sy = 0;
    switch (quarter) {
        case 0: sx = x, sy = y; break;
        case 1: sx = y, sy = h - 1 - x; break;
        case 2: sx = w - 1 - x, sy = h - 1 - y; break;
        default: sx = w - 1 - y, sy = x; break;
    }
    if (flipX) sx = w - 1 - sx;
    if (flipY) sy = h - 1 - sy;
    return px[size_t(sy) * pitch + sx];
}

}  // namespace

void DrawRotated(SDL_Surface* target, const SpanPicture& pic, const SDL_Rect& dst, double angleDeg, SDL_FPoint centre,
                 bool flipX, bool flipY, const SDL_Rect& clip, SDL_Color mod) {
    if (dst.w <= 0 || dst.h <= 0 || mod.a == 0) return;
    // The renderer stretches the picture to its drawn size before turning it.
    std::vector<Uint32> stretched;
    const Uint32* px = pic.pixels;
    int pitch = pic.pitch;
    if (pic.w != dst.w || pic.h != dst.h) {
        stretched.resize(size_t(dst.w) * dst.h);
        Stretch(pic, dst.w, dst.h, stretched.data());
        px = stretched.data();
        pitch = dst.w;
    }
    const int w = dst.w, h = dst.h;
    const Turn t = TurnOf(w, h, angleDeg, centre);
    const SDL_Rect placed{dst.x + t.box.x, dst.y + t.box.y, t.box.w, t.box.h};
    SDL_Rect v;
    if (!SDL_IntersectRect(&placed, &clip, &v)) return;
    // Drawn in narrow columns, top to bottom: a turned row crosses many of the picture's rows, and
    // a column keeps the few it needs in the cache for the next row.
    constexpr int kColumn = 256;
    Uint32 line[kColumn];
    auto* sample = flipX ? (flipY ? SampleRow<3> : SampleRow<1>) : (flipY ? SampleRow<2> : SampleRow<0>);
    const int isin = int(t.sinA * 65536.0), icos = int(t.cosA * 65536.0);
    std::vector<RowTrace> traces;
    if (t.quarter < 0) {
        traces.resize(size_t(v.h));
        for (int y = v.y; y < v.y + v.h; ++y)
            traces[size_t(y - v.y)] = TraceRow(w, h, t, centre, flipX, flipY, y - placed.y, v.x - placed.x, v.w);
    }
    for (int cx = v.x; cx < v.x + v.w; cx += kColumn) {
        const int n = std::min(kColumn, v.x + v.w - cx);
        const int x0 = cx - placed.x, x1 = x0 + n;
        for (int y = v.y; y < v.y + v.h; ++y) {
            const int by = y - placed.y;
            if (t.quarter >= 0) {
                for (int x = x0; x < x1; ++x)
                    line[x - x0] = QuarterPixel(px, w, h, pitch, t.quarter, flipX, flipY, x, by);
            } else {
                sample(px, w, h, pitch, icos, isin, traces[size_t(y - v.y)], cx - v.x, cx - v.x + n, line);
            }
            BlendRow(SurfaceRow(target, y) + cx, line, n, mod);
        }
    }
}

}  // namespace eng::render
