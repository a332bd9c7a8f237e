#pragma once
// Base of every screen, view and popup controller: set-up one frame after the object is enabled,
// button handlers by name, and scene changes through the fade.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/framework/MethodTable.h"
#include "game/framework/NameList.h"

class LayoutController : public eng::Component, public eng::HandlerSource, public DeclaresNames {
public:
    void OnEnable() override;
    void OnDisable() override;
    // The controller's set-up; runs in the frame after the object was enabled.
    virtual void OnActiveLayout() {}

    // Fades to black, loads the scene, fades back.
    static void ChangeScene(const std::string& sceneName);

    eng::Object* Find(const std::string& target) const;
    // The placement record (position, rotation, scale, parent) is the object itself here.
    eng::Object* FindTransform(const std::string& target) const { return Find(target); }
    void Show(const std::string& target) const;
    void Hide(const std::string& target) const;

    std::function<void()> FindHandler(const std::string& name, int argument) override;

    // Every name this controller looks up in its view or builds in code (sprites, tap texts,
    // clips). The content checker holds them against the view the controller sits in.
    void DeclareNames(NameList&) override {}

protected:
    // The handlers a view's buttons may name, as one table (MethodTable.h).
    template <class Self> void Handlers(Self* self, MethodTable<std::type_identity_t<Self>> table) {
        BindMethods(self, table,
                    [this](const char* name, std::function<void()> fn) { handlers_[name] = std::move(fn); });
    }
    // A handler that receives the button's argument.
    void RegisterHandler(const std::string& name, std::function<void(int)> fn) { intHandlers_[name] = std::move(fn); }

private:
    eng::Routine Activation();
    std::map<std::string, std::function<void()>> handlers_;
    std::map<std::string, std::function<void(int)>> intHandlers_;
    bool setupPending_ = false;
};
