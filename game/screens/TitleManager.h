#pragma once
// The title screen: start or continue, erase a saved game on request, sound switch, outside links;
// each visit counts one more play, and the logo animation ends in an advertisement or the review prompt.
#include "game/core/LayoutController.h"
#include "game/core/ObjectController.h"

class TitleManager : public LayoutController {
public:
    TitleManager();
    void OnActiveLayout() override;

    void OnClickStart();
    void OnClickContinue();
    void OnClickOtherApp();
    void OnClickBanner();
    void OnClickPrivacyPolicy();
    void SoundSwitchChange();
    void SoundSwitchImageChange();
    void OpenPopupContinue();
    void OpenPopupReview();

    eng::ObjRef soundON, soundOFF, popup;
};

// The logo animation: a short drop-in of the title, after which EndAnimation decides what follows.
class LogoAnimationController : public eng::Component {
public:
    static constexpr float kLength = 2.4f;  // seconds until EndAnimation
    void Awake() override;
    void EndAnimation();
    void ShowCompanyAd();
    void ShowReviewPopup();

    TitleManager* titleManager = nullptr;

private:
    eng::Routine Play();
    bool ended_ = false;
};

class ContinueController : public LayoutController {
public:
    ContinueController();
    void OnActiveLayout() override;
    void OnClickButtonYes();
    void OnClickButtonNo();
    void Hide();
    void OnDestroy() override;
    static NamedObjectsPtr popupGO;
    // One continue popup at a time.
    static bool IsOpen();

private:
    bool answered_ = false;
};
