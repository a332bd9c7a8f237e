/*
 * Keeps a tree of objects and runs it frame by frame. Step delivers queued pointer events, updates
 * components, advances routines, delayed calls and frame systems, flushes deferred destroys and
 * applies a pending scene load last. Objects are owned by roots_ or by their parent's children_.
 * Destroy marks and queues an object, and the flush unlinks it later, so an object destroyed
 * inside a callback stays in memory until then. One cached draw order serves updating, hit testing
 * and drawing, and world matrices are cached on the objects and checked by stamps.
 */
#include "engine/core/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {
// The most recently constructed world, or null when there is none or that one has gone. An earlier
// world does not become current again.
World* g_current = nullptr;
}  // namespace

World* CurrentWorld() { return g_current; }

// A 540 x 960 output has aspect 0.5625, above 0.55, so the rule picks height: scale 960 / 1920 =
// 0.5, centre (270, 480).
bool CanvasMapping::Fit(int w, int h, float match) {
    if (w <= 0 || h <= 0) return false;
    // Compared exactly: a match of 0.5 does not blend the two scales but falls to the aspect rule
    // like -1 does.
    if (match != 0 && match != 1) match = MatchFor(w, h);
    scale = match == 0 ? w / kWidth : h / kHeight;
    originX = w * 0.5f;
    originY = h * 0.5f;
    // The side not matched gets bars or overflows. A 1080 x 2400 output matches width at scale 1,
    // so the rectangle starts at y = 1200 - 960 = 240 and leaves 240 pixels above and below.
    canvasRect = {originX - kWidth * 0.5f * scale, originY - kHeight * 0.5f * scale, kWidth * scale, kHeight * scale};
    return true;
}

// Canvas y points up and pixel y down, hence the minus. With scale 0.5 and origin (270, 480),
// canvas (100, 200) lands on pixel (320, 380).
void CanvasMapping::ToPixels(float x, float y, float* px, float* py) const {
    *px = originX + x * scale;
    *py = originY - y * scale;
}

// Exact inverse of ToPixels. It divides by scale, which Fit keeps above zero by refusing empty
// outputs.
void CanvasMapping::ToCanvas(float px, float py, float* x, float* y) const {
    *x = (px - originX) / scale;
    *y = (originY - py) / scale;
}

// The world makes itself current first, so code reached from the calls below already finds it
// through CurrentWorld. resources is held without ownership and has to stay valid for as long as
// views or scenes are loaded.
World::World(Resources* resources) : resources_(resources) {
    g_current = this;
    RegisterAnimatorComponent();
    animations_ = std::make_unique<AnimationSystem>(*this);
    AddSystem(animations_.get());
}

World::~World() {
    // Tweens and animators go before the objects, so none of their callbacks runs on the way out.
    systems_.erase(std::remove(systems_.begin(), systems_.end(), animations_.get()), systems_.end());
    // systems_ holds a plain pointer to this system, so it had to leave that list before being
    // freed here.
    animations_.reset();
    for (auto& r : roots_) {
        r->MarkDestroyed();
    }
    // Routines and delayed calls keep plain pointers to their owners, so they are dropped while
    // the components still exist. FlushDestroys is not run here, so this path does not deliver
    // OnDestroy.
    routines_.clear();
    invokes_.clear();
    roots_.clear();
    destroyQueue_.clear();
    // A world constructed after this one stays current.
    if (g_current == this) g_current = nullptr;
}

// The new object takes its live state from its parent, so one made under a tree not yet adopted is
// not live either. The parent or roots_ owns it; the returned pointer does not keep it alive.
Object* World::CreateObject(const std::string& name, Object* parent) {
    auto o = std::make_shared<Object>(name);
    o->world_ = this;
    o->live_ = true;
    if (parent) {
        o->parent_ = parent;
        o->live_ = parent->live_;
        parent->children_.push_back(o);
    } else {
        roots_.push_back(o);
    }
    // Comes after the linking: the cached draw order is checked against the tree revision, and
    // without a change there it would leave the new object out.
    Object::TreeChanged();
    return o.get();
}

