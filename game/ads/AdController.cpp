#include "game/ads/AdController.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/framework/ClickEvent.h"
#include "game/services/Settings.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(AdController);

bool AdController::watchMovie = false;
int AdController::adViewId = 0;
AdController* AdController::instance_ = nullptr;

namespace {
AdController::State g_state;
}

const AdController::State& AdController::Current() { return g_state; }
void AdController::ResetForTests() {
    g_state = {};
    watchMovie = false;
}

AdController::AdController() {
    wantsUpdate_ = true;
    RegisterHandler("CloseInterstitial", [this] { CloseInterstitial(); });
    RegisterHandler("CloseCompanySpot", [this] { CloseCompanySpot(); });
    RegisterHandler("CloseVideo", [this] { CloseVideo(); });
    RegisterHandler("OnClickBanner", [] {
        // A tap on the mediation banner is not a return from the background.
        UserData::AddInt("PausedCount", -1);
        SDL_Log("banner advertisement tapped");
    });
}

void AdController::Awake() {
    instance_ = this;
    g_state = {};
    eng::Object* layer = GetWorld().Instantiate("Prefabs/Ads/AdLayer", GetObject());
    ObjectController::GetAllGameObject(GetObject());
    GO = ObjectController::ObjectGO();
    ObjectController::HideDictionary();
    (void)layer;
    // Creation: every banner starts hidden; each screen shows what it needs.
    adViewId = Settings::Int("ads.companyBannerSpotId", 0);
    SDL_Log("advertising ready (app key %s)", Settings::String("ads.mediationAppKey", "").empty() ? "missing" : "set");
    Refresh();
}

void AdController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void AdController::Post(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(queueLock_);
    _mainQueue.push_back(std::move(action));
}

void AdController::Update(float) {
    while (true) {
        std::function<void()> action;
        {
            std::lock_guard<std::mutex> lock(queueLock_);
            if (_mainQueue.empty()) break;
            action = std::move(_mainQueue.front());
            _mainQueue.pop_front();
        }
        action();
    }
}

void AdController::Refresh() {
    if (!instance_ || !instance_->GO) return;
    auto& go = *instance_->GO;
    go["AdBannerBottom"].SetActive(g_state.bottom);
    go["AdBannerTop"].SetActive(g_state.top);
    go["AdRectangle"].SetActive(g_state.rectangle);
    go["AdCompanyBanner"].SetActive(g_state.company);
    go["AdInterstitial"].SetActive(g_state.interstitial);
    go["AdCompanySpot"].SetActive(g_state.companySpot);
    go["AdVideo"].SetActive(g_state.video);
}

void AdController::SetShown(bool State::*banner, bool shown) {
    g_state.*banner = shown;
    Refresh();
}

// Showing a banner view hides it first and shows it again: the local strip simply shows.
void AdController::ShowBottomBanner() { SetShown(&State::bottom, true); }
void AdController::HideBottomBanner() { SetShown(&State::bottom, false); }
void AdController::ShowTopBanner() { SetShown(&State::top, true); }
void AdController::HideTopBanner() { SetShown(&State::top, false); }
void AdController::ShowRectangleBanner() { SetShown(&State::rectangle, true); }
void AdController::HideRectangleBanner() { SetShown(&State::rectangle, false); }
void AdController::ShowCompanyBanner() { SetShown(&State::company, true); }
void AdController::HideCompanyBanner() { SetShown(&State::company, false); }

void AdController::ShowCompanyAd() { CompanyAdSpotDidReady(Settings::Int("ads.companyFullScreenSpotId", 0)); }

void AdController::CompanyAdSpotDidReady(int spotId) {
    if (spotId != Settings::Int("ads.companyFullScreenSpotId", 0)) return;
    g_state.companySpot = true;
    Refresh();
}

void AdController::ShowInterstitial() {
    UserData::SetInt("PausedCount", 0);
    ++g_state.interstitialsShown;
    if (!Settings::Bool("ads.interstitialAvailable", true)) {
        SDL_Log("no interstitial loaded");
        return;
    }
    g_state.interstitial = true;
    Refresh();
    if (instance_ && instance_->onInterstitialOpened) instance_->onInterstitialOpened();
}

bool AdController::IsRewardedVideoAvailable() { return Settings::Bool("ads.videoAvailable", true); }

void AdController::ShowMovieAd() {
    if (!instance_) return;
    if (!IsRewardedVideoAvailable()) {
        // Asked without checking, as the hint screen does: the show fails and nothing pays out.
        SDL_Log("rewarded video show failed: no video is loaded");
        return;
    }
    g_state.video = true;
    instance_->videoFinished_ = false;
    if (instance_->GO) (*instance_->GO)["AdVideoClose"].SetActive(false);
    Refresh();
    instance_->StartRoutine(instance_->VideoCountdown());
}

eng::Routine AdController::VideoCountdown() {
    int seconds = Settings::Int("ads.videoSeconds", 5);
    if (seconds < 1) seconds = 1;
    for (int left = seconds; left > 0; --left) {
        eng::SetText((*GO)["AdVideoCount"], std::to_string(left));
        co_await eng::RealSeconds{1.0f};
    }
    eng::SetText((*GO)["AdVideoCount"], "");
    videoFinished_ = true;
    (*GO)["AdVideoClose"].SetActive(true);
}

void AdController::CloseInterstitial() {
    g_state.interstitial = false;
    Refresh();
    if (onInterstitialClosed) onInterstitialClosed();
    SDL_Log("loading the next interstitial");
}

void AdController::CloseCompanySpot() {
    g_state.companySpot = false;
    Refresh();
}

void AdController::CloseVideo() {
    if (!videoFinished_) return;  // pays out only once it has run to its end
    g_state.video = false;
    Refresh();
    watchMovie = true;
    if (onVideoRewarded) onVideoRewarded();
    if (onVideoClosed) onVideoClosed();
}

void AdController::OnApplicationPause(bool paused) {
    if (paused) {
        UserData::SetFlag("pause", true);
        return;
    }
    if (UserData::GetFlag("Twetter")) {
        UserData::SetFlag("Twetter", false);
        return;
    }
    UserData::AddInt("PausedCount", 1);
}
