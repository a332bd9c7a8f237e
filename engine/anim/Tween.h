#pragma once
// Tweens and sequences bound to the objects they animate.
//
//   auto seq = eng::Sequence::Create(view);          // bound to the view: dies with it
//   seq.OnStart([] { ... });
//   seq.InsertCallback(1.0f, [] { ... });
//   seq.Append(eng::Tween::LocalMove(cat, {0, 50, -18}, 0.5f).SetDelay(1.0f));
//   seq.Join(eng::Tween::Fade(shadow, 0, 0.5f));
//   seq.OnComplete([] { ... });
//
// A tween plays as soon as it is made (Pause() holds it) and is first advanced in the tween phase
// of the frame it was made in, or of the next frame when made inside a tween or animator callback.
// It reads its start value when it starts, after its delay. A tween is killed with any object it is
// bound to (its target, a sequence's targets, BindTo objects), at the moment World::Destroy is
// called, and none of its callbacks run after that. Completed and killed tweens are discarded;
// their handles stay safe to use and do nothing.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

class Animator;

namespace tween_detail {
struct Node;
struct SeqNode;
}  // namespace tween_detail

enum class RotateMode {
    Shortest,   // the short way round: 350 -> 10 turns 20 degrees
    FullTurns,  // the values as given: 0 -> 360 is one whole turn
};

class Tween {
public:
    Tween() = default;  // an empty handle: every call does nothing

    // Builders. A dead target gives an empty handle (logged).
    static Tween LocalMove(ObjRef target, Vec3 to, float duration);
    static Tween LocalRotate(ObjRef target, float toDegrees, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween Scale(ObjRef target, Vec3 to, float duration);
    // The alpha of the target's Sprite colour, else its ColorRect's, else its Text's.
    static Tween Fade(ObjRef target, float toAlpha, float duration);
    // Any float through a getter and a setter, bound to owner (an empty owner binds nothing).
    static Tween Float(ObjRef owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration);
    // Waits, then runs fn (may be empty); bound to owner.
    static Tween Delay(ObjRef owner, float seconds, std::function<void()> fn = {});

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count -1 loops for ever; each loop restarts from the values the first loop started from.
    Tween& SetLoops(int count);
    // Runs on unscaled time (ignores World::timeScale).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnStart(std::function<void()> fn);     // once, when it starts after its delay
    Tween& OnComplete(std::function<void()> fn);  // once, after the last loop
    Tween& BindTo(ObjRef object);                 // also killed when object is destroyed
    // Holds still while any object it is bound to is inactive in the hierarchy, and goes on where
    // it was once they are shown again. Off by default: tweens run on while their object is hidden.
    Tween& PauseWhileHidden(bool pause = true);

    void Play();
    void Pause();
    // complete: jump every value to its end and run OnComplete (no other callback) first.
    void Kill(bool complete = false);
    bool IsActive() const;   // neither killed nor completed
    bool IsPlaying() const;  // active and not paused
    float Duration() const;  // one loop, without the delay; 0 for an empty handle
    explicit operator bool() const { return IsActive(); }

protected:
    explicit Tween(std::shared_ptr<tween_detail::Node> node);
    // Hands a new node to the system of bindTo's world (else the current world's), bound to it.
    static Tween Register(Object* bindTo, std::shared_ptr<tween_detail::Node> node);
    std::shared_ptr<tween_detail::Node> Lock() const;
    std::weak_ptr<tween_detail::Node> node_;
    friend class Sequence;
    friend class AnimationSystem;
};

// A timeline of tweens and callbacks. Positions follow the usual rules: Append places a tween at
// the current end plus its own delay; Join at the position of the tween placed just before plus
// its own delay; Insert at the given time plus its delay; callbacks at their time (a callback past
// the end lengthens the sequence). Items can be added until the sequence starts.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create(ObjRef bindTo = {});

    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);
    Sequence& Insert(float atTime, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int count) {
        Tween::SetLoops(count);
        return *this;
    }
    Sequence& SetUnscaled(bool unscaled = true) {
        Tween::SetUnscaled(unscaled);
        return *this;
    }
    Sequence& OnStart(std::function<void()> fn) {
        Tween::OnStart(std::move(fn));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }
    Sequence& BindTo(ObjRef object) {
        Tween::BindTo(std::move(object));
        return *this;
    }
    Sequence& PauseWhileHidden(bool pause = true) {
        Tween::PauseWhileHidden(pause);
        return *this;
    }
    Sequence& SetEase(Ease) = delete;  // a sequence's timeline is linear; ease its tweens

private:
    using Tween::Tween;
    static bool Nest(tween_detail::SeqNode* seq, const std::shared_ptr<tween_detail::Node>& child, double atTime);
};

// The per-world system that steps the tweens, then the keyframe animators, after the delayed
// calls of each frame.
class AnimationSystem : public FrameSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;

    // Each world makes its own in its constructor and drops it first in its destructor (no
    // callbacks run).
    static AnimationSystem* Of(const World* world);  // nullptr for no world
    static AnimationSystem* Current();               // of CurrentWorld()

    void Step(float scaledDt, float unscaledDt) override;
    void OnObjectDestroyed(Object* object) override;
    // A tween or an animation would move in the next frame (paused or hidden ones hold still).
    bool NeedsFrame() const override;

    // Kills every tween bound to object; returns how many.
    int KillBoundTo(Object* object, bool complete = false);
    void KillAll();
    size_t ActiveCount() const;  // running or paused top-level tweens and sequences
    bool Stepping() const { return stepping_; }

private:
    friend class Tween;
    friend class Sequence;
    friend class Animator;
    friend struct tween_detail::Node;
    void Add(const std::shared_ptr<tween_detail::Node>& node);
    void Bind(tween_detail::Node* root, Object* object);
    void Kill(tween_detail::Node& root);
    void Compact();
    void AddAnimator(Animator* a);
    void RemoveAnimator(Animator* a);

    World& world_;
    std::vector<std::shared_ptr<tween_detail::Node>> nodes_;  // top-level, in creation order
    std::vector<Animator*> animators_;
    std::unordered_map<Object*, int> bound_;  // objects live nodes are bound to: the fast path of
                                              // OnObjectDestroyed, which runs for every object
    bool stepping_ = false;
    bool dirty_ = false;
};

}  // namespace eng
