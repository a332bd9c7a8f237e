#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/RenderDetail.h"

namespace eng::render {
namespace {

struct Glyph {
    char32_t cp;
    size_t begin, end;  // bytes in the paragraph
};

std::vector<Glyph> Decode(const std::string& s) {
    std::vector<Glyph> out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = s[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > s.size()) len = 1;
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) {  // broken sequence: keep the lead byte as a glyph of its own
                len = 1;
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back({cp, i, i + len});
        i += len;
    }
    return out;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

bool NoLineStart(char32_t c) {
    static const std::u32string set =
        U"、。，．・：；？！゛゜ヽヾゝゞ々〻ー‐゠–〜～）］｝〕〉》」』】〙〗〟’”｠»"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ…‥"
        U"!),.:;?]}";
    return set.find(c) != std::u32string::npos;
}

bool NoLineEnd(char32_t c) {
    static const std::u32string set = U"（［｛〔〈《「『【〘〖〝‘“｟«([{";
    return set.find(c) != std::u32string::npos;
}

void BreakParagraph(const std::string& para, int wrapWidth, const std::function<int(const std::string&)>& measure,
                    std::vector<std::string>* lines) {
    const std::vector<Glyph> g = Decode(para);
    const size_t n = g.size();
    if (n == 0 || measure(para) <= wrapWidth) {
        lines->push_back(para);
        return;
    }
    // breakBefore[i]: a line may start at glyph i (0 < i < n).
    std::vector<bool> breakBefore(n + 1, false);
    for (size_t i = 1; i < n; ++i) {
        const char32_t a = g[i - 1].cp, b = g[i].cp;
        if (IsSpace(a) && !IsSpace(b)) {
            breakBefore[i] = true;
        } else if (!IsSpace(a) && !IsSpace(b) && (IsCjk(a) || IsCjk(b))) {
            breakBefore[i] = !NoLineStart(b) && !NoLineEnd(a);
        }
    }
    breakBefore[n] = true;
    // Text of glyphs [from, to) without the spaces at its end, where the line breaks.
    auto slice = [&](size_t from, size_t to) {
        while (to > from && IsSpace(g[to - 1].cp)) --to;
        return to > from ? para.substr(g[from].begin, g[to - 1].end - g[from].begin) : std::string();
    };
    size_t start = 0;
    while (start < n) {
        size_t best = 0, bestAtSpace = 0;
        int bestAtSpaceWidth = 0;
        for (size_t j = start + 1; j <= n; ++j) {
            if (!breakBefore[j]) continue;
            const int w = measure(slice(start, j));
            if (w > wrapWidth) break;
            best = j;
            if (j < n && IsSpace(g[j - 1].cp)) {
                bestAtSpace = j;
                bestAtSpaceWidth = w;
            }
        }
        // Japanese written with spaces between phrases reads better broken at a space, unless
        // that leaves the line too short.
        if (best != 0 && best < n && !IsSpace(g[best - 1].cp) && bestAtSpace != 0 &&
            bestAtSpaceWidth * 4 >= wrapWidth * 3)
            best = bestAtSpace;
        if (best == 0) {  // nothing breakable fits: cut the word where it overflows
            best = start + 1;
            while (best < n && measure(slice(start, best + 1)) <= wrapWidth) ++best;
        }
        lines->push_back(slice(start, best));
        start = best;
    }
}

}  // namespace

std::vector<std::string> BreakLines(const std::string& utf8, int wrapWidth,
                                    const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::string para;
    for (size_t i = 0; i <= utf8.size(); ++i) {
        if (i == utf8.size() || utf8[i] == '\n') {
            if (wrapWidth > 0) {
                BreakParagraph(para, wrapWidth, measure, &lines);
            } else {
                lines.push_back(para);
            }
            para.clear();
        } else if (utf8[i] != '\r') {
            para += utf8[i];
        }
    }
    return lines;
}

}  // namespace eng::render
