#pragma once
// The one place the game talks to advertising. Screens call the static show/hide operations; the
// local implementation draws banner strips, interstitial and company cards and a rewarded "video"
// card itself (kept across scenes, above every screen).
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"

class AdController : public LayoutController {
public:
    AdController();
    static bool watchMovie;
    static int adViewId;

    static void ShowBottomBanner();
    static void HideBottomBanner();
    static void HideBannerViewBottom() { HideBottomBanner(); }
    static void ShowBannerViewBottom() { ShowBottomBanner(); }
    static void ShowTopBanner();
    static void HideTopBanner();
    static void ShowRectangleBanner();
    static void HideRectangleBanner();
    static void ShowCompanyBanner();
    static void HideCompanyBanner();
    // Prepares the pictures of a banner a screen is about to show (AdBannerBottom, AdBannerTop,
    // AdCompanyBanner), while the screen fades to it.
    static void PrepareBanner(const std::string& name);
    static void ShowCompanyAd();
    static void CompanyAdSpotDidReady(int spotId);
    static void ShowMovieAd();
    static bool IsRewardedVideoAvailable();
    static void ShowInterstitial();

    // The application went to the background (true) or came back (false).
    static void OnApplicationPause(bool paused);

    // What is on screen now (tests, scripts).
    struct State {
        bool bottom = false, top = false, rectangle = false, company = false;
        bool interstitial = false, companySpot = false, video = false;
        bool videoClosedEarly = false;  // the last video was closed by the player before its end
        int interstitialsShown = 0;
    };
    static const State& Current();
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;
    bool NeedsFrame() const override;  // posted work waits
    // Work handed to the main thread.
    void Post(std::function<void()> action);

    // Rewarded-video events: paid out (the card ran to its end and was closed), and closed (also
    // when it was closed early, which pays nothing).
    std::function<void()> onVideoRewarded;
    std::function<void()> onVideoClosed;
    std::function<void()> onInterstitialOpened;
    std::function<void()> onInterstitialClosed;

private:
    static void Refresh();
    static void SetShown(bool State::*banner, bool shown);
    void CloseInterstitial();
    void CloseCompanySpot();
    void CloseVideo();
    void CloseVideoEarly();
    void HideVideo();
    void ShowVideoProgress(float played, float length);
    eng::Routine VideoPlayback();
    // A tap on a banner strip takes the player to the advertiser and back.
    static void VisitAdvertiser();

    static AdController* instance_;
    NamedObjectsPtr GO;
    mutable std::mutex queueLock_;
    std::deque<std::function<void()>> _mainQueue;
    bool videoFinished_ = false;
    int videoRoutine_ = 0;
};