// Components attached while these run start themselves (the object is already live): each loop
// covers only the components that were there when it began.
static void AwakeAll(Object* o) {
    for (size_t i = 0, n = o->Components().size(); i < n; ++i) o->Components()[i]->Awake();
    // Iterates over a copy because an Awake may add or remove children; the copied shared pointers
    // also keep each child alive until its turn.
    for (auto& c : std::vector<std::shared_ptr<Object>>(o->Children())) AwakeAll(c.get());
}

// Looks only at the object's own flag, not at its ancestors, so the caller must know that those
// are active. An inactive object cuts off its whole subtree.
static void EnableAll(Object* o) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    for (size_t i = 0, n = o->Components().size(); i < n; ++i) o->Components()[i]->OnEnable();
    for (auto& c : std::vector<std::shared_ptr<Object>>(o->Children())) EnableAll(c.get());
}

// Three passes in a fixed order: the tree is live before the first Awake, and Awake has gone
// through the tree before the first OnEnable. Awake also reaches inactive objects; OnEnable does
// not.
void World::Adopt(Object* root) {
    root->SetLiveRecursive(this);
    AwakeAll(root);
    if (root->ActiveInHierarchy()) EnableAll(root);
}

Object* World::Instantiate(const std::string& path, Object* parent) {
    const nlohmann::json* view = resources_->LoadView(path);
    if (!view) return nullptr;
    std::shared_ptr<Object> root = resources_->Build(*view, path, parent);
    if (!root) return nullptr;
    root->world_ = this;
    // Linked to its parent before Adopt, so that ActiveInHierarchy there takes inactive ancestors
    // into account and Awake can already look up the tree.
    root->parent_ = parent;
    if (parent)
        parent->children_.push_back(root);
    else
        roots_.push_back(root);
    Object::TreeChanged();
    Adopt(root.get());
    return root.get();
}

// Destroy calls this at once instead of leaving it to the flush, so no waiting routine or delayed
// call of the subtree fires later in the frame. Entries are only marked dead, which lets this run
// from inside RunRoutines or RunInvokes.
void World::ReleaseComponentBindings(Object* o) {
    for (auto& c : o->components_) {
        StopRoutinesOf(c.get());
        CancelInvokesOf(c.get());
    }
    for (FrameSystem* s : systems_) s->OnObjectDestroyed(o);
    for (auto& ch : o->children_) ReleaseComponentBindings(ch.get());
}

void World::Destroy(Object* object) {
    // An object already destroyed is ignored, so destroying it twice in a frame queues it once.
    if (!object || object->destroyed_) return;
    bool wasActive = object->ActiveInHierarchy();
    if (wasActive) {
        // Disable first so components see the usual OnDisable before they go.
        object->active_ = false;
        Object::TreeChanged();
        object->PropagateActive(true);
        // The flag was true, or the object could not have been active. From here on the destroyed
        // mark is what makes CollectDrawOrder skip it.
        object->active_ = true;
    }
    object->MarkDestroyed();
    ReleaseComponentBindings(object);
    // The queue shares ownership, which keeps the object in memory until FlushDestroys has run its
    // OnDestroy calls.
    destroyQueue_.push_back(object->shared_from_this());
}

void World::DestroyChildren(Object* object) {
    if (!object) return;
    // Copied because Destroy runs OnDisable callbacks, which may change the child list.
    for (auto& c : std::vector<std::shared_ptr<Object>>(object->children_)) Destroy(c.get());
}

// Children come first, so a parent's OnDestroy runs after those of everything below it.
static void CallOnDestroy(Object* o) {
    for (auto& ch : o->Children()) CallOnDestroy(ch.get());
    for (auto& c : o->Components()) c->OnDestroy();
}

void World::FlushDestroys() {
    // Destroy callbacks may destroy more; loop until the queue stays empty.
    while (!destroyQueue_.empty()) {
        // The batch is taken out before any callback runs: a Destroy made from OnDestroy goes into
        // the emptied queue for the next round and does not disturb the loop below.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : queue) {
            // Runs while the object is still linked, so OnDestroy can reach its parent. The batch
            // holds a reference, so unlinking does not free the object in the middle of the loop.
            CallOnDestroy(o.get());
            if (o->parent_) {
                auto& v = o->parent_->children_;
                v.erase(std::remove(v.begin(), v.end(), o), v.end());
            } else {
                roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
            }
            Object::TreeChanged();
        }
    }
}

