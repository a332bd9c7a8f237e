#pragma once
// The shape every room and close-up controller shares: set-up steps, the close button and the
// pick-up and use patterns.
#include <string>

#include "game/gamescreen/GameManager.h"
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"

class ViewController : public LayoutController {
public:
    void OnActiveLayout() final;
    // Makes the view match the saved flags; repeatable.
    virtual void ChangeImagesByFlag() {}

protected:
    enum class Kind { Room, CloseUp };
    // ownDictionary: the controller keeps its named objects to itself (room 1 and every close-up);
    // the other rooms leave theirs shared, so views opened over them add to it.
    ViewController(Kind kind, std::string arrowCode, bool ownDictionary);

    virtual NamedObjectsPtr& Dictionary() = 0;
    virtual void Prepare() {}
    virtual void BindTaps() {}
    virtual void StartAnimations() {}
    virtual bool CallsChangeImagesOnActivation() const { return true; }

    eng::ObjRef Named(const std::string& name) { return (*Dictionary())[name]; }
    // Binds a tap on the named object (tap guards apply).
    void OnTap(const std::string& name, std::function<void()> handler, bool enableChainClick = false,
               int uniqueId = 0);
    // Close-ups: "ButtonBatsu" closes the close-up with the button sound.
    void BindCloseButton(bool ignoredWhileAnimating = false);

    // Pick-up: gives item n once under flag key (which is also the tap-text key). False when nothing
    // was given (already taken, or the bag is full and the items-full popup opened).
    bool PickUp(int itemNumber, const std::string& flagKey, bool checkFlag = true);
    // Use: true when item n is selected and was consumed (flag set); otherwise shows key + "Before".
    bool UseSelected(int itemNumber, const std::string& flagKey);

    GameManager* gameManager = nullptr;

private:
    Kind kind_;
    std::string arrowCode_;
    bool ownDictionary_;
};

// Each controller class keeps its own static dictionary of named objects.
template <class Derived>
class ViewControllerOf : public ViewController {
public:
    static NamedObjectsPtr roomGO;

protected:
    using ViewController::ViewController;
    NamedObjectsPtr& Dictionary() override { return roomGO; }
};
template <class Derived>
NamedObjectsPtr ViewControllerOf<Derived>::roomGO = std::make_shared<NamedObjects>();
