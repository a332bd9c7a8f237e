/*
 * Runs tweens, sequences and animators frame by frame. The Tween factories build a node, hand it
 * to an AnimationSystem that owns it, and return a weak handle. Step adds frame time to each
 * running root and calls AdvanceTo, which handles start, loops and completion and calls Apply for
 * the values. A sequence is itself a node whose Apply advances its children, so only roots are
 * stepped. A kill just marks a root; Compact removes it, after the step if one is under way.
 */
#include "engine/anim/Tween.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Components.h"

namespace eng {

namespace tween_detail {

// Frame times are sums of float steps: a time within this of a mark has reached it.
constexpr double kEps = 1e-5;

// raw serves as the identity to compare and as the key of bound_; ref tells whether raw may still
// be dereferenced, so test it first.
struct Binding {
    Object* raw;
    std::weak_ptr<Object> ref;
};

// A timeline that may be a root or sit inside a sequence. Pause, time scale, killing and bindings
// count on the root alone; a nested node receives its time from its parent.
struct Node {
    AnimationSystem* system = nullptr;
    Node* parent = nullptr;  // the sequence holding it
    double duration = 0;     // one loop
    double delay = 0;
    int loops = 1;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool pauseWhileHidden = false;
    bool playing = true;
    bool killed = false;
    // Reset leaves this set, so Startup and onStart run once, while a nested tween's onComplete
    // runs again on each pass of its sequence.
    bool started = false;
    bool completed = false;
    bool silent = false;  // on a root being completed by Kill(true): no callbacks
    double elapsed = 0;   // a root's played time, delay included
    int loopIndex = 0;
    std::function<void()> onStart, onComplete;
    std::vector<Binding> binds;  // a root's: its own and every nested tween's

    virtual ~Node() = default;
    virtual void Startup() {}
    // Sets the values at a time of the current loop; atEnd: exactly the end values.
    virtual void Apply(double local, bool atEnd) = 0;
    // Back to the values the first loop started from.
    virtual void Rewind() {}
    virtual bool IsSequence() const { return false; }

    Node* Root() {
        Node* n = this;
        while (n->parent) n = n->parent;
        return n;
    }
    bool Dead() { return Root()->killed; }
    // Returns false when the tree is dead, whether through this callback or before it. Callers
    // must then stop at once and touch no more values.
    bool Fire(const std::function<void()>& fn) {
        if (fn && !Root()->silent) {
            auto copy = fn;  // the callback may replace or drop the stored one
            copy();
        }
        return !Dead();
    }
    // Played time of all loops without the delay: 0.5 seconds with 3 loops gives 1.5. A count of 0
    // is treated as 1.
    double Full() const { return loops < 0 ? std::numeric_limits<double>::infinity() : duration * std::max(loops, 1); }
    void Reset() {
        Rewind();
        loopIndex = 0;
        completed = false;
    }

