/*
 * Runs the hint screen and its two video popups. OnActiveLayout collects the scene's objects and
 * fills the menu; the page buttons work out the stage anew through showHintNumber, show one of
 * four panels and lay its text on a paper sized to fit. A locked page instead notes the wish in
 * buttonName and opens the question popup, whose button starts the video. The reward comes back
 * through AdController::watchMovie, which Update polls, and MovieFinishAction then saves the
 * unlock and refreshes the menu. GO and atlasSprite must be set before a menu or page is filled.
 */
#include "game/hints/HintManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/framework/Language.h"
#include "game/framework/PopupColumn.h"
#include "game/services/Analytics.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(HintManager);
REGISTER_COMPONENT(ShowMovieController);
REGISTER_COMPONENT(NoMovieController);
namespace {
// Used both to declare the sprites and to load the atlas, so the two cannot name different
// pictures.
const char* const kHintAtlas = "Images/GameUI_Texture";
}

// Covers the object names, key and button sprites and sound clip that HintManager looks up by
// string, so a name changed in those lookups has to change here too.
void HintManager::DeclareNames(NameList& names) {
    names
        .Objects({"Canvas",     "HintMenu",   "HintFirst",       "HintSecond",       "Answer",      "TextFirst",
                  "TextSecond", "TextAnswer", "ButtonHintFirst", "ButtonHintSecond", "KeyHint",     "ButtonAnswer",
                  "KeyAnswer",  "Image",      "ButtonBack",      "ButtonTutorial",   "HintSetting", "Popup",
                  "Paper",      "Heading",    "ButtonMenu"})
        .Sprites(kHintAtlas, {"HintMenuBaseAfter", "HintMenuBaseBefore", "HintMenuKeyAfter", "HintMenuKeyBefore"})
        .Clips({"pyoko"});
}
void ShowMovieController::DeclareNames(NameList& names) {
    names.Objects({"Frame", "Text", "ButtonShow", "ButtonClose"});
}
void NoMovieController::DeclareNames(NameList& names) { names.Objects({"Frame", "Text", "ButtonClose"}); }

// Both tables are static, so the instances of a popup class share one, and each OnActiveLayout
// replaces it. They start as empty tables rather than null, so dereferencing them before a popup
// has opened is defined.
NamedObjectsPtr ShowMovieController::popupGO = std::make_shared<NamedObjects>();
NamedObjectsPtr NoMovieController::popupGO = std::make_shared<NamedObjects>();

namespace {
// The chain of progress flags: the stage is the position of the first one not yet set.
const char* const kStageFlags[] = {
    "UseItemButtonAsh",   "ShelfButtonQuestClear", "WindowBottomQuestClear", "OnClickTrap",         "DoorQuestClear",
    "GetItemSword",       "ShelfDoorQuestClear",   "GetItemGrilledFish",     "GetItemHairRestorer", "WoodBoxQuestClear",
    "SynthesisItemBrush", "UseItemBall",           "UseItemPropeller",       "ToolBoxQuestClear",   "UseItemKey",
    "GetItemDish"};

}  // namespace

HintManager::HintManager() {
    // Update has to run because the reward is polled, not delivered by a callback.
    wantsUpdate_ = true;
    Handlers(this, {
                       {"ShowHintMenu", &HintManager::ShowHintMenu},
                       {"ShowHintFirst", &HintManager::ShowHintFirst},
                       {"ShowHintSecond", &HintManager::ShowHintSecond},
                       {"ShowAnswer", &HintManager::ShowAnswer},
                       {"OnClickButtonBack", &HintManager::OnClickButtonBack},
                       {"OpenPopupTutorial", &HintManager::OpenPopupTutorial},
                   });
}

int HintManager::showHintNumber() {
    // Stage 1 waits for the first flag; stage n (2..16) has flag n-1 set and waits for flag n.
    if (!UserData::GetFlag(kStageFlags[0])) return 1;
    // Since flag 1 is known to be set here, the first set-then-unset pair is also the first unset
    // flag; flags set further on out of order don't matter. With only the first two flags set, n =
    // 2 fails as both are set, and n = 3 matches.
    for (int n = 2; n <= 16; ++n)
        if (UserData::GetFlag(kStageFlags[n - 2]) && !UserData::GetFlag(kStageFlags[n - 1])) return n;
    // Reached only when all 16 flags are set: one unset flag after a set first one would have
    // given a match in the loop.
    return 17;
}

