/*
 * Blends 32-bit pixels with alpha in the top byte onto a surface: fills of one colour, rows of a
 * picture, and rows of a picture known to be opaque. Each job takes eight pixels a step with AVX2,
 * then four with SSE2, then singles, each stage advancing the pointers and handing its remainder
 * to the next. Fills divide by 255 rounded, while pictures shift each product down by 8, so the
 * two must not share a mix. The per-pixel functions define the result, and a change to one has to
 * be made in its SSE2 and AVX2 counterparts too.
 */
#include "engine/render/SoftwareDraw.h"

#include <cstring>

namespace eng::render {
namespace {

Uint32 Argb(SDL_Color c) { return Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b; }

// (s * a + d * (255 - a)) / 255 rounded, for s, d, a in 0..255.
inline Uint32 Mix(Uint32 s, Uint32 d, Uint32 a) {
    // Adding t >> 8 turns the shift by 256 into a division by 255. For s = 200, d = 100, a = 128
    // the sum is 38300, t is 38428, and (38428 + 150) >> 8 gives 150, where 38300 / 255 is 150.2.
    const Uint32 t = s * a + d * (255 - a) + 128;
    return (t + (t >> 8)) >> 8;
}

// v * m / 255 truncated, for v, m in 0..255.
inline Uint32 Scale(Uint32 v, Uint32 m) {
    // The + 1 makes a factor of 255 exact: 255 * 255 = 65025, and (65025 + 1 + 254) >> 8 is 255
    // again. With v = 200 and m = 128 the result is 100.
    const Uint32 t = v * m;
    return (t + 1 + (t >> 8)) >> 8;
}

inline Uint32 Modulate(Uint32 s, SDL_Color mod) {
    // Alpha is scaled by itself and the colours are not multiplied by it, so the result is still a
    // straight-alpha pixel for the blend that follows.
    return Scale(s >> 24, mod.a) << 24 | Scale((s >> 16) & 0xFF, mod.r) << 16 | Scale((s >> 8) & 0xFF, mod.g) << 8 |
           Scale(s & 0xFF, mod.b);
}

// One pixel of a fill over another; the fill's alpha channel counts as 255 in the mix.
inline Uint32 FillOne(Uint32 s, Uint32 d) {
    // The top byte of s is only the strength of the fill. Mixing 255 into the destination's alpha
    // keeps an opaque destination at 255, and turns a clear one into exactly a.
    const Uint32 a = s >> 24;
    return Mix(255, d >> 24, a) << 24 | Mix((s >> 16) & 0xFF, (d >> 16) & 0xFF, a) << 16 |
           Mix((s >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8 | Mix(s & 0xFF, d & 0xFF, a);
}

// One pixel of a picture over another, as SDL's software blitter blends them: each product
// shifted down by 8 on its own, the source alpha multiplied by 255; opaque pixels copied.
inline Uint32 OverOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    // Both ends need their own return, because the shifts below would lose a step: with a = 0 a
    // channel of 200 would come out as (200 * 255) >> 8 = 199, and with a = 255 likewise.
    if (a == 0) return d;
    if (a == 255) return s;
    // Alpha goes in first and is pushed up by each of the three colours. For a = 128, a source
    // channel of 200 over 100 gives 100 + 49 = 149, one less than Mix would.
    Uint32 out = ((a * 255) >> 8) + (((d >> 24) * (255 - a)) >> 8);
    for (int shift = 16; shift >= 0; shift -= 8)
        out = out << 8 | (((((s >> shift) & 0xFF) * a) >> 8) + ((((d >> shift) & 0xFF) * (255 - a)) >> 8));
    return out;
}

#if ESCAPE_SIMD_X86
// Rounded division by 255 of 16-bit products up to 255 * 255.
inline __m128i Div255(__m128i t) {
    // The largest sum is 65025 + 128 + 254 = 65407, so nothing wraps in an unsigned 16-bit lane.
    // The shifts have to be the logical ones, as such values have the sign bit set.
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Truncated division by 255 of the same (exact for every 16-bit t).
inline __m128i Div255Down(__m128i t) { return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(short(0x8081))), 7); }

// s * a + d * (255 - a), divided by 255, over 16-bit lanes.
inline __m128i Mix8(__m128i s, __m128i d, __m128i a) {
    // The two weights add up to 255, so the sum of the products stays within 65025 and the low
    // halves kept by mullo are the whole values.
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)));
}