    // Moves the timeline forward to t (since the start, delay excluded). false when a callback
    // killed the tree.
    bool AdvanceTo(double t) {
        if (completed) return true;
        // The flag is set before the callback, so a Kill(true) from within onStart, which enters
        // AdvanceTo again, does not start the node twice.
        if (!started) {
            started = true;
            Startup();
            if (!Fire(onStart)) return false;
        }
        // Handled apart because Apply divides by the duration, and an endless loop of no length
        // would keep the loop below from finishing. t and the loop count play no part here.
        if (duration <= kEps) {
            Apply(duration, true);
            if (Dead()) return false;
            if (loops < 0) return true;  // a zero-length endless loop just holds its end
            completed = true;
            return Fire(onComplete);
        }
        // A long frame can pass several loops. With duration 1, 3 loops and t = 2.3, the first two
        // are each finished and rewound, then the third is applied at 0.3.
        for (;;) {
            double local = t - loopIndex * duration;
            bool lastLoop = loops >= 0 && loopIndex >= loops - 1;
            // A loop ends on the frame that reaches its end; the next begins on a later frame.
            if (!lastLoop && local > duration + kEps) {
                Apply(duration, true);
                if (Dead()) return false;
                ++loopIndex;
                Rewind();
                // Rewinding can run a Float tween's setter, which is caller code and may kill the
                // tree.
                if (Dead()) return false;
                continue;
            }
            // Being within kEps of the end counts as the end, so the exact target is written
            // instead of a value just short of it.
            bool atEnd = local >= duration - kEps;
            Apply(std::clamp(local, 0.0, duration), atEnd);
            if (Dead()) return false;
            if (lastLoop && atEnd) {
                completed = true;
                return Fire(onComplete);
            }
            return true;
        }
    }
};

enum class Prop { Move, Rotate, Scale, Fade, Float, Delay };

// One type for all single-value tweens. Rotate, Fade and Float use index 0 of the arrays; Move and
// Scale use all three.
struct PropNode : Node {
    Prop prop = Prop::Delay;
    Object* target = nullptr;  // alive while the tween is: the system kills it with the object
    float to[3] = {0, 0, 0};
    float from[3] = {0, 0, 0};
    float end = 0;  // rotation: where the short way ends
    RotateMode mode = RotateMode::Shortest;
    float* alpha = nullptr;
    std::function<float()> getter;
    std::function<void(float)> setter;

    // Start values are read on the first advance, not at creation, so a delayed or sequenced tween
    // begins from whatever earlier animation left behind.
    void Startup() override {
        switch (prop) {
            case Prop::Move:
                from[0] = target->position.x;
                from[1] = target->position.y;
                from[2] = target->position.z;
                break;
            case Prop::Scale:
                from[0] = target->scale.x;
                from[1] = target->scale.y;
                from[2] = target->scale.z;
                break;
            case Prop::Rotate: {
                from[0] = target->rotation;
                float delta = to[0] - from[0];
                if (mode == RotateMode::Shortest) {
                    // fmod keeps the sign, so the result may still be the long way round. From 350
                    // to 10 the difference is -340, which becomes 20, and end is 370. Exactly -180
                    // turns into 180.
                    delta = std::fmod(delta, 360.0f);
                    if (delta > 180) delta -= 360;
                    if (delta <= -180) delta += 360;
                }
                end = from[0] + delta;
                break;
            }
            case Prop::Fade:
                // The first component found wins, in this order. With none, alpha stays null and
                // Set writes nothing, yet the tween still runs its time and completes.
                if (auto* s = target->GetComponent<Sprite>())
                    alpha = &s->color.a;
                else if (auto* r = target->GetComponent<ColorRect>())
                    alpha = &r->color.a;
                else if (auto* tx = target->GetComponent<Text>())
                    alpha = &tx->color.a;
                else
                    SDL_Log("tween: %s has no sprite, rectangle or text to fade", target->Name().c_str());
                if (alpha) from[0] = *alpha;
                break;
            case Prop::Float:
                // Without a getter the tween starts from 0.
                if (getter) from[0] = getter();
                break;
            case Prop::Delay: break;
        }
    }

    void Set(const float* v) {
        switch (prop) {
            case Prop::Move: target->position = {v[0], v[1], v[2]}; break;
            case Prop::Scale: target->scale = {v[0], v[1], v[2]}; break;
            case Prop::Rotate: target->rotation = v[0]; break;
            case Prop::Fade:
                if (alpha) *alpha = v[0];
                break;
            case Prop::Float:
                if (setter) setter(v[0]);
                break;
            case Prop::Delay: break;
        }
    }

    void Apply(double local, bool atEnd) override {
        if (prop == Prop::Delay) return;
        float v[3];
        if (atEnd) {
            std::copy(to, to + 3, v);  // the short way's end equals the target angle mod 360
        } else {
            // The division is sound because AdvanceTo sends durations up to kEps here with atEnd
            // set, which takes the other branch.
            float e = EaseValue(ease, static_cast<float>(local / duration));
            // Between start and finish a rotation heads for end: from 350 to 10 the angle climbs
            // towards 370, and the last write then stores 10.
            float goal0 = prop == Prop::Rotate ? end : to[0];
            v[0] = from[0] + (goal0 - from[0]) * e;
            v[1] = from[1] + (to[1] - from[1]) * e;
            v[2] = from[2] + (to[2] - from[2]) * e;
        }
        Set(v);
    }