// The order matters: SetHintMenu comes after GO, atlasSprite and hintSetting because it draws
// through the first two and reads the stage's texts from the third. A scene without a HintSetting
// object still opens, with hintData left empty.
void HintManager::OnActiveLayout() {
    eng::World& w = GetWorld();
    ObjectController::GetAllGameObject(w.FindObject("Canvas"));
    GO = ObjectController::ObjectGO();
    ObjectController::HideDictionary();
    popup = w.FindObject("Popup");
    UserData::SetFlag("IsHint", true);
    atlasSprite = std::make_unique<AtlasSprite>(kHintAtlas);
    UserData::AddInt("showHintCount", 1);
    if (eng::Object* s = w.FindObject("HintSetting")) hintSetting = s->GetComponent<HintSetting>();
    SetHintMenu();
    AdController::HideCompanyBanner();
}

void HintManager::Update(float) {
    // A reward is taken once the screen is set up (Update runs from the frame the scene appears).
    if (GO && AdController::watchMovie) MovieFinishAction();
}

// Must keep the same condition as Update: it reports a frame as needed exactly while a reward
// waits, and turns false again once MovieFinishAction clears watchMovie.
bool HintManager::NeedsFrame() const { return GO && AdController::watchMovie; }

void HintManager::SetFace(const std::string& object, const std::string& sprite) {
    SetSprite((*GO)[object], atlasSprite.get(), sprite, SpriteSize::Keep);
}

// Brings the menu in line with the saved unlocks of the current stage, so it runs at set-up, on
// each return to the menu and after a reward. The stage is part of both flag keys, so when
// progress moves on to a new stage the faces fall back to locked. The banner calls are the
// counterpart of PageShown: rectangle on the menu, bottom banner on a page.
void HintManager::SetHintMenu() {
    int n = showHintNumber();
    if (hintSetting) hintData = hintSetting->GetHintData(n);
    bool second = UserData::GetFlag(UserData::Key("HintSecondOpen_", n));
    SetFace("ButtonHintSecond", second ? "HintMenuBaseAfter" : "HintMenuBaseBefore");
    SetFace("KeyHint", second ? "HintMenuKeyAfter" : "HintMenuKeyBefore");
    bool answer = UserData::GetFlag(UserData::Key("AnswerOpen_", n));
    SetFace("ButtonAnswer", answer ? "HintMenuBaseAfter" : "HintMenuBaseBefore");
    SetFace("KeyAnswer", answer ? "HintMenuKeyAfter" : "HintMenuKeyBefore");
    AdController::ShowRectangleBanner();
    AdController::HideBottomBanner();
    AdController::HideTopBanner();
}

// Sets all four panels on every call, so exactly one is active afterwards whichever was open
// before. A name outside the list would leave the screen with none.
void HintManager::ShowPanel(const std::string& name) {
    for (const char* panel : {"HintMenu", "HintFirst", "HintSecond", "Answer"}) (*GO)[panel].SetActive(name == panel);
}

void HintManager::ShowHintMenu() {
    ShowPanel("HintMenu");
    SetHintMenu();
}

void HintManager::ShowHintFirst() {
    ShowPanel("HintFirst");
    SetHintFirst();
}

// An unlocked hint opens at once. Otherwise buttonName records what the video is for, since
// MovieFinishAction has nothing else to tell a hint from an answer; "Hint" and "Answer" must match
// the strings compared there.
void HintManager::ShowHintSecond() {
    if (UserData::GetFlag(UserData::Key("HintSecondOpen_", showHintNumber()))) {
        ShowPanel("HintSecond");
        SetHintSecond();
        return;
    }
    buttonName = "Hint";
    OpenPopupShowMovie();
}

void HintManager::ShowAnswer() {
    if (UserData::GetFlag(UserData::Key("AnswerOpen_", showHintNumber()))) {
        ShowPanel("Answer");
        SetAnswer();
        return;
    }
    buttonName = "Answer";
    OpenPopupShowMovie();
}

void HintManager::OnClickButtonBack() {
    // A second tap before the scene has changed would play the sound and ask for the change again.
    // The flag is not reset, as this screen is on its way out.
    if (leaving_) return;
    leaving_ = true;
    Sound::PlaySE("pyoko", 1);
    ChangeScene("GameScene");
}

void HintManager::OpenPopupTutorial() { GetWorld().Instantiate("Prefabs/Popup/Popup_Tutorial1", popup.Get()); }

