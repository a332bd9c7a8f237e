#pragma once
// The shape every room and close-up controller shares: the activation steps with hooks at the
// points rooms need, one tap table that binds the taps and declares their names, visuals by flag
// as a list of rules, the close button, the pick-up and use patterns, blocking animations and
// sprites from the shared atlases. docs/rooms.md shows how a room is written.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"
#include "game/gamescreen/GameManager.h"
#include "game/gamescreen/SharedAtlas.h"
#include "game/rooms/FlagRule.h"

struct TapOptions {
    bool chain = false;              // quick repeated taps on the same object are accepted
    int uniqueId = 0;                // one object bound twice keeps one action per id
    bool waitsForAnimation = false;  // ignored while UserData::isAnimation is set
};

// One row of a controller's tap table: the object, what a tap on it does, and how it is guarded.
struct Tap {
    std::string name;
    std::function<void()> handler;
    TapOptions options = {};
};
using TapTable = std::vector<Tap>;

class ViewController : public LayoutController {
public:
    enum class Kind { Room, CloseUp };
    enum class Keeps { SharedDictionary, OwnDictionary };
    enum class CloseButton { Always, NotWhileAnimating };
    // What kind of view a controller drives. Rooms share their dictionary with the views opened over
    // them (room 1 keeps its own); close-ups keep their own and bind "ButtonBatsu" first.
    struct Shape {
        Kind kind;
        std::string arrowCode;
        Keeps dictionary;
        CloseButton close = CloseButton::Always;
    };
    static Shape Room(std::string arrowCode, Keeps d = Keeps::SharedDictionary) {
        return {Kind::Room, std::move(arrowCode), d};
    }
    static Shape CloseUp(CloseButton close = CloseButton::Always) {
        return {Kind::CloseUp, "", Keeps::OwnDictionary, close};
    }

    // The activation steps, in order: BeforeActivation, isDetail, gather the named objects (and
    // start a fresh shared dictionary for own ones), find the game screen, SetArrow, Prepare, bind
    // the close button and the tap table, StartAnimations, ChangeImagesByFlag, AfterChangeImages.
    void OnActiveLayout() final;
    // Applies the flag rules in order (a later rule wins); repeatable; only reads flags.
    void ChangeImagesByFlag();
    // The tap table, the names of the flag rules and MoreNames.
    void DeclareNames(NameList& names) final;

protected:
    explicit ViewController(Shape shape);

    // Hooks of the activation, each empty unless a view needs it.
    virtual void BeforeActivation() {}  // before anything else (room 2 sends its analytics event)
    virtual void Prepare() {}           // after SetArrow, before the taps are bound
    virtual TapTable Taps() { return {}; }
    virtual void StartAnimations() {}  // after the taps, before the visuals by flag
    virtual FlagRules Rules() { return {}; }
    virtual void AfterChangeImages() {}  // last (the glass starts the leaf's drift)
    // Names that code looks up or builds beyond the tap table and the rules: objects reached with
    // Named, sprite names, tap-text keys, clips.
    virtual void MoreNames(NameList&) {}

    virtual NamedObjectsPtr& Dictionary() = 0;
    // The named object of the view. A name the controller does not declare is logged as
    // "undeclared name: ..." (play scripts fail on it), since the content checker cannot see it.
    eng::ObjRef Named(const std::string& name);

    // Runs an animation that holds UserData::isAnimation from now on; its hold is given back when
    // the animation completes (then onDone runs) or is killed, with this view (to which it is
    // bound) or with an object it moves. The animation's own OnComplete is replaced by onDone.
    void PlayBlocking(eng::Tween animation, std::function<void()> onDone = {});

    // Puts sprite spriteName of the shared atlas on the named object.
    void SetSprite(const std::string& object, SharedAtlas atlas, const std::string& spriteName,
                   SpriteSize size = SpriteSize::Native);

    // Pick-up: gives item n once under flag key (which is also the tap-text key). False when nothing
    // was given (already taken, or the bag is full and the items-full popup opened).
    bool PickUp(int itemNumber, const std::string& flagKey, bool checkFlag = true);
    // Use: true when item n is selected and was consumed (flag key set). Otherwise false, and the
    // tap text missText is shown (by default key + "Before"; kNoMissText: none) after onMiss runs.
    static constexpr const char* kNoMissText = "";
    bool UseSelected(int itemNumber, const std::string& flagKey, const char* missText = nullptr,
                     const std::function<void()>& onMiss = {});
    // The close button's action: back to the room, with the button sound.
    void Close();
    // The named object stops taking taps for the life of this view (its hit area is removed);
    // objects that fade out but stay active use it so taps reach what lies under them.
    void RemoveTapArea(const std::string& name);

    void OnDestroy() override;

    GameManager* gameManager = nullptr;

private:
    void Bind(const Tap& tap);
    eng::Routine ReleaseWhenKilled(eng::Tween animation, std::shared_ptr<bool> hold);
    void GiveBack(const std::shared_ptr<bool>& hold);
    Shape shape_;
    std::set<std::string> declared_;
    bool declaredKnown_ = false;
    std::set<std::shared_ptr<bool>> holds_;  // one for each blocking animation running
};

// Each controller class keeps its own static dictionary of named objects. Base is ViewController,
// or a mechanism built on it (a lock): class DetailDoorQuestController
//     : public ViewControllerOf<DetailDoorQuestController, CyclingPanelLockController>
template <class Derived, class Base = ViewController> class ViewControllerOf : public Base {
public:
    static NamedObjectsPtr roomGO;

protected:
    using Base::Base;
    NamedObjectsPtr& Dictionary() override { return roomGO; }
};
template <class Derived, class Base>
NamedObjectsPtr ViewControllerOf<Derived, Base>::roomGO = std::make_shared<NamedObjects>();
