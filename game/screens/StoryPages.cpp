/*
 * Shows the story as a strip of pages that slides sideways, and the synopsis popup over it. The
 * layout pass picks the opening or the ending strip by the GameClear flag and sets it to its first
 * page. From then on clickCount is the page being read: next and return change it, derive the
 * strip's target position from it and start the slide. When a slide ends, the following page is
 * made active ahead of time. Next on the last page leaves for the game or the clear screen.
 */
#include "game/screens/StoryPages.h"

#include "engine/anim/Tween.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/framework/ClickEvent.h"
#include "game/framework/Language.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(MangaSceneManager);
REGISTER_COMPONENT(SynopsisController);
namespace {
const char* const kOverseasAtlas = "Images/Overseas/Other2_Texture_Overseas";
}

void MangaSceneManager::DeclareNames(NameList& names) {
    names.Objects({"CanvasManga", "Opening", "Ending", "ButtonNext", "ButtonReturn", "ButtonSynopsis", "Popup"})
        .Clips({"manga", "pyoko"});
}
void SynopsisController::DeclareNames(NameList& names) {
    names.Objects({"Text", "Image", "ButtonClose"}).Sprites(kOverseasAtlas, {"PreviousImage"});
}

NamedObjectsPtr SynopsisController::popupGO = std::make_shared<NamedObjects>();

const char* const SynopsisController::kJapanese =
    "人違いで海賊につかまってしまった猫のヒーロー。海賊船からなんとか逃げ出し、そこで出会ったネズミといっしょに小舟で家"
    "を目指す。\n\n"
    "ところが舟は海をただよい、どこへ流れ着くのやら・・";
const char* const SynopsisController::kEnglish =
    "Our cat hero was taken for someone else and captured by pirates. He somehow escaped from the pirate ship and, "
    "with a mouse he met there, set out in a little boat to go home.\n\nBut the boat drifted over the sea, and where "
    "it "
    "would wash up, nobody knew...";

// Only the synopsis button is bound by handler name. Next and return get their actions in
// OnActiveLayout through ClickEvent.
MangaSceneManager::MangaSceneManager() {
    Handlers(this, {
                       {"OpenPopupSynopsis", &MangaSceneManager::OpenPopupSynopsis},
                   });
}

bool MangaSceneManager::ShowStrip(eng::Object* opening, eng::Object* ending) {
    const bool showOpening = !UserData::GetFlag("GameClear");
    if (opening) opening->SetActive(showOpening);
    if (ending) ending->SetActive(!showOpening);
    ShowPagesTo(showOpening ? opening : ending, 1);
    return showOpening;
}

// A call with page 1 also hides the pages after it: of five pages, 0 and 1 stay active and 2 to 4
// go off. A higher page only adds. A page past the end is harmless, since the loop stops at the
// last child: on the last opening page the call asks for page 5 and finds nothing to do.
void MangaSceneManager::ShowPagesTo(eng::Object* strip, int page) {
    if (!strip) return;
    const auto& pages = strip->Children();
    for (int i = 0; i < int(pages.size()); ++i) {
        eng::Object* p = pages[size_t(i)].get();
        const bool show = i <= page;
        // Pages already in the right state are passed over, so a page is prepared only at the
        // moment it is switched on.
        if (show == p->ActiveSelf()) continue;
        // A page is never hidden again once shown: a page turned back to keeps its pictures.
        if (!show && page > 1) continue;
        p->SetActive(show);
        if (show && p->IsLive()) p->GetWorld()->PrepareObject(p);
    }
}

