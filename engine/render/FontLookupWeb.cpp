// The web page has no fontconfig: the site ships the game's fonts cut to its texts
// (tools/glyphs) in the content's Fonts folder, and the chains are read from its fonts.json.
#include <array>

#include "engine/render/RenderDetail.h"

namespace eng::render {

const std::vector<FontFace>& FindFontChain(TextFace which) {
    static const std::string folder = FontFolderInUse().empty() ? "/content/Fonts" : FontFolderInUse();
    static const std::array<std::vector<FontFace>, 2> chains{FolderFontChain(folder, TextFace::Body),
                                                             FolderFontChain(folder, TextFace::Heading)};
    return chains[which == TextFace::Heading ? 1 : 0];
}

}  // namespace eng::render
