/*
 * Runs the title screen, what follows its logo animation, and the popup that asks before a saved
 * game is erased. The layout pass clears leftover flags, starts the music and counts the visit;
 * the end of the logo animation later uses that count to choose between the company advertisement
 * and the review prompt. Start goes to the story pages, or through the continue popup if a game
 * exists. Scene changes and the popup shut out further taps through SceneChangePending and the
 * count of open popups.
 */
#include "game/screens/TitleManager.h"

#include <SDL.h>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/framework/Language.h"
#include "game/framework/PopupColumn.h"
#include "game/ads/URL.h"
#include "game/services/Analytics.h"
#include "game/framework/BlackOutController.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(TitleManager);
REGISTER_COMPONENT(ContinueController);
void TitleManager::DeclareNames(NameList& names) {
    names
        .Objects({"SoundON", "SoundOFF", "Popup", "ButtonStart", "ButtonContinue", "ButtonOtherApp", "ButtonBanner",
                  "ButtonPrivacyPolicy", "ButtonSound"})
        .Clips({"Title", "pyoko"});
}
void ContinueController::DeclareNames(NameList& names) { names.Objects({"Frame", "Text", "ButtonYes", "ButtonNo"}); }
REGISTER_COMPONENT(LogoAnimationController);

NamedObjectsPtr ContinueController::popupGO = std::make_shared<NamedObjects>();

namespace {
// A scene change has been asked for: further taps on the title wait for it.
bool SceneChangePending() {
    // Either sign is enough: the fade is running, or the world already has a scene load waiting.
    // Without a current world only the fade counts.
    eng::World* w = eng::CurrentWorld();
    return BlackOutController::isBlackOuting || (w && w->SceneLoadPending());
}
}  // namespace

TitleManager::TitleManager() {
    Handlers(this, {
                       {"OnClickStart", &TitleManager::OnClickStart},
                       {"OnClickContinue", &TitleManager::OnClickContinue},
                       {"OnClickOtherApp", &TitleManager::OnClickOtherApp},
                       {"OnClickBanner", &TitleManager::OnClickBanner},
                       {"OnClickPrivacyPolicy", &TitleManager::OnClickPrivacyPolicy},
                       {"SoundSwitchChange", &TitleManager::SoundSwitchChange},
                   });
}

void TitleManager::OnActiveLayout() {
    eng::World& w = GetWorld();
    soundON = w.FindObject("SoundON");
    soundOFF = w.FindObject("SoundOFF");
    popup = w.FindObject("Popup");
    UserData::SetFlag("IsHint", false);
    UserData::SetFlag("StartGameOverAnimation", false);
    // A kill during the fade after a continue would otherwise leave it set.
    UserData::SetFlag("GameOverContinue", false);
    // Silence first, then the music; the other way round the stop would end the title's own tune.
    Sound::StopAllSound();
    Sound::PlayBGM(kTune, 1);
    // Must have run before the logo animation ends, since EndAnimation takes the play count modulo
    // 3.
    UserData::SetPlayCount();
    SoundSwitchImageChange();
    AdController::ShowCompanyBanner();
    AdController::HideBottomBanner();
    AdController::HideTopBanner();
}

void TitleManager::OnClickStart() {
    if (SceneChangePending() || ContinueController::IsOpen()) return;
    Sound::PlaySE("pyoko", 1);
    // A saved game is not touched here. The popup asks first, and only its yes button erases the
    // data.
    if (UserData::GetFlag("GameStart")) {
        OpenPopupContinue();
        return;
    }
    ChangeScene("MangaScene");
}

void TitleManager::OnClickContinue() {
    if (SceneChangePending() || ContinueController::IsOpen()) return;
    Sound::PlaySE("pyoko", 1);
    // Without a saved game this does the same as a fresh start and opens the story pages.
    ChangeScene(UserData::GetFlag("GameStart") ? "GameScene" : "MangaScene");
}

void TitleManager::OnClickOtherApp() {
    Sound::PlaySE("pyoko", 1);
    Analytics::Send("OnClickOtherApp");
    URL::Open(URL::OtherAppURL());
}

void TitleManager::OnClickBanner() {
    Sound::PlaySE("pyoko", 1);
    URL::Open(URL::SiblingAppURL1());
}

void TitleManager::OnClickPrivacyPolicy() {
    Sound::PlaySE("pyoko", 1);
    URL::Open(URL::PrivacyPolicyURL());
}

// The state is read from Sound, not kept here, and the pictures are redrawn only after the switch,
// so they show the new state.
void TitleManager::SoundSwitchChange() {
    if (Sound::isEnable())
        Sound::SetSoundDisable();
    else
        Sound::SetSoundEnable();
    SoundSwitchImageChange();
}

