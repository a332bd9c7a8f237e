/*
 * Blends solid colours and pixel arrays into 32-bit ARGB memory on the CPU, and keeps copies of
 * textures' pixels with a modulation multiplied in. Both blend functions take four pixels at a
 * time under SSE2 and leave the rest of a row to BlendOne; the two routes round alike, so a
 * pixel's result does not depend on its column. TintedCopies::Get reads a texture back once, then
 * derives modulated pixels from that untouched source at each change of modulation. Those pixels
 * suit BlendPixels with the copy's width as pitch.
 */
#include "engine/render/SoftwareDraw.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace eng::render {
namespace {

Uint32 Argb(SDL_Color c) { return Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b; }

// (s * a + d * (255 - a)) / 255 rounded, for s, d, a in 0..255.
inline Uint32 Mix(Uint32 s, Uint32 d, Uint32 a) {
    // Adding 128 rounds to nearest: s = 200, d = 100, a = 128 gives 38300 + 128 = 38428, and the
    // next line turns that into 150.
    const Uint32 t = s * a + d * (255 - a) + 128;
    return (t + (t >> 8)) >> 8;
}

// One pixel over another; the source's alpha channel counts as 255 in the mix.
inline Uint32 BlendOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    // The alpha channel mixes 255 with the old alpha, so an opaque destination stays at 255, while
    // a source alpha of 128 over alpha 0 gives 128.
    return Mix(255, d >> 24, a) << 24 | Mix((s >> 16) & 0xFF, (d >> 16) & 0xFF, a) << 16 |
           Mix((s >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8 | Mix(s & 0xFF, d & 0xFF, a);
}

Uint32* Row(SDL_Surface* surface, int y) {
    // The pitch is in bytes, so the offset is added before the cast to Uint32*.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + size_t(y) * surface->pitch);
}

#ifdef __SSE2__
// Rounded division by 255 of 16-bit products up to 255 * 255.
inline __m128i Div255(__m128i t) {
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    // The largest sum is 65025 + 128 + 254 = 65407, which fits an unsigned lane; the shifts must
    // be logical, since lanes above 32767 would count as negative in an arithmetic one.
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// s * a + d * (255 - a) over 16-bit lanes.
inline __m128i Mix8(__m128i s, __m128i d, __m128i a) {
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The weights a and 255 - a add up to 255, so neither the products nor their sum exceed 65025
    // and the low 16 bits hold the full value.
    return Div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)));
}

// Each pixel's alpha spread over its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i px16) {
    // Pixels lie in memory as B, G, R, A here, which puts alpha in lane 3 of each half.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

}  // namespace

void BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
    const Uint32 a = color.a;
    // Alpha is forced to 255 because the vector loop mixes this lane like a colour; the real alpha
    // is only the weight, in a16.
    const Uint32 src = 0xFF000000u | (Argb(color) & 0xFFFFFFu);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        Uint32* p = Row(surface, y) + rect.x;
        int n = rect.w;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero);
        const __m128i a16 = _mm_set1_epi16(short(a));
        for (; n >= 4; n -= 4, p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i lo = Mix8(s16, _mm_unpacklo_epi8(d, zero), a16);
            const __m128i hi = Mix8(s16, _mm_unpackhi_epi8(d, zero), a16);
            // Lanes are at most 255 by now, so the saturating pack changes no value.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
        }
#endif
        // BlendOne takes its weight from the top byte, so the real alpha goes back there.
        for (; n > 0; --n, ++p) *p = BlendOne((src & 0xFFFFFFu) | a << 24, *p);
    }
}