// Each pixel's alpha spread over its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i px16) {
    // Widened from bytes, a pixel lies as blue, green, red, alpha from the low lane up, so lane 3
    // of each group of four is the alpha.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// The modulation over the 16-bit lanes of two pixels.
inline __m128i ModLanes(SDL_Color mod) { return _mm_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b); }

// The mask must be all ones or all zeros in each lane, as the comparisons produce it; a partial
// mask would mix bits of both inputs.
inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// OverOne for two pixels in 16-bit lanes whose alphas (spread over their lanes) are a.
inline __m128i OverTwo(__m128i s, __m128i d, __m128i a) {
    // The alpha lane of s holds a itself, so a factor of 255 there yields (a * 255) >> 8 as in
    // OverOne, while the colour lanes keep a as their factor.
    const __m128i f = _mm_or_si128(a, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));  // 255 in the alpha lanes
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // Each product is shifted before the addition; adding first would keep the carry of the low
    // bits and differ from OverOne by a step.
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, f), 8), _mm_srli_epi16(_mm_mullo_epi16(d, inv), 8));
}

// Two pixels (16-bit lanes) modulated and blended over two destination pixels.
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i mod, bool modulate) {
    // Modulation comes before the alpha is spread, so the faded alpha both weighs the blend and
    // decides which pixels count as clear or opaque.
    if (modulate) s = Div255Down(_mm_mullo_epi16(s, mod));
    const __m128i a = SpreadAlpha(s);
    const __m128i out = OverTwo(s, d, a);
    // The shifts lose a step at the ends: opaque pixels are copied, clear ones leave the destination.
    return Select(_mm_cmpeq_epi16(a, _mm_setzero_si128()), d, Select(_mm_cmpeq_epi16(a, _mm_set1_epi16(255)), s, out));
}
#endif

#if ESCAPE_SIMD_X86
// The SSE2 helpers above over sixteen lanes (four pixels), for the AVX2 loops below.
ESCAPE_AVX2 inline __m256i Div255Wide(__m256i t) {
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

ESCAPE_AVX2 inline __m256i Div255DownWide(__m256i t) {
    // 0x8081 / 2^23 is just over 1 / 255: the high half of the product drops 16 bits and the shift
    // 7 more. 25600 becomes 12850, then 100, the same as Scale(200, 128).
    return _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(short(0x8081))), 7);
}

ESCAPE_AVX2 inline __m256i Mix8Wide(__m256i s, __m256i d, __m256i a) {
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, inv)));
}

ESCAPE_AVX2 inline __m256i OverFour(__m256i s, __m256i d, __m256i a) {
    const __m256i f = _mm256_or_si256(a, _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0));
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, f), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, inv), 8));
}

ESCAPE_AVX2 inline __m256i SelectWide(__m256i mask, __m256i yes, __m256i no) {
    // The blend looks at the top bit of each mask byte, which equals Select for the full-lane
    // masks that the comparisons give.
    return _mm256_blendv_epi8(no, yes, mask);
}

ESCAPE_AVX2 inline __m256i BlendFour(__m256i s, __m256i d, __m256i mod, bool modulate) {
    if (modulate) s = Div255DownWide(_mm256_mullo_epi16(s, mod));
    // These shuffles work within each 128-bit half, so each of the four pixels gets its own alpha.
    const __m256i a =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i out = OverFour(s, d, a);
    return SelectWide(_mm256_cmpeq_epi16(a, _mm256_setzero_si256()), d,
                      SelectWide(_mm256_cmpeq_epi16(a, _mm256_set1_epi16(255)), s, out));
}

ESCAPE_AVX2 inline __m256i Load8(const Uint32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

ESCAPE_AVX2 inline void Store8(Uint32* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// BlendRowImpl's loop eight pixels a step; returns the pixels done.
template <bool kModulate> ESCAPE_AVX2 int BlendRowAvx2(Uint32* dst, const Uint32* src, int n, SDL_Color mod) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i mod16 = _mm256_broadcastsi128_si256(ModLanes(mod));
    int k = 0;
    // Up to seven pixels stay undone, and the caller has to advance by the returned count.
    for (; k + 8 <= n; k += 8) {
        const __m256i sp = Load8(src + k);
        const __m256i sa = _mm256_and_si256(sp, alphaBytes);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
        // Only unmodulated pixels can be copied as they are; a modulation may still change the
        // colour or fade of an opaque one.
        if (!kModulate && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaBytes)) == -1) {
            Store8(dst + k, sp);
            continue;
        }
        const __m256i d = Load8(dst + k);
        // Unpacking works per 128-bit half: lo gets pixels 0, 1, 4, 5 and hi gets 2, 3, 6, 7. The
        // pack below works by halves too, which restores their order without a permute.
        const __m256i lo = BlendFour(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(d, zero), mod16, kModulate);
        const __m256i hi = BlendFour(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(d, zero), mod16, kModulate);
        Store8(dst + k, _mm256_packus_epi16(lo, hi));
    }
    return k;
}

