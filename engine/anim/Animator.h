#pragma once
// Keyframe clips and the Animator component that plays them.
//
// A clip is content/Animations/<Name>.json:
//   {
//     "length": 2.0,                  (optional: the last key or event)
//     "loop": false,
//     "tracks": [
//       {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0]},
//                                                     {"time": 1, "value": [0, 80, -5]}]},
//       {"path": "Fish/Tail", "property": "alpha", "interpolation": "step", "keys": [...]},
//       {"path": "Fish", "property": "sprite", "atlas": "Images/Room_Texture6",
//        "keys": [{"time": 0, "value": "Fish1"}, {"time": 0.5, "value": {"atlas": "...", "sprite": "Fish2"}}]}
//     ],
//     "events": [{"time": 1.5, "hook": "EndAnimation"}]
//   }
// path "" is the animated object, "A/B" a descendant. Properties: position ([x, y] keeps z, or
// [x, y, z]), rotation (degrees), scale (a number for x and y, [x, y] or [x, y, z]), alpha (of the
// Sprite, ColorRect or Text), active (true/false) and sprite; interpolation "linear" (default) or
// "step"; active and sprite always step. A hook runs the handler of that name found through the
// HandlerSource of a component on the animated object or its nearest ancestor that has one.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Object.h"

namespace eng {

class Resources;
class AnimationSystem;

enum class AnimProperty { Position, Rotation, Scale, Alpha, Active, Sprite };

struct AnimKey {
    float time = 0;
    float v[3] = {0, 0, 0};
    int count = 1;  // values given: position and scale may leave out z (and y)
    bool on = false;
    std::string atlas, sprite;
    const SpriteAsset* asset = nullptr;  // resolved when the clip is loaded
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    bool step = false;
    std::vector<AnimKey> keys;  // by time
};

struct AnimEvent {
    float time = 0;
    std::string hook;
};

struct AnimClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // by time
};

// Reads a clip; false with the reason in *error when malformed. Sprites are not resolved.
bool ParseAnimClip(const nlohmann::json& j, const std::string& name, AnimClip* out, std::string* error);
// "Animations/<name>" through resources, sprites resolved; nullptr when missing or malformed
// (logged, naming the clip).
std::shared_ptr<const AnimClip> LoadAnimClip(Resources& resources, const std::string& name);

class Animator : public Component {
public:
    Animator() = default;
    // clips: trigger name -> clip name; defaultClip plays whenever the animator is enabled (and its
    // object becomes active). While the object is inactive the playback holds.
    explicit Animator(std::map<std::string, std::string> clips, std::string defaultClip = {});
    ~Animator() override;
    // View config: {"clips": {"Show": "GoldfishShow"}, "default": "GoldfishIdle", "unscaled": false}.
    static constexpr const char* kConfigKeys[] = {"clips", "default", "unscaled"};  // what FromConfig reads
    static std::unique_ptr<Component> FromConfig(const nlohmann::json& config);

    // Plays the clip mapped to trigger from its start (restarting it if it plays already).
    void SetTrigger(const std::string& trigger);
    void Play(const std::string& clipName);
    void Stop();  // values stay where they are
    // A disabled animator neither plays nor takes triggers until enabled again.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    bool IsPlaying() const { return clip_ != nullptr; }
    const std::string& CurrentClip() const { return clipName_; }
    float ClipTime() const { return static_cast<float>(time_); }
    const std::map<std::string, std::string>& Clips() const { return triggers_; }
    const std::string& DefaultClip() const { return defaultClip_; }

    bool unscaled = false;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    struct Bound {
        const AnimTrack* track;
        Object* object;
        std::weak_ptr<Object> ref;  // the object may be destroyed while the clip plays
        float* alpha;
        Sprite* sprite;
    };
    void Advance(float scaledDt, float unscaledDt);
    void ApplyAt(double t);
    // Runs the hooks up to time t; false when one of them stopped or replaced this playback.
    bool FireUntil(double t);
    bool StillPlaying(long long serial) const;
    void LogOnce(const std::string& key, const std::string& message);

    std::map<std::string, std::string> triggers_;
    std::string defaultClip_;
    std::map<std::string, std::shared_ptr<const AnimClip>> loaded_;
    std::shared_ptr<const AnimClip> clip_;
    std::string clipName_;
    std::vector<Bound> bound_;
    double time_ = 0;
    size_t nextEvent_ = 0;
    long long serial_ = 0;
    long long heldFrame_ = -1;  // started inside the tween phase of this frame: first step next frame
    bool enabled_ = true;
    AnimationSystem* system_ = nullptr;
    std::set<std::string> logged_;
};

// Registers the "Animator" component type for views (done by the tween system's set-up).
void RegisterAnimatorComponent();

}  // namespace eng
