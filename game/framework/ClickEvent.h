/*
 * Declares one component type per pointer kind over a common base, and static functions that
 * attach them to objects. OnPointer leads to MainAction, which checks the lock flags before
 * running the action map. Since each kind has its own component, it also has its own locks and
 * actions: a press does not lock the release on the same object.
 */
#pragma once
// Taps on scene objects: event components that filter taps (start lock, same-object lock,
// three-frame lock, fade) before running their bound actions.
#include <functional>
#include <map>

#include "engine/core/Components.h"
#include "engine/core/Object.h"

class ClickEventBase : public eng::Component {
public:
    static constexpr float kChainWait = 1.0f;       // same object again
    static constexpr float kFirstClickWait = 0.3f;  // after becoming active

    // Keyed by the id given at binding, which also sets the running order.
    std::map<int, std::function<void()>> action;
    // True leaves out only the one-second lock; the three-frame lock still applies.
    bool enableChainClick = false;
    bool antiChainClick = false;
    bool antiHighSpeedClick = false;
    bool firstClickWait = false;

    void OnEnable() override;
    void OnDisable() override;
    void MainAction();
    // Several of these components can sit on one object, and each answers only to its own kind.
    bool HandlesPointer(eng::PointerKind k) const override { return k == kind_; }
    void OnPointer(eng::PointerKind) override { MainAction(); }

protected:
    explicit ClickEventBase(eng::PointerKind kind) : kind_(kind) {}

private:
    eng::Routine ChainLock();
    eng::Routine HighSpeedLock();
    eng::Routine FirstClickLock();
    void StopLocks();
    eng::PointerKind kind_;
    // Routine ids kept so that OnDisable can stop them; 0 means none.
    int chainRoutine_ = 0, highSpeedRoutine_ = 0, firstRoutine_ = 0;
};

// The kinds are separate types because binding finds an existing component by its type.
class OnPointerClickEvent : public ClickEventBase {
public:
    OnPointerClickEvent() : ClickEventBase(eng::PointerKind::Click) {}
};
class OnPointerPressEvent : public ClickEventBase {
public:
    OnPointerPressEvent() : ClickEventBase(eng::PointerKind::Down) {}
};
class OnPointerUpEvent : public ClickEventBase {
public:
    OnPointerUpEvent() : ClickEventBase(eng::PointerKind::Up) {}
};
class OnPointerEnterEvent : public ClickEventBase {
public:
    OnPointerEnterEvent() : ClickEventBase(eng::PointerKind::Enter) {}
};
class OnPointerExitEvent : public ClickEventBase {
public:
    OnPointerExitEvent() : ClickEventBase(eng::PointerKind::Exit) {}
};

class ClickEvent {
public:
    using Action = std::function<void()>;
    // Binding twice with the default id replaces the first action. Give different ids to keep
    // both.
    static void SetOnClickEvent(const eng::ObjRef& obj, Action action, bool enableChainClick = false, int uniqueId = 0);
    static void SetOnPressEvent(const eng::ObjRef& obj, Action action, bool enableChainClick = false, int uniqueId = 0);
    static void SetOnReleaseEvent(const eng::ObjRef& obj, Action action, bool enableChainClick = false,
                                  int uniqueId = 0);
    static void SetOnEnterEvent(const eng::ObjRef& obj, Action action, bool enableChainClick = false, int uniqueId = 0);
    static void SetOnExitEvent(const eng::ObjRef& obj, Action action, bool enableChainClick = false, int uniqueId = 0);
};
