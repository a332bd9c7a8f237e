#pragma once
// Pieces of the drawing back end that the tests and the SVG preview tool use directly.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng::render {

// Rasters of one picture come in sizes 12% apart, so that a scale tween reuses a few of them
// instead of rasterising every frame; SDL scales the rest (down only, by less than one step).
inline constexpr float kSvgSizeStep = 1.12f;

struct SvgRaster {
    int step = 0;  // raster scale is kSvgSizeStep^step times the native size
    int width = 1, height = 1;
};

// The smallest size step at or above the drawn size (the larger of the two axis scales, so a
// stretched picture is never magnified on its long axis), within maxSide per axis and maxPixels.
SvgRaster PickSvgRaster(float nativeW, float nativeH, float drawW, float drawH, int maxSide, int64_t maxPixels);

// Pixels per unit of a nine-slice frame's picture drawn into dst: its corners at cornerScale,
// shrunk together where they do not fit.
float SlicedPictureScale(const RectF& dst, const Insets& slices, float cornerScale);

// The size declared by an SVG document: width/height (px or unitless), else the viewBox; a single
// width or height takes the other from the viewBox's aspect.
bool ParseSvgSize(const std::string& text, float* width, float* height);

// The data-slice attribute of an SVG document's root. False when it has none or a malformed one.
bool ParseSvgSlices(const std::string& text, Insets* slices);

// Rasterises through SDL2_image (its built-in nanosvg) to fit width x height, keeping the aspect.
// Returns nullptr with the reason in *error.
SDL_Surface* RasteriseSvg(const std::string& file, int width, int height, std::string* error);

// Code points of UTF-8 text with their byte ranges; a broken sequence is U+FFFD for its lead byte.
struct CodePoint {
    char32_t cp;
    size_t begin, end;
};
std::vector<CodePoint> DecodeUtf8(const std::string& s);

// Scripts written without spaces (Japanese, Chinese, Korean), where a line may break between any
// two characters.
bool IsCjk(char32_t c);

// A katakana letter (or the prolonged sound mark, or half-width katakana).
bool IsKatakana(char32_t c);

// Where a line of the paragraph may start: [i] for a line starting at glyph i, [0] false, [n]
// true. After a space, next to a Japanese character (never inside a katakana word), after a hyphen
// or slash between two letters; never before a character that cannot start a line, nor after one
// that cannot end it.
std::vector<bool> LineStarts(const std::vector<CodePoint>& glyphs);

// Characters that never start a line (closing brackets and quotes, punctuation, iteration marks,
// small kana, the prolonged sound mark, the wave dash), or never end one (opening brackets).
bool NeverStartsLine(char32_t c);
bool NeverEndsLine(char32_t c);

// Splits text into lines at '\n' and, when wrapWidth > 0, where a line would grow wider than it:
// where LineStarts allows (between words, after a hyphen, between Japanese characters), or inside
// a word that alone is too wide. A wrapped paragraph takes the fewest lines, and of those the
// breaks that read best (Japanese after punctuation, else where a phrase ends); then its lines are
// made as even as that allows.
std::vector<std::string> BreakLines(const std::string& utf8, int wrapWidth,
                                    const std::function<int(const std::string&)>& measure);

struct FontFace {
    std::string file;
    int index = 0;  // face in a collection
    std::string family;
    int weight = 80;  // fontconfig's scale: 80 regular, 200 bold
};

// The faces tried in order for each character of text of that face (the game's own face first,
// then faces with full Japanese coverage), through fontconfig. Looked up once; empty when there is
// no Japanese-capable font at all.
const std::vector<FontFace>& FindFontChain(TextFace face);
// The first face of the body chain.
std::optional<FontFace> FindJapaneseFont();

// The chains of a folder of font files instead of fontconfig's: FOLDER/fonts.json lists each
// chain's files in order, {"body": [{"file": "Body.otf", "weight": 100}, ...], "heading": [...]}
// (weights on fontconfig's scale). The build puts the game's fonts, cut to its texts, in
// content/Fonts. Empty (logged) when the list is missing or malformed.
std::vector<FontFace> FolderFontChain(const std::string& folder, TextFace face);
// Makes FindFontChain use that folder's chains; set before any text is laid out. Empty: fontconfig.
void UseFontFolder(const std::string& folder);
const std::string& FontFolderInUse();

// Open fonts of the chains, by face and pixel size. Needs SDL_ttf (started and stopped with it).
class FontSet {
public:
    // fontFile: one font for every face instead of the chains (tests, or a font given by the user).
    explicit FontSet(const std::string& fontFile = "");
    // Chains of the caller's own (the fonts of a folder).
    FontSet(std::vector<FontFace> body, std::vector<FontFace> heading);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // False (and logged once) when there is no font to draw with.
    bool Usable(TextFace face);
    // A piece of a line drawn with one font.
    struct Run {
        std::string text;
        TTF_Font* font;
        int width;
    };
    // The line cut where the font that has its characters changes; a character no font has stays
    // with the first font (and draws as its missing-glyph box).
    std::vector<Run> Runs(const std::string& line, TextFace face, int pixels);
    int Width(const std::string& line, TextFace face, int pixels);
    int LineSkip(TextFace face, int pixels);
    int Height(TextFace face, int pixels);
    int Ascent(TextFace face, int pixels);
    // Rows above the baseline where a line's ink begins and ends (bottom < 0: below it), Latin
    // descenders left out: the body of the letters, which the eye centres. Nothing for no ink.
    struct Body {
        int top, bottom;
    };
    std::optional<Body> LineBody(const std::vector<Run>& runs);
    // Code points of the text that no font of the chain has (line breaks and tabs are not drawn).
    std::vector<char32_t> Missing(const std::string& utf8, TextFace face);

private:
    TTF_Font* Open(TextFace face, size_t link, int pixels);
    size_t ChainLength(TextFace face) const;
    struct Impl;
    Impl* impl_;
};

// Text laid out in its box: the size it is drawn at and its lines, in reference units.
struct TextFit {
    float size = 0;
    std::vector<std::string> lines;
    float width = 0, height = 0;  // of the laid-out lines
    bool fits = true;             // false: too long even at the smallest size
};
// Wraps the text at the box's inner width; while its lines are too wide or too many for the inner
// box, tries smaller sizes down to the box's smallest size.
TextFit FitText(const std::string& utf8, const TextBox& box, FontSet& fonts);

}  // namespace eng::render
