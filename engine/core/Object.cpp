/*
 * Keeps the tree of named objects and turns changes in it into component callbacks. Whether a
 * component runs depends on live_, which is false for a view still being built, and on
 * ActiveInHierarchy, which combines the object's own flag with its ancestors'. SetActive and
 * SetParent take that combined state before their change and hand it to PropagateActive, which
 * compares it with the state after. ObjRef counts an object as gone once it is marked destroyed,
 * even while its memory remains.
 */
#include "engine/core/Object.h"

#include <SDL.h>

#include <algorithm>
#include <set>

#include "engine/core/World.h"

namespace eng {

// Needs an attached component whose object has a world, so neither this nor the routine and delay
// calls below work in a component's constructor.
World& Component::GetWorld() const { return *object_->GetWorld(); }

int Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(int id) { GetWorld().StopRoutine(id); }
void Component::StopAllRoutines() { GetWorld().StopRoutinesOf(this); }
void Component::Invoke(std::function<void()> fn, float seconds) { GetWorld().Invoke(this, std::move(fn), seconds); }
void Component::CancelInvokes() { GetWorld().CancelInvokesOf(this); }

Object::Object(std::string name) : name_(std::move(name)), world_(CurrentWorld()) {}
Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void Object::PropagateActive(bool wasActive) {
    bool now = ActiveInHierarchy();
    if (now == wasActive) return;
    // Children first on disable, parent first on enable, as a tree walk would see it.
    if (now) {
        // A component attached by an OnEnable starts itself; this covers the ones already here.
        for (size_t i = 0, n = components_.size(); i < n; ++i) components_[i]->OnEnable();
        for (auto& ch : std::vector<std::shared_ptr<Object>>(children_))
            if (ch->active_) ch->PropagateActive(true);
    } else {
        for (auto& ch : std::vector<std::shared_ptr<Object>>(children_))
            if (ch->active_) ch->PropagateActive(false);
        for (auto& c : components_) {
            c->OnDisable();
            if (world_) world_->StopRoutinesOf(c.get());
        }
    }
}

// Under an inactive parent, or in a view not yet live, only the flag changes and no callback runs.
// The old state must be read before active_ is overwritten, or PropagateActive would see no
// difference.
void Object::SetActive(bool active) {
    if (active_ == active || destroyed_) return;
    bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    bool was = parentActive && active_;
    active_ = active;
    TreeChanged();
    if (parentActive && live_) PropagateActive(was);
}

void Object::SetParent(Object* newParent) {
    // Holds the object through the move: the parent's or world's list may have its only other
    // owner, and erasing it there would free it.
    auto self = shared_from_this();
    bool was = ActiveInHierarchy();
    TreeChanged();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), self), v.end());
    } else if (world_) {
        auto& v = world_->roots_;
        v.erase(std::remove(v.begin(), v.end(), self), v.end());
    }
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(self);
    else if (world_)
        world_->roots_.push_back(self);
    PropagateActive(was);
}

std::shared_ptr<Object> Object::AddChild(std::string name) {
    auto child = std::make_shared<Object>(std::move(name));
    child->parent_ = this;
    child->world_ = world_;
    child->live_ = live_;
    children_.push_back(child);
    TreeChanged();
    return child;
}

// Takes the first living child that matches each part and never backtracks: with two children
// named A, "A/B" fails if only the second has a B. Inactive objects are found too.
Object* Object::Find(const std::string& path) const {
    const Object* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string::npos) return const_cast<Object*>(next);
        cur = next;
        start = slash + 1;
    }
    return nullptr;
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child beats a direct child further on.
Object* Object::FindDeep(const std::string& name) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        if (Object* o = c->FindDeep(name)) return o;
    }
    return nullptr;
}

int Object::SiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    // Listed before any callback runs, so GetComponent already finds it there; raw stays good even
    // if a callback adds components and the vector reallocates.
    components_.push_back(std::move(c));
    raw->OnAttached();
    // Components added to a live object start at once; built views start when adopted.
    if (live_) {
        raw->Awake();
        if (ActiveInHierarchy()) raw->OnEnable();
    }
}

bool Object::RemoveComponent(Component* c) {
    if (!c) return false;
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() != c) continue;
        // Taken out of the list first, so lookups made by the callbacks no longer find it. It
        // lives until this returns, after its routines and delayed calls have been dropped from
        // the world.
        std::unique_ptr<Component> gone = std::move(*it);
        components_.erase(it);
        if (live_ && ActiveInHierarchy()) gone->OnDisable();
        if (world_) {
            world_->StopRoutinesOf(gone.get());
            world_->CancelInvokesOf(gone.get());
        }
        gone->OnDestroy();
        return true;
    }
    return false;
}

// Only marks the subtree: nothing is freed and no callback runs here, but lookups and handles miss
// these objects from now on.
void Object::MarkDestroyed() {
    destroyed_ = true;
    TreeChanged();
    for (auto& c : children_) c->MarkDestroyed();
}

void Object::SetLiveRecursive(World* w) {
    world_ = w;
    live_ = true;
    for (auto& c : children_) c->SetLiveRecursive(w);
}

ObjRef::ObjRef(Object* o) {
    if (o) {
        ptr_ = o->weak_from_this();
        // A copy, so a dead handle can still be named in the log; later renames do not reach it.
        name_ = o->Name();
    }
}
ObjRef::ObjRef(const std::shared_ptr<Object>& o) : ObjRef(o.get()) {}

Object* ObjRef::Peek() const {
    auto p = ptr_.lock();
    if (!p || p->IsDestroyed()) return nullptr;
    return p.get();
}

Object* ObjRef::Get() const {
    Object* o = Peek();
    if (!o) LogDeadHandle(name_);
    return o;
}

void ObjRef::SetActive(bool a) const {
    if (Object* o = Get()) o->SetActive(a);
}
bool ObjRef::ActiveInHierarchy() const {
    Object* o = Get();
    return o && o->ActiveInHierarchy();
}
bool ObjRef::ActiveSelf() const {
    Object* o = Get();
    return o && o->ActiveSelf();
}

void LogDeadHandle(const std::string& name) {
    SDL_Log("object no longer exists: %s", name.empty() ? "(unnamed)" : name.c_str());
}

}  // namespace eng
