// Where a line may break: the Unicode line-breaking rules (libunibreak), held to strict Japanese
// line starts and kept off the inside of katakana words.
#include <linebreak.h>

#include <algorithm>
#include <mutex>

#include "engine/render/RenderDetail.h"

namespace eng::render {
namespace {

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, init_linebreak);
}

// The rules leave small kana and the prolonged sound mark (their "conditional Japanese starters")
// free to start a line, as loose Japanese typesetting does; the game's texts follow the strict
// rule. The full-width tilde is how Japanese text writes the wave dash, which never starts a line.
bool StrictNonStarter(char32_t c) {
    switch (c) {
    case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ': case U'ゅ':
    case U'ょ': case U'ゎ': case U'ゕ': case U'ゖ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ':
    case U'ォ': case U'ッ': case U'ャ': case U'ュ': case U'ョ': case U'ヮ': case U'ヵ': case U'ヶ':
    case U'ー': case U'～':
        return true;
    default:
        return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
    }
}

bool Breakable(char32_t a, char32_t b) {
    InitOnce();
    return is_line_breakable(a, b, "ja") == LINEBREAK_ALLOWBREAK;
}

// An ideograph: anything may follow it on a line, and it may follow anything.
constexpr char32_t kIdeograph = U'字';

}  // namespace

bool IsKatakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool NeverStartsLine(char32_t c) { return StrictNonStarter(c) || !Breakable(kIdeograph, c); }

bool NeverEndsLine(char32_t c) { return !Breakable(c, kIdeograph); }

std::vector<bool> LineStarts(const std::vector<CodePoint>& glyphs) {
    const size_t n = glyphs.size();
    std::vector<bool> starts(n + 1, false);
    if (n == 0) return starts;
    starts[n] = true;
    std::vector<utf32_t> text(n);
    bool japanese = false;
    for (size_t i = 0; i < n; ++i) {
        text[i] = glyphs[i].cp;
        japanese = japanese || IsCjk(glyphs[i].cp);
    }
    // Characters of ambiguous width are ideographs in Japanese text and letters in English.
    std::vector<char> breaks(n);
    InitOnce();
    set_linebreaks_utf32(text.data(), n, japanese ? "ja" : nullptr, breaks.data());
    for (size_t i = 1; i < n; ++i) {
        const char32_t a = glyphs[i - 1].cp, b = glyphs[i].cp;
        // A mandatory break (a line separator inside a paragraph) is only a place where one may.
        const bool allowed = breaks[i - 1] == LINEBREAK_ALLOWBREAK || breaks[i - 1] == LINEBREAK_MUSTBREAK;
        // The rules break after any space; what never starts a line still does not there, but a
        // quotation mark may open a quote after a space.
        const bool keptOffAfterSpace = (a == ' ' || a == '\t') && NeverStartsLine(b) && !NeverEndsLine(b);
        // Katakana words (loan words, names) read as one unit: "ハンカチ" never splits.
        starts[i] = allowed && !StrictNonStarter(b) && !keptOffAfterSpace && !(IsKatakana(a) && IsKatakana(b));
    }
    return starts;
}

}  // namespace eng::render