void MangaSceneManager::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetWorld().FindObject("CanvasManga"));
    GO = ObjectController::ObjectGO();
    ObjectController::HideDictionary();
    popup = GetWorld().FindObject("Popup");
    Sound::StopAllSound();
    Sound::PlayBGM(kTune, 1);
    ClickEvent::SetOnClickEvent((*GO)["ButtonNext"], [this] { OnClickButtonNext(); }, true, 0);
    ClickEvent::SetOnClickEvent((*GO)["ButtonReturn"], [this] { OnClickButtonReturn(); }, true, 0);
    status = ShowStrip((*GO)["Opening"].Get(), (*GO)["Ending"].Get()) ? "Opening" : "Ending";
    moveTF = (*GO)[status];
    // Page positions are counted from zero, so the strip has to start there, in step with
    // clickCount below.
    if (eng::Object* strip = moveTF.Get()) strip->position = {0, 0, 0};
    clickCount = 0;
    GetWorld().PrepareObject((*GO)["ButtonReturn"].Get());  // shown by the first turn
    AdController::HideBottomBanner();
    AdController::HideTopBanner();
    AdController::HideCompanyBanner();
}

void MangaSceneManager::OnClickButtonNext() {
    if (leaving_) return;
    Sound::PlaySE("pyoko", 1);
    // Tested before the count goes up, so the maximum is the index of the last page. With
    // openingMax 4 the taps at counts 0 to 3 turn to pages 1 to 4, and the fifth tap leaves.
    if (status == "Opening" && clickCount >= openingMax) {
        leaving_ = true;
        ChangeScene("GameScene");
        return;
    }
    if (status == "Ending" && clickCount >= endingMax) {
        leaving_ = true;
        ChangeScene("ClearScene");
        return;
    }
    ++clickCount;
    ShowPagesTo(moveTF.Get(), clickCount);  // already shown unless the last turn was cut short
    // Worked out from the count and not added to the strip's present place, so quick taps cannot
    // build up an error: count 3 gives -3000 even if the strip is still on its way to -2000.
    movePosition = moveDistance * clickCount;
    MoveStrip();
    SetButtonReturn();
}

void MangaSceneManager::OnClickButtonReturn() {
    if (leaving_) return;
    Sound::PlaySE("pyoko", 1);
    if (clickCount == 0) return;
    --clickCount;
    movePosition = clickCount * moveDistance;
    MoveStrip();
    SetButtonReturn();
}

void MangaSceneManager::MoveStrip() {
    if (eng::Object* strip = moveTF.Get()) {
        // A turn still running is dropped first, or two moves would pull the strip to different
        // places. The new one starts from wherever the strip is.
        if (eng::AnimationSystem* t = eng::AnimationSystem::Current()) t->KillBoundTo(strip);
        // The page after next is made while the player reads this one, not while the strip moves.
        eng::Tween::LocalMove(strip, {movePosition, 0, 0}, 0.5f).OnComplete([this] {
            // The count is read when the move ends. It is still the one this move was started for,
            // because another turn would have killed the move.
            ShowPagesTo(moveTF.Get(), clickCount + 1);
        });
    }
}

void MangaSceneManager::SetButtonReturn() {
    if (status == "Opening" || status == "Ending") (*GO)["ButtonReturn"].SetActive(clickCount != 0);
}

void MangaSceneManager::OpenPopupSynopsis() {
    Sound::PlaySE("pyoko", 1);
    GetWorld().Instantiate("Prefabs/Popup/Popup_Synopsis", popup.Get());
}

SynopsisController::SynopsisController() { Handlers(this, {{"Hide", &SynopsisController::Hide}}); }

void SynopsisController::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetObject());
    popupGO = ObjectController::ObjectGO();
    auto* text = (*popupGO)["Text"].Component<eng::Text>();
    // In Japanese the picture stays as built and only the text is filled in; otherwise the picture
    // is replaced too.
    if (!IsJapanese()) {
        atlasSprite = std::make_unique<AtlasSprite>(kOverseasAtlas);
        SetSprite((*popupGO)["Image"], atlasSprite.get(), "PreviousImage");
        if (text) text->text = kEnglish;
    } else if (text) {
        text->text = kJapanese;
    }
}

void SynopsisController::Hide() { GetWorld().Destroy(GetObject()); }