void BlendPixels(SDL_Surface* surface, const SDL_Rect& rect, const Uint32* source, int sourcePitch) {
    for (int y = 0; y < rect.h; ++y) {
        Uint32* p = Row(surface, rect.y + y) + rect.x;
        const Uint32* s = source + size_t(y) * sourcePitch;
        int n = rect.w;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        // Arguments run from the highest lane down, so the 255s land in lanes 7 and 3, the alpha
        // lanes.
        const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
        for (; n >= 4; n -= 4, p += 4, s += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const __m128i sa = _mm_and_si128(sp, alphaBytes);
            // Mostly transparent or opaque pictures skip the arithmetic.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
            // The mask is 0xFFFF only when all four alphas are 255; a single differing pixel sends
            // the whole group through the mix.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaBytes)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), sp);
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i slo = _mm_unpacklo_epi8(sp, zero), shi = _mm_unpackhi_epi8(sp, zero);
            // The weights must be taken before the next lines overwrite the alpha lanes with 255.
            const __m128i alo = SpreadAlpha(slo), ahi = SpreadAlpha(shi);
            slo = _mm_or_si128(slo, alphaLanes);  // the alpha lane mixes 255 with the old alpha
            shi = _mm_or_si128(shi, alphaLanes);
            const __m128i lo = Mix8(slo, _mm_unpacklo_epi8(d, zero), alo);
            const __m128i hi = Mix8(shi, _mm_unpackhi_epi8(d, zero), ahi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; n > 0; --n, ++p, ++s) *p = BlendOne(*s, *p);
    }
}

TintedCopies::TintedCopies(size_t capacityBytes)
    : copies_(capacityBytes, [](Copy& c) {
          // The vectors in a Copy free themselves, but the texture needs this call; it is null for
          // a copy that was only used as pixels.
          if (c.texture) SDL_DestroyTexture(c.texture);
          c.texture = nullptr;
      }) {}

// Draws base onto a temporary target and reads that back. The renderer's target and clip and
// base's blend mode are restored even on failure, but base's colour and alpha modulation stay at
// 255.
bool TintedCopies::ReadBack(SDL_Renderer* renderer, SDL_Texture* base, int w, int h, std::vector<Uint32>* out) {
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(base, &blend);
    // Without blending the copy replaces the target's pixels, alpha included, instead of mixing
    // with what the new target holds.
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(base, 255, 255, 255);
    SDL_SetTextureAlphaMod(base, 255);
    out->resize(size_t(w) * h);
    const bool ok = SDL_SetRenderTarget(renderer, target) == 0 && SDL_RenderCopy(renderer, base, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer, previous);
    // Null switches clipping off; passing the saved rectangle regardless would turn clipping on
    // for a renderer that had none.
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(base, blend);
    SDL_DestroyTexture(target);
    return ok;
}

// The returned pointers belong to the cached copy, and a later call for the same id with another
// mod rewrites those pixels in place. An id must keep its w and h, since an existing copy is not
// resized.
TintedCopies::Tinted TintedCopies::Get(SDL_Renderer* renderer, SDL_Texture* base, uint64_t id, int w, int h,
                                       SDL_Color mod, bool asTexture) {
    const Uint32 key = Argb(mod);
    Copy* c = copies_.Find(id);
    if (!c) {
        Copy made;
        // A failed read caches nothing, so the next call tries again.
        if (!ReadBack(renderer, base, w, h, &made.source)) return {};
        made.modulated.resize(made.source.size());
        // Any value other than key would do: it makes the test below fail to match, so a new copy
        // is always modulated once.
        made.mod = ~key;
        // Twelve bytes a pixel covers four each for source, modulated and a texture, even if no
        // texture is made.
        c = &copies_.Insert(id, std::move(made), size_t(w) * h * 12);
    }
    if (c->mod != key) {
        // The products SDL's own modulation makes: channel * mod / 255.
        std::array<std::array<Uint8, 256>, 4> table;
        // The order follows the bytes of an ARGB value from the lowest up, matching the table
        // indices used below.
        const Uint8 mods[4] = {mod.b, mod.g, mod.r, mod.a};
        // Integer division truncates: 200 * 128 / 255 is 100. With the tables filled, a pixel
        // costs four lookups and no division.
        for (int ch = 0; ch < 4; ++ch)
            for (int v = 0; v < 256; ++v) table[ch][v] = Uint8(v * mods[ch] / 255);
        Uint32* out = c->modulated.data();
        // Transparent pixels keep their colour too: scaling blends it into the edges.
        for (Uint32 p : c->source)
            *out++ = Uint32(table[3][p >> 24]) << 24 | Uint32(table[2][(p >> 16) & 0xFF]) << 16 |
                     Uint32(table[1][(p >> 8) & 0xFF]) << 8 | table[0][p & 0xFF];
        c->mod = key;
        c->textureCurrent = false;
    }
    // The upload waits until a texture is wanted. If it fails, textureCurrent stays false and the
    // next such call retries.
    if (asTexture && !c->textureCurrent) {
        if (!c->texture) {
            c->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            if (!c->texture) return {};
            SDL_SetTextureBlendMode(c->texture, SDL_BLENDMODE_BLEND);
            SDL_ScaleMode scale = SDL_ScaleModeLinear;
            SDL_GetTextureScaleMode(base, &scale);
            SDL_SetTextureScaleMode(c->texture, scale);
        }
        if (SDL_UpdateTexture(c->texture, nullptr, c->modulated.data(), w * 4) != 0) return {};
        c->textureCurrent = true;
    }
    // A texture left from an earlier call may hold an older modulation, so it is not handed out
    // unless asked for.
    return {c->modulated.data(), asTexture ? c->texture : nullptr};
}

}  // namespace eng::render
