// The web page has no fontconfig: the build ships the faces the desktop finds (M PLUS 2 from
// fonts-mplus, IPAGothic from fonts-ipafont-gothic) in the site, mounted at /fonts.
#include <array>
#include <cstdio>

#include "engine/render/RenderDetail.h"

namespace eng::render {
namespace {

bool Readable(const std::string& file) {
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

std::vector<FontFace> Chain(TextFace which) {
    const FontFace own = which == TextFace::Heading ? FontFace{"/fonts/Mplus2-Bold.otf", 0, "M PLUS 2", 200}
                                                    : FontFace{"/fonts/Mplus2-Medium.otf", 0, "M PLUS 2", 100};
    std::vector<FontFace> chain;
    for (const FontFace& f : {own, FontFace{"/fonts/ipag.ttf", 0, "IPAGothic", 80}})
        if (Readable(f.file)) chain.push_back(f);
    return chain;
}

}  // namespace

const std::vector<FontFace>& FindFontChain(TextFace which) {
    static const std::array<std::vector<FontFace>, 2> chains{Chain(TextFace::Body), Chain(TextFace::Heading)};
    return chains[which == TextFace::Heading ? 1 : 0];
}

}  // namespace eng::render
