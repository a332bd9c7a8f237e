/*
 * Plays keyframe clips, read from JSON, on an object and the objects below it. Loading checks a
 * clip, sorts its keys and events by time and looks up its pictures; Play then ties each track to
 * its object and sets the first pose. Advance moves the time on, writes the pose with ApplyAt and
 * runs the due events with FireUntil. An event's handler may stop or replace the clip in the
 * middle of this, so Play and Stop raise serial_, and a change in it tells the running call to
 * leave.
 */
#include "engine/anim/Animator.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace eng {

namespace {

// With it a time of 0.999995 already reaches a key or event at 1.0.
constexpr double kClipEps = 1e-5;  // as for tweens: frame times are sums of float steps

// Names match exactly, in lower case. On false *p is left as it was.
bool ParseProperty(const std::string& s, AnimProperty* p) {
    static const std::pair<const char*, AnimProperty> kNames[] = {
        {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation}, {"scale", AnimProperty::Scale},
        {"alpha", AnimProperty::Alpha},       {"active", AnimProperty::Active},     {"sprite", AnimProperty::Sprite},
    };
    for (auto& [name, prop] : kNames)
        if (s == name) {
            *p = prop;
            return true;
        }
    return false;
}

// Reads a key's value for the track's property; an empty string when it is fine.
std::string ParseValue(const json& v, const AnimTrack& track, const std::string& trackAtlas, AnimKey* k) {
    // Takes a list of minCount to 3 numbers, or a bare number where one is enough. The count is
    // kept because ApplyAt leaves alone the axes a key does not give.
    auto numbers = [&](int minCount) -> std::string {
        if (v.is_number()) {
            if (minCount > 1) return "needs a list of numbers";
            k->v[0] = v.get<float>();
            k->count = 1;
            return {};
        }
        if (!v.is_array() || v.size() < static_cast<size_t>(std::max(minCount, 1)) || v.size() > 3)
            return "needs " + std::to_string(std::max(minCount, 1)) + " to 3 numbers";
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return "has a value that is not a number";
            k->v[i] = v[i].get<float>();
        }
        k->count = static_cast<int>(v.size());
        return {};
    };
    switch (track.property) {
        case AnimProperty::Position: return numbers(2);
        case AnimProperty::Scale: return numbers(1);
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
            // ApplyAt reads only the first number for these two, so no count is stored.
            if (!v.is_number()) return "needs a number";
            k->v[0] = v.get<float>();
            return {};
        case AnimProperty::Active:
            if (!v.is_boolean()) return "needs true or false";
            k->on = v.get<bool>();
            return {};
        case AnimProperty::Sprite:
            // A string names a picture in the track's atlas; an object may name another atlas for
            // this key. A value of any other kind leaves the sprite name empty and is refused
            // below.
            if (v.is_string()) {
                k->atlas = trackAtlas;
                k->sprite = v.get<std::string>();
            } else if (v.is_object()) {
                k->atlas = v.value("atlas", trackAtlas);
                k->sprite = v.value("sprite", std::string());
            }
            if (k->atlas.empty() || k->sprite.empty()) return "needs an atlas and a sprite name";
            return {};
    }
    return "has an unknown property";
}

// Returns a reference, so the text for a null object has to be static.
const std::string& NameOf(const Object* o) {
    static const std::string none = "(none)";
    return o ? o->Name() : none;
}

}  // namespace

