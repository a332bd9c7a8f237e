/*
 * Reads the game's outside links from the settings and hands them to the system browser. The
 * getters pick the store's entry by platform on each call and return it unchecked; Open is where a
 * link has to pass IsAllowed.
 */
#include "game/ads/URL.h"

#include <SDL.h>

#include "engine/platform/Platform.h"
#include "game/services/Settings.h"

namespace {
std::string g_lastOpened;
bool AppStore() { return URL::platformMode() == PlatformMode::iOS; }
}  // namespace

PlatformMode URL::platformMode() {
    // Only the exact text "iOS" selects the App Store; any other value, "ios" included, counts as
    // Android.
    std::string p = Settings::String("links.platform", "Android");
    if (p == "iOS") return PlatformMode::iOS;
    return PlatformMode::Android;
}

std::string URL::GetStoreURL() {
    return AppStore() ? Settings::String("links.storeAppStore", "") : Settings::String("links.storePlayStore", "");
}

std::string URL::OtherAppURL() {
    return AppStore() ? Settings::String("links.developerAppStore", "")
                      : Settings::String("links.developerPlayStore", "");
}

std::string URL::GetTwitterURL() { return Settings::String("links.twitter", ""); }
std::string URL::PrivacyPolicyURL() { return Settings::String("links.privacyPolicy", ""); }

std::string URL::SiblingAppURL(int n) {
    auto list = Settings::Strings(AppStore() ? "links.siblingsAppStore" : "links.siblingsPlayStore");
    // n counts from 1 and the list from 0: with three links, 3 gives list[2], while 0 and 4 give
    // an empty string.
    if (n < 1 || n > static_cast<int>(list.size())) {
        SDL_Log("no link for sibling game %d in the settings", n);
        return "";
    }
    return list[n - 1];
}

bool URL::IsAllowed(const std::string& link) {
    if (link.rfind("https://", 0) != 0 || link.size() <= 8) return false;
    // Unsigned, so the bytes of UTF-8 letters (0x80 and up) do not turn negative and fail the test
    // below.
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

bool URL::Open(const std::string& link) {
    if (!IsAllowed(link)) {
        SDL_Log("link refused (only https links from the settings are opened): %s", link.c_str());
        return false;
    }
    // Recorded before the browser is tried, so LastOpened also names a link that was only logged
    // or failed to open.
    g_lastOpened = link;
    if (SDL_getenv("ESCAPE_NO_BROWSER") || !SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Log("link (not opened in a browser here): %s", link.c_str());
        return true;
    }
    std::string error;
    if (!eng::OpenLink(link, &error)) {
        SDL_Log("the browser could not be opened for %s: %s", link.c_str(), error.c_str());
        return false;
    }
    return true;
}

const std::string& URL::LastOpened() { return g_lastOpened; }
