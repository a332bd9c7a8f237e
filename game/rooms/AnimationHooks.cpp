/*
 * Lets keyframe clips call a room's methods by name, and steps in when a clip stops without its
 * finishing hook. The functions from FindHandler and the updates both call Watch, which notes a
 * running clip that has a finishing hook in pending_. Update runs that hook itself once the noted
 * clip is no longer playing, and Play does so at once when the clip does not start.
 */
#include "game/rooms/AnimationHooks.h"

#include <SDL.h>

#include "game/framework/LayoutController.h"
#include "game/services/UserData.h"

eng::Animator* AnimationHooks::Animator() const {
    return GetObject() ? GetObject()->GetComponent<eng::Animator>() : nullptr;
}

std::function<void()> AnimationHooks::FindHandler(const std::string& name, int) {
    auto it = hooks_.find(name);
    if (it == hooks_.end()) return nullptr;
    return [this, name] {
        Watch();
        auto found = finishers_.find(pending_);
        if (!pending_.empty() && found != finishers_.end() && found->second == name) pending_.clear();
        hooks_[name]();
    };
}

// Notes a clip that has started since the last look.
void AnimationHooks::Watch() {
    // Clips without a finishing hook leave pending_ as it is, so a noted clip cut off by one of
    // them still gets its hook from Update.
    eng::Animator* a = Animator();
    if (!a || !a->IsPlaying() || !finishers_.count(a->CurrentClip())) return;
    // A clip restarted from its beginning counts as a new playing.
    if (a->CurrentClip() != pending_ || a->ClipTime() < pendingTime_) pending_ = a->CurrentClip();
    pendingTime_ = a->ClipTime();
}

void AnimationHooks::Update(float) {
    Watch();
    eng::Animator* a = Animator();
    if (pending_.empty() || (a && a->IsPlaying() && a->CurrentClip() == pending_)) return;
    // Both names are copied first, since clearing pending_ would lose the clip that the log and
    // the hook lookup need.
    std::string clip = pending_, hook = finishers_[clip];
    pending_.clear();
    SDL_Log("animation %s ended without its hook %s; running it now", clip.c_str(), hook.c_str());
    hooks_[hook]();
}

// Repeats the tests of Watch and Update without changing anything, so a change to their conditions
// belongs here too.
bool AnimationHooks::NeedsFrame() const {
    const eng::Animator* a = Animator();
    const bool playing = a && a->IsPlaying();
    // Watch would note a new playing.
    if (playing && finishers_.count(a->CurrentClip()) && (a->CurrentClip() != pending_ || a->ClipTime() < pendingTime_))
        return true;
    // Update would run the finishing hook.
    return !pending_.empty() && !(playing && a->CurrentClip() == pending_);
}

void AnimationHooks::Play(const std::string& trigger) {
    const std::string& clip = triggerClips_[trigger];
    eng::Animator* a = Animator();
    if (a) a->SetTrigger(trigger);
    // Relies on SetTrigger switching clips at once; a clip that began only a frame later would
    // count as unable to play.
    if (a && a->IsPlaying() && a->CurrentClip() == clip) return;
    auto hook = finishers_.find(clip);
    SDL_Log("animation %s (trigger %s) cannot play; going on without it", clip.c_str(), trigger.c_str());
    if (hook != finishers_.end()) hooks_[hook->second]();
}

void AnimationHooks::LeaveForTheVideoGate() {
    UserData::isAnimation.Release(this);
    // leaving_ is not reset, so later calls still release the hold but do not ask for the scene
    // again.
    if (leaving_) return;
    leaving_ = true;
    LayoutController::ChangeScene("MovieAdBeforeScene");
}

void AnimationHooks::OnDestroy() {
    UserData::isAnimation.Release(this);
    pending_.clear();
}
