#include "game/ads/AdController.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/framework/DrawLayers.h"
#include "game/services/Settings.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(AdController);

bool AdController::watchMovie = false;
int AdController::adViewId = 0;
AdController* AdController::instance_ = nullptr;

namespace {
// Lives outside the instance, so the static calls and Current can use it when no controller
// exists.
AdController::State g_state;
}

const AdController::State& AdController::Current() { return g_state; }
void AdController::ResetForTests() {
    g_state = {};
    watchMovie = false;
}

AdController::AdController() {
    wantsUpdate_ = true;
    Handlers(this, {
                       {"CloseInterstitial", &AdController::CloseInterstitial},
                       {"CloseCompanySpot", &AdController::CloseCompanySpot},
                       {"CloseVideo", &AdController::CloseVideo},
                       {"CloseVideoEarly", &AdController::CloseVideoEarly},
                       {"OnClickBanner", &AdController::VisitAdvertiser},
                   });
}

// A PausedCount of 4 drops to 3 and the simulated return brings it back to 4, so a tapped banner
// does not count as a pause while "Twetter" is clear.
void AdController::VisitAdvertiser() {
    // The banner's click event takes one off: the return from the advertiser's page adds it again.
    UserData::AddInt("PausedCount", -1);
    SDL_Log("banner advertisement tapped: visiting the advertiser");
    OnApplicationPause(true);
    OnApplicationPause(false);
}

// The instance and GO must both be set before the closing Refresh, which returns at once without
// them. As the state has just been cleared, that Refresh turns every card off.
void AdController::Awake() {
    instance_ = this;
    g_state = {};
    GetWorld().Instantiate("Prefabs/Ads/AdLayer", GetObject());
    ObjectController::GetAllGameObject(GetObject());
    GO = ObjectController::ObjectGO();
    ObjectController::HideDictionary();
    // A popup dims the banners under it; a full-screen advertisement covers the popups too.
    for (const char* card : {"AdInterstitial", "AdCompanySpot", "AdVideo"})
        if (eng::Object* o = (*GO)[card].Get()) o->sortOrder = DrawLayer::kFullScreenAds;
    // Creation: every banner starts hidden; each screen shows what it needs.
    adViewId = Settings::Int("ads.companyBannerSpotId", 0);
    SDL_Log("advertising ready (app key %s)", Settings::String("ads.mediationAppKey", "").empty() ? "missing" : "set");
    Refresh();
}

void AdController::OnDestroy() {
    // Only the registered controller clears the pointer: an older one destroyed after a newer
    // one's Awake leaves the newer in place.
    if (instance_ == this) instance_ = nullptr;
}

void AdController::Post(std::function<void()> action) {
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        _mainQueue.push_back(std::move(action));
    }
    eng::App::Wake();  // a sleeping window runs it in its next frame
}

bool AdController::NeedsFrame() const {
    std::lock_guard<std::mutex> lock(queueLock_);
    return !_mainQueue.empty();
}

