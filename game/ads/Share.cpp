/*
 * Hands a text and link to the platform's sharing, then tries to save the screen as a PNG. A share
 * button's ShareComponent picks the wording by language and a link, and passes both to
 * Share::Send. The folder and the last shared text are kept for the whole process, so SetFolder
 * has to run before the first Send, or pictures land in the working directory.
 */
#include "game/ads/Share.h"

#include <SDL.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/URL.h"
#include "game/framework/Language.h"

namespace {
std::string g_folder = ".";
std::string g_lastShared;
}  // namespace

void Share::SetFolder(const std::string& folder) { g_folder = folder.empty() ? "." : folder; }
const std::string& Share::LastText() { return g_lastShared; }

std::string Share::Send(const std::string& text, const std::string& link) {
    g_lastShared = link.empty() ? text : text + " " + link;
    eng::ShareText(text, link,
                   IsJapanese() ? "リンクをコピーしました。シェアしたい場所に貼り付けてください。"
                                : "The link was copied: paste it where you want to share it.");
    // The name carries whole seconds, so two shares within one second name the same file.
    std::string file =
        (std::filesystem::path(g_folder) / ("share-" + std::to_string(std::time(nullptr)) + ".png")).string();
    eng::World* w = eng::CurrentWorld();
    // The text has already gone out here: an empty result means only that no picture was written.
    if (!w || !w->captureScreen || !w->captureScreen(file)) {
        SDL_Log("shared text (no screen capture): %s", g_lastShared.c_str());
        return "";
    }
    SDL_Log("shared: %s (picture %s)", g_lastShared.c_str(), file.c_str());
    return file;
}

std::string ShareComponent::Link() const {
    if (link.empty()) return URL::GetStoreURL();
    if (URL::IsAllowed(link)) return link;
    SDL_Log("share link %s is not an https link: sharing the store page instead", link.c_str());
    return URL::GetStoreURL();
}

void ShareComponent::Send() { Share::Send(IsJapanese() ? text : textEnglish, Link()); }

REGISTER_COMPONENT(ShareComponent, "Share");

std::unique_ptr<eng::Component> ShareComponent::FromConfig(const nlohmann::json& config) {
    return std::make_unique<ShareComponent>(config.value("text", std::string()), config.value("en", std::string()),
                                            config.value("link", std::string()));
}
