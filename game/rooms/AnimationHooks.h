#pragma once
// Base of the components whose keyframe clips call a room's methods at marked moments. Each clip
// names the hook that finishes it; a clip that ends or is stopped without calling that hook (a
// missing event, a cut clip) has it run once anyway, so no clip can leave the game locked.
#include <functional>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Components.h"

class AnimationHooks : public eng::Component, public eng::HandlerSource {
public:
    AnimationHooks() { wantsUpdate_ = true; }
    std::function<void()> FindHandler(const std::string& name, int) override;
    void Update(float dt) override;

protected:
    void Hook(const std::string& name, std::function<void()> fn) { hooks_[name] = std::move(fn); }
    // The hook that ends clip; it runs exactly once per playing of that clip.
    void FinishedBy(const std::string& clip, const std::string& hook) { finishers_[clip] = hook; }
    eng::Animator* Animator() const;

private:
    void Watch();
    std::map<std::string, std::function<void()>> hooks_;
    std::map<std::string, std::string> finishers_;
    std::string pending_;  // the clip whose finishing hook has not run yet
    float pendingTime_ = -1;
};
