#pragma once
// After a lost bear fight: the video gate (one OK button that plays a rewarded video) and the
// game-over screen whose continue returns to the same room with nothing lost.
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"

class MovieAdBeforeManager : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    MovieAdBeforeManager();
    void OnActiveLayout() override;
    void Update(float dt) override;
    bool NeedsFrame() const override;
    void OnClickButtonOk();
    void OpenPopupNoMovie();
    void MovieFinishAction();

    NamedObjectsPtr GO;
    eng::ObjRef popup;

private:
    bool leaving_ = false;
    bool videoShown_ = false;  // the video card is up and its reward not yet seen
};

class GameOverManager : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    GameOverManager();
    void OnActiveLayout() override;
    void OnClickButtonContinue();
    void OnClickButtonTwitter();

    NamedObjectsPtr GO;

private:
    bool leaving_ = false;
};