// CopyOpaqueRow's loops eight pixels a step, for a modulation that is not opaque white; returns the
// pixels done.
ESCAPE_AVX2 int CopyOpaqueRowAvx2(Uint32* dst, const Uint32* src, int n, SDL_Color mod) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mod16 = _mm256_broadcastsi128_si256(ModLanes(mod));
    const __m256i a16 = _mm256_set1_epi16(mod.a);
    int k = 0;
    // OverFour has no case for clear pixels and would take a step off the destination at alpha 0.
    // Returning 0 leaves the row to BlendRowImpl, which keeps the destination as it is.
    if (mod.a == 0) return 0;
    // The AND of the three bytes is 255 only when each of them is, so one test covers all the
    // colours.
    if ((mod.r & mod.g & mod.b) == 255) {
        // Only faded: modulating leaves the colours as they are and makes every alpha mod.a.
        const __m256i faded = _mm256_set1_epi32(int(Uint32(mod.a) << 24)), colours = _mm256_set1_epi32(0xFFFFFF);
        for (; k + 8 <= n; k += 8) {
            const __m256i sp = _mm256_or_si256(_mm256_and_si256(Load8(src + k), colours), faded);
            const __m256i d = Load8(dst + k);
            const __m256i lo = OverFour(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(d, zero), a16);
            const __m256i hi = OverFour(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(d, zero), a16);
            Store8(dst + k, _mm256_packus_epi16(lo, hi));
        }
        return k;
    }
    for (; k + 8 <= n; k += 8) {
        const __m256i sp = Load8(src + k);
        const __m256i slo = Div255DownWide(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sp, zero), mod16));
        const __m256i shi = Div255DownWide(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sp, zero), mod16));
        // An opaque source under a modulation alpha of 255 stays opaque, so the tinted pixels
        // replace the destination without reading it.
        if (mod.a == 255) {
            Store8(dst + k, _mm256_packus_epi16(slo, shi));
            continue;
        }
        const __m256i d = Load8(dst + k);
        // a16 stands in for the alpha spread from each pixel, which holds only while every source
        // pixel has alpha 255.
        const __m256i lo = OverFour(slo, _mm256_unpacklo_epi8(d, zero), a16);
        const __m256i hi = OverFour(shi, _mm256_unpackhi_epi8(d, zero), a16);
        Store8(dst + k, _mm256_packus_epi16(lo, hi));
    }
    return k;
}

// One row of BlendFill eight pixels a step; returns the pixels done.
ESCAPE_AVX2 int FillRowAvx2(Uint32* p, int n, Uint32 src, Uint32 a) {
    const __m256i zero = _mm256_setzero_si256();
    // One unpacked half is enough, since every pixel of the fill is the same; it serves both lo
    // and hi. Its alpha lanes hold 255 from the caller, and the strength comes separately in a16.
    const __m256i s16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(src)), zero);
    const __m256i a16 = _mm256_set1_epi16(short(a));
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i d = Load8(p + k);
        const __m256i lo = Mix8Wide(s16, _mm256_unpacklo_epi8(d, zero), a16);
        const __m256i hi = Mix8Wide(s16, _mm256_unpackhi_epi8(d, zero), a16);
        Store8(p + k, _mm256_packus_epi16(lo, hi));
    }
    return k;
}
#endif

// Whether to modulate is fixed at compile time, so plain rows carry no test for it in their loops.
template <bool kModulate> void BlendRowImpl(Uint32* dst, const Uint32* src, int n, SDL_Color mod) {
#if ESCAPE_SIMD_X86
    const SimdLevel level = SimdInUse();
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    const __m128i mod16 = ModLanes(mod);
    if (level == SimdLevel::Avx2) {
        const int done = BlendRowAvx2<kModulate>(dst, src, n, mod);
        dst += done, src += done, n -= done;
    }
    // The AVX2 level enters this loop as well, for at most one step, since fewer than eight pixels
    // are left by then.
    for (; level != SimdLevel::Scalar && n >= 4; n -= 4, dst += 4, src += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i sa = _mm_and_si128(sp, alphaBytes);
        // Runs of transparent or opaque pixels skip the arithmetic.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        if (!kModulate && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaBytes)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), sp);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i lo = BlendTwo(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(d, zero), mod16, kModulate);
        const __m128i hi = BlendTwo(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(d, zero), mod16, kModulate);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
    }
#endif
    // Takes the last one to three pixels, or the whole row at the Scalar level and in builds
    // without the vector loops.
    for (; n > 0; --n, ++dst, ++src) *dst = OverOne(kModulate ? Modulate(*src, mod) : *src, *dst);
}

}  // namespace

