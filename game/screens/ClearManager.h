#pragma once
// The clear screen after the ending pages, and the review prompt of the title.
#include "game/core/AtlasSprite.h"
#include "game/core/LayoutController.h"
#include "game/core/ObjectController.h"

class ClearManager : public LayoutController {
public:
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

// Plays the closing jingle at its moment of the ending animation.
class EndAnimationController : public eng::Component {
public:
    static constexpr float kJingleAt = 0.8f;
    void Awake() override;
    void SetSoundFinish();
};

class ReviewController : public LayoutController {
public:
    ReviewController();
    void OnActiveLayout() override;
    void OnClickButtonReview();
    void Hide();
    void OnClickButtonNotShow();
    static NamedObjectsPtr popupGO;
    std::unique_ptr<AtlasSprite> atlasSprite;
};
