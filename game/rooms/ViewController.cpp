/*
 * Drives a room or close-up from the tap table and flag rules that its derived class supplies.
 * Activation gathers the named objects, binds the taps and applies the rules; DeclareNames reads
 * the same tables to learn which names Named should expect. PickUp and UseSelected set flags but
 * leave the picture alone, so callers refresh it with ChangeImagesByFlag. Blocking animations each
 * put their own hold on UserData::isAnimation, given back when they complete, are killed or go
 * with the view.
 */
#include "game/rooms/ViewController.h"

#include <SDL.h>
#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/World.h"
#include "game/framework/ClickEvent.h"
#include "game/services/Sound.h"
#include "game/services/UserData.h"

ViewController::ViewController(Shape shape) : shape_(std::move(shape)) {}

void ViewController::OnActiveLayout() {
    BeforeActivation();
    UserData::isDetail = shape_.kind == Kind::CloseUp;
    ObjectController::GetAllGameObject(GetObject());
    // Takes the dictionary just gathered. This has to come before HideDictionary, which starts a
    // fresh shared one, and before the first lookup through Named.
    Dictionary() = ObjectController::ObjectGO();
    if (shape_.dictionary == Keeps::OwnDictionary) ObjectController::HideDictionary();
    gameManager = GameManager::Find();
    // Stops before any tap is bound, because PickUp, UseSelected and Close use gameManager without
    // checking it.
    if (!gameManager) {
        eng::LogDeadHandle("GameManager");
        return;
    }
    gameManager->SetArrow(shape_.arrowCode);
    Prepare();
    if (shape_.kind == Kind::CloseUp)
        Bind({"ButtonBatsu",
              [this] { Close(); },
              {.waitsForAnimation = shape_.close == CloseButton::NotWhileAnimating}});
    for (const Tap& tap : Taps()) Bind(tap);
    StartAnimations();
    ChangeImagesByFlag();
    AfterChangeImages();
}

namespace {
void MakeOpaque(const eng::ObjRef& o) {
    constexpr eng::Color kWhite{1, 1, 1, 1};
    if (auto* s = o.Component<eng::Sprite>())
        s->color = kWhite;
    else if (auto* r = o.Component<eng::ColorRect>())
        r->color = kWhite;
    else if (auto* t = o.Component<eng::Text>())
        t->color = kWhite;
}
}  // namespace

// Nothing is undone when a rule stops applying: its steps are merely not run again.
void ViewController::ChangeImagesByFlag() {
    using A = FlagRule::Action;
    for (const FlagRule& rule : Rules()) {
        if (!rule.Applies()) continue;
        for (const FlagRule::Step& step : rule.Steps()) {
            // Code steps have no object name, and passing an empty one to Named would log it as
            // undeclared.
            eng::ObjRef o = step.object.empty() ? eng::ObjRef() : Named(step.object);
            switch (step.action) {
                case A::Show: o.SetActive(true); break;
                case A::Hide: o.SetActive(false); break;
                case A::Sprite: SetSprite(step.object, step.atlas, step.sprite); break;
                case A::Place:
                    if (eng::Object* p = o.Get()) p->position = step.value;
                    break;
                case A::PlaceKeepingZ:
                    if (eng::Object* p = o.Get()) p->position = {step.value.x, step.value.y, p->position.z};
                    break;
                case A::Scale:
                    if (eng::Object* p = o.Get()) p->scale = step.value;
                    break;
                case A::Opaque: MakeOpaque(o); break;
                case A::Code: step.code(); break;
            }
        }
    }
}

// Builds the tables just to read their names and runs none of the handlers, so Taps and Rules
// should have no side effects.
void ViewController::DeclareNames(NameList& names) {
    if (shape_.kind == Kind::CloseUp) names.Objects({"ButtonBatsu"}).Clips({"pyoko"});
    for (const Tap& tap : Taps()) names.objects.push_back(tap.name);
    for (const FlagRule& rule : Rules())
        for (const FlagRule::Step& step : rule.Steps()) {
            if (!step.object.empty()) names.objects.push_back(step.object);
            if (step.action == FlagRule::Action::Sprite)
                names.sprites.emplace_back(SharedAtlasPath(step.atlas), step.sprite);
        }
    MoreNames(names);
}