// The rectangle is not clipped here, so it must already lie within the surface. Strengths 0 and
// 255 need no shortcut: the rounded mix returns exactly the destination or the colour.
void BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
    const Uint32 a = color.a;
    // Alpha is set to 255 because the vector loops mix it like any other channel, which matches
    // the constant 255 in FillOne.
    const Uint32 src = 0xFF000000u | (Argb(color) & 0xFFFFFFu);
    [[maybe_unused]] const SimdLevel level = SimdInUse();
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        Uint32* p = SurfaceRow(surface, y) + rect.x;
        int n = rect.w;
#if ESCAPE_SIMD_X86
        const __m128i zero = _mm_setzero_si128();
        const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero);
        const __m128i a16 = _mm_set1_epi16(short(a));
        if (level == SimdLevel::Avx2) {
            const int done = FillRowAvx2(p, n, src, a);
            p += done, n -= done;
        }
        for (; level != SimdLevel::Scalar && n >= 4; n -= 4, p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i lo = Mix8(s16, _mm_unpacklo_epi8(d, zero), a16);
            const __m128i hi = Mix8(s16, _mm_unpackhi_epi8(d, zero), a16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
        }
#endif
        // FillOne reads the strength from the top byte, so a takes the place of the 255 put there
        // for the vector loops.
        for (; n > 0; --n, ++p) *p = FillOne((src & 0xFFFFFFu) | a << 24, *p);
    }
}

void BlendRow(Uint32* dst, const Uint32* src, int n, SDL_Color mod) {
    if (Modulates(mod)) {
        BlendRowImpl<true>(dst, src, n, mod);
    } else {
        BlendRowImpl<false>(dst, src, n, mod);
    }
}

void CopyOpaqueRow(Uint32* dst, const Uint32* src, int n, SDL_Color mod) {
    if (!Modulates(mod)) {
        // The rows must not overlap, and the source alpha is copied along with the colours.
        std::memcpy(dst, src, size_t(n) * 4);
        return;
    }
#if ESCAPE_SIMD_X86
    const SimdLevel level = SimdInUse();
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod16 = ModLanes(mod);
    if (level == SimdLevel::Avx2) {
        const int done = CopyOpaqueRowAvx2(dst, src, n, mod);
        dst += done, src += done, n -= done;
    }
    if (mod.a != 255) {
        // Every pixel's alpha is the modulation's, neither clear nor opaque: no pixel is special.
        const __m128i a16 = _mm_set1_epi16(mod.a);
        // Alpha 0 skips this loop for the same reason as in the AVX2 one: OverTwo alone would
        // darken the destination.
        for (; level != SimdLevel::Scalar && mod.a != 0 && n >= 4; n -= 4, dst += 4, src += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
            const __m128i slo = Div255Down(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), mod16));
            const __m128i shi = Div255Down(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), mod16));
            const __m128i lo = OverTwo(slo, _mm_unpacklo_epi8(d, zero), a16);
            const __m128i hi = OverTwo(shi, _mm_unpackhi_epi8(d, zero), a16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
        }
        // Gives the leftover pixels the same values as the loop above, because modulating an
        // opaque pixel yields the modulation's alpha.
        BlendRowImpl<true>(dst, src, n, mod);
        return;
    }
    for (; level != SimdLevel::Scalar && n >= 4; n -= 4, dst += 4, src += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i lo = Div255Down(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), mod16));
        const __m128i hi = Div255Down(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), mod16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
    }
#endif
    // Reached with a fade only where the vector block is compiled out; otherwise that block has
    // already returned.
    if (mod.a != 255) {
        BlendRowImpl<true>(dst, src, n, mod);
        return;
    }
    // Alpha is 255 from here on, so tinting is all that is left to do and the destination is
    // simply overwritten.
    for (; n > 0; --n, ++dst, ++src) *dst = Modulate(*src, mod);
}

}  // namespace eng::render
