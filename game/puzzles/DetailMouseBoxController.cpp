#include "game/puzzles/DetailMouseBoxController.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

REGISTER_CONTROLLER(DetailMouseBoxController);
REQUIRE_NAMES(DetailMouseBoxController, {"ButtonBatsu", "Panel1", "Panel2", "Panel3", "Panel4", "ButtonOK",
                                         "CloseBase", "OpenBase", "Shine", "Book1", "Book2"});

void DetailMouseBoxController::BindTaps() {
    OnTap("CloseBase", [this] { OnClickMouseBox(); });
    OnTap("Book1", [this] { OnClickBook(); });
    OnTap("Book2", [this] { GetItemBag(); });
    for (int i = 1; i <= kPanels; ++i) OnTap(UserData::Key("Panel", i), [this, i] { OnClickPanel(i); }, true);
    OnTap("ButtonOK", [this] {
        if (UserData::GetFlag("MouseBoxQuestClear"))
            OnClickMouseBox();
        else
            AnswerCheck();
    });
}

void DetailMouseBoxController::ShowPanel(int panelNumber) {
    auto* sprite = Named(UserData::Key("Panel", panelNumber)).Component<eng::Sprite>();
    if (!sprite || !GameManager::atlasSprite4) return;
    // A digit the atlas lacks (an edited store) is logged and leaves the panel blank.
    sprite->asset = GameManager::atlasSprite4->GetSprite(UserData::Key("DetailMouseBox_Panel", answer[panelNumber]));
}

void DetailMouseBoxController::SetImage() {
    for (int i = 1; i <= kPanels; ++i) {
        answer[i] = UserData::GetQuestAnswer("MouseBoxQuestNumber", i);
        ShowPanel(i);
    }
}

void DetailMouseBoxController::OnClickPanel(int panelNumber) {
    if (UserData::GetFlag("MouseBoxQuestClear")) {
        OnClickMouseBox();
        return;
    }
    Sound::PlaySE("pyoko", 1);
    int& v = answer[panelNumber];
    v = v > kTopValue ? 0 : v + 1;
    UserData::SetQuestAnswer("MouseBoxQuestNumber", panelNumber, v);
    ShowPanel(panelNumber);
}

void DetailMouseBoxController::AnswerCheck() {
    if (UserData::GetFlag("MouseBoxQuestClear")) return;
    for (size_t i = 0; i < answer.size(); ++i)
        if (correctAnswer[i] != answer[i]) {
            isEpual = false;
            break;
        }
    AnswerJudge();
}

void DetailMouseBoxController::AnswerJudge() {
    if (isEpual) {
        UserData::SetFlag("MouseBoxQuestClear", true);
        gameManager->ShowTapText("QuestClear");
        return;
    }
    gameManager->ShowTapText("QuestFailure");
    Reset();
}

void DetailMouseBoxController::Reset() {
    answer = {};
    for (int i = 1; i <= kPanels; ++i) {
        UserData::SetQuestAnswer("MouseBoxQuestNumber", i, 0);
        ShowPanel(i);
    }
    isEpual = true;
}

void DetailMouseBoxController::ChangeImagesByFlag() {
    if (UserData::GetFlag("OnClickMouseBox")) {
        Named("CloseBase").SetActive(false);
        Named("OpenBase").SetActive(true);
    }
    if (UserData::GetFlag("OnClickBook") && !UserData::GetFlag("GetItemBag")) {
        Named("Book1").SetActive(false);
        Named("Book2").SetActive(true);
        if (auto* s = Named("Book2").Component<eng::Sprite>()) s->color = {1, 1, 1, 1};
    }
    if (UserData::GetFlag("GetItemBag")) {
        Named("Book1").SetActive(false);
        Named("Book2").SetActive(false);
        Named("Shine").SetActive(false);
    }
}

void DetailMouseBoxController::OnClickMouseBox() {
    if (!UserData::GetFlag("MouseBoxQuestClear")) return;
    UserData::SetFlag("OnClickMouseBox", true);
    ChangeImagesByFlag();
    ShineAnimation();
}

void DetailMouseBoxController::ShineAnimation() {
    eng::ObjRef shine = Named("Shine");
    shine.SetActive(true);
    eng::Tween::LocalRotate(shine, 360, 8.0f, eng::RotateMode::FullTurns).SetEase(eng::Ease::Linear).SetLoops(-1);
}

void DetailMouseBoxController::OnClickBook() {
    // The book has turned into the treasure: its fading picture takes no further taps.
    if (UserData::GetFlag("OnClickBook")) return;
    UserData::SetFlag("OnClickBook", true);
    Sound::PlaySE("holy", 1);
    eng::ObjRef treasure = Named("Book2");
    treasure.SetActive(true);
    eng::Tween::Fade(treasure, 1, 0.5f);
    eng::Tween::Fade(Named("Book1"), 0, 1.0f);
}

void DetailMouseBoxController::GetItemBag() {
    // Only a treasure the book has turned into can be taken, never one still unseen.
    if (!UserData::GetFlag("OnClickBook")) return;
    if (PickUp(27, "GetItemBag", false)) ChangeImagesByFlag();
}