    // Before Startup, from holds only zeros, and writing those would move the object.
    void Rewind() override {
        if (started && prop != Prop::Delay) Set(from);
    }
};

struct SeqNode : Node {
    struct Item {
        // Seconds from the start of the sequence, with the child's former delay already added.
        double at;
        std::shared_ptr<Node> node;  // or a callback
        std::function<void()> fn;
        bool fired = false;
    };
    std::vector<Item> items;  // by position; equal positions keep the order they were added in
    // Where Join puts the next tween: the start of the item or interval placed last.
    double lastPlaced = 0;

    bool IsSequence() const override { return true; }

    // upper_bound finds the spot after equal positions, so of two callbacks at one time the first
    // added runs first.
    void Place(Item item) {
        auto pos =
            std::upper_bound(items.begin(), items.end(), item.at, [](double at, const Item& i) { return at < i.at; });
        items.insert(pos, std::move(item));
    }

    void Apply(double local, bool atEnd) override {
        // The caller may be up to kEps short of the end; snapping to the full duration gives the
        // last children their whole time.
        if (atEnd) local = duration;
        for (size_t i = 0; i < items.size(); ++i) {
            Item& it = items[i];
            // Items are sorted by position, so the first one still ahead ends the walk.
            if (local + kEps < it.at) break;
            if (it.node) {
                // A child gets the time since its own start: at 1.2 a child placed at 1.0 advances
                // to 0.2. Items passed in one long frame catch up in order, and a false result
                // means the tree is dead.
                if (!it.node->completed && !it.node->AdvanceTo(std::max(0.0, local - it.at))) return;
            } else if (!it.fired) {
                // Marked even during a silent completion, where Fire skips the callback itself.
                it.fired = true;
                if (!Fire(it.fn)) return;
            }
        }
    }

    void Rewind() override {
        // Latest first, so that of several tweens on one value the earliest start value wins.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->node) {
                // A child not yet started has no start values to go back to.
                if (it->node->started) it->node->Reset();
            } else {
                it->fired = false;
            }
        }
    }
};

}  // namespace tween_detail

using tween_detail::kEps;
using tween_detail::Node;
using tween_detail::PropNode;
using tween_detail::SeqNode;

namespace {

// Prefers the world of the object and falls back to the current one, which is how tweens without
// an owner find a system. The result can be null.
AnimationSystem* SystemFor(const Object* o) {
    AnimationSystem* t = o ? AnimationSystem::Of(o->GetWorld()) : nullptr;
    if (!t) t = AnimationSystem::Current();
    if (!t) SDL_Log("tween: no tween system (no world)");
    return t;
}

// An ObjRef that was never given an object (as opposed to one whose object is gone).
bool IsUnset(const ObjRef& r) { return !r.Peek() && r.Name().empty(); }

// True means the request must be dropped: a nested tween's timing was fixed when it was placed.
bool IsNested(Node& n, const char* what) {
    if (!n.parent) return false;
    SDL_Log("tween: %s of a tween inside a sequence is ignored; control the sequence", what);
    return true;
}

}  // namespace

// --- the animation system ---

AnimationSystem::AnimationSystem(World& world) : world_(world) {}
// Animators keep a raw pointer back to the system, so it is cleared here. Entries can be null
// after RemoveAnimator.
AnimationSystem::~AnimationSystem() {
    for (Animator* a : animators_)
        if (a) a->system_ = nullptr;
}

AnimationSystem* AnimationSystem::Of(const World* world) { return world ? world->Animations() : nullptr; }

AnimationSystem* AnimationSystem::Current() { return Of(CurrentWorld()); }

void AnimationSystem::Add(const std::shared_ptr<Node>& node) {
    node->system = this;
    nodes_.push_back(node);
}