// The clip is built in a local and moved to *out only at the end, so a failure leaves *out
// unchanged. The error pointer may be null.
bool ParseAnimClip(const json& j, const std::string& name, AnimClip* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!j.is_object()) return fail("a clip is a JSON object");
    AnimClip clip;
    clip.name = name;
    // The latest time of any key or event, which is the clip's length unless the file gives one.
    float last = 0;
    // value() throws when a member has the wrong type; the catch below turns that into an ordinary
    // failure.
    try {
        clip.loop = j.value("loop", false);
        if (j.contains("tracks")) {
            if (!j["tracks"].is_array()) return fail("\"tracks\" is not a list");
            for (size_t ti = 0; ti < j["tracks"].size(); ++ti) {
                const json& tj = j["tracks"][ti];
                std::string where = "track " + std::to_string(ti);
                AnimTrack track;
                // An empty path means the animator's own object.
                track.path = tj.value("path", std::string());
                std::string prop = tj.value("property", std::string());
                if (!ParseProperty(prop, &track.property)) return fail(where + ": unknown property \"" + prop + "\"");
                std::string interp = tj.value("interpolation", std::string("linear"));
                if (interp != "linear" && interp != "step")
                    return fail(where + ": interpolation is \"linear\" or \"step\", not \"" + interp + "\"");
                // There is nothing between on and off or between two pictures, so these tracks
                // step whatever the file asks for.
                track.step = interp == "step" || track.property == AnimProperty::Active ||
                             track.property == AnimProperty::Sprite;
                std::string atlas = tj.value("atlas", std::string());
                // ApplyAt takes the first key without looking, so a track must have at least one.
                if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
                    return fail(where + ": no keys");
                for (size_t ki = 0; ki < tj["keys"].size(); ++ki) {
                    const json& kj = tj["keys"][ki];
                    std::string kwhere = where + " key " + std::to_string(ki);
                    if (!kj.is_object() || !kj.contains("time") || !kj["time"].is_number() || !kj.contains("value"))
                        return fail(kwhere + ": a key is {\"time\": seconds, \"value\": ...}");
                    AnimKey key;
                    key.time = kj["time"].get<float>();
                    if (key.time < 0) return fail(kwhere + ": negative time");
                    std::string why = ParseValue(kj["value"], track, atlas, &key);
                    if (!why.empty()) return fail(kwhere + ": " + prop + " " + why);
                    last = std::max(last, key.time);
                    track.keys.push_back(std::move(key));
                }
                // ApplyAt searches the keys by halves and needs them in order. The sort is stable
                // so that two keys at one time make a jump: with values 0 and 5 at 1.0 s, the
                // track runs towards 0 before that time and has 5 from it on.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
                clip.tracks.push_back(std::move(track));
            }
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) return fail("\"events\" is not a list");
            for (size_t ei = 0; ei < j["events"].size(); ++ei) {
                const json& ej = j["events"][ei];
                AnimEvent ev;
                if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number())
                    return fail("event " + std::to_string(ei) + ": an event is {\"time\": seconds, \"hook\": name}");
                ev.time = ej["time"].get<float>();
                ev.hook = ej.value("hook", std::string());
                if (ev.time < 0 || ev.hook.empty())
                    return fail("event " + std::to_string(ei) + ": needs a time of 0 or more and a hook name");
                last = std::max(last, ev.time);
                clip.events.push_back(std::move(ev));
            }
            // FireUntil walks the events forwards and stops at the first that is not due. Events
            // at the same time fire in the order of the file.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        clip.length = last;
        // A given length wins over the last key. With the last key at 1.0 and a length of 1.5 the
        // pose holds for half a second; with a shorter length the later keys and events are not
        // reached.
        if (j.contains("length")) {
            if (!j["length"].is_number() || j["length"].get<float>() < 0) return fail("\"length\" is not a time");
            clip.length = j["length"].get<float>();
        }
    } catch (const json::exception& e) {
        return fail(e.what());
    }
    *out = std::move(clip);
    return true;
}

