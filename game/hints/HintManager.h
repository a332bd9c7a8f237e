#pragma once
// The hint screen: the current stage from the saved progress, its first hint for free, its second hint
// and answer each behind one rewarded video; unlocks are saved per stage.
#include <memory>
#include <string>
#include <vector>

#include "game/framework/AtlasSprite.h"
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"
#include "game/framework/PopupColumn.h"
#include "game/hints/HintSetting.h"

class HintManager : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    HintManager();
    void OnActiveLayout() override;
    void Update(float dt) override;
    bool NeedsFrame() const override;

    // The stage the saved progress is at, 1 to 17; recomputed every time.
    static int showHintNumber();

    void ShowHintMenu();
    void ShowHintFirst();
    void ShowHintSecond();
    void ShowAnswer();
    void OnClickButtonBack();
    void OpenPopupTutorial();
    void SetHintMenu();
    void SetHintFirst();
    void SetHintSecond();
    void SetAnswer();
    void OpenPopupShowMovie();
    void MovieFinishAction();

    NamedObjectsPtr GO;
    std::unique_ptr<AtlasSprite> atlasSprite;
    HintSetting* hintSetting = nullptr;
    HintSettingBase hintData;
    std::string buttonName;
    eng::ObjRef popup;

private:
    void ShowPanel(const std::string& name);
    void SetFace(const std::string& object, const std::string& sprite);
    // Sizes a page's paper to its rows and keeps its heading on the paper and its menu button under it.
    void LayOutPage(const std::string& panel, const std::vector<PopupRow>& rows);
    bool leaving_ = false;
};

// The question before a hint video, and the notice that no video is available.
class ShowMovieController : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    ShowMovieController();
    void OnActiveLayout() override;
    void OnClickShow();
    void Hide();
    void View() {}
    static NamedObjectsPtr popupGO;
};

class NoMovieController : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    NoMovieController();
    void OnActiveLayout() override;
    void Hide();
    void View() {}
    static NamedObjectsPtr popupGO;
    // Runs once when the notice is closed (the video gate moves on then).
    std::function<void()> onClosed;
};
