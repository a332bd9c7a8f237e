#pragma once
// The world: the current scene's objects and the kept ones, the frame loop phases, routines,
// delayed calls, deferred destroys, pointer dispatch and drawing.
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Graphics.h"

namespace eng {

class Resources;
struct SpriteAsset;
class AnimationSystem;

// Per-frame systems stepped after delayed calls (tweens, animators).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step(float scaledDt, float unscaledDt) = 0;
    // The object is being destroyed: drop everything bound to it without running callbacks.
    virtual void OnObjectDestroyed(Object* object) = 0;
    // Whether the next Step has work (something moves or counts frames); the default says yes.
    virtual bool NeedsFrame() const { return true; }
};

// Maps the 1080 x 1920 reference canvas (centre origin, y up) onto output pixels.
struct CanvasMapping {
    float scale = 0.5f;   // pixels per reference unit
    float originX = 270;  // pixel position of the canvas centre
    float originY = 480;
    RectF canvasRect;  // the canvas's 1080 x 1920 area in pixels (letterbox clip)
    static constexpr float kWidth = 1080, kHeight = 1920;
    // match 0 scales by width, 1 by height; anything else picks by the aspect rule (width on tall
    // narrow screens, aspect <= 0.55). A zero-sized output keeps the previous mapping (returns false).
    bool Fit(int pixelWidth, int pixelHeight, float match = -1);
    static float MatchFor(int pixelWidth, int pixelHeight) {
        return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) <= 0.55f ? 0.0f : 1.0f;
    }
    void ToPixels(float x, float y, float* px, float* py) const;
    void ToCanvas(float px, float py, float* x, float* y) const;
};

// Insets of the display in output pixels: the parts a notch or rounded corners take away.
struct ScreenInsets {
    int top = 0, right = 0, bottom = 0, left = 0;
};

class World {
public:
    explicit World(Resources* resources);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Resources& GetResources() { return *resources_; }

    // --- objects ---
    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    // Builds the view stored at a resource path under parent (nullptr: a root). nullptr when missing (logged).
    Object* Instantiate(const std::string& path, Object* parent);
    void Destroy(Object* object);
    void DestroyChildren(Object* object);
    // Wires a freshly built object tree into the world: Awake, then OnEnable where active.
    void Adopt(Object* root);
    const std::vector<std::shared_ptr<Object>>& Roots() const { return roots_; }
    // The first object named name in a depth-first walk of the roots in order: of several, the
    // one drawn furthest back (FindAll lists them all in draw order).
    Object* FindObject(const std::string& name) const;
    // Objects named name in draw order.
    std::vector<Object*> FindAll(const std::string& name) const;

    // --- scenes ---
    void LoadScene(const std::string& name);  // takes effect at the end of this frame
    const std::string& SceneName() const { return sceneName_; }
    bool SceneLoadPending() const { return !pendingScene_.empty(); }

    // --- time ---
    float timeScale = 1.0f;
    long long FrameCount() const { return frame_; }
    double UnscaledTime() const { return unscaledTime_; }
    double ScaledTime() const { return scaledTime_; }
    float DeltaTime() const { return scaledDt_; }
    float UnscaledDeltaTime() const { return unscaledDt_; }

    // One frame: pointer events queued since the last step are delivered first.
    void Step(float unscaledDt);

    // How long the world can go without a frame, in unscaled seconds: 0 when the next frame has
    // work (input queued, a scene to load, a routine waiting a frame or a condition, a tween or an
    // animation playing, an Update with something to do), else the time until the first timed
    // wait or delayed call ends, infinity when nothing waits. Between frames, nothing changes.
    double IdleSeconds() const;
    // Time that went by without frames while the world was idle: the clocks and the timed waits
    // move on as if frames had run, and none of them ends (at most the time until the first wait
    // ends is taken; the next Step ends it).
    void PassIdleTime(double seconds);

    // --- pointer input (reference canvas units) ---
    void QueuePointerDown(float x, float y);
    void QueuePointerUp(float x, float y);
    void QueuePointerMove(float x, float y);
    // Front-most active object with a hit area under the point.
    Object* HitTest(float x, float y) const;
    // Centre of the object's hit area (or its position) in canvas units.
    void HitCentre(const Object* o, float* x, float* y) const { HitPoint(o, 0, 0, x, y); }
    // The point of the object's hit box fx of its width right of its centre and fy of its height
    // above it (its rotation and scale applied), in canvas units.
    void HitPoint(const Object* o, float fx, float fy, float* x, float* y) const;

    // --- drawing ---
    // Active objects in the order they are drawn, updated and hit (the last is the front-most).
    // Collected again only after the tree or a sort order has changed.
    const std::vector<Object*>& DrawOrder() const;
    void Render(Graphics& g, const CanvasMapping& m);
    // Whether Render draws the object this frame: live, active, and not under a held view.
    bool Drawn(const Object* o) const;
    // The object's world matrix, which drawing and hit testing place it by: its local transform
    // composed with every parent's. Kept on each object and worked out again only after its own or
    // an ancestor's transform, or its parent, changed; a frame's drawing works it out once.
    Affine WorldTransform(const Object* o) const;
    // The world matrix's scale as drawing uses it (negative mirrors).
    void WorldScale(const Object* o, float* sx, float* sy) const;