// bound_ counts the roots tied to each object. The early return keeps a root from being counted
// twice for one object, which Compact's single decrement per binding relies on.
void AnimationSystem::Bind(Node* root, Object* object) {
    for (auto& b : root->binds)
        if (b.raw == object) return;
    root->binds.push_back({object, object->weak_from_this()});
    ++bound_[object];
}

// During a step the node stays in nodes_, because Step walks that list by index; the Compact at
// the end of the step removes it.
void AnimationSystem::Kill(Node& root) {
    if (root.killed) return;
    root.killed = true;
    dirty_ = true;
    if (!stepping_) Compact();
}

// Drops nested, killed and completed nodes. A nested node lives on through the item in its
// sequence. For the others each binding gives back its count, and an object's entry goes when the
// count reaches 0.
void AnimationSystem::Compact() {
    dirty_ = false;
    auto gone = [&](const std::shared_ptr<Node>& n) {
        if (n->parent) return true;  // now owned by its sequence, bindings moved to the root
        if (!n->killed && !n->completed) return false;
        for (auto& b : n->binds) {
            auto it = bound_.find(b.raw);
            if (it != bound_.end() && --it->second <= 0) bound_.erase(it);
        }
        n->binds.clear();
        return true;
    };
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), gone), nodes_.end());
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

void AnimationSystem::Step(float scaledDt, float unscaledDt) {
    if (dirty_) Compact();
    stepping_ = true;
    // Tweens made by callbacks during this phase wait for the next frame.
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Node> node = nodes_[i];  // a callback may grow nodes_
        // Tested at each node's turn, since a callback run earlier in this step may have killed,
        // paused or nested it.
        if (node->parent || node->killed || node->completed || !node->playing) continue;
        bool alive = true;
        // One lost object is enough to kill the whole tree, without callbacks.
        for (auto& b : node->binds)
            if (b.ref.expired() || b.raw->IsDestroyed()) alive = false;
        if (!alive) {
            Kill(*node);
            continue;
        }
        if (node->pauseWhileHidden) {
            bool shown = true;
            // All bound objects must be active. Hidden time is not added to elapsed, so the tween
            // resumes where it stopped.
            for (auto& b : node->binds)
                if (!b.raw->ActiveInHierarchy()) shown = false;
            if (!shown) continue;
        }
        double dt = node->unscaled ? unscaledDt : scaledDt;
        if (dt <= 0) continue;
        node->elapsed += dt;
        // elapsed includes the delay: with a delay of 0.5 and elapsed at 0.52, the timeline starts
        // at 0.02. The max below covers an elapsed time that is within kEps but still short of the
        // delay.
        if (node->elapsed + kEps < node->delay) continue;
        node->AdvanceTo(std::max(0.0, node->elapsed - node->delay));
        if (node->completed) dirty_ = true;
    }
    // Animators run after the tweens, so a clip has the last word on a value both write. The count
    // is taken first, so one added by a hook waits a frame.
    const size_t animators = animators_.size();
    for (size_t i = 0; i < animators; ++i)
        if (Animator* a = animators_[i]) a->Advance(scaledDt, unscaledDt);
    stepping_ = false;
    Compact();
}

// Tells whether a coming Step has work, using the same conditions as Step; keep the two alike. A
// tween still in its delay counts as work, a paused or held one does not.
bool AnimationSystem::NeedsFrame() const {
    const bool scaledRuns = world_.timeScale > 0;
    for (const auto& node : nodes_) {
        if (node->parent || node->killed || node->completed || !node->playing) continue;
        if (!node->unscaled && !scaledRuns) continue;
        bool held = false;
        for (auto& b : node->binds) {
            if (b.ref.expired() || b.raw->IsDestroyed()) return true;  // to be killed next frame
            held = held || (node->pauseWhileHidden && !b.raw->ActiveInHierarchy());
        }
        if (!held) return true;
    }
    for (const Animator* a : animators_) {
        if (!a || !a->clip_ || !a->enabled_ || (!a->unscaled && !scaledRuns)) continue;
        const Object* o = a->GetObject();
        if (o && !o->IsDestroyed() && o->ActiveInHierarchy()) return true;
    }
    return false;
}

