#include "game/rooms/ViewController.h"

#include "engine/core/World.h"
#include "game/framework/ClickEvent.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

ViewController::ViewController(Kind kind, std::string arrowCode, bool ownDictionary)
    : kind_(kind), arrowCode_(std::move(arrowCode)), ownDictionary_(ownDictionary) {}

void ViewController::OnActiveLayout() {
    UserData::isDetail = kind_ == Kind::CloseUp;
    ObjectController::GetAllGameObject(GetObject());
    Dictionary() = ObjectController::ObjectGO();
    if (ownDictionary_) ObjectController::HideDictionary();
    gameManager = GameManager::Find();
    if (!gameManager) {
        eng::LogDeadHandle("GameManager");
        return;
    }
    gameManager->SetArrow(arrowCode_);
    Prepare();
    if (kind_ == Kind::CloseUp) BindCloseButton();
    BindTaps();
    StartAnimations();
    if (CallsChangeImagesOnActivation()) ChangeImagesByFlag();
}

void ViewController::OnTap(const std::string& name, std::function<void()> handler, bool enableChainClick,
                           int uniqueId) {
    ClickEvent::SetOnClickEvent(Named(name), std::move(handler), enableChainClick, uniqueId);
}

void ViewController::BindCloseButton(bool ignoredWhileAnimating) {
    OnTap("ButtonBatsu", [this, ignoredWhileAnimating] {
        if (ignoredWhileAnimating && UserData::isAnimation) return;
        gameManager->HideDetail();
        Sound::PlaySE("pyoko", 1);
    });
}

bool ViewController::PickUp(int itemNumber, const std::string& flagKey, bool checkFlag) {
    if (checkFlag && UserData::GetFlag(flagKey)) return false;
    if (UserData::GetFlag("ItemMax")) {
        gameManager->IsItemMax();
        return false;
    }
    if (!gameManager->GetItem(itemNumber, true)) return false;
    UserData::SetFlag(flagKey, true);
    gameManager->ShowTapText(flagKey);
    return true;
}

bool ViewController::UseSelected(int itemNumber, const std::string& flagKey) {
    if (UserData::selectedItem != itemNumber) {
        gameManager->ShowTapText(flagKey + "Before");
        return false;
    }
    gameManager->UseItem(false);
    UserData::SetFlag(flagKey, true);
    return true;
}
