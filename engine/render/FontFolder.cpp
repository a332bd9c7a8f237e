/*
 * Keeps the process-wide font folder and turns a folder's fonts.json into a chain of faces in
 * listed order. FindFontChain builds its chains once, so UseFontFolder has to run before the first
 * lookup to have an effect there.
 */
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/RenderDetail.h"

namespace eng::render {
namespace {
// Made on first use, so it is ready even for calls during static initialisation.
std::string& Folder() {
    static std::string folder;
    return folder;
}
}  // namespace

void UseFontFolder(const std::string& folder) { Folder() = folder; }
const std::string& FontFolderInUse() { return Folder(); }

std::vector<FontFace> FolderFontChain(const std::string& folder, TextFace face) {
    const std::filesystem::path list = std::filesystem::path(folder) / "fonts.json";
    std::vector<FontFace> chain;
    std::ifstream in(list);
    if (!in) {
        SDL_Log("text not drawn: no font list %s", list.string().c_str());
        return chain;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        for (const auto& f : j.at(face == TextFace::Heading ? "heading" : "body"))
            chain.push_back(FontFace{(std::filesystem::path(folder) / f.at("file").get<std::string>()).string(), 0,
                                     f.value("family", std::string()), f.at("weight").get<int>()});
    } catch (const std::exception& e) {
        SDL_Log("text not drawn: font list %s is malformed: %s", list.string().c_str(), e.what());
        // Drops faces read before the bad entry: a malformed list yields none.
        chain.clear();
    }
    return chain;
}

}  // namespace eng::render
