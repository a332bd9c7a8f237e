#include "game/ads/AdController.h"

#include <SDL.h>

#include "game/core/UserData.h"

bool AdController::watchMovie = false;

namespace {
AdController::State g_state;
}

const AdController::State& AdController::Current() { return g_state; }

void AdController::ShowBottomBanner() { g_state.bottom = true; }
void AdController::HideBottomBanner() { g_state.bottom = false; }
void AdController::ShowTopBanner() { g_state.top = true; }
void AdController::HideTopBanner() { g_state.top = false; }
void AdController::ShowRectangleBanner() { g_state.rectangle = true; }
void AdController::HideRectangleBanner() { g_state.rectangle = false; }
void AdController::ShowCompanyBanner() { g_state.company = true; }
void AdController::HideCompanyBanner() { g_state.company = false; }
void AdController::ShowCompanyAd() { SDL_Log("company full-screen spot requested"); }
void AdController::ShowMovieAd() { SDL_Log("rewarded video requested"); }
void AdController::ShowInterstitial() {
    ++g_state.interstitialsShown;
    SDL_Log("interstitial requested");
    UserData::SetInt("PausedCount", 0);
}
