#include "game/screens/GameOver.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/ads/Share.h"
#include "game/hints/HintManager.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(MovieAdBeforeManager);
REGISTER_COMPONENT(GameOverManager);
void MovieAdBeforeManager::DeclareNames(NameList& names) {
    names.Objects({"CanvasMovieAdBefore", "ButtonOk", "Popup"}).Clips({"Thinking", "pyoko"});
}
void GameOverManager::DeclareNames(NameList& names) {
    names.Objects({"CanvasClear", "ButtonContinue", "ButtonTwitter"}).Clips({"pyoko"});
}

MovieAdBeforeManager::MovieAdBeforeManager() {
    wantsUpdate_ = true;
    Handlers(this, {
                       {"OnClickButtonOk", &MovieAdBeforeManager::OnClickButtonOk},
                   });
}

void MovieAdBeforeManager::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetWorld().FindObject("CanvasMovieAdBefore"));
    GO = ObjectController::ObjectGO();
    ObjectController::HideDictionary();
    popup = GetWorld().FindObject("Popup");
    Sound::StopAllSound();
    Sound::PlaySE("Thinking", 1);
    AdController::HideBannerViewBottom();
}

void MovieAdBeforeManager::Update(float) {
    if (!GO) return;
    // A reward, also one still pending from an earlier video, lets the player through.
    if (AdController::watchMovie) {
        MovieFinishAction();
        return;
    }
    // The video went away without paying out. Closed early by the player, it pays nothing and the
    // gate stays for another try; failed or cut off by the ad service, the notice leads on.
    if (videoShown_ && !AdController::Current().video) {
        videoShown_ = false;
        if (!AdController::Current().videoClosedEarly) OpenPopupNoMovie();
    }
}

bool MovieAdBeforeManager::NeedsFrame() const {
    return GO && (AdController::watchMovie || (videoShown_ && !AdController::Current().video));
}

void MovieAdBeforeManager::OnClickButtonOk() {
    if (leaving_ || videoShown_) return;
    Sound::PlaySE("pyoko", 1);
    if (AdController::IsRewardedVideoAvailable()) AdController::ShowMovieAd();
    videoShown_ = AdController::Current().video;
    if (!videoShown_) OpenPopupNoMovie();
}

// The notice says that no video could be shown; its button lets the player on, so a lost fight
// never strands the player here.
void MovieAdBeforeManager::OpenPopupNoMovie() {
    eng::Object* notice = GetWorld().Instantiate("Prefabs/Popup/Popup_NoMovie", popup.Get());
    auto* controller = notice ? notice->GetComponent<NoMovieController>() : nullptr;
    if (!controller) {
        MovieFinishAction();
        return;
    }
    controller->onClosed = [this] { MovieFinishAction(); };
}

void MovieAdBeforeManager::MovieFinishAction() {
    if (!leaving_) {
        leaving_ = true;
        ChangeScene("GameOverScene");
    }
    AdController::watchMovie = false;
}

GameOverManager::GameOverManager() {
    Handlers(this, {
                       {"OnClickButtonContinue", &GameOverManager::OnClickButtonContinue},
                       {"OnClickButtonTwitter", &GameOverManager::OnClickButtonTwitter},
                   });
}

void GameOverManager::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetWorld().FindObject("CanvasClear"));
    GO = ObjectController::ObjectGO();
    ObjectController::HideDictionary();
    UserData::AddInt("PausedCount", -1);
    Sound::StopAllSound();
    AdController::HideBottomBanner();
    AdController::HideTopBanner();
}

void GameOverManager::OnClickButtonContinue() {
    if (leaving_) return;
    leaving_ = true;
    Sound::PlaySE("pyoko", 1);
    UserData::SetFlag("GameOverContinue", true);
    ChangeScene("GameScene");
}

void GameOverManager::OnClickButtonTwitter() {
    Sound::PlaySE("pyoko", 1);
    if (auto* share = (*GO)["ButtonTwitter"].Component<ShareComponent>()) share->Send();
}
