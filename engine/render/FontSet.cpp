#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "engine/render/LruCache.h"
#include "engine/render/RenderDetail.h"

namespace eng::render {
namespace {

// Faces of two chains at the few sizes a screen uses; a line opens at most one font per link.
// Each open font holds its face's tables (about 0.2 MB for a Japanese face) while opening one again
// takes about 0.2 ms, and drawn text is kept as textures: a few stay open.
constexpr size_t kOpenFonts = 8;

// Characters laid out but never drawn as glyphs.
bool IsLayoutOnly(char32_t c) { return c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

// The same on every platform: the first face of the body chain.
std::optional<FontFace> FindJapaneseFont() {
    const std::vector<FontFace>& chain = FindFontChain(TextFace::Body);
    if (chain.empty()) return std::nullopt;
    return chain.front();
}

struct FontSet::Impl {
    using Key = std::tuple<int, size_t, int>;  // face, link of the chain, pixels
    Impl() : open(kOpenFonts, [](TTF_Font*& f) { TTF_CloseFont(f); }) {}
    std::array<std::vector<FontFace>, 2> chains;
    LruCache<Key, TTF_Font*> open;
    // One message per face, shared by Open and Usable: after the first failure later ones stay
    // silent.
    std::array<bool, 2> logged{false, false};
    bool ttf = false;
};

FontSet::FontSet(const std::string& fontFile) : impl_(new Impl) {
    impl_->ttf = TTF_Init() == 0;
    if (!impl_->ttf) SDL_Log("text is not drawn: SDL_ttf did not start (%s)", TTF_GetError());
    if (!fontFile.empty()) {
        // Weight 80 is below the 150 tested in Open, so headings from a given file are emboldened.
        impl_->chains[0] = impl_->chains[1] = {FontFace{fontFile, 0, "", 80}};
    } else {
        impl_->chains[0] = FindFontChain(TextFace::Body);
        impl_->chains[1] = FindFontChain(TextFace::Heading);
    }
}

FontSet::FontSet(std::vector<FontFace> body, std::vector<FontFace> heading) : impl_(new Impl) {
    impl_->ttf = TTF_Init() == 0;
    if (!impl_->ttf) SDL_Log("text is not drawn: SDL_ttf did not start (%s)", TTF_GetError());
    impl_->chains[0] = std::move(body);
    impl_->chains[1] = std::move(heading);
}

FontSet::~FontSet() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    impl_->open.Clear();
    if (impl_->ttf) TTF_Quit();
    delete impl_;
}

size_t FontSet::ChainLength(TextFace face) const { return impl_->chains[face == TextFace::Heading].size(); }

TTF_Font* FontSet::Open(TextFace face, size_t link, int pixels) {
    const int f = face == TextFace::Heading;
    if (!impl_->ttf || link >= impl_->chains[f].size()) return nullptr;
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    pixels = std::max(1, pixels);
    const Impl::Key key{f, link, pixels};
    if (TTF_Font** font = impl_->open.Find(key)) return *font;
    const FontFace& ff = impl_->chains[f][link];
    TTF_Font* font = TTF_OpenFontIndex(ff.file.c_str(), pixels, ff.index);
    if (!font) {
        if (!impl_->logged[f])
            SDL_Log("text not drawn: font %s cannot be opened (%s)", ff.file.c_str(), TTF_GetError());
        impl_->logged[f] = true;
        // A failure is not cached: the next call tries the file again.
        return nullptr;
    }
    // A heading character borrowed from a face without a bold weight is emboldened to match.
    if (face == TextFace::Heading && ff.weight < 150) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Each font costs 1, which makes the cache's limit a number of fonts.
    return impl_->open.Insert(key, font, 1);
}

bool FontSet::Usable(TextFace face) {
    if (ChainLength(face) == 0) {
        const int f = face == TextFace::Heading;
        if (!impl_->logged[f]) {
            if (FontFolderInUse().empty())
                SDL_Log("text not drawn: no Japanese-capable font found through fontconfig");
            else
                SDL_Log("text not drawn: no font listed in %s", FontFolderInUse().c_str());
        }
        impl_->logged[f] = true;
        return false;
    }
    return Open(face, 0, 16) != nullptr;
}

// With "a" in link 0 and "あ" only in link 1, "aあ b" gives "a", "あ " and "b", cut at bytes 1 and 5.
std::vector<FontSet::Run> FontSet::Runs(const std::string& line, TextFace face, int pixels) {
    std::vector<Run> runs;
    const size_t links = ChainLength(face);
    if (links == 0) return runs;
    // The value links means no run has begun, and close then adds nothing.
    size_t current = links;  // link of the run being built
    size_t runBegin = 0;
    auto close = [&](size_t end) {
        if (current >= links || end <= runBegin) return;
        if (TTF_Font* font = Open(face, current, pixels)) {
            Run r{line.substr(runBegin, end - runBegin), font, 0};
            int h = 0;
            if (TTF_SizeUTF8(font, r.text.c_str(), &r.width, &h) != 0) r.width = 0;
            runs.push_back(std::move(r));
        }
    };
    for (const CodePoint& c : DecodeUtf8(line)) {
        size_t link = 0;
        // A space stays in the run it is in, so runs stay long.
        if (current < links && c.cp == ' ') {
            link = current;
        } else {
            while (link < links) {
                TTF_Font* font = Open(face, link, pixels);
                if (font && TTF_GlyphIsProvided32(font, c.cp)) break;
                ++link;
            }
            // A character no link has stays in the current run, or goes to link 0 at the start of
            // the line.
            if (link == links) link = current < links ? current : 0;
        }
        if (link != current) {
            close(c.begin);
            current = link;
            runBegin = c.begin;
        }
    }
    // Runs are closed when the link changes, so the last one is still open here.
    close(line.size());
    return runs;
}

int FontSet::Width(const std::string& line, TextFace face, int pixels) {
    int w = 0;
    for (const Run& r : Runs(line, face, pixels)) w += r.width;
    return w;
}

// Metrics come from the first link alone, so borrowed characters don't change line spacing;
// without a font the pixel size stands in.
int FontSet::LineSkip(TextFace face, int pixels) {
    TTF_Font* f = Open(face, 0, pixels);
    return f ? TTF_FontLineSkip(f) : pixels;
}

int FontSet::Height(TextFace face, int pixels) {
    TTF_Font* f = Open(face, 0, pixels);
    return f ? TTF_FontHeight(f) : pixels;
}

int FontSet::Ascent(TextFace face, int pixels) {
    TTF_Font* f = Open(face, 0, pixels);
    return f ? TTF_FontAscent(f) : pixels;
}

std::optional<FontSet::Body> FontSet::LineBody(const std::vector<Run>& runs) {
    std::optional<Body> body;
    for (const Run& r : runs)
        for (const CodePoint& c : DecodeUtf8(r.text)) {
            int minX, maxX, minY, maxY, advance;
            if (c.cp == ' ' || IsLayoutOnly(c.cp) || !r.font ||
                TTF_GlyphMetrics32(r.font, c.cp, &minX, &maxX, &minY, &maxY, &advance) != 0 || maxY <= minY)
                continue;
            // Japanese glyphs sit in their em square and reach a little below the baseline by design.
            const int bottom = IsCjk(c.cp) ? minY : std::max(minY, 0);
            body = body ? Body{std::max(body->top, maxY), std::min(body->bottom, bottom)} : Body{maxY, bottom};
        }
    return body;
}

// Lists each character once, in order of first appearance; with an empty chain all but the layout
// characters are missing.
std::vector<char32_t> FontSet::Missing(const std::string& utf8, TextFace face) {
    std::vector<char32_t> missing;
    const size_t links = ChainLength(face);
    for (const CodePoint& c : DecodeUtf8(utf8)) {
        if (IsLayoutOnly(c.cp)) continue;
        bool found = false;
        for (size_t link = 0; link < links && !found; ++link) {
            TTF_Font* font = Open(face, link, 32);
            found = font && TTF_GlyphIsProvided32(font, c.cp);
        }
        if (!found && std::find(missing.begin(), missing.end(), c.cp) == missing.end()) missing.push_back(c.cp);
    }
    return missing;
}

}  // namespace eng::render