// Returns null, after logging why, when the file is missing or malformed. A picture that is not
// found is only logged and the clip still plays.
std::shared_ptr<const AnimClip> LoadAnimClip(Resources& resources, const std::string& name) {
    fs::path file = fs::path(resources.ContentDir()) / "Animations" / (name + ".json");
    std::ifstream in(file);
    if (!in) {
        SDL_Log("animation clip not found: %s (%s)", name.c_str(), file.string().c_str());
        return nullptr;
    }
    json j;
    try {
        j = json::parse(in);
    } catch (const std::exception& e) {
        SDL_Log("animation clip %s is malformed: %s", name.c_str(), e.what());
        return nullptr;
    }
    auto clip = std::make_shared<AnimClip>();
    std::string error;
    if (!ParseAnimClip(j, name, clip.get(), &error)) {
        SDL_Log("animation clip %s is malformed: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    // Pictures are looked up once here, not on every frame. The key keeps a pointer into the
    // atlas, so the atlas must stay loaded as long as the clip is in use. A key without its
    // picture leaves the sprite as it is.
    for (auto& track : clip->tracks) {
        if (track.property != AnimProperty::Sprite) continue;
        for (auto& key : track.keys) {
            const Atlas* atlas = resources.LoadAtlas(key.atlas);
            auto it = atlas ? atlas->find(key.sprite) : Atlas::const_iterator();
            if (atlas && it != atlas->end())
                key.asset = &it->second;
            else
                SDL_Log("animation clip %s: picture %s not found in %s", name.c_str(), key.sprite.c_str(),
                        key.atlas.c_str());
        }
    }
    return clip;
}

// --- Animator ---

Animator::Animator(std::map<std::string, std::string> clips, std::string defaultClip)
    : triggers_(std::move(clips)), defaultClip_(std::move(defaultClip)) {}

// For an animator destroyed without OnDestroy, which otherwise has cleared system_ already.
Animator::~Animator() {
    if (system_) system_->RemoveAnimator(this);
}

// A setting of the wrong kind does not stop the component from being made: bad clips are logged
// and skipped, and a bad default or unscaled is ignored.
std::unique_ptr<Component> Animator::FromConfig(const json& config) {
    std::map<std::string, std::string> clips;
    if (config.contains("clips")) {
        if (config["clips"].is_object()) {
            for (auto& [trigger, clip] : config["clips"].items()) {
                if (clip.is_string())
                    clips[trigger] = clip.get<std::string>();
                else
                    SDL_Log("animator: the clip of trigger %s is not a name", trigger.c_str());
            }
        } else {
            SDL_Log("animator: \"clips\" is not a map of trigger names to clip names");
        }
    }
    std::string def;
    if (config.contains("default") && config["default"].is_string()) def = config["default"].get<std::string>();
    auto a = std::make_unique<Animator>(std::move(clips), std::move(def));
    if (config.contains("unscaled") && config["unscaled"].is_boolean()) a->unscaled = config["unscaled"].get<bool>();
    return a;
}

// Later calls do nothing, so the type is registered once.
void RegisterAnimatorComponent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterComponentType<Animator>("Animator");
}

// The keys seen are kept per animator, so a fault that recurs on every loop is logged once for
// each animator that has it.
void Animator::LogOnce(const std::string& key, const std::string& message) {
    if (logged_.insert(key).second) SDL_Log("%s", message.c_str());
}

void Animator::Awake() {
    system_ = AnimationSystem::Of(GetObject()->GetWorld());
    if (system_)
        system_->AddAnimator(this);
    else
        SDL_Log("animator on %s: the world has no tween system; it will not play", NameOf(GetObject()).c_str());
}

// The default clip starts again from its beginning here; it does not go on from where it was.
void Animator::OnEnable() {
    if (enabled_ && !defaultClip_.empty()) Play(defaultClip_);
}

// Clearing system_ keeps the destructor from removing the animator a second time.
void Animator::OnDestroy() {
    Stop();
    if (system_) system_->RemoveAnimator(this);
    system_ = nullptr;
}

// Enabling on an inactive object starts nothing; OnEnable starts the default clip once the object
// becomes active. Disabling stops the clip and leaves the objects in the pose they have.
void Animator::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        Stop();
    } else if (GetObject() && GetObject()->ActiveInHierarchy() && !defaultClip_.empty()) {
        Play(defaultClip_);
    }
}

void Animator::SetTrigger(const std::string& trigger) {
    if (!enabled_) return;
    auto it = triggers_.find(trigger);
    if (it == triggers_.end()) {
        LogOnce("trigger " + trigger, "animator on " + NameOf(GetObject()) + ": no clip for trigger " + trigger);
        return;
    }
    Play(it->second);
}