// Inactive roots are found too, whereas FindAll goes through the draw order and so returns active
// objects only.
Object* World::FindObject(const std::string& name) const {
    for (auto& r : roots_) {
        if (r->destroyed_) continue;
        if (r->name_ == name) return r.get();
        if (Object* o = r->FindDeep(name)) return o;
    }
    return nullptr;
}

std::vector<Object*> World::FindAll(const std::string& name) const {
    std::vector<Object*> out;
    for (Object* o : DrawOrder())
        if (o->Name() == name) out.push_back(o);
    return out;
}

// Only records the name. A second call before the load replaces the first, and an empty name
// leaves nothing pending.
void World::LoadScene(const std::string& name) { pendingScene_ = name; }

void World::SetOutput(int width, int height, ScreenInsets insets) {
    outputWidth = std::max(0, width);
    outputHeight = std::max(0, height);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. Left and top are settled first, and right and bottom get what remains: at width
    // 100, insets of 80 and 50 become 80 and 19, leaving 1 pixel.
    int left = std::clamp(insets.left, 0, std::max(0, outputWidth - 1));
    int right = std::clamp(insets.right, 0, std::max(0, outputWidth - 1 - left));
    int top = std::clamp(insets.top, 0, std::max(0, outputHeight - 1));
    int bottom = std::clamp(insets.bottom, 0, std::max(0, outputHeight - 1 - top));
    safeX = left;
    safeY = top;
    safeWidth = outputWidth - left - right;
    safeHeight = outputHeight - top - bottom;
}

void World::ApplySceneLoad() {
    // Taken out and cleared first, so a LoadScene called from a callback below is kept for the
    // next frame instead of being wiped.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    const nlohmann::json* scene = resources_->LoadScene(name);
    if (!scene) return;  // logged; the current scene stays
    // Copied because destroying a root runs callbacks that may change roots_. Roots marked as kept
    // survive the change.
    for (auto& r : std::vector<std::shared_ptr<Object>>(roots_))
        if (!r->kept_) Destroy(r.get());
    // The old objects leave before the new scene is built, and their OnDestroy handlers still see
    // the old scene name.
    FlushDestroys();
    sceneName_ = name;
    std::shared_ptr<Object> root = resources_->Build(*scene, "Scenes/" + name);
    if (root) {
        // A scene file's top object only groups its roots.
        std::vector<std::shared_ptr<Object>> items = root->children_;
        // The grouping object is released when this function ends; emptying its list first
        // detaches the items, which are held by the local copy and then by roots_.
        root->children_.clear();
        for (auto& item : items) {
            item->parent_ = nullptr;
            roots_.push_back(item);
        }
        Object::TreeChanged();
        // The same passes as in Adopt, but across all the scene's roots: each is live before the
        // first Awake, and Awake has gone through them all before the first OnEnable. A root
        // destroyed meanwhile is skipped by EnableAll.
        for (auto& item : items) item->SetLiveRecursive(this);
        for (auto& item : items) AwakeAll(item.get());
        for (auto& item : items) EnableAll(item.get());
    }
    if (onSceneLoaded) onSceneLoaded(name);
}

void World::QueuePointerDown(float x, float y) { pointerQueue_.push_back({PointerInput::Down, x, y}); }
void World::QueuePointerUp(float x, float y) { pointerQueue_.push_back({PointerInput::Up, x, y}); }
void World::QueuePointerMove(float x, float y) { pointerQueue_.push_back({PointerInput::Move, x, y}); }

// Walks up from the hit object to the nearest one with a handler for this kind. Only that object
// receives the event; its ancestors do not.
void World::Dispatch(Object* hit, PointerKind kind) {
    for (Object* o = hit; o; o = o->parent_) {
        std::vector<Component*> handlers;
        for (auto& c : o->components_)
            if (c->HandlesPointer(kind)) handlers.push_back(c.get());
        if (handlers.empty()) continue;
        // Holds the object through its handlers, which may destroy it.
        auto keep = o->shared_from_this();
        for (Component* c : handlers) {
            if (o->destroyed_) break;
            // An earlier handler may have removed this one.
            bool attached = false;
            for (auto& own : o->components_) attached = attached || own.get() == c;
            if (attached) c->OnPointer(kind);
        }
        return;
    }
}

