// Where a line may break: between words, between Japanese characters held to the strict kinsoku
// rules, and after a hyphen or slash inside an English word. Our own tables, so that the layout
// is the same on every platform the game is built for.
#include <string>

#include "engine/render/RenderDetail.h"

namespace eng::render {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

bool IsLatinLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool IsKatakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

// Strict kinsoku: small kana and the prolonged sound mark too, not only closing marks.
bool NeverStartsLine(char32_t c) {
    static const std::u32string set =
        U"、。，．・：；？！゛゜ヽヾゝゞ々〻ー‐゠–〜～）］｝〕〉》」』】〙〗〟’”｠»"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ…‥"
        U"!),.:;?]}";
    return set.find(c) != std::u32string::npos;
}

bool NeverEndsLine(char32_t c) {
    static const std::u32string set = U"（［｛〔〈《「『【〘〖〝‘“｟«([{";
    return set.find(c) != std::u32string::npos;
}

std::vector<bool> LineStarts(const std::vector<CodePoint>& glyphs) {
    const size_t n = glyphs.size();
    std::vector<bool> starts(n + 1, false);
    if (n == 0) return starts;
    starts[n] = true;
    for (size_t i = 1; i < n; ++i) {
        const char32_t a = glyphs[i - 1].cp, b = glyphs[i].cp;
        if (IsSpace(a) && !IsSpace(b)) {
            starts[i] = !NeverStartsLine(b);
        } else if (!IsSpace(a) && !IsSpace(b) && (IsCjk(a) || IsCjk(b))) {
            // Katakana words (loan words, names) read as one unit: "ハンカチ" never splits.
            starts[i] = !NeverStartsLine(b) && !NeverEndsLine(a) && !(IsKatakana(a) && IsKatakana(b));
        } else if ((a == '-' || a == '/') && i >= 2 && IsLatinLetter(glyphs[i - 2].cp) && IsLatinLetter(b)) {
            // "Japanese-room", "and/or": a compound breaks at its joint rather than being cut
            // between two letters when it is wider than the line, or going whole to the next.
            starts[i] = true;
        }
    }
    return starts;
}

}  // namespace eng::render