// Destroyed children are skipped because a question that has just been closed can still be listed
// under the popup layer, and would otherwise block a new one.
void HintManager::OpenPopupShowMovie() {
    // One question at a time.
    if (eng::Object* p = popup.Get())
        for (auto& c : p->Children())
            if (!c->IsDestroyed() && c->Name() == "Popup_ShowMovie") return;
    GetWorld().Instantiate("Prefabs/Popup/Popup_ShowMovie", popup.Get());
}

namespace {

// The hint paper (a nine-sliced sprite): its wooden band with the heading, then the text under it.
constexpr PopupMargins kHintPaperMargins{230, 130};
constexpr float kHintBandMiddle = 85;       // the heading's centre below the paper's top
constexpr float kHintPictureGap = 40;       // between the answer's text and its picture
constexpr float kHintMinPaperHeight = 520;  // a short hint still reads as a sheet, not a label
constexpr float kHintMenuButtonGap = 40;    // from the paper's bottom to the menu button
// The paper and its button are centred on the wall between the shoji and the place of the rectangle
// ad (kept clear of it, y -450), and a long page reaches no higher than under the shoji's beam.
constexpr float kHintColumnMiddle = 60;
constexpr float kHintColumnTop = 675;
constexpr float kHintColumnBottom = -430;

// Swaps the menu's rectangle banner for the bottom one, which leaves the middle of the screen to
// the paper, and reports the page together with its stage.
void PageShown(const char* event, int n) {
    AdController::HideRectangleBanner();
    AdController::ShowBottomBanner();
    Analytics::Send(event, event, n);
}
}  // namespace

// The first hint has no unlock flag, so this page is filled without a check. As on the other
// pages, the stage's texts are fetched again here, so the page doesn't depend on what the menu
// loaded.
void HintManager::SetHintFirst() {
    int n = showHintNumber();
    if (hintSetting) hintData = hintSetting->GetHintData(n);
    eng::SetText((*GO)["TextFirst"], hintData.hintFirst);
    LayOutPage("HintFirst", {{{(*GO)["TextFirst"]}}});
    PageShown("HintFirst", n);
}

void HintManager::SetHintSecond() {
    int n = showHintNumber();
    if (hintSetting) hintData = hintSetting->GetHintData(n);
    eng::SetText((*GO)["TextSecond"], hintData.hintSecond);
    LayOutPage("HintSecond", {{{(*GO)["TextSecond"]}}});
    PageShown("HintSecond", n);
}

void HintManager::SetAnswer() {
    int n = showHintNumber();
    if (hintSetting) hintData = hintSetting->GetHintData(n);
    eng::SetText((*GO)["TextAnswer"], hintData.answer);
    (*GO)["Image"].SetActive(n == 14);
    std::vector<PopupRow> rows{{{(*GO)["TextAnswer"]}}};
    // Only the answer of stage 14 refers to a picture. It joins the rows just for that stage, so
    // that on other stages the hidden picture does not lengthen the paper.
    if (n == 14) rows.push_back({{(*GO)["Image"]}, kHintPictureGap});
    LayOutPage("Answer", rows);
    PageShown("Answer", n);
}

// Works in three steps: stack the rows, which settles the paper's height, choose the top edge for
// paper and button as one column, then move everything there. Without a page, a paper or its
// sprite nothing is moved; a missing button counts as height 0, though its gap is still reckoned
// in.
void HintManager::LayOutPage(const std::string& panel, const std::vector<PopupRow>& rows) {
    eng::Object* page = (*GO)[panel].Get();
    eng::Object* paper = page ? page->Find("Paper") : nullptr;
    auto* sheet = paper ? paper->GetComponent<eng::Sprite>() : nullptr;
    if (!sheet) return;
    StackOnFrame(paper, rows, kHintMinPaperHeight, kHintPaperMargins);
    eng::Object* button = page->Find("ButtonMenu");
    auto* plate = button ? button->GetComponent<eng::Sprite>() : nullptr;
    const float buttonHeight = plate ? plate->height : 0;
    const float column = sheet->height + kHintMenuButtonGap + buttonHeight;
    // Centres the column on 60, lifts it if its foot would pass -430, and lets the upper limit of
    // 675 win over both. With a button 100 high, a paper of 520 gives a column of 660 and a top of
    // max(390, 230) = 390; a paper of 900 gives 1040 and max(580, 610) = 610, so the foot stands
    // exactly at -430. Beyond a column of 1105 the top stays at 675 and the foot goes lower.
    const float top = std::min(kHintColumnTop, std::max(kHintColumnMiddle + column / 2, kHintColumnBottom + column));
    // The rows were stacked about the paper's old centre: they move with it.
    const float shift = top - sheet->height / 2 - paper->position.y;
    // The shift is measured from where the paper stands now, so opening a page again does not add
    // up shifts. An object listed twice in the rows would be moved twice.
    paper->position.y += shift;
    for (const PopupRow& row : rows)
        for (const eng::ObjRef& ref : row.objects)
            if (eng::Object* o = ref.Get()) o->position.y += shift;
    if (eng::Object* heading = page->Find("Heading")) heading->position.y = top - kHintBandMiddle;
    if (button) button->position.y = top - sheet->height - kHintMenuButtonGap - buttonHeight / 2;
}

