#pragma once
// The clear screen after the ending pages, and the review prompt of the title.
#include "engine/core/Components.h"
#include "game/framework/AtlasSprite.h"
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"

class ClearManager : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    ClearManager();
    void OnActiveLayout() override;
    void OnClickButtonTop();
    void OnClickButtonReview();
    void OnClickOtherApp();
    void OnClickBanner();
    void OnClickButtonTwitter();

private:
    bool leaving_ = false;
};

// Plays the closing jingle when the ending animation (clip "ClearCelebration") raises SetSoundFinish.
class EndAnimationController : public eng::Component, public eng::HandlerSource, public DeclaresNames {
public:
    void DeclareNames(NameList& names) override;
    std::function<void()> FindHandler(const std::string& name, int) override {
        if (name == "SetSoundFinish") return [this] { SetSoundFinish(); };
        return nullptr;
    }
    void SetSoundFinish();
};

class ReviewController : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    ReviewController();
    void OnActiveLayout() override;
    void OnClickButtonReview();
    void Hide();
    void OnClickButtonNotShow();
    static NamedObjectsPtr popupGO;
    std::unique_ptr<AtlasSprite> atlasSprite;
};
