/*
 * Connects the ad controller's events to the game: a rewarded video resets the hint count and the
 * pause flag, and the game music starts again after a video or an interstitial closes.
 */
#include "game/hints/VideoScript.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

void VideoScript::OnEnable() {
    eng::Object* o = GetWorld().FindObject("AdController");
    AdController* ads = o ? o->GetComponent<AdController>() : nullptr;
    if (!ads) return;
    // The handlers capture nothing, so they do not depend on this component staying alive.
    ads->onVideoRewarded = [] {
        // A paid-out video restarts the interstitial counts.
        UserData::SetInt("showHintCount", 0);
        UserData::SetFlag("pause", false);
        SDL_Log("rewarded video paid out");
    };
    ads->onVideoClosed = [] { Sound::PlayBGM("game", 1); };
    ads->onInterstitialOpened = [] { Sound::StopAllSound(); };
    ads->onInterstitialClosed = [] { Sound::PlayBGM("game", 1); };
}