eng::ObjRef ViewController::Named(const std::string& name) {
    // Filled on the first lookup, not in the constructor, where virtual calls such as Taps would
    // not reach the derived class.
    if (!declaredKnown_) {
        declaredKnown_ = true;
        NameList names;
        DeclareNames(names);
        declared_.insert(names.objects.begin(), names.objects.end());
    }
    if (!declared_.count(name)) {
        declared_.insert(name);  // once per name and view
        int status = 0;
        // The demangled name is allocated with malloc, hence free as the deleter. On failure the
        // raw type name is logged.
        std::unique_ptr<char, void (*)(void*)> type(
            abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
        SDL_Log("undeclared name: %s looks up %s", status == 0 ? type.get() : typeid(*this).name(), name.c_str());
    }
    return (*Dictionary())[name];
}

void ViewController::Bind(const Tap& tap) {
    std::function<void()> handler = tap.handler;
    // The flag is tested when the tap comes, not when it is bound. The wrapper copies the handler
    // because the table row is gone by then.
    if (tap.options.waitsForAnimation)
        handler = [handler] {
            if (!UserData::isAnimation) handler();
        };
    ClickEvent::SetOnClickEvent(Named(tap.name), std::move(handler), tap.options.chain, tap.options.uniqueId);
}

void ViewController::Close() {
    gameManager->HideDetail();
    Sound::PlaySE("pyoko", 1);
}

void ViewController::PlayBlocking(eng::Tween animation, std::function<void()> onDone) {
    // An empty tween takes no hold, and onDone is not run for it.
    if (!animation) return;
    // Each animation holds the game on its own, so that one ending leaves the others' holds.
    auto hold = std::make_shared<bool>(false);
    // The bool's address identifies the holder and its value is not used. The shared pointers keep
    // that address from being reused while the callback or the routine may still release it.
    UserData::isAnimation.Hold(hold.get());
    holds_.insert(hold);
    animation.BindTo(GetObject());
    animation.OnComplete([this, hold, onDone = std::move(onDone)] {
        // Given back before onDone, which may then start the next blocking animation with a hold
        // of its own.
        GiveBack(hold);
        if (onDone) onDone();
    });
    StartRoutine(ReleaseWhenKilled(animation, hold));
}

// Runs twice for an animation that completes, from OnComplete and again from ReleaseWhenKilled, so
// both steps must accept a hold already given back, as erase does.
void ViewController::GiveBack(const std::shared_ptr<bool>& hold) {
    UserData::isAnimation.Release(hold.get());
    holds_.erase(hold);
}

// The parameters are taken by value because the coroutine goes on after PlayBlocking returns, when
// references to its locals would dangle.
eng::Routine ViewController::ReleaseWhenKilled(eng::Tween animation, std::shared_ptr<bool> hold) {
    // Killed before its end with an object of another view it moves: it no longer holds the game.
    while (animation.IsActive()) co_await eng::NextFrame{};
    GiveBack(hold);
}

void ViewController::OnDestroy() {
    // Killed with the view before their end: its animations no longer hold the game, nor does
    // the view itself (room 1's door).
    for (const auto& hold : holds_) UserData::isAnimation.Release(hold.get());
    // Cleared after the loop, since calling GiveBack inside it would erase from the set being
    // walked.
    holds_.clear();
    UserData::isAnimation.Release(this);
}

void ViewController::SetSprite(const std::string& object, SharedAtlas atlas, const std::string& spriteName,
                               SpriteSize size) {
    ::SetSprite(Named(object), GameManager::Atlas(atlas), spriteName, size);
}

// With checkFlag false, a flag already set does not stop the item from being given again.
bool ViewController::PickUp(int itemNumber, const std::string& flagKey, bool checkFlag) {
    if (checkFlag && UserData::GetFlag(flagKey)) return false;
    if (UserData::GetFlag("ItemMax")) {
        gameManager->IsItemMax();
        return false;
    }
    if (!gameManager->GetItem(itemNumber, true)) return false;
    // Set only once the item was really given, so a refused pick-up can be tried again.
    UserData::SetFlag(flagKey, true);
    gameManager->ShowTapText(flagKey);
    return true;
}

bool ViewController::UseSelected(int itemNumber, const std::string& flagKey, const char* missText,
                                 const std::function<void()>& onMiss) {
    if (UserData::selectedItem != itemNumber) {
        if (onMiss) onMiss();
        // Null and empty differ: for the key "UseItemHairTonic", null shows
        // "UseItemHairTonicBefore", while an empty text shows nothing.
        const std::string text = missText ? missText : flagKey + "Before";
        if (!text.empty()) gameManager->ShowTapText(text);
        return false;
    }
    gameManager->UseItem(false);
    UserData::SetFlag(flagKey, true);
    return true;
}

void ViewController::RemoveTapArea(const std::string& name) {
    if (eng::Object* o = Named(name).Get()) o->RemoveComponent<eng::HitArea>();
}
