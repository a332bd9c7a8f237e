#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <tuple>

#include "engine/render/RenderDetail.h"

namespace eng::render {
namespace {

// The upright face nearest to the weight among the fonts matching the pattern; ties go to the first
// file by name so that every run picks the same face.
std::optional<FontFace> PickFace(FcPattern* pattern, int weight) {
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, os);
    FcObjectSetDestroy(os);
    if (!set) return std::nullopt;
    std::optional<FontFace> best;
    std::tuple<int, int, std::string> bestRank;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* f = set->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
        int index = 0, w = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(f, FC_INDEX, 0, &index);
        FcPatternGetInteger(f, FC_WEIGHT, 0, &w);
        FcPatternGetInteger(f, FC_SLANT, 0, &slant);
        FcChar8* family = nullptr;
        FcPatternGetString(f, FC_FAMILY, 0, &family);
        std::tuple<int, int, std::string> rank{slant == FC_SLANT_ROMAN ? 0 : 1, std::abs(w - weight),
                                               reinterpret_cast<const char*>(file)};
        if (!best || rank < bestRank) {
            bestRank = rank;
            best = FontFace{reinterpret_cast<const char*>(file), index,
                            family ? reinterpret_cast<const char*>(family) : "", w};
        }
    }
    FcFontSetDestroy(set);
    return best;
}

std::optional<FontFace> FamilyFace(const char* family, int weight) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddBool(p, FC_OUTLINE, FcTrue);
    std::optional<FontFace> face = PickFace(p, weight);
    FcPatternDestroy(p);
    return face;
}

// The game's own face first (rounded and friendly where installed), then faces with full Japanese
// coverage for the characters it lacks, then any Japanese face.
std::vector<FontFace> Lookup(TextFace which) {
    std::vector<FontFace> chain;
    if (!FcInit()) return chain;
    // Fontconfig's configuration and caches stay for the process; hand them back at its end.
    static std::once_flag releaseAtExit;
    std::call_once(releaseAtExit, [] { std::atexit(FcFini); });
    // Body text a little heavier than regular: it stays readable at small window sizes.
    const int weight = which == TextFace::Heading ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM;
    static const char* const primary[] = {"M PLUS Rounded 1c", "M PLUS 2", "M PLUS 1p", "M PLUS 1"};
    for (const char* family : primary)
        if (auto face = FamilyFace(family, weight)) {
            chain.push_back(*face);
            break;
        }
    static const char* const coverage[] = {"IPAGothic", "Noto Sans CJK JP", "IPAexGothic"};
    for (const char* family : coverage)
        if (auto face = FamilyFace(family, weight)) chain.push_back(*face);
    if (chain.empty()) {
        FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja:outline=true"));
        if (p) {
            if (auto face = PickFace(p, weight)) chain.push_back(*face);
            FcPatternDestroy(p);
        }
    }
    return chain;
}

}  // namespace

const std::vector<FontFace>& FindFontChain(TextFace which) {
    static std::once_flag once;
    static std::array<std::vector<FontFace>, 2> chains;
    std::call_once(once, [] {
        const std::string& folder = FontFolderInUse();
        for (TextFace face : {TextFace::Body, TextFace::Heading})
            chains[face == TextFace::Heading] = folder.empty() ? Lookup(face) : FolderFontChain(folder, face);
    });
    return chains[which == TextFace::Heading ? 1 : 0];
}

}  // namespace eng::render