// Hover changes are sent before the press or release itself. Hovered and pressed objects are kept
// as weak references, so one that has been freed reads as null here.
void World::DeliverPointer(const PointerEvent& e) {
    Object* hit = HitTest(e.x, e.y);
    auto hoveredNow = hovered_.lock();
    if (hoveredNow.get() != hit) {
        if (hoveredNow && !hoveredNow->destroyed_) Dispatch(hoveredNow.get(), PointerKind::Exit);
        hovered_ = hit ? hit->weak_from_this() : std::weak_ptr<Object>();
        if (hit) Dispatch(hit, PointerKind::Enter);
        // Exit and Enter handlers may have moved, hidden or destroyed something, so the target is
        // looked up again.
        hit = HitTest(e.x, e.y);
    }
    if (e.input == PointerInput::Down) {
        pressedRef_ = hit ? hit->weak_from_this() : std::weak_ptr<Object>();
        if (hit) Dispatch(hit, PointerKind::Down);
    } else if (e.input == PointerInput::Up) {
        auto pressed = pressedRef_.lock();
        pressedRef_.reset();
        // The release goes to the object that was pressed, wherever the pointer is now. A click
        // also needs the release to land on that same object, and the checks are repeated because
        // the Up handler may have destroyed or hidden it.
        if (pressed && !pressed->destroyed_) Dispatch(pressed.get(), PointerKind::Up);
        if (pressed && !pressed->destroyed_ && pressed.get() == hit && hit->ActiveInHierarchy())
            Dispatch(hit, PointerKind::Click);
    }
}

void World::Step(float unscaledDt) {
    // Counted up before any callback, so routines and delayed calls set during this frame carry
    // its number and wait for the next one.
    ++frame_;
    unscaledDt_ = unscaledDt;
    scaledDt_ = unscaledDt * timeScale;
    unscaledTime_ += unscaledDt;
    scaledTime_ += scaledDt_;

    // Events queued by the handlers go into the emptied queue and wait for the next Step.
    auto events = std::move(pointerQueue_);
    pointerQueue_.clear();
    for (auto& e : events) DeliverPointer(e);

    // Update of active components in tree order, as it stood when the phase began.
    const std::vector<Object*>& order = DrawOrder();
    // DrawOrder returns a reference to its cache, which an Update can cause to be rebuilt, and
    // objects may go away meanwhile. The weak copies fix the order and show which objects are
    // gone.
    std::vector<std::weak_ptr<Object>> refs;
    refs.reserve(order.size());
    for (Object* o : order) refs.push_back(o->weak_from_this());
    for (auto& ref : refs) {
        auto o = ref.lock();
        if (!o || o->destroyed_ || !o->ActiveInHierarchy()) continue;
        // The size is read again each round, so a component that an Update attaches to this object
        // is updated in the same frame.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->HasUpdate()) c->Update(scaledDt_);
            if (o->destroyed_) break;
        }
    }

    RunRoutines();
    RunInvokes();
    for (FrameSystem* s : systems_) s->Step(scaledDt_, unscaledDt_);
    // Follows the phases that can call Destroy, so objects destroyed in any of them leave
    // together, before a new scene comes in.
    FlushDestroys();
    if (!pendingScene_.empty()) ApplySceneLoad();
    // Views waiting for their set-up, or set up in this frame with what their controllers chose,
    // are shown soon: what they draw is made meanwhile.
    if (pendingSetups > 0 || lastSetupTime == unscaledTime_) PrepareWorld();
}

double World::IdleSeconds() const {
    if (!pointerQueue_.empty() || !pendingScene_.empty() || !destroyQueue_.empty()) return 0;
    for (const FrameSystem* s : systems_)
        if (s->NeedsFrame()) return 0;
    for (const Object* o : DrawOrder())
        for (auto& c : o->components_)
            if (c->HasUpdate() && c->NeedsFrame()) return 0;
    return WaitsEndIn();
}

