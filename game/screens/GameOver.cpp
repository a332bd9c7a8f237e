#include "game/screens/GameOver.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/ads/Share.h"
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
    RegisterHandler("OnClickButtonOk", [this] { OnClickButtonOk(); });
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
    // A reward, also one still pending from an earlier video, lets the player through.
    if (GO && AdController::watchMovie) MovieFinishAction();
}

void MovieAdBeforeManager::OnClickButtonOk() {
    Sound::PlaySE("pyoko", 1);
    if (AdController::IsRewardedVideoAvailable())
        AdController::ShowMovieAd();
    else
        OpenPopupNoMovie();
}

void MovieAdBeforeManager::OpenPopupNoMovie() { GetWorld().Instantiate("Prefabs/Popup/Popup_NoMovie", popup.Get()); }

void MovieAdBeforeManager::MovieFinishAction() {
    if (!leaving_) {
        leaving_ = true;
        ChangeScene("GameOverScene");
    }
    AdController::watchMovie = false;
}

GameOverManager::GameOverManager() {
    RegisterHandler("OnClickButtonContinue", [this] { OnClickButtonContinue(); });
    RegisterHandler("OnClickButtonTwitter", [this] { OnClickButtonTwitter(); });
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
