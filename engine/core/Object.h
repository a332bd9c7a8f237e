#pragma once
// The scene tree: objects with names, activation, parents, ordered children, a local transform and
// components. Objects are owned by their parent (or by the world for roots) and reached through
// handles (ObjRef) that know when their object is gone.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace eng {

class Object;
class World;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

enum class PointerKind { Down, Up, Click, Enter, Exit };

struct DrawContext;

class Component {
public:
    virtual ~Component() = default;
    Object* GetObject() const { return object_; }
    World& GetWorld() const;

    // As it is put on its object, before the object is in the world: settles what the object
    // shows from the start (a view built to be prepared then draws as it will be shown).
    virtual void OnAttached() {}
    virtual void Awake() {}     // once, right after being added
    virtual void OnEnable() {}  // each time it becomes active in hierarchy (also the first time)
    virtual void OnDisable() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnDestroy() {}
    virtual bool HandlesPointer(PointerKind) const { return false; }
    virtual void OnPointer(PointerKind) {}
    // Draws what the component shows, where the context puts its object; most draw nothing.
    virtual void Draw(const DrawContext&) const {}

    // Routines owned by this component: stopped when it is disabled or its object destroyed.
    // Returns an id that StopRoutine accepts. The first step runs before this returns.
    int StartRoutine(Routine routine);
    void StopRoutine(int id);
    void StopAllRoutines();
    // Delayed call in scaled time; cancelled with the object.
    void Invoke(std::function<void()> fn, float seconds);
    void CancelInvokes();

    bool HasUpdate() const { return wantsUpdate_; }
    // Asked between frames of a component with an Update: whether the next Update has anything to
    // do. While none has (and nothing else runs) the window sleeps; the default keeps it awake.
    virtual bool NeedsFrame() const { return true; }

protected:
    bool wantsUpdate_ = false;  // set by components that override Update

private:
    friend class Object;
    Object* object_ = nullptr;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Object* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& Children() const { return children_; }
    // Moves this object under newParent (nullptr: a root of the world), keeping its local layout.
    void SetParent(Object* newParent);
    std::shared_ptr<Object> AddChild(std::string name);
    // Path lookup below this object: "A" finds a direct child, "A/B" B under A.
    Object* Find(const std::string& path) const;
    // Depth-first search of all descendants.
    Object* FindDeep(const std::string& name) const;
    int SiblingIndex() const;

    Vec3 position;       // local, reference units, y up
    float rotation = 0;  // degrees, counter-clockwise
    Vec3 scale{1, 1, 1};
    // Draw layer: 0 draws with the parent; any other value draws this subtree in that layer, above
    // every lower layer whatever the tree order (kept overlays, a screen's popups). Roots start at 0.
    int sortOrder = 0;
    // Not drawn, nor anything under it, while set: a view waiting for its set-up. Taps and lookups
    // still find it, so only the picture waits.
    bool drawHeld = false;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    void AttachComponent(std::unique_ptr<Component> c);
    // Detaches and destroys the first component of type T (disabled first); false if there is none.
    // Safe inside that object's own pointer handlers: a removed handler is not called again.
    template <class T> bool RemoveComponent() { return RemoveComponent(GetComponent<T>()); }
    bool RemoveComponent(Component* c);

    bool IsDestroyed() const { return destroyed_; }
    bool KeptAcrossScenes() const { return kept_; }
    void SetKeptAcrossScenes(bool k) { kept_ = k; }

    World* GetWorld() const { return world_; }
    bool IsLive() const { return live_; }

    // Counts every change to which objects are drawn and in what order (links between objects,
    // activation, destroys), so the draw order can be kept until the next one.
    static unsigned long long TreeRevision() { return treeRevision_; }

private:
    friend class World;
    friend class Resources;
    static void TreeChanged() { ++treeRevision_; }
    static inline unsigned long long treeRevision_ = 0;
    void PropagateActive(bool wasActive);
    void MarkDestroyed();
    void SetLiveRecursive(World* w);

    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    bool live_ = false;  // part of the world (not a view under construction)
    Object* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    // The world matrix as the world last worked it out, with what it was worked out from: it holds
    // while this object's local transform, its parent and the parent's matrix stay the same.
    struct WorldMatrix {
        Affine matrix;
        Placement placement;                               // how drawing places it (Affine::PlacementFor), worked
        unsigned long long placementStamp = 0;             // out for the matrix of this stamp, when asked
        float x = 0, y = 0, rotation = 0, sx = 0, sy = 0;  // the local transform it was made from
        const Object* parent = nullptr;
        unsigned long long parentStamp = 0;
        unsigned long long stamp = 0;  // unique to each working-out; 0: never worked out
        unsigned long long pass = 0;   // the pass of the world that last found it current
    };
    mutable WorldMatrix worldMatrix_;
};

// A handle to an object that may be destroyed. Using a dead handle logs the name it was made for
// and does nothing.
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(Object* o);                         // NOLINT: handles are made from objects everywhere
    ObjRef(const std::shared_ptr<Object>& o);  // NOLINT

    // The object, or nullptr (logged) when it is gone or was never set.
    Object* Get() const;
    // The object or nullptr, silently.
    Object* Peek() const;
    bool Alive() const { return Peek() != nullptr; }
    explicit operator bool() const { return Alive(); }
    const std::string& Name() const { return name_; }

    void SetActive(bool a) const;
    bool ActiveInHierarchy() const;
    bool ActiveSelf() const;
    template <class T> T* Component() const {
        Object* o = Get();
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool operator==(const ObjRef& o) const { return Peek() == o.Peek(); }

private:
    std::weak_ptr<Object> ptr_;
    std::string name_;
};

void LogDeadHandle(const std::string& name);

}  // namespace eng