double World::WaitsEndIn() const {
    // Scaled waits never end while time stands still.
    auto scaled = [this](double remaining) {
        // Turns scaled time into real time: 3 scaled seconds at timeScale 0.5 take 6 real ones.
        return timeScale > 0 ? remaining / timeScale : std::numeric_limits<double>::infinity();
    };
    double end = std::numeric_limits<double>::infinity();
    for (const auto& r : routines_) {
        if (r.dead || r.routine.Done()) continue;
        const WaitState& w = r.routine.Wait();
        switch (w.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame:
            case WaitKind::Until: return 0;
            case WaitKind::ScaledSeconds: end = std::min(end, scaled(w.remaining)); break;
            case WaitKind::UnscaledSeconds: end = std::min(end, w.remaining); break;
        }
    }
    for (const auto& i : invokes_)
        if (!i.dead) end = std::min(end, scaled(i.remaining));
    // A wait that has run past its end counts as due now, not as negative time.
    return std::max(0.0, end);
}

// With waits of 2 and 5 seconds, passing 3 at timeScale 1 takes only 2: they are left at 0 and 3,
// and the next Step ends the first. The frame counter does not move.
void World::PassIdleTime(double seconds) {
    // Input queued since the last frame does not hold the clocks: only an ending wait does.
    seconds = std::min(seconds, WaitsEndIn());
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0)) return;
    const double scaled = seconds * timeScale;
    unscaledTime_ += seconds;
    scaledTime_ += scaled;
    for (auto& r : routines_) {
        if (r.dead || r.routine.Done()) continue;
        WaitState& w = r.routine.Wait();
        if (w.kind == WaitKind::ScaledSeconds) w.remaining -= scaled;
        if (w.kind == WaitKind::UnscaledSeconds) w.remaining -= seconds;
    }
    for (auto& i : invokes_)
        if (!i.dead) i.remaining -= scaled;
}

int World::StartRoutine(Component* owner, Routine r) {
    int id = nextRoutineId_++;
    routines_.push_back({id, owner, std::move(r), frame_});
    // The entry is in the list before its first step, which may itself start or stop routines;
    // std::list keeps this iterator valid meanwhile. A routine that finishes at once is only
    // marked, since RunRoutines may be walking the list.
    auto it = std::prev(routines_.end());
    it->routine.Resume();  // the first step runs at once
    if (it->routine.Done()) {
        it->dead = true;
    }
    return id;
}

void World::StopRoutine(int id) {
    for (auto& r : routines_)
        if (r.id == id) r.dead = true;
}

void World::StopRoutinesOf(Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.dead = true;
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (!r.dead) ++n;
    return n;
}

void World::RunRoutines() {
    // Routines started during this phase are appended behind `last` and wait for the next frame;
    // so do routines that already ran a step in this frame (started by a tap or an Update).
    if (routines_.empty()) return;
    // Stays valid through the loop because nothing is erased until the end.
    auto last = std::prev(routines_.end());
    for (auto it = routines_.begin();; ++it) {
        bool isLast = it == last;
        if (!it->dead && !it->routine.Done() && it->stepFrame != frame_) {
            WaitState& w = it->routine.Wait();
            bool ready = false;
            switch (w.kind) {
                case WaitKind::None:
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::ScaledSeconds:
                    w.remaining -= scaledDt_;
                    // The tolerance ends a wait that rounding left a hair above zero, instead of
                    // costing another frame. Time past the end is not carried over to the
                    // routine's next wait.
                    ready = w.remaining <= 1e-6f;
                    break;
                case WaitKind::UnscaledSeconds:
                    w.remaining -= unscaledDt_;
                    ready = w.remaining <= 1e-6f;
                    break;
                // Without a condition the wait never becomes ready; stopping the routine still
                // removes it.
                case WaitKind::Until: ready = w.until && w.until(); break;
            }
            if (ready) {
                it->routine.Resume();
                it->stepFrame = frame_;
            }
            if (it->routine.Done()) it->dead = true;
        }
        if (isLast) break;
    }
    routines_.remove_if([](const RoutineEntry& r) { return r.dead; });
}

// Zero seconds does not mean now: a call set during frame 10 runs in frame 11 at the earliest.
void World::Invoke(Component* owner, std::function<void()> fn, float seconds) {
    invokes_.push_back({owner, std::move(fn), seconds, frame_});
}

