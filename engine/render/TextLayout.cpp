#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderDetail.h"
#include "engine/render/TextMeasure.h"

namespace eng::render {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// What a Japanese character is to the line breaker.
enum class Kind { Hiragana, Katakana, Kanji, Opening, Closing, Stop, Other };

Kind KindOf(char32_t c) {
    // Punctuation that ends a phrase.
    static const std::u32string stops = U"、。，．！？!?…‥";
    if (stops.find(c) != std::u32string::npos) return Kind::Stop;
    if (NeverEndsLine(c)) return Kind::Opening;
    if (NeverStartsLine(c) && !IsKatakana(c) && !(c >= 0x3041 && c <= 0x309F) && c != U'々') return Kind::Closing;
    if (c >= 0x3041 && c <= 0x309F) return Kind::Hiragana;
    if (IsKatakana(c)) return Kind::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x2FFFF) || c == U'々' || c == U'〆')
        return Kind::Kanji;
    return Kind::Other;
}

// How badly a line breaking between a and b reads.
// Written Japanese runs phrases together: a phrase ends after its particle or okurigana (hiragana)
// and the next begins with a word (kanji, katakana, a quotation), so that is where to break, after
// the punctuation best of all; a line that starts with hiragana after a word starts with a particle
// or the tail of a word, which reads worst.
int BreakPenalty(char32_t a, char32_t b) {
    if (IsSpace(a)) return 0;
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == Kind::Stop) return 0;
    if (kb == Kind::Opening) return 1;
    if (kb == Kind::Hiragana) return ka == Kind::Hiragana ? 3 : 6;
    // The polite prefix belongs to its word: "お手玉".
    if ((a == U'お' || a == U'ご') && kb == Kind::Kanji) return 6;
    if (ka == Kind::Hiragana || ka == Kind::Closing) return 1;
    return 4;  // inside a word of kanji, or between a word and its neighbour
}

// Added inside a quotation: the game quotes the names of items, which read best whole.
constexpr int kInQuotationPenalty = 3;

// Added for a line broken at a space between Japanese phrases while shorter than this share of
// the width: splitting a phrase then reads better than a line left nearly empty.
constexpr int kShortLineQuarters = 3;
constexpr int kShortLinePenalty = 4;

using Measure = std::function<int(const std::string&)>;

class Paragraph {
public:
    Paragraph(const std::string& para, int wrapWidth, const Measure& measure)
        : para_(para),
          g_(DecodeUtf8(para)),
          wrapWidth_(wrapWidth),
          measure_(measure),
          breakBefore_(LineStarts(g_)),
          penalty_(g_.size() + 1, 0),
          lines_(g_.size()) {
        const size_t n = g_.size();
        int quotes = 0;  // open quotation marks before glyph i
        for (size_t i = 1; i < n; ++i) {
            const char32_t a = g_[i - 1].cp, b = g_[i].cp;
            quotes = std::max(0, quotes + (a == U'「' || a == U'『') - (a == U'」' || a == U'』'));
            if (breakBefore_[i]) penalty_[i] = BreakPenalty(a, b) + (quotes > 0 ? kInQuotationPenalty : 0);
        }
        // The lines that may start at each glyph, no wider than the paragraph's width: measured
        // once, shared by every width tried while balancing.
        for (size_t i = 0; i < n; ++i) {
            if (i != 0 && !breakBefore_[i]) continue;
            for (size_t j = i + 1; j <= n; ++j) {
                if (!breakBefore_[j]) continue;
                const int w = measure_(Slice(i, j));
                if (w > wrapWidth_) break;
                lines_[i].push_back({j, w});
            }
        }
    }

    // Text of glyphs [from, to) without the spaces at its end, where the line breaks.
    std::string Slice(size_t from, size_t to) const {
        while (to > from && IsSpace(g_[to - 1].cp)) --to;
        return to > from ? para_.substr(g_[from].begin, g_[to - 1].end - g_[from].begin) : std::string();
    }