// Starts a clip from time 0, replacing whatever plays, even the same clip. Events at time 0 are
// not fired here but by the first Advance that moves the time.
void Animator::Play(const std::string& clipName) {
    if (!enabled_ || !GetObject()) return;
    auto found = loaded_.find(clipName);
    // A failed load is stored as null too, so a missing file is looked for once and not at every
    // trigger.
    if (found == loaded_.end())
        found = loaded_.emplace(clipName, LoadAnimClip(GetWorld().GetResources(), clipName)).first;
    if (!found->second) return;  // logged when it was looked for; whatever plays goes on

    clip_ = found->second;
    clipName_ = clipName;
    time_ = 0;
    nextEvent_ = 0;
    ++serial_;
    // A clip started during the system's step, by a hook for instance, keeps its first pose for
    // that frame. Without this it could get the same frame's time as well, depending on whether
    // this animator's turn had come. Outside a step nothing is held.
    heldFrame_ = system_ && system_->Stepping() ? GetWorld().FrameCount() : -1;
    bound_.clear();
    for (const AnimTrack& track : clip_->tracks) {
        Object* o = track.path.empty() ? GetObject() : GetObject()->Find(track.path);
        Bound b{&track, o, {}, nullptr, nullptr};
        // A track without its object is left out and the others play on.
        if (!o) {
            LogOnce("path " + clipName + "/" + track.path,
                    "animation " + clipName + ": no object " + track.path + " under " + NameOf(GetObject()));
            continue;
        }
        // The object may be destroyed while the clip plays. The weak reference lets ApplyAt notice
        // before it touches the raw pointers kept beside it.
        b.ref = o->weak_from_this();
        if (track.property == AnimProperty::Alpha) {
            // The first of these components found is the one that fades; an object with both a
            // sprite and a text fades its sprite only.
            if (auto* s = o->GetComponent<Sprite>())
                b.alpha = &s->color.a;
            else if (auto* r = o->GetComponent<ColorRect>())
                b.alpha = &r->color.a;
            else if (auto* t = o->GetComponent<Text>())
                b.alpha = &t->color.a;
            else
                LogOnce("alpha " + clipName + "/" + track.path,
                        "animation " + clipName + ": " + o->Name() + " has nothing to fade");
        } else if (track.property == AnimProperty::Sprite) {
            b.sprite = o->GetComponent<Sprite>();
            if (!b.sprite)
                LogOnce("sprite " + clipName + "/" + track.path,
                        "animation " + clipName + ": " + o->Name() + " has no sprite");
        }
        bound_.push_back(b);
    }
    // The clip's first pose at once, so no frame is drawn with the pose the view was written in.
    ApplyAt(0);
}

// Nothing is put back: the objects keep the last values written. Raising serial_ makes a FireUntil
// that is under way return false.
void Animator::Stop() {
    clip_ = nullptr;
    bound_.clear();
    ++serial_;
}

// Asked after each handler, since a handler can disable the animator, stop or replace the clip, or
// destroy or hide the object.
bool Animator::StillPlaying(long long serial) const {
    Object* o = GetObject();
    return enabled_ && clip_ && serial_ == serial && o && !o->IsDestroyed() && o->ActiveInHierarchy();
}

// Takes both times and uses one, by unscaled. An inactive object's clip stands still and keeps its
// time.
void Animator::Advance(float scaledDt, float unscaledDt) {
    if (!clip_ || !enabled_) return;
    Object* self = GetObject();
    if (!self || self->IsDestroyed() || !self->ActiveInHierarchy()) return;
    if (heldFrame_ == GetWorld().FrameCount()) return;
    double dt = unscaled ? unscaledDt : scaledDt;
    // With no time passed the pose is not written again and no event fires.
    if (dt <= 0) return;
    auto clip = clip_;  // a hook may start another clip
    const double len = clip->length;
    time_ += dt;
    // A loop ends on the frame that reaches its length; the next starts on a later frame.
    if (clip->loop && len > kClipEps) {
        // Runs once for each end passed, so a long frame loses no events: with a length of 1 and a
        // time of 2.2 it fires the events twice over and leaves 0.2. A clip of length 0 is kept
        // out above, since taking 0 off would never end the loop.
        while (time_ > len + kClipEps) {
            ApplyAt(len);
            // A handler changed the playback, so time_ and nextEvent_ may now belong to another
            // clip and must not be touched.
            if (!FireUntil(len)) return;
            time_ -= len;
            nextEvent_ = 0;
        }
    }
    bool atEnd = !clip->loop && time_ >= len - kClipEps;
    // A frame that overshoots still ends on the pose at the clip's length.
    if (atEnd) time_ = len;
    ApplyAt(time_);
    long long serial = serial_;
    if (!FireUntil(time_)) return;
    if (atEnd && serial == serial_) {
        clip_ = nullptr;  // finished: the last values hold
        bound_.clear();
    }
}