// Most destroyed objects need not be searched for in every node: the map answers at once when
// nothing is bound.
void AnimationSystem::OnObjectDestroyed(Object* object) {
    if (bound_.find(object) == bound_.end()) return;
    KillBoundTo(object, false);
}

// Matches are collected first because completing them runs callbacks and may compact nodes_. The
// result counts the trees found, nested tweens not included.
int AnimationSystem::KillBoundTo(Object* object, bool complete) {
    std::vector<std::shared_ptr<Node>> hit;
    for (auto& n : nodes_) {
        if (n->parent || n->killed || n->completed) continue;
        for (auto& b : n->binds)
            if (b.raw == object) {
                hit.push_back(n);
                break;
            }
    }
    for (auto& n : hit) Tween(n).Kill(complete);
    return static_cast<int>(hit.size());
}

// Sets the flags directly, since Kill could compact the list while it is being walked. No
// callbacks run.
void AnimationSystem::KillAll() {
    for (auto& n : nodes_)
        if (!n->parent) n->killed = true;
    dirty_ = true;
    if (!stepping_) Compact();
}

size_t AnimationSystem::ActiveCount() const {
    size_t c = 0;
    for (auto& n : nodes_)
        if (!n->parent && !n->killed && !n->completed) ++c;
    return c;
}

// Adding twice has no effect, so an animator advances once per step.
void AnimationSystem::AddAnimator(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

// Leaves a null in place instead of erasing, which keeps the indexes of a running Step valid;
// Compact removes the nulls.
void AnimationSystem::RemoveAnimator(Animator* a) {
    std::replace(animators_.begin(), animators_.end(), a, static_cast<Animator*>(nullptr));
    dirty_ = true;
    if (!stepping_) Compact();
}

// --- Tween ---

Tween::Tween(std::shared_ptr<Node> node) : node_(node) {}

// Yields null for an expired node or a killed tree, which turns the handle's setters into no-ops.
// A completed node is still returned while it exists.
std::shared_ptr<Node> Tween::Lock() const {
    auto n = node_.lock();
    if (n && n->Dead()) return nullptr;
    return n;
}

// The system keeps the node alive, so dropping the returned handle does not stop the tween.
// Without an object nothing is bound, and it runs until it ends or is killed.
Tween Tween::Register(Object* bindTo, std::shared_ptr<Node> node) {
    AnimationSystem* sys = SystemFor(bindTo);
    if (!sys) return {};
    sys->Add(node);
    if (bindTo) sys->Bind(node.get(), bindTo);
    return Tween(node);
}

namespace {

// A negative duration becomes 0, which makes the tween jump to its target on its first advance.
std::shared_ptr<PropNode> NewProp(Object* target, tween_detail::Prop prop, Vec3 to, float duration) {
    auto n = std::make_shared<PropNode>();
    n->prop = prop;
    n->target = target;
    n->to[0] = to.x;
    n->to[1] = to.y;
    n->to[2] = to.z;
    n->duration = std::max(0.0f, duration);
    return n;
}

// false when owner names an object that is gone; *o stays nullptr for an unset owner.
bool OwnerOf(const ObjRef& owner, Object** o) {
    *o = nullptr;
    if (IsUnset(owner)) return true;
    *o = owner.Get();
    return *o != nullptr;
}

}  // namespace

// A missing target gives an empty handle, on which further calls do nothing.
Tween Tween::LocalMove(ObjRef target, Vec3 to, float duration) {
    Object* o = target.Get();
    return o ? Register(o, NewProp(o, tween_detail::Prop::Move, to, duration)) : Tween();
}

Tween Tween::LocalRotate(ObjRef target, float toDegrees, float duration, RotateMode mode) {
    Object* o = target.Get();
    if (!o) return {};
    auto n = NewProp(o, tween_detail::Prop::Rotate, {toDegrees, 0, 0}, duration);
    n->mode = mode;
    return Register(o, n);
}

Tween Tween::Scale(ObjRef target, Vec3 to, float duration) {
    Object* o = target.Get();
    return o ? Register(o, NewProp(o, tween_detail::Prop::Scale, to, duration)) : Tween();
}

Tween Tween::Fade(ObjRef target, float toAlpha, float duration) {
    Object* o = target.Get();
    return o ? Register(o, NewProp(o, tween_detail::Prop::Fade, {toAlpha, 0, 0}, duration)) : Tween();
}

// The owner serves only for binding; the values go through getter and setter. An owner that is
// gone yields an empty handle, an unset one an unbound tween.
Tween Tween::Float(ObjRef owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration) {
    Object* o;
    if (!OwnerOf(owner, &o)) return {};
    auto n = NewProp(nullptr, tween_detail::Prop::Float, {to, 0, 0}, duration);
    n->getter = std::move(getter);
    n->setter = std::move(setter);
    return Register(o, n);
}

// fn is stored as onComplete, so a later OnComplete on the handle replaces it, and Kill(true) runs
// it early.
Tween Tween::Delay(ObjRef owner, float seconds, std::function<void()> fn) {
    Object* o;
    if (!OwnerOf(owner, &o)) return {};
    auto n = NewProp(nullptr, tween_detail::Prop::Delay, {}, seconds);
    n->onComplete = std::move(fn);
    return Register(o, n);
}

// Allowed inside a sequence too. On a sequence itself it has no effect, because its Apply does not
// read the curve.
Tween& Tween::SetEase(Ease ease) {
    if (auto n = Lock()) n->ease = ease;
    return *this;
}

// The wait comes once, before the first loop. Set it before nesting, when it becomes part of the
// position.
Tween& Tween::SetDelay(float seconds) {
    if (auto n = Lock())
        if (!IsNested(*n, "SetDelay")) n->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count) {
    if (auto n = Lock())
        if (!IsNested(*n, "SetLoops")) n->loops = count < 0 ? -1 : std::max(count, 1);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto n = Lock())
        if (!IsNested(*n, "SetUnscaled")) n->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto n = Lock()) n->onStart = std::move(fn);
    return *this;
}

