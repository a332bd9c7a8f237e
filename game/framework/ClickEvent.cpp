/*
 * Runs the actions bound to an object's pointer events, behind locks that swallow taps coming too
 * soon. The ClickEvent functions store an action on the component for their kind of event;
 * MainAction checks the locks and the fade, starts new locks and then runs the stored actions.
 * Each lock is a flag that a routine clears after its wait, and disabling the component ends them
 * all.
 */
#include "game/framework/ClickEvent.h"

#include <SDL.h>

#include "game/framework/BlackOutController.h"

void ClickEventBase::OnEnable() {
    firstClickWait = true;
    firstRoutine_ = StartRoutine(FirstClickLock());
}

void ClickEventBase::OnDisable() {
    StopLocks();
    // A stopped routine never reaches the line that clears its flag. Left set, a flag would go on
    // refusing taps after the component is enabled again.
    firstClickWait = false;
    antiChainClick = false;
    antiHighSpeedClick = false;
}

void ClickEventBase::StopLocks() {
    for (int id : {chainRoutine_, highSpeedRoutine_, firstRoutine_})
        if (id) StopRoutine(id);
    chainRoutine_ = highSpeedRoutine_ = firstRoutine_ = 0;
}

eng::Routine ClickEventBase::FirstClickLock() {
    co_await eng::Seconds{kFirstClickWait};
    firstClickWait = false;
}

eng::Routine ClickEventBase::ChainLock() {
    antiChainClick = true;
    co_await eng::Seconds{kChainWait};
    antiChainClick = false;
}

eng::Routine ClickEventBase::HighSpeedLock() {
    antiHighSpeedClick = true;
    // Counted in frames, not seconds: about 50 ms at 60 frames a second, longer when the game runs
    // slowly.
    for (int i = 0; i < 3; ++i) co_await eng::NextFrame{};
    antiHighSpeedClick = false;
}

void ClickEventBase::MainAction() {
    if (firstClickWait) {
        SDL_Log("初期タップウェイト");
        return;
    }
    if (antiChainClick) {
        SDL_Log("連続タップ防止");
        return;
    }
    if (antiHighSpeedClick) {
        SDL_Log("高速タップ防止");
        return;
    }
    if (BlackOutController::isBlackOuting) {
        SDL_Log("ブラックアウト中のタップ防止");
        return;
    }
    // enableChainClick lifts only this lock; the three-frame lock follows every accepted tap.
    if (!enableChainClick) chainRoutine_ = StartRoutine(ChainLock());
    highSpeedRoutine_ = StartRoutine(HighSpeedLock());
    // Actions may rebind this component's handlers: run a copy.
    auto copy = action;
    for (auto& [id, fn] : copy)
        if (fn) fn();
}

namespace {
template <class T> void Bind(const eng::ObjRef& ref, ClickEvent::Action action, bool enableChainClick, int uniqueId) {
    eng::Object* o = ref.Get();
    if (!o) return;
    // An area the view already gave the object is kept.
    if (!o->GetComponent<eng::HitArea>()) o->AddComponent<eng::HitArea>();
    T* c = o->GetComponent<T>();
    if (!c) c = o->AddComponent<T>();
    // Binding again under the same id replaces the earlier action, while another id adds one
    // beside it. enableChainClick belongs to the component, so the latest binding decides it for
    // all its actions.
    c->action[uniqueId] = std::move(action);
    c->enableChainClick = enableChainClick;
}
}  // namespace

void ClickEvent::SetOnClickEvent(const eng::ObjRef& obj, Action action, bool chain, int id) {
    Bind<OnPointerClickEvent>(obj, std::move(action), chain, id);
}
void ClickEvent::SetOnPressEvent(const eng::ObjRef& obj, Action action, bool chain, int id) {
    Bind<OnPointerPressEvent>(obj, std::move(action), chain, id);
}
void ClickEvent::SetOnReleaseEvent(const eng::ObjRef& obj, Action action, bool chain, int id) {
    Bind<OnPointerUpEvent>(obj, std::move(action), chain, id);
}
void ClickEvent::SetOnEnterEvent(const eng::ObjRef& obj, Action action, bool chain, int id) {
    Bind<OnPointerEnterEvent>(obj, std::move(action), chain, id);
}
void ClickEvent::SetOnExitEvent(const eng::ObjRef& obj, Action action, bool chain, int id) {
    Bind<OnPointerExitEvent>(obj, std::move(action), chain, id);
}