// Writes the pose at time t to every bound object that still exists. Before its first key a track
// has that key's value, and after its last key it holds the last.
void Animator::ApplyAt(double t) {
    for (const Bound& b : bound_) {
        if (b.ref.expired() || b.object->IsDestroyed()) continue;
        const auto& keys = b.track->keys;
        // The last key at or before t.
        auto next = std::upper_bound(keys.begin(), keys.end(), t + kClipEps,
                                     [](double at, const AnimKey& k) { return at < k.time; });
        const AnimKey& k0 = next == keys.begin() ? keys.front() : *std::prev(next);
        const AnimKey* k1 = nullptr;
        float u = 0;
        // Blends only between two keys on a track that does not step. With 0 at 0 s and 10 at 2 s,
        // t = 0.5 gives u = 0.25 and the value 2.5.
        if (!b.track->step && next != keys.begin() && next != keys.end()) {
            k1 = &*next;
            double span = k1->time - k0.time;
            // The key was chosen with kClipEps added, so t can lie just before k0; the clamp keeps
            // u from going below 0.
            u = span > 0 ? static_cast<float>(std::clamp((t - k0.time) / span, 0.0, 1.0)) : 1.0f;
        }
        float v[3];
        // An axis is written only if both keys give it, so z is left alone when one of them has
        // two numbers.
        int count = k1 ? std::min(k0.count, k1->count) : k0.count;
        for (int i = 0; i < 3; ++i) v[i] = k1 ? k0.v[i] + (k1->v[i] - k0.v[i]) * u : k0.v[i];
        Object* o = b.object;
        switch (b.track->property) {
            case AnimProperty::Position:
                o->position.x = v[0];
                o->position.y = v[1];
                if (count > 2) o->position.z = v[2];
                break;
            case AnimProperty::Scale:
                o->scale.x = v[0];
                // A single number scales x and y alike and leaves z as it is.
                o->scale.y = count > 1 ? v[1] : v[0];
                if (count > 2) o->scale.z = v[2];
                break;
            case AnimProperty::Rotation: o->rotation = v[0]; break;
            case AnimProperty::Alpha:
                if (b.alpha) *b.alpha = v[0];
                break;
            case AnimProperty::Active: o->SetActive(k0.on); break;
            case AnimProperty::Sprite:
                if (b.sprite && k0.asset) b.sprite->SetSprite(k0.asset);
                break;
        }
    }
}

// Runs the handlers of the events due by t, in order. Returns false as soon as one of them has
// ended or replaced the playback, and the caller must then leave the animator's state alone.
bool Animator::FireUntil(double t) {
    // A copy of the pointer, so the clip and the event in hand stay alive when a handler drops
    // clip_.
    auto clip = clip_;
    const long long serial = serial_;
    while (nextEvent_ < clip->events.size() && clip->events[nextEvent_].time <= t + kClipEps) {
        // Stepped on before the handler runs, so the event does not come up again.
        const AnimEvent& ev = clip->events[nextEvent_++];
        // The nearest object, this one or an ancestor, whose components offer handlers.
        std::function<void()> fn;
        bool sourceFound = false;
        for (Object* o = GetObject(); o && !sourceFound; o = o->Parent()) {
            for (auto& c : o->Components()) {
                auto* src = dynamic_cast<HandlerSource*>(c.get());
                if (!src) continue;
                // The search ends at this object even if none of its sources knows the hook; a
                // handler further up is not used. Several sources on the same object are tried in
                // order.
                sourceFound = true;
                if ((fn = src->FindHandler(ev.hook, 0))) break;
            }
        }
        if (fn) {
            fn();
        } else {
            LogOnce("hook " + clip->name + "/" + ev.hook, "animation " + clip->name + ": no handler for hook " +
                                                              ev.hook + " (on " + NameOf(GetObject()) + ")");
        }
        if (!StillPlaying(serial)) return false;
    }
    return true;
}

}  // namespace eng