Tween& Tween::PauseWhileHidden(bool pause) {
    if (auto n = Lock(); n && !IsNested(*n, "PauseWhileHidden")) n->pauseWhileHidden = pause;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto n = Lock()) n->onComplete = std::move(fn);
    return *this;
}

// On a nested tween this binds the root, so losing the object ends the whole sequence.
Tween& Tween::BindTo(ObjRef object) {
    auto n = Lock();
    if (!n) return *this;
    Node* root = n->Root();
    if (Object* o = object.Get()) {
        root->system->Bind(root, o);
    } else {
        root->system->Kill(*root);  // bound to something already gone
    }
    return *this;
}

void Tween::Play() {
    if (auto n = Lock())
        if (!IsNested(*n, "Play")) n->playing = true;
}

void Tween::Pause() {
    if (auto n = Lock())
        if (!IsNested(*n, "Pause")) n->playing = false;
}

void Tween::Kill(bool complete) {
    auto n = Lock();
    if (!n || IsNested(*n, "Kill")) return;
    if (complete && !n->completed) {
        // Silence covers the callbacks of the whole tree while it runs to its end; afterwards only
        // this node's own onComplete is fired.
        n->silent = true;
        // An endless tween goes to the end of its current loop: loopIndex 2 with duration 0.5
        // gives 1.5. A finite one plays all remaining loops.
        n->AdvanceTo(n->loops < 0 ? (n->loopIndex + 1) * n->duration : n->Full());
        n->silent = false;
        // A setter called on the way may have killed the tween already. completed is set before
        // the callback so that a Kill(true) inside it does not complete again.
        if (!n->killed) {
            n->completed = true;
            n->Fire(n->onComplete);
        }
    }
    n->system->Kill(*n);
}