    // Line ends, filling each line as far as it goes, for a paragraph with a word wider than a line:
    // that word is cut where it overflows.
    std::vector<size_t> Greedy(int wrapWidth) const {
        std::vector<size_t> ends;
        const size_t n = g_.size();
        size_t start = 0;
        while (start < n) {
            size_t best = 0;
            for (size_t j = start + 1; j <= n; ++j) {
                if (!breakBefore_[j]) continue;
                if (measure_(Slice(start, j)) > wrapWidth) break;
                best = j;
            }
            if (best == 0) {
                best = start + 1;
                while (best < n && measure_(Slice(start, best + 1)) <= wrapWidth) ++best;
                // Not before a closing mark or small kana, unless the line would be left empty.
                size_t back = best;
                while (back > start + 1 && back < n && NeverStartsLine(g_[back].cp)) --back;
                if (back < n && !NeverStartsLine(g_[back].cp)) best = back;
            }
            ends.push_back(best);
            start = best;
        }
        return ends;
    }

    // The breaking into the fewest lines no wider than width, and of those the one whose breaks
    // read best; nothing when some word is wider than that.
    struct Breaking {
        size_t lines = 0;
        int penalty = 0;
        std::vector<size_t> ends;
    };
    std::optional<Breaking> Best(int width) const {
        const size_t n = g_.size();
        // best[i]: the best breaking of glyphs [i, n), for i where a line may start.
        std::vector<std::optional<Breaking>> best(n + 1);
        best[n] = Breaking{};
        for (size_t i = n; i-- > 0;) {
            if (i != 0 && !breakBefore_[i]) continue;
            for (const Line& line : lines_[i]) {
                if (line.width > width) break;
                const size_t j = line.end;
                if (!best[j]) continue;
                int penalty = best[j]->penalty;
                if (j < n) penalty += penalty_[j] + (ShortAtPhraseSpace(j, line.width) ? kShortLinePenalty : 0);
                const size_t lines = best[j]->lines + 1;
                // On a tie the longer line wins: lines fill first and balancing evens them out.
                if (!best[i] || lines < best[i]->lines || (lines == best[i]->lines && penalty <= best[i]->penalty)) {
                    Breaking b{lines, penalty, {}};
                    b.ends.reserve(lines);
                    b.ends.push_back(j);
                    b.ends.insert(b.ends.end(), best[j]->ends.begin(), best[j]->ends.end());
                    best[i] = std::move(b);
                }
            }
        }
        return best[0];
    }

    void Emit(const std::vector<size_t>& ends, std::vector<std::string>* lines) const {
        size_t start = 0;
        for (size_t end : ends) {
            lines->push_back(Slice(start, end));
            start = end;
        }
    }

private:
    // A line ending at a space between Japanese phrases, shorter than most of the width.
    bool ShortAtPhraseSpace(size_t end, int width) const {
        if (!IsSpace(g_[end - 1].cp) || end < 2 || !IsCjk(g_[end - 2].cp) || !IsCjk(g_[end].cp)) return false;
        return width * 4 < wrapWidth_ * kShortLineQuarters;
    }

    struct Line {
        size_t end;
        int width;
    };

    const std::string& para_;
    std::vector<CodePoint> g_;
    int wrapWidth_;
    const Measure& measure_;
    std::vector<bool> breakBefore_;
    std::vector<int> penalty_;              // of a line starting at glyph i
    std::vector<std::vector<Line>> lines_;  // that may start at glyph i, narrowest first
};

void BreakParagraph(const std::string& para, int wrapWidth, const Measure& measure, std::vector<std::string>* lines) {
    if (para.empty() || measure(para) <= wrapWidth) {
        lines->push_back(para);
        return;
    }
    const Paragraph p(para, wrapWidth, measure);
    std::optional<Paragraph::Breaking> best = p.Best(wrapWidth);
    if (!best) {  // a word wider than the line: filled and cut as it comes
        p.Emit(p.Greedy(wrapWidth), lines);
        return;
    }
    // Balance: the narrowest width that needs no more lines and reads as well, so the last line is
    // not left with a single word while the others are full.
    int lo = 1, hi = wrapWidth;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        std::optional<Paragraph::Breaking> b = p.Best(mid);
        if (b && b->lines <= best->lines && b->penalty <= best->penalty) {
            hi = mid;
            best = std::move(b);
        } else {
            lo = mid + 1;
        }
    }
    p.Emit(best->ends, lines);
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