void World::CancelInvokesOf(Component* owner) {
    for (auto& i : invokes_)
        if (i.owner == owner) i.dead = true;
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    auto last = std::prev(invokes_.end());
    for (auto it = invokes_.begin();; ++it) {
        bool isLast = it == last;
        if (!it->dead && it->setFrame != frame_) {
            it->remaining -= scaledDt_;
            if (it->remaining <= 1e-6f) {
                // Marked dead and moved out before it runs, so the entry is finished whatever fn
                // does, be it cancelling its owner's calls or setting a new one, which lands
                // behind `last`.
                it->dead = true;
                auto fn = std::move(it->fn);
                fn();
            }
        }
        if (isLast) break;
    }
    invokes_.remove_if([](const InvokeEntry& i) { return i.dead; });
}

// --- transforms and drawing ---

unsigned long long World::NextTransformStamp() {
    // One counter, shared by all worlds, supplies both passes and stamps. It starts handing out at
    // 1, which leaves 0 to mean a matrix not yet worked out.
    static unsigned long long clock = 0;
    return ++clock;
}

const Affine& World::CurrentMatrix(const Object* o, unsigned long long pass) const {
    Object::WorldMatrix& w = o->worldMatrix_;
    if (w.pass == pass) return w.matrix;
    // The parent is brought up to date first. If it was worked out again it has a new stamp, which
    // no longer equals the one remembered here, so a moved ancestor reaches its descendants one
    // level at a time.
    const Affine* parent = o->parent_ ? &CurrentMatrix(o->parent_, pass) : nullptr;
    const unsigned long long parentStamp = o->parent_ ? o->parent_->worldMatrix_.stamp : 0;
    if (w.stamp == 0 || w.parent != o->parent_ || w.parentStamp != parentStamp || w.x != o->position.x ||
        w.y != o->position.y || w.rotation != o->rotation || w.sx != o->scale.x || w.sy != o->scale.y) {
        const Affine local = Affine::Local(o->position.x, o->position.y, o->rotation, o->scale.x, o->scale.y);
        w.matrix = parent ? *parent * local : local;
        w.x = o->position.x;
        w.y = o->position.y;
        w.rotation = o->rotation;
        w.sx = o->scale.x;
        w.sy = o->scale.y;
        w.parent = o->parent_;
        w.parentStamp = parentStamp;
        w.stamp = NextTransformStamp();
    }
    w.pass = pass;
    return w.matrix;
}

const Placement& World::CurrentPlacement(const Object* o, unsigned long long pass) const {
    Object::WorldMatrix& w = o->worldMatrix_;
    CurrentMatrix(o, pass);
    if (w.placementStamp != w.stamp) {  // only drawing asks, so hit tests never pay for it
        // The turns and scales along the chain, added and multiplied from the object up.
        Placement chain;
        for (const Object* p = o; p; p = p->parent_) {
            chain.angle += p->rotation;
            chain.sx *= p->scale.x;
            chain.sy *= p->scale.y;
        }
        // The chain goes in with the matrix because the matrix alone cannot tell a half turn from
        // mirroring on both axes.
        w.placement = w.matrix.PlacementFor(chain);
        w.placementStamp = w.stamp;
    }
    return w.placement;
}

// A fresh pass makes the whole chain be compared again, since a transform may have been changed
// since the last call.
Affine World::WorldTransform(const Object* o) const { return CurrentMatrix(o, NextTransformStamp()); }

void World::WorldScale(const Object* o, float* sx, float* sy) const {
    const Placement& p = CurrentPlacement(o, NextTransformStamp());
    *sx = p.sx;
    *sy = p.sy;
}

// A sort order other than zero replaces the inherited layer and is not added to it. Under a parent
// at 5, a child at 0 stays in layer 5, while a child at 2 goes to layer 2 and is drawn behind its
// parent.
void World::CollectDrawOrder(Object* o, int layer, std::vector<std::pair<int, Object*>>& out) const {
    if (o->destroyed_ || !o->active_) return;
    if (o->sortOrder != 0) layer = o->sortOrder;
    out.emplace_back(layer, o);
    for (auto& c : o->children_) CollectDrawOrder(c.get(), layer, out);
}

bool World::DrawOrderCurrent() const {
    // Checked first because the list holds plain pointers, which are read below only while the
    // tree they were collected from is unchanged.
    if (drawOrderRevision_ != Object::TreeRevision()) return false;
    // Sort orders are plain fields that anyone may set: compare them rather than trust a signal.
    for (size_t i = 0; i < drawOrder_.size(); ++i)
        if (drawOrder_[i]->sortOrder != drawOrderSorts_[i]) return false;
    return true;
}

