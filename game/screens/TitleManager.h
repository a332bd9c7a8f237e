#pragma once
// The title screen: start or continue, erase a saved game on request, sound switch, outside links;
// each visit counts one more play, and the logo animation ends in an advertisement or the review prompt.
#include "engine/core/Components.h"
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"

class TitleManager : public LayoutController {
public:
    static constexpr const char* kTune = "Title";  // the music the screen plays
    void DeclareNames(NameList& names) override;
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

// The logo animation (clip "TitleLogo": the sign drops in on the sitting cat) raises EndAnimation at its
// end, which decides what follows.
class LogoAnimationController : public eng::Component, public eng::HandlerSource {
public:
    void Awake() override;
    std::function<void()> FindHandler(const std::string& name, int) override;
    void EndAnimation();
    void ShowCompanyAd();
    void ShowReviewPopup();

    TitleManager* titleManager = nullptr;

private:
    bool ended_ = false;
};

class ContinueController : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    ContinueController();
    ~ContinueController() override;
    void Awake() override;
    void OnActiveLayout() override;
    void OnClickButtonYes();
    void OnClickButtonNo();
    void Hide();
    void OnDestroy() override;
    static NamedObjectsPtr popupGO;
    // One continue popup at a time.
    static bool IsOpen();

private:
    void Uncount();
    bool answered_ = false;
    bool counted_ = false;
};
