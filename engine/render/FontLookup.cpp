#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>
#include <tuple>

#include "engine/render/RenderDetail.h"

namespace eng::render {
namespace {

// The regular upright face of the fonts matching the pattern; ties go to the first file by name
// so that every run picks the same face.
std::optional<FontFace> PickRegular(FcPattern* pattern) {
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
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(f, FC_INDEX, 0, &index);
        FcPatternGetInteger(f, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(f, FC_SLANT, 0, &slant);
        FcChar8* family = nullptr;
        FcPatternGetString(f, FC_FAMILY, 0, &family);
        std::tuple<int, int, std::string> rank{slant == FC_SLANT_ROMAN ? 0 : 1, std::abs(weight - FC_WEIGHT_REGULAR),
                                               reinterpret_cast<const char*>(file)};
        if (!best || rank < bestRank) {
            bestRank = rank;
            best = FontFace{reinterpret_cast<const char*>(file), index,
                            family ? reinterpret_cast<const char*>(family) : ""};
        }
    }
    FcFontSetDestroy(set);
    return best;
}

std::optional<FontFace> Lookup() {
    if (!FcInit()) return std::nullopt;
    // Rounded and friendly first; any Japanese face as a last resort.
    static const char* const families[] = {"M PLUS Rounded 1c", "M PLUS 2", "M PLUS 1p", "M PLUS 1", "IPAGothic"};
    for (const char* family : families) {
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddBool(p, FC_OUTLINE, FcTrue);
        std::optional<FontFace> face = PickRegular(p);
        FcPatternDestroy(p);
        if (face) return face;
    }
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja:outline=true"));
    std::optional<FontFace> face = p ? PickRegular(p) : std::nullopt;
    if (p) FcPatternDestroy(p);
    return face;
}

}  // namespace

std::optional<FontFace> FindJapaneseFont() {
    static std::once_flag once;
    static std::optional<FontFace> face;
    std::call_once(once, [] { face = Lookup(); });
    return face;
}

}  // namespace eng::render