void AdController::Update(float) {
    while (true) {
        std::function<void()> action;
        {
            // The lock covers only the removal, so an action may itself call Post without
            // deadlocking on the mutex. Whatever it posts runs in this same loop, before Update
            // returns.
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

void AdController::PrepareBanner(const std::string& name) {
    if (!instance_ || !instance_->GO) return;
    if (eng::Object* o = (*instance_->GO)[name].Get()) instance_->GetWorld().PrepareObject(o);
}

// The pointer to member picks the flag: with &State::top, g_state.*banner is g_state.top. The flag
// changes even without an instance, and only the drawing is skipped.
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
    // An id other than the configured one is ignored; ShowCompanyAd passes the configured id
    // itself.
    if (spotId != Settings::Int("ads.companyFullScreenSpotId", 0)) return;
    g_state.companySpot = true;
    Refresh();
}

void AdController::ShowInterstitial() {
    // The pause count restarts and the tally rises before availability is checked, so a request
    // with no interstitial loaded counts too.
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
    if (g_state.video) return;  // one video at a time
    g_state.video = true;
    g_state.videoClosedEarly = false;
    // Must be cleared before the routine starts: CloseVideo reads it, and a true left by the last
    // video would let this one pay out at once.
    instance_->videoFinished_ = false;
    Refresh();
    instance_->videoRoutine_ = instance_->StartRoutine(instance_->VideoPlayback());
}

namespace {
// The video's own parts, looked up under its card (names such as "AdClose" recur in the layer).
eng::Object* VideoPart(const NamedObjectsPtr& go, const std::string& name) {
    // Gives null when the map, the card or the part is missing, so callers test the result and a
    // layer lacking a part still plays.
    eng::Object* card = go ? (*go)["AdVideo"].Get() : nullptr;
    return card ? card->FindDeep(name) : nullptr;
}
}  // namespace

void AdController::ShowVideoProgress(float played, float length) {
    // A length of zero or less counts as finished, which also avoids dividing by zero.
    float p = length > 0 ? std::clamp(played / length, 0.0f, 1.0f) : 1.0f;
    // Shows whole seconds left, rounded up: at 1.2 of 5 seconds, 3.8 remain and "4" is shown. The
    // small offset stops a rounding error, such as 3.00001, from showing one second too many.
    if (eng::Object* count = VideoPart(GO, "AdVideoCount"))
        if (auto* t = count->GetComponent<eng::Text>())
            t->text = p < 1 ? std::to_string(static_cast<int>(std::ceil(length - played - 1e-4f))) : "";
    if (eng::Object* timer = VideoPart(GO, "AdVideoTimer")) timer->SetActive(p < 1);
    if (eng::Object* done = VideoPart(GO, "AdVideoDone")) done->SetActive(p >= 1);
    // The bar fills from its left end; the knob rides on the fill's edge.
    if (eng::Object* track = VideoPart(GO, "AdVideoBar"))
        if (auto* r = track->GetComponent<eng::ColorRect>()) {
            float left = track->position.x - r->width / 2;
            if (eng::Object* fill = VideoPart(GO, "AdVideoBarFill"))
                if (auto* f = fill->GetComponent<eng::ColorRect>()) {
                    // Positions are centres, so the fill moves as it grows to keep its left end
                    // still. For a track 400 wide at x 0 and p 0.25, left is -200, the fill is 100
                    // wide at -150 and the knob sits at -100.
                    f->width = r->width * p;
                    fill->position.x = left + f->width / 2;
                }
            if (eng::Object* knob = VideoPart(GO, "AdVideoBarKnob")) knob->position.x = left + r->width * p;
        }
    // The "video": the fish swim to and fro, the bubbles rise.
    // Both fish are drawn facing left and turn round to swim right.
    if (eng::Object* fish = VideoPart(GO, "AdVideoFish")) {
        fish->position.x = -120 + 150 * std::sin(played * 1.3f);
        fish->position.y = 110 + 30 * std::sin(played * 2.1f);
        // The cosine has the sign of the fish's sideways speed: above zero it swims right and is
        // mirrored.
        fish->scale.x = std::cos(played * 1.3f) > 0 ? -1.0f : 1.0f;
    }
    if (eng::Object* fish = VideoPart(GO, "AdVideoFishSmall")) {
        fish->position.x = 150 - 170 * std::sin(played * 1.7f + 1.0f);
        fish->position.y = -90 + 25 * std::sin(played * 2.9f);
        // This x subtracts its sine, so the test is reversed: a negative cosine means swimming
        // right.
        fish->scale.x = std::cos(played * 1.7f + 1.0f) < 0 ? -1.0f : 1.0f;
    }
    // Bubbles rise from the sand to the surface, fading as they go, and start again.
    if (eng::Object* bubbles = VideoPart(GO, "AdVideoBubbles")) {
        constexpr float kSand = -240, kRise = 620;
        int i = 0;
        for (auto& b : bubbles->Children()) {
            // Speed and head start differ by index. Bubble 4 rises 135 a second from a start of
            // 548, so after 1 second 683 wraps to 63 and y is -177. The wrap keeps h under 620, so
            // alpha never falls below 0.3.
            float h = std::fmod(played * (110.0f + 25.0f * (i % 3)) + 137.0f * i, kRise);
            b->position.y = kSand + h;
            if (auto* s = b->GetComponent<eng::Sprite>()) s->color.a = 1.0f - 0.7f * h / kRise;
            ++i;
        }
    }
}

eng::Routine AdController::VideoPlayback() {
    float length = static_cast<float>(std::max(1, Settings::Int("ads.videoSeconds", 5)));
    float played = 0;
    if (eng::Object* skip = VideoPart(GO, "AdClose")) skip->SetActive(true);
    if (eng::Object* close = VideoPart(GO, "AdVideoClose")) close->SetActive(false);
    ShowVideoProgress(0, length);
    // A video shows its frames in turn: a frame the game took long over (pictures made on the
    // spot as the card appears, a busy machine) plays no more of it than a frame at 30 a second,
    // so the player sees it from its full length and an empty bar.
    constexpr float kLongestVideoStep = 1.0f / 30;
    while (played < length - 1e-4f) {
        co_await eng::NextFrame{};
        played += std::min(GetWorld().UnscaledDeltaTime(), kLongestVideoStep);
        ShowVideoProgress(played, length);
    }
    videoFinished_ = true;
    videoRoutine_ = 0;
    // The reward's close takes the place of the early close.
    if (eng::Object* skip = VideoPart(GO, "AdClose")) skip->SetActive(false);
    if (eng::Object* close = VideoPart(GO, "AdVideoClose")) close->SetActive(true);
}

void AdController::CloseInterstitial() {
    // The flag and the drawing change before the callback, so a callback that opens another
    // interstitial is not undone here.
    g_state.interstitial = false;
    Refresh();
    if (onInterstitialClosed) onInterstitialClosed();
    SDL_Log("loading the next interstitial");
}

void AdController::CloseCompanySpot() {
    g_state.companySpot = false;
    Refresh();
}

void AdController::HideVideo() {
    if (videoRoutine_) StopRoutine(videoRoutine_);
    videoRoutine_ = 0;
    g_state.video = false;
    Refresh();
}

void AdController::CloseVideo() {
    if (!g_state.video || !videoFinished_) return;  // pays out only once it has run to its end
    // Hiding comes first because ShowMovieAd refuses while a video is up, so a callback may start
    // the next one. watchMovie is set before the callbacks so that they can read it, and the
    // reward is reported ahead of the close.
    HideVideo();
    watchMovie = true;
    if (onVideoRewarded) onVideoRewarded();
    if (onVideoClosed) onVideoClosed();
}

void AdController::CloseVideoEarly() {
    // The opposite test to CloseVideo: while a video is up, exactly one of the two handlers acts.
    if (!g_state.video || videoFinished_) return;
    g_state.videoClosedEarly = true;
    HideVideo();
    SDL_Log("rewarded video closed before its end: no reward");
    if (onVideoClosed) onVideoClosed();
}

void AdController::OnApplicationPause(bool paused) {
    if (paused) {
        UserData::SetFlag("pause", true);
        return;
    }
    // The flag excuses a single return: it is used up here and PausedCount stays as it was, while
    // the next return counts again.
    if (UserData::GetFlag("Twetter")) {
        UserData::SetFlag("Twetter", false);
        return;
    }
    UserData::AddInt("PausedCount", 1);
}