// A paused or delayed tween is still active. A nested one is inactive once it has finished its
// part, until the sequence loops.
bool Tween::IsActive() const {
    auto n = Lock();
    return n && !n->completed && !n->Root()->completed;
}

bool Tween::IsPlaying() const { return IsActive() && Lock()->Root()->playing; }

float Tween::Duration() const {
    auto n = Lock();
    return n ? static_cast<float>(n->duration) : 0.0f;
}

// --- Sequence ---

Sequence Sequence::Create(ObjRef bindTo) {
    Object* o;
    if (!OwnerOf(bindTo, &o)) return {};
    Tween t = Register(o, std::make_shared<SeqNode>());
    Sequence s;
    s.node_ = t.node_;
    return s;
}

namespace {

// The sequence if items may still be added to it.
SeqNode* Open(const std::shared_ptr<Node>& n) {
    if (!n) return nullptr;
    // The start is the cut-off because the length and the items are already in use from then on.
    if (n->started) {
        SDL_Log("tween: a sequence that has started takes no more items");
        return nullptr;
    }
    return static_cast<SeqNode*>(n.get());
}

}  // namespace

// Moves a free-standing tween into seq at atTime (plus its own delay).
bool Sequence::Nest(SeqNode* seq, const std::shared_ptr<Node>& child, double atTime) {
    if (!child) return false;
    if (child->parent || child->started || child.get() == seq) {
        SDL_Log("tween: only a tween that is not running and not in a sequence can be put in one");
        return false;
    }
    // Refuses a sequence that already encloses seq, which would make the parent chain a circle and
    // Root endless.
    for (Node* p = seq; p; p = p->parent)
        if (p == child.get()) return false;
    // An infinite length would make the length of the sequence infinite as well.
    if (child->loops < 0) {
        SDL_Log("tween: an endless loop inside a sequence plays once");
        child->loops = 1;
    }
    // The delay moves into the position: atTime 1 with a delay of 0.5 starts at 1.5.
    double at = std::max(0.0, atTime) + child->delay;
    child->delay = 0;
    child->parent = seq;
    Node* root = seq->Root();
    for (auto& b : child->binds) {
        bool known = false;
        for (auto& rb : root->binds) known = known || rb.raw == b.raw;
        if (known) {
            // The root is already counted for this object, so the child's count is given back.
            // Otherwise the binding moves over and its count goes with it.
            if (--root->system->bound_[b.raw] <= 0) root->system->bound_.erase(b.raw);
        } else {
            root->binds.push_back(b);
        }
    }
    child->binds.clear();
    root->system->dirty_ = true;
    seq->lastPlaced = at;
    // The length only grows: a child at 1 with two loops of 0.5 needs 2 seconds.
    seq->duration = std::max(seq->duration, at + child->Full());
    seq->Place({at, child, {}, false});
    return true;
}

Sequence& Sequence::Append(const Tween& t) {
    if (SeqNode* s = Open(Lock())) Nest(s, t.Lock(), s->duration);
    return *this;
}

// Starts together with the item placed last, counting that one's delay; in an empty sequence that
// is 0.
Sequence& Sequence::Join(const Tween& t) {
    if (SeqNode* s = Open(Lock())) Nest(s, t.Lock(), s->lastPlaced);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& t) {
    if (SeqNode* s = Open(Lock())) Nest(s, t.Lock(), atTime);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SeqNode* s = Open(Lock())) {
        // A gap needs no item, just a later end. With length 1 and an interval of 0.5 the end
        // moves to 1.5, and a Join that follows starts at 1, alongside the gap.
        s->lastPlaced = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (SeqNode* s = Open(Lock())) InsertCallback(static_cast<float>(s->duration), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (SeqNode* s = Open(Lock())) {
        double at = std::max(0.0f, atTime);
        s->lastPlaced = at;
        // Extends the sequence if needed, so that a callback placed past the end is still reached.
        s->duration = std::max(s->duration, at);
        s->Place({at, nullptr, std::move(fn), false});
    }
    return *this;
}

}  // namespace eng
