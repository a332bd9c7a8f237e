// The user's settings file on any bytes, read over the game's own settings; then every field the
// game reads.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTempDir.h"
#include "game/services/Settings.h"

// The values read are thrown away: a run fails only by crashing or tripping a check, whatever the
// settings turn out to be.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::TempDir() / "settings.user.json";
    // The same file is cut to nothing and rewritten each run, so no bytes of a longer earlier
    // input remain behind a shorter one.
    fuzz::WriteFile(file, data, size);
    // ESCAPE_SOURCE_DIR has to be a string literal, as the compiler joins it to the text beside
    // it.
    Settings::Load(ESCAPE_SOURCE_DIR "/content", file.string());
    for (const char* path :
         {"language", "links.platform", "links.privacyPolicy", "links.twitter", "links.storeAppStore",
          "links.storePlayStore", "push.applicationId", "ads.mediationAppKey"}) {
        (void)Settings::String(path, "");
    }
    for (const char* path : {"ads.videoSeconds", "window.width", "window.height", "ads.companyBannerSpotId",
                             "ads.companyFullScreenSpotId", "ads.companyPublisherId", "ads.companyMediaId"}) {
        (void)Settings::Int(path, 1);
    }
    for (const char* path : {"ads.videoAvailable", "ads.interstitialAvailable"}) (void)Settings::Bool(path, false);
    for (const char* path : {"links.siblingsAppStore", "links.siblingsPlayStore"}) (void)Settings::Strings(path);
    (void)Settings::SimulatedSafeAreaInsets();
    return 0;
}
