#pragma once
// The story pages: the opening strip (5 pages) before a new game, the ending strip (2 pages) after
// the escape, paged with next and return; and the synopsis popup.
#include <string>

#include "engine/core/Object.h"
#include "game/framework/AtlasSprite.h"
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"

class MangaSceneManager : public LayoutController {
public:
    static constexpr const char* kTune = "manga";  // the music the screen plays
    void DeclareNames(NameList& names) override;
    MangaSceneManager();
    void OnActiveLayout() override;
    // The opening pages before the game is cleared, the ending after; true for the opening. Of the
    // strip shown, only its first page and the next are active: the others are off screen, and are
    // shown (and their pictures prepared) one page ahead as each turn ends.
    static bool ShowStrip(eng::Object* opening, eng::Object* ending);
    void OnClickButtonNext();
    void OnClickButtonReturn();
    void OpenPopupSynopsis();
    void SetButtonReturn();

    NamedObjectsPtr GO;
    std::string status;
    float moveDistance = -1000;
    eng::ObjRef moveTF;
    int clickCount = 0;
    eng::ObjRef popup;
    int openingMax = 4;
    int endingMax = 1;
    float movePosition = 0;

private:
    // Shows the strip's pages up to page (counted from 0), preparing each one just shown.
    static void ShowPagesTo(eng::Object* strip, int page);
    void MoveStrip();
    bool leaving_ = false;
};

class SynopsisController : public LayoutController {
public:
    void DeclareNames(NameList& names) override;
    SynopsisController();
    void OnActiveLayout() override;
    void Hide();
    void View() {}
    static NamedObjectsPtr popupGO;
    std::unique_ptr<AtlasSprite> atlasSprite;
    static const char* const kJapanese;
    static const char* const kEnglish;
};