// Exactly one of the two pictures is meant to be active: with sound on, SoundON is shown and
// SoundOFF hidden. The layout pass calls this too, so the first view matches the stored setting.
void TitleManager::SoundSwitchImageChange() {
    soundON.SetActive(Sound::isEnable());
    soundOFF.SetActive(!Sound::isEnable());
}

void TitleManager::OpenPopupContinue() {
    // Checked here as well as in OnClickStart, because this method is public and a second popup
    // would put a second set of answers on the screen.
    if (ContinueController::IsOpen()) return;
    GetWorld().Instantiate("Prefabs/Popup/Popup_Continue", popup.Get());
}

void TitleManager::OpenPopupReview() { GetWorld().Instantiate("Prefabs/Popup/Popup_Review", popup.Get()); }

// --- logo ---

void LogoAnimationController::Awake() {
    // Stays null if the scene has no such object or the object lacks the component;
    // ShowReviewPopup tests for that.
    if (eng::Object* o = GetWorld().FindObject("TitleManager")) titleManager = o->GetComponent<TitleManager>();
}

std::function<void()> LogoAnimationController::FindHandler(const std::string& name, int) {
    if (name == "EndAnimation") return [this] { EndAnimation(); };
    return nullptr;
}

void LogoAnimationController::EndAnimation() {
    // A player already on the way out of the title gets neither: the company card is kept across
    // scenes and would open over the next screen.
    if (ended_ || SceneChangePending()) return;
    // Marked only once something is really going to follow, and then for good, so a repeated end
    // event does nothing.
    ended_ = true;
    // Play counts 1 and 2 bring the advertisement, 3 the review prompt, 4 and 5 the advertisement
    // again, 6 the prompt.
    if (UserData::GetPlayCount() % 3 != 0)
        ShowCompanyAd();
    else
        ShowReviewPopup();
}

void LogoAnimationController::ShowCompanyAd() { AdController::ShowCompanyAd(); }

// On such a visit a player who has declined the prompt for good sees nothing at all; the
// advertisement does not take its place.
void LogoAnimationController::ShowReviewPopup() {
    if (!UserData::IsGetNoReviewPopup() && titleManager) titleManager->OpenPopupReview();
}

// --- continue popup ---

// Popups live in a world: one built but never started (the content checker's) is not open, and one
// whose world is torn down without destroying it stops counting when it is freed.
static int g_openContinuePopups = 0;

bool ContinueController::IsOpen() { return g_openContinuePopups > 0; }

ContinueController::ContinueController() {
    Handlers(this, {
                       {"OnClickButtonYes", &ContinueController::OnClickButtonYes},
                       {"OnClickButtonNo", &ContinueController::OnClickButtonNo},
                   });
}

void ContinueController::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetObject());
    popupGO = ObjectController::ObjectGO();
    if (auto* t = (*popupGO)["Text"].Component<eng::Text>())
        t->text =
            IsJapanese()
                ? "途中までの保存データがあります。\n最初から始める場合保存データは\n削除されます。\nよろしいですか？"
                : "You have a saved game.\nStarting over will erase it.\nIs that OK?";
    OneLabelSize({LabelOf((*popupGO)["ButtonYes"]), LabelOf((*popupGO)["ButtonNo"])});
    // One height in both languages, its bottom edge in the gap between the title's two buttons, so
    // that neither shows half under it.
    constexpr float kContinueHeight = 680;
    StackOnFrame((*popupGO)["Frame"], {{{(*popupGO)["Text"]}}, {{(*popupGO)["ButtonYes"], (*popupGO)["ButtonNo"]}, 56}},
                 kContinueHeight);
}

void ContinueController::OnClickButtonYes() {
    // The first answer counts. A later tap on either button must not erase the data or ask for the
    // scene after the popup has been answered.
    if (answered_) return;
    answered_ = true;
    Hide();
    // Erased before the story scene is asked for, because that scene picks its strip by the stored
    // GameClear flag.
    UserData::DeleteAll();
    ChangeScene("MangaScene");
}

void ContinueController::OnClickButtonNo() {
    if (answered_) return;
    answered_ = true;
    Hide();
}

void ContinueController::Awake() {
    // Remembers that this popup is in the count, so that Uncount takes away only what was added
    // here.
    counted_ = true;
    ++g_openContinuePopups;
}

// Called from both OnDestroy and the destructor, and lowers the count once. With one popup open,
// OnDestroy takes it from 1 to 0 and the destructor then finds counted_ false. If Awake never ran,
// neither changes it.
void ContinueController::Uncount() {
    if (!counted_) return;
    counted_ = false;
    --g_openContinuePopups;
}

void ContinueController::OnDestroy() { Uncount(); }

ContinueController::~ContinueController() { Uncount(); }

void ContinueController::Hide() { GetWorld().Destroy(GetObject()); }