// Saves the unlock under the stage's key and fills the page, but does not switch panels: the menu
// stays, and the next tap finds the flag set and opens the page. SetHintMenu has to come after the
// page is filled, because PageShown has just put up the page's banners and the menu needs its own
// back. Clearing watchMovie ends the reward; left set, the next Update would run all this again.
void HintManager::MovieFinishAction() {
    int n = showHintNumber();
    if (buttonName == "Hint") {
        UserData::SetFlag(UserData::Key("HintSecondOpen_", n), true);
        SetHintSecond();
    } else if (buttonName == "Answer") {
        UserData::SetFlag(UserData::Key("AnswerOpen_", n), true);
        SetAnswer();
    }
    SetHintMenu();
    AdController::watchMovie = false;
}

// --- the video question and the no-video notice ---

ShowMovieController::ShowMovieController() {
    Handlers(this, {
                       {"OnClickShow", &ShowMovieController::OnClickShow},
                       {"Hide", &ShowMovieController::Hide},
                   });
}

void ShowMovieController::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetObject());
    popupGO = ObjectController::ObjectGO();
    eng::SetText((*popupGO)["Text"],
                 IsJapanese() ? "動画を視聴して\nヒントを見ますか？" : "Watch a video to see the hint?");
    // Over the whole hint list, so that no button shows half under it, and under the screen's
    // heading plate, which stays whole.
    constexpr float kCoversTheHintButtons = 610;
    OneLabelSize({LabelOf((*popupGO)["ButtonShow"]), LabelOf((*popupGO)["ButtonClose"])});
    // The text comes first, then both buttons side by side 56 below it. The last argument is a
    // least height, so even a short question covers the list.
    StackOnFrame((*popupGO)["Frame"],
                 {{{(*popupGO)["Text"]}}, {{(*popupGO)["ButtonShow"], (*popupGO)["ButtonClose"]}, 56}},
                 kCoversTheHintButtons);
}

// The popup can go before the video starts, because the result is not sent to it:
// HintManager::Update picks it up from watchMovie. After Hide only static calls follow, so nothing
// here touches the closed popup.
void ShowMovieController::OnClickShow() {
    Hide();
    Sound::StopAllSE();
    Sound::StopBGM(0.5f);
    AdController::ShowMovieAd();
}

void ShowMovieController::Hide() { GetWorld().Destroy(GetObject()); }

NoMovieController::NoMovieController() { Handlers(this, {{"Hide", &NoMovieController::Hide}}); }

void NoMovieController::OnActiveLayout() {
    ObjectController::GetAllGameObject(GetObject());
    popupGO = ObjectController::ObjectGO();
    eng::SetText((*popupGO)["Text"], IsJapanese()
                                         ? "ただいま見れる動画はありません\n時間をおいてから\n再度お試しください"
                                         : "No video is available right now.\nPlease try again later.");
    // Laid over the gate's card, so that only one OK button shows.
    constexpr float kCoversTheGateCard = 700;
    // Same stacking as the video question, with a single button in the second row.
    StackOnFrame((*popupGO)["Frame"], {{{(*popupGO)["Text"]}}, {{(*popupGO)["ButtonClose"]}, 56}}, kCoversTheGateCard);
}

// The callback is moved into a local and the member emptied before the call, so a second Hide runs
// nothing and a callback that sets a new onClosed doesn't have it wiped. The explicit nullptr is
// needed because a moved-from std::function may still hold something. With no callback set, the
// popup just closes.
void NoMovieController::Hide() {
    GetWorld().Destroy(GetObject());
    if (auto closed = std::move(onClosed)) {
        onClosed = nullptr;
        closed();
    }
}
