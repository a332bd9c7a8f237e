#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/RenderDetail.h"
#include "engine/render/TextMeasure.h"

namespace eng::render {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Katakana words (loan words, names) read as one unit: "ハンカチ" never splits.
bool IsKatakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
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

using Measure = std::function<int(const std::string&)>;

class Paragraph {
public:
    Paragraph(const std::string& para, const Measure& measure)
        : para_(para), g_(DecodeUtf8(para)), measure_(measure), breakBefore_(g_.size() + 1, false) {
        const size_t n = g_.size();
        // breakBefore_[i]: a line may start at glyph i (0 < i < n).
        for (size_t i = 1; i < n; ++i) {
            const char32_t a = g_[i - 1].cp, b = g_[i].cp;
            if (IsSpace(a) && !IsSpace(b)) {
                breakBefore_[i] = true;
            } else if (!IsSpace(a) && !IsSpace(b) && (IsCjk(a) || IsCjk(b))) {
                breakBefore_[i] = !NoLineStart(b) && !NoLineEnd(a) && !(IsKatakana(a) && IsKatakana(b));
            }
        }
        breakBefore_[n] = true;
    }

    size_t Size() const { return g_.size(); }

    // Text of glyphs [from, to) without the spaces at its end, where the line breaks.
    std::string Slice(size_t from, size_t to) const {
        while (to > from && IsSpace(g_[to - 1].cp)) --to;
        return to > from ? para_.substr(g_[from].begin, g_[to - 1].end - g_[from].begin) : std::string();
    }

    // Line ends, filling each line as far as it goes. *cut tells whether a word had to be cut.
    std::vector<size_t> Greedy(int wrapWidth, bool* cut) const {
        std::vector<size_t> ends;
        *cut = false;
        const size_t n = g_.size();
        size_t start = 0;
        while (start < n) {
            size_t best = 0, bestAtSpace = 0;
            int bestAtSpaceWidth = 0;
            for (size_t j = start + 1; j <= n; ++j) {
                if (!breakBefore_[j]) continue;
                const int w = measure_(Slice(start, j));
                if (w > wrapWidth) break;
                best = j;
                if (j < n && IsSpace(g_[j - 1].cp)) {
                    bestAtSpace = j;
                    bestAtSpaceWidth = w;
                }
            }
            // Japanese written with spaces between phrases reads better broken at a space, unless
            // that leaves the line too short.
            if (best != 0 && best < n && !IsSpace(g_[best - 1].cp) && bestAtSpace != 0 &&
                bestAtSpaceWidth * 4 >= wrapWidth * 3)
                best = bestAtSpace;
            if (best == 0) {  // nothing breakable fits: cut the word where it overflows
                *cut = true;
                best = start + 1;
                while (best < n && measure_(Slice(start, best + 1)) <= wrapWidth) ++best;
            }
            ends.push_back(best);
            start = best;
        }
        return ends;
    }

    // Lines that end inside a phrase rather than at a space.
    size_t BreaksInsidePhrases(const std::vector<size_t>& ends) const {
        size_t n = 0;
        for (size_t i = 0; i + 1 < ends.size(); ++i) n += !IsSpace(g_[ends[i] - 1].cp);
        return n;
    }

    void Emit(const std::vector<size_t>& ends, std::vector<std::string>* lines) const {
        size_t start = 0;
        for (size_t end : ends) {
            lines->push_back(Slice(start, end));
            start = end;
        }
    }

private:
    const std::string& para_;
    std::vector<CodePoint> g_;
    const Measure& measure_;
    std::vector<bool> breakBefore_;
};

void BreakParagraph(const std::string& para, int wrapWidth, const Measure& measure, std::vector<std::string>* lines) {
    if (para.empty() || measure(para) <= wrapWidth) {
        lines->push_back(para);
        return;
    }
    const Paragraph p(para, measure);
    bool cut = false;
    std::vector<size_t> ends = p.Greedy(wrapWidth, &cut);
    // Balance: the narrowest width that needs no more lines (nor more breaks inside phrases), so
    // the last line is not left with a single word while the others are full.
    if (!cut && ends.size() > 1) {
        const size_t inside = p.BreaksInsidePhrases(ends);
        int lo = 1, hi = wrapWidth;
        std::vector<size_t> best = ends;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            bool midCut = false;
            std::vector<size_t> e = p.Greedy(mid, &midCut);
            if (!midCut && e.size() <= ends.size() && p.BreaksInsidePhrases(e) <= inside) {
                hi = mid;
                best = std::move(e);
            } else {
                lo = mid + 1;
            }
        }
        ends = std::move(best);
    }
    p.Emit(ends, lines);
}

}  // namespace

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

std::vector<CodePoint> DecodeUtf8(const std::string& s) {
    std::vector<CodePoint> out;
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

std::vector<std::string> BreakLines(const std::string& utf8, int wrapWidth, const Measure& measure) {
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

TextFit FitText(const std::string& utf8, const TextBox& box, FontSet& fonts) {
    const int innerW = box.width > 0 ? std::max(1, int(std::floor(box.width - 2 * box.padX))) : 0;
    const float innerH = box.height > 0 ? box.height - 2 * box.padY : 0;
    const float floor = box.minSize > 0 && box.minSize < box.size ? box.minSize : box.size;
    const float step = std::max(1.0f, box.size * 0.04f);
    for (float s = box.size;; s = std::max(floor, s - step)) {
        const int px = std::max(1, int(std::lround(s)));
        auto measure = [&](const std::string& line) { return line.empty() ? 0 : fonts.Width(line, box.face, px); };
        TextFit fit;
        fit.size = s;
        fit.lines = BreakLines(utf8, innerW, measure);
        int widest = 0;
        for (const std::string& line : fit.lines) widest = std::max(widest, measure(line));
        fit.width = float(widest);
        // The last line counts by its em square: the font's own line height adds room for accents
        // that the game's texts do not have.
        fit.height = fit.lines.empty() ? 0 : float(int(fit.lines.size() - 1) * fonts.LineSkip(box.face, px) + px);
        fit.fits = (innerW == 0 || widest <= innerW) && (innerH <= 0 || fit.height <= innerH);
        if (fit.fits || s <= floor) return fit;
    }
}

}  // namespace eng::render

namespace eng {

TextExtent MeasureTextBox(const std::string& utf8, const TextBox& box) {
    // The fonts of the default chains, as the game draws with; opened once, kept to the end.
    static render::FontSet* fonts = new render::FontSet();
    const render::TextFit fit = render::FitText(utf8, box, *fonts);
    return {fit.size, fit.width, fit.height, int(fit.lines.size())};
}

}  // namespace eng
