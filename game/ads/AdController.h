#pragma once
// The one place the game talks to advertising. Screens call these static show/hide operations.
#include <string>

class AdController {
public:
    static bool watchMovie;

    static void ShowBottomBanner();
    static void HideBottomBanner();
    static void ShowTopBanner();
    static void HideTopBanner();
    static void ShowRectangleBanner();
    static void HideRectangleBanner();
    static void ShowCompanyBanner();
    static void HideCompanyBanner();
    static void ShowCompanyAd();
    static void ShowMovieAd();
    static void ShowInterstitial();

    // What is on screen now, for tests and the local ad layer.
    struct State {
        bool bottom = false, top = false, rectangle = false, company = false;
        int interstitialsShown = 0;
    };
    static const State& Current();
};
