/*
 * Drives the clear screen, the sound of the ending animation and the review prompt. Each class
 * pairs handler names with its methods, and a layout pass sets the screen up before its buttons
 * are used. The clear screen's buttons either change to the title scene or open an outside page
 * and leave the screen as it is. The review prompt looks up its parts by name, fits texts, plates
 * and labels to the language, stacks them on its frame, and destroys its own object on any answer.
 */
#include "game/screens/ClearManager.h"

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/ads/AdController.h"
#include "game/ads/URL.h"
#include "game/framework/Language.h"
#include "game/framework/PopupColumn.h"
#include "game/services/Analytics.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_COMPONENT(ClearManager);
REGISTER_COMPONENT(ReviewController);
namespace {
const char* const kReviewAtlas = "Images/Overseas/GameUI_Texture_OverSeas";
}

void ClearManager::DeclareNames(NameList& names) {
    names.Objects({"ButtonTop", "ButtonReview", "ButtonOtherApp", "ButtonBanner", "ButtonTwitter"}).Clips({"pyoko"});
}
void ReviewController::DeclareNames(NameList& names) {
    names.Objects({"Frame", "Text", "Image", "ButtonReview", "ButtonLater", "ButtonNotShow"})
        .Sprites(kReviewAtlas, {"ReviewImage", "ButtonEvaluation", "ButtonLater", "ButtonNotShow"});
}
void EndAnimationController::DeclareNames(NameList& names) { names.Clips({"Owari"}); }
REGISTER_COMPONENT(EndAnimationController);

// Shared by all prompts of this class and replaced at each layout. It starts as an empty set of
// names and not as null, so it can be dereferenced before a prompt has been laid out.
NamedObjectsPtr ReviewController::popupGO = std::make_shared<NamedObjects>();

ClearManager::ClearManager() {
    Handlers(this, {
                       {"OnClickButtonTop", &ClearManager::OnClickButtonTop},
                       {"OnClickButtonReview", &ClearManager::OnClickButtonReview},
                       {"OnClickOtherApp", &ClearManager::OnClickOtherApp},
                       {"OnClickBanner", &ClearManager::OnClickBanner},
                       {"OnClickButtonTwitter", &ClearManager::OnClickButtonTwitter},
                   });
}

void ClearManager::OnActiveLayout() {
    Analytics::Send("Clear");
    AdController::HideBottomBanner();
    AdController::HideTopBanner();
    AdController::ShowCompanyBanner();
}

void ClearManager::OnClickButtonTop() {
    // A second tap while the scene change is under way must neither repeat the sound nor ask for
    // the scene again. Nothing sets the mark back, so it holds for the rest of this object's life.
    if (leaving_) return;
    leaving_ = true;
    Sound::PlaySE("pyoko", 1);
    ChangeScene("TitleScene");
}

void ClearManager::OnClickButtonReview() {
    Sound::PlaySE("pyoko", 1);
    Analytics::Send("OnClickButtonReview");
    URL::Open(URL::GetStoreURL());
}

void ClearManager::OnClickOtherApp() {
    Sound::PlaySE("pyoko", 1);
    URL::Open(URL::OtherAppURL());
}

void ClearManager::OnClickBanner() {
    Analytics::Send("OnClickBanner");
    URL::Open(URL::SiblingAppURL1());
}

void ClearManager::OnClickButtonTwitter() { URL::Open(URL::GetTwitterURL()); }

void EndAnimationController::SetSoundFinish() { Sound::PlaySE("Owari", 1); }

ReviewController::ReviewController() {
    Handlers(this, {
                       {"OnClickButtonReview", &ReviewController::OnClickButtonReview},
                       {"Hide", &ReviewController::Hide},
                       {"OnClickButtonNotShow", &ReviewController::OnClickButtonNotShow},
                   });
}

void ReviewController::OnActiveLayout() {
    // The two calls belong together and in this order: the first gathers the named objects below
    // this popup, the second hands over what was gathered.
    ObjectController::GetAllGameObject(GetObject());
    popupGO = ObjectController::ObjectGO();
    auto* text = (*popupGO)["Text"].Component<eng::Text>();
    const char* const buttons[] = {"ButtonReview", "ButtonLater", "ButtonNotShow"};
    // In Japanese only the text is set here; pictures and label places stay as the popup was
    // built. The other branch also swaps the sprites and moves the labels.
    if (IsJapanese()) {
        if (text) text->text = "今後も楽しいアプリを\n提供していく為、\nアプリの評価をお願いします";
    } else {
        if (text) text->text = "Please rate this game\nso that we can keep making\nfun games for you.";
        atlasSprite = std::make_unique<AtlasSprite>(kReviewAtlas);
        // Popup object on the left, atlas sprite on the right. The names are not always the same:
        // ButtonReview wears ButtonEvaluation.
        const char* table[][2] = {{"Image", "ReviewImage"},
                                  {"ButtonReview", "ButtonEvaluation"},
                                  {"ButtonLater", "ButtonLater"},
                                  {"ButtonNotShow", "ButtonNotShow"}};
        for (auto& row : table) SetSprite((*popupGO)[row[0]], atlasSprite.get(), row[1], SpriteSize::Keep);
        // The overseas plates carry an icon in their left end (its slice): each label takes the
        // plain part right of it.
        constexpr float kIconEnd = 110, kRightEnd = 40;  // plate units
        for (const char* button : buttons)
            if (eng::Object* b = (*popupGO)[button].Get())
                if (eng::Object* label = b->Find("Label"); label && b->GetComponent<eng::Sprite>()) {
                    const float w = b->GetComponent<eng::Sprite>()->width;
                    // The label is centred on the plain part, not on the plate. On a plate 500
                    // wide, from -250 to 250, the plain part runs from -140 to 210: its centre is
                    // (110 - 40) / 2 = 35 and its width 500 - 110 - 40 = 350.
                    label->position.x = (kIconEnd - kRightEnd) / 2;
                    if (auto* t = label->GetComponent<eng::Text>()) t->width = w - kIconEnd - kRightEnd;
                }
    }
    std::vector<eng::ObjRef> labels;
    for (const char* button : buttons) labels.push_back(LabelOf((*popupGO)[button]));
    // Comes after the branch above, so that the labels already have their final widths when they
    // are brought to one size.
    OneLabelSize(labels);
    // One button a row, the widest label given room: rate first, then the two ways out. One height in
    // both languages, its bottom edge in the gap between the title's buttons and its round buttons, so
    // that none of them shows half under it.
    constexpr float kReviewHeight = 1120;
    StackOnFrame((*popupGO)["Frame"],
                 {{{(*popupGO)["Image"]}},
                  {{(*popupGO)["Text"]}, 24},
                  {{(*popupGO)["ButtonReview"]}, 40},
                  {{(*popupGO)["ButtonLater"]}, 22},
                  {{(*popupGO)["ButtonNotShow"]}, 22}},
                 kReviewHeight);
}

// Rating closes the prompt but does not set the no-review flag. Only OnClickButtonNotShow does,
// and the title checks that flag before it opens the prompt again.
void ReviewController::OnClickButtonReview() {
    URL::Open(URL::GetStoreURL());
    Hide();
}

void ReviewController::Hide() { GetWorld().Destroy(GetObject()); }

void ReviewController::OnClickButtonNotShow() {
    UserData::SetGetNoReviewPopup(true);
    Hide();
}