// The reference is to the cache, and a later call may refill it: copy the list before running
// callbacks that can change the tree.
const std::vector<Object*>& World::DrawOrder() const {
    if (DrawOrderCurrent()) return drawOrder_;
    std::vector<std::pair<int, Object*>> layered;
    for (auto& r : roots_) CollectDrawOrder(r.get(), 0, layered);
    // Tree order within a layer; a layer is drawn (and hit) above every lower one.
    std::stable_sort(layered.begin(), layered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    drawOrder_.clear();
    drawOrderSorts_.clear();
    for (auto& [layer, o] : layered) {
        drawOrder_.push_back(o);
        drawOrderSorts_.push_back(o->sortOrder);
    }
    drawOrderRevision_ = Object::TreeRevision();
    return drawOrder_;
}

static bool IsUnder(const Object* o, const Object* ancestor) {
    for (const Object* p = o->Parent(); p; p = p->Parent())
        if (p == ancestor) return true;
    return false;
}

bool World::Drawn(const Object* o) const {
    if (!o || !o->IsLive() || o->IsDestroyed() || !o->ActiveInHierarchy()) return false;
    for (const Object* p = o; p; p = p->Parent())
        if (p->drawHeld) return false;
    return true;
}

// The fractions are of the full size, so 0.5 is the right or top edge: a 200-wide area with offset
// 10 gives 110 for fx = 0.5. Without a hit area the object's own origin is used.
void World::HitPoint(const Object* o, float fx, float fy, float* x, float* y) const {
    float ox = 0, oy = 0;
    if (auto* h = o->GetComponent<HitArea>()) {
        float w, hh;
        h->Size(&w, &hh);
        ox = h->offsetX + fx * w;
        oy = h->offsetY + fy * hh;
    }
    WorldTransform(o).Apply(ox, oy, x, y);
}

Object* World::HitTest(float x, float y) const {
    const std::vector<Object*>& order = DrawOrder();
    const unsigned long long pass = NextTransformStamp();
    // Walks backwards, from the front-most object, so the first match wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object* o = *it;
        auto* h = o->GetComponent<HitArea>();
        if (!h) continue;
        float w, hh;
        h->Size(&w, &hh);
        // The point is brought into the object's own space, where a rotated or scaled area is a
        // plain box around its offset. Edges count as inside.
        Affine inv = CurrentMatrix(o, pass).Inverse();
        float lx, ly;
        inv.Apply(x, y, &lx, &ly);
        lx -= h->offsetX;
        ly -= h->offsetY;
        if (std::fabs(lx) <= w * 0.5f && std::fabs(ly) <= hh * 0.5f) return o;
    }
    return nullptr;
}

void World::Render(Graphics& g, const CanvasMapping& m) {
    g.BeginFrame({0.12f, 0.09f, 0.07f, 1});
    g.SetClip(m.canvasRect);
    // Drawing changes no links between objects, so the order stays current through the loop.
    const Object* held = nullptr;  // the held object whose subtree is being skipped
    // One pass for the whole frame, so shared ancestors are checked once. A component that moved
    // an object while drawing would not be noticed within this pass.
    const unsigned long long pass = NextTransformStamp();
    for (Object* o : DrawOrder()) {
        // The order lists a subtree right after its root: skip until the walk leaves it.
        if (held && IsUnder(o, held)) continue;
        held = o->drawHeld ? o : nullptr;
        if (held) continue;
        // Drawn by the matrix taps are tested with, so a picture is where it takes taps.
        const Placement& at = CurrentPlacement(o, pass);
        float px, py;
        m.ToPixels(at.x, at.y, &px, &py);
        // A button held down looks pressed: its picture and the pictures inside it darken a little.
        bool pressed = false;
        // Goes on past buttons that are not pressed, so a pressed one further up still darkens
        // what it contains.
        for (const Object* p = o; p && !pressed; p = p->parent_)
            if (auto* b = p->GetComponent<Button>()) pressed = b->Pressed();
        // The angle is negated because pixel y runs down while canvas y runs up.
        const DrawContext ctx{g, px, py, at.sx, at.sy, m.scale, -at.angle, pressed};
        for (auto& c : o->components_) c->Draw(ctx);
    }
    g.SetClip(std::nullopt);
    g.EndFrame();
}

}  // namespace eng