    // --- systems, routines, delayed calls ---
    void AddSystem(FrameSystem* s) { systems_.push_back(s); }
    // The world's tweens and keyframe animators, made with the world and dropped first when it goes.
    AnimationSystem* Animations() const { return animations_.get(); }
    int StartRoutine(Component* owner, Routine r);
    void StopRoutine(int id);
    void StopRoutinesOf(Component* owner);
    void Invoke(Component* owner, std::function<void()> fn, float seconds);
    void CancelInvokesOf(Component* owner);
    size_t RoutineCount() const;
    // Number of views created whose controllers have not been set up yet (for the script runner).
    int pendingSetups = 0;
    double lastSetupTime = -1;

    // The drawable output in pixels and the canvas scaler's match (set by the screen's layout
    // component; -1: by aspect), kept up to date by the application.
    int outputWidth = 0, outputHeight = 0;
    float canvasMatch = -1;
    // The safe area in output pixels, x from the left and y from the top edge (the whole output
    // on a desktop unless insets are simulated).
    int safeX = 0, safeY = 0, safeWidth = 0, safeHeight = 0;
    // Sets the output size and the safe area left inside the given insets (in pixels; insets that
    // leave less than a pixel are shrunk so that one remains).
    void SetOutput(int width, int height, ScreenInsets insets = {});

    // --- preparing pictures and texts ---
    // A tree is prepared by drawing it through the preparing graphics, at the sizes it would be
    // drawn at: its pictures are rasterised on worker threads and its texts rendered a few a frame
    // as frames begin (Graphics::Prepare, PrepareText), so the frame that first shows them copies
    // them. Nothing drawn depends on it: what is not ready in time is made when drawn.
    // The view at path as built under parent (PrepareView), or the scene's views (PrepareScene),
    // without building either into the world: called as the screen fades to black.
    void PrepareView(const std::string& path, Object* parent);
    void PrepareScene(const std::string& name);
    // What the object and its active children draw, even while the object itself is inactive
    // (a control about to be shown).
    void PrepareObject(Object* object);
    // The picture of asset as the object's sprite would draw it at its present size.
    void PrepareSprite(Object* object, const SpriteAsset* asset);
    // The whole world, views waiting for their set-up included; Step calls it while a view waits
    // for its set-up and in the frame it is set up.
    void PrepareWorld();
    // Where pictures are prepared and at what scale (set by the application; none in bare worlds).
    Graphics* preparing = nullptr;
    const CanvasMapping* preparingMapping = nullptr;
    // Called by PrepareScene with its copy of the scene before the copy is prepared: it shows and
    // hides in the copy what the scene's set-up will, and prepares the views the scene builds
    // itself once loaded.
    std::function<void(const std::string& scene, Object& copy)> onPrepareScene;

    // Callbacks of the application (pause/resume) for the game's services.
    std::function<void(bool paused)> onApplicationPause;
    std::function<void(const std::string& scene)> onSceneLoaded;
    // Writes what the screen shows now as PNG (set by the application; absent in bare worlds).
    std::function<bool(const std::string& file)> captureScreen;

private:
    // A routine's wait and a delayed call remember the frame they were set in: they never end in
    // that frame, and their time counts from the next one, so "one frame" is always a whole frame.
    struct RoutineEntry {
        int id;
        Component* owner;
        Routine routine;
        long long stepFrame;
        bool dead = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::function<void()> fn;
        double remaining;
        long long setFrame;
        bool dead = false;
    };
    enum class PointerInput { Down, Up, Move };
    struct PointerEvent {
        PointerInput input;
        float x, y;
    };
    void DeliverPointer(const PointerEvent& e);
    void Dispatch(Object* hit, PointerKind kind);
    void RunRoutines();
    void RunInvokes();
    void FlushDestroys();
    void ApplySceneLoad();
    void ReleaseComponentBindings(Object* o);
    // Time until the first routine wait or delayed call ends (0: one waits for the next frame).
    double WaitsEndIn() const;
    void CollectDrawOrder(Object* o, int layer, std::vector<std::pair<int, Object*>>& out) const;
    bool DrawOrderCurrent() const;
    // The world matrix, checked against what it was made from once per pass: within one pass
    // (a frame's drawing, one hit test) nothing moves, so each object is looked at once.
    const Affine& CurrentMatrix(const Object* o, unsigned long long pass) const;
    const Placement& CurrentPlacement(const Object* o, unsigned long long pass) const;
    static unsigned long long NextTransformStamp();

    Resources* resources_;
    std::vector<std::shared_ptr<Object>> roots_;
    std::vector<std::shared_ptr<Object>> destroyQueue_;
    std::list<RoutineEntry> routines_;
    std::list<InvokeEntry> invokes_;
    std::vector<FrameSystem*> systems_;
    std::unique_ptr<AnimationSystem> animations_;
    std::vector<PointerEvent> pointerQueue_;
    mutable std::vector<Object*> drawOrder_;
    mutable std::vector<int> drawOrderSorts_;  // the sort orders it was collected with
    mutable unsigned long long drawOrderRevision_ = ~0ULL;
    std::string sceneName_;
    std::string pendingScene_;
    int nextRoutineId_ = 1;
    long long frame_ = 0;
    double unscaledTime_ = 0, scaledTime_ = 0;
    float scaledDt_ = 0, unscaledDt_ = 0;
    Object* pressed_ = nullptr;
    std::weak_ptr<Object> pressedRef_;
    std::weak_ptr<Object> hovered_;
    friend class Object;
};

// The world that objects created through it belong to; set by World's constructor.
World* CurrentWorld();

}  // namespace eng
