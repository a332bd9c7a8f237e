#pragma once
// Base of the components whose keyframe clips call a room's methods at marked moments. Each clip
// names the hook that finishes it; a clip that ends or is stopped without calling that hook (a
// missing event, a cut clip) has it run once anyway, so no clip can leave the game locked.
#include <functional>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Components.h"
#include "game/framework/MethodTable.h"

class AnimationHooks : public eng::Component, public eng::HandlerSource {
public:
    AnimationHooks() { wantsUpdate_ = true; }
    std::function<void()> FindHandler(const std::string& name, int) override;
    void Update(float dt) override;
    // While a clip with a finishing hook starts, or one ended without calling it.
    bool NeedsFrame() const override;
    // A clip cut off with its view no longer holds the game (hooks hold it with this as holder).
    void OnDestroy() override;
    // Starts the clip of trigger. A clip that cannot play (missing, malformed, no animator) has
    // its finishing hook run at once, so the game goes on as after the clip.
    void Play(const std::string& trigger);

protected:
    // The hooks the clips may call, as one table (MethodTable.h).
    template <class Self> void Hooks(Self* self, MethodTable<std::type_identity_t<Self>> table) {
        BindMethods(self, table, [this](const char* name, std::function<void()> fn) { hooks_[name] = std::move(fn); });
    }
    // The hook that ends the clip started by trigger; it runs exactly once per playing of it.
    void FinishedBy(const std::string& trigger, const std::string& clip, const std::string& hook) {
        finishers_[clip] = hook;
        triggerClips_[trigger] = clip;
    }
    eng::Animator* Animator() const;
    // A lost fight's clip lets go of the game and the scene changes to the video gate: once,
    // however often the clip calls it.
    void LeaveForTheVideoGate();

private:
    void Watch();
    std::map<std::string, std::function<void()>> hooks_;
    std::map<std::string, std::string> finishers_;     // clip -> hook
    std::map<std::string, std::string> triggerClips_;  // trigger -> clip
    std::string pending_;                              // the clip whose finishing hook has not run yet
    float pendingTime_ = -1;
    bool leaving_ = false;
};
