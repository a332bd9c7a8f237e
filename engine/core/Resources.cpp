/*
 * Turns JSON view files and folders of SVG pictures into object trees. LoadView and LoadAtlas read
 * the disk once per path and remember the outcome, failures included. Build goes over the same
 * JSON twice: BuildObject creates the objects with their components, then BindButtons walks tree
 * and JSON side by side to attach handlers, which needs the finished tree because a handler may
 * belong to a controller elsewhere in it. Component factories live in process-wide maps shared by
 * all Resources instances, so a type must be registered before a view using it is built.
 */
#include "engine/core/Resources.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace eng {

namespace {
// A function-local static is constructed on first use, so the REGISTER_COMPONENT statics of other
// source files can register during static initialisation, in whatever order those files run.
std::map<std::string, ComponentFactory>& Registry() {
    static std::map<std::string, ComponentFactory> r;
    return r;
}

// Filled together with Registry under the same type name. A type with an empty set reads no
// settings, so UnknownKeys reports each setting given to it.
std::map<std::string, std::set<std::string>>& ConfigKeys() {
    static std::map<std::string, std::set<std::string>> keys;
    return keys;
}

// Every key BuildObject and BindButtons read on an object. "handlersFrom" is read by the content
// checker on a view placed under a controller of code.
const std::set<std::string> kObjectKeys = {
    "name",   "active",     "pos",       "rot",          "scale",        "order",    "keep",      "size",
    "color",  "sprite",     "atlas",     "rect",         "text",         "fontSize", "align",     "minFontSize",
    "font",   "padding",    "textColor", "hit",          "button",       "guard",    "buttonArg", "controller",
    "config", "components", "children",  "handlersFrom", "defaultAtlas",
};

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of at least three numbers; alpha is 1 when left out.
// "#FF8000" gives r 1, g 128/255 = 0.502, b 0, a 1.
bool ParseColor(const json& j, Color* out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // i is the index of the pair's first digit. std::stoi throws when it finds no number
        // there, and the catch below turns that into false.
        auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
        try {
            out->r = hex(1);
            out->g = hex(3);
            out->b = hex(5);
            out->a = s.size() == 9 ? hex(7) : 1.0f;
        } catch (...) {
            return false;
        }
        return true;
    }
    // Array channels are taken unscaled, so they use the 0 to 1 range the hex form yields. A
    // channel that is not a number throws, which ends in Build's catch.
    if (j.is_array() && j.size() >= 3) {
        out->r = j[0].get<float>();
        out->g = j[1].get<float>();
        out->b = j[2].get<float>();
        out->a = j.size() > 3 ? j[3].get<float>() : 1.0f;
        return true;
    }
    return false;
}

// Any word but left and right centres the text, a misspelt one included.
TextAlign ParseAlign(const json& j) {
    std::string a = j.get<std::string>();
    if (a == "left") return TextAlign::Left;
    if (a == "right") return TextAlign::Right;
    return TextAlign::Center;
}
}  // namespace

Resources::Resources(std::string contentDir) : dir_(std::move(contentDir)) {}
Resources::~Resources() = default;

// Registering a type again replaces both its factory and its key set, so the two maps stay in
// step.
void Resources::RegisterComponent(const std::string& type, ComponentFactory factory,
                                  std::vector<std::string> configKeys) {
    Registry()[type] = std::move(factory);
    ConfigKeys()[type] = std::set<std::string>(configKeys.begin(), configKeys.end());
}

// {"colr": 1, "components": [{"type": "T", "spd": 1}]} yields "colr" and "T.spd" when T is
// registered without keys. The type checks let a malformed object pass through here without an
// exception, where BuildObject would throw.
std::vector<std::string> Resources::UnknownKeys(const json& object) {
    std::vector<std::string> unknown;
    if (!object.is_object()) return unknown;
    for (auto& [key, value] : object.items())
        if (!kObjectKeys.count(key)) unknown.push_back(key);
    // A controller's settings sit in a "config" object of their own, while a component's share its
    // entry with "type"; besides names that one key to let through. Unregistered types are passed
    // over.
    auto settings = [&](const std::string& type, const json& config, const char* besides) {
        auto known = ConfigKeys().find(type);
        if (known == ConfigKeys().end() || !config.is_object()) return;
        for (auto& [key, value] : config.items())
            if (key != besides && !known->second.count(key)) unknown.push_back(type + "." + key);
    };
    if (object.contains("controller") && object["controller"].is_string())
        settings(object["controller"].get<std::string>(), object.value("config", json::object()), "");
    if (object.contains("components") && object["components"].is_array())
        for (auto& c : object["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                settings(c["type"].get<std::string>(), c, "type");
    return unknown;
}

bool Resources::HasComponentType(const std::string& type) { return Registry().count(type) > 0; }

std::unique_ptr<Component> Resources::CreateComponent(const std::string& type, const json& config) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : it->second(config);
}

// The error_code overload reports a failed query, such as a denied folder, as false instead of
// throwing.
bool Resources::Exists(const std::string& relativeFile) const {
    std::error_code ec;
    return fs::exists(fs::path(dir_) / relativeFile, ec);
}

// The atlas is owned by atlases_ and never dropped, so the returned pointer, and the SpriteAsset
// pointers BuildObject stores in sprites, hold as long as this Resources lives.
const Atlas* Resources::LoadAtlas(const std::string& path) {
    auto it = atlases_.find(path);
    if (it != atlases_.end()) return it->second.get();
    fs::path folder = fs::path(dir_) / path;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        SDL_Log("atlas not found: %s (%s)", path.c_str(), folder.string().c_str());
        // The miss is cached too: later sprites of this atlas neither search the disk nor log
        // again, and a folder added afterwards is not noticed.
        atlases_[path] = nullptr;
        return nullptr;
    }
    auto atlas = std::make_unique<Atlas>();
    // Subfolders are not entered, and the extension test is case-sensitive, so "a.SVG" is skipped.
    // If the folder cannot be opened, the loop ends at once and the atlas is empty.
    for (auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".svg") continue;
        SpriteAsset a;
        a.name = entry.path().stem().string();
        a.file = entry.path().string();
        // A picture without a readable size stays in the atlas at 100 by 100, so lookups by name
        // still find it.
        if (!SvgNativeSize(a.file, &a.width, &a.height)) {
            SDL_Log("picture has no readable size: %s", a.file.c_str());
            a.width = a.height = 100;
        }
        a.slices = SvgSlices(a.file);
        (*atlas)[a.name] = a;
    }
    // Taken before the move, which leaves atlas empty.
    const Atlas* raw = atlas.get();
    atlases_[path] = std::move(atlas);
    return raw;
}

// Missing and malformed files both give nullptr. Parse errors are caught here, so callers only
// have to test for null.
static std::unique_ptr<json> ReadJson(const fs::path& file, bool logMissing) {
    std::ifstream in(file);
    if (!in) {
        if (logMissing) SDL_Log("content file not found: %s", file.string().c_str());
        return nullptr;
    }
    try {
        return std::make_unique<json>(json::parse(in));
    } catch (const std::exception& e) {
        SDL_Log("content file is malformed: %s: %s", file.string().c_str(), e.what());
        return nullptr;
    }
}

// The parsed JSON is kept for the life of this Resources, and so is a null result, so later edits
// to the file are not seen. ReadJson is told not to log a missing file because the message here
// does.
const json* Resources::LoadView(const std::string& path) {
    auto it = views_.find(path);
    if (it != views_.end()) return it->second.get();
    const fs::path file = fs::path(dir_) / (path + ".json");
    auto j = ReadJson(file, false);
    if (!j) SDL_Log("view not found: %s (%s)", path.c_str(), file.string().c_str());
    const json* raw = j.get();
    views_[path] = std::move(j);
    return raw;
}

const json* Resources::LoadScene(const std::string& sceneName) {
    // Scenes share the view cache: LoadScene("Main") and LoadView("Scenes/Main") return the same
    // pointer.
    const json* j = LoadView("Scenes/" + sceneName);
    if (!j) SDL_Log("scene not found: %s", sceneName.c_str());
    return j;
}

std::string Resources::SoundFile(const std::string& path) const { return (fs::path(dir_) / (path + ".ogg")).string(); }

// Creates one object and, recursively, its children. Components are added in the fixed order
// below, whatever the order of keys in the JSON. A value of the wrong type throws and abandons the
// whole tree in Build, while an unknown picture or component is reported and the building goes on.
std::shared_ptr<Object> Resources::BuildObject(const json& j, const std::string& path,
                                               const std::string& inheritedAtlas) {
    auto o = std::make_shared<Object>(j.value("name", std::string("Object")));
    // The atlas of this object's and its descendants' sprites that name none.
    const std::string defaultAtlas = j.value("defaultAtlas", inheritedAtlas);
    if (j.contains("active")) o->SetActive(j["active"].get<bool>());
    if (j.contains("pos")) {
        // at() throws on a short array; operator[] on a const array does no bounds check, hence
        // the size test before z is read.
        auto& p = j["pos"];
        o->position.x = p.at(0).get<float>();
        o->position.y = p.at(1).get<float>();
        if (p.size() > 2) o->position.z = p[2].get<float>();
    }
    if (j.contains("rot")) o->rotation = j["rot"].get<float>();
    if (j.contains("scale")) {
        // A single number scales both axes: 2 means the same as [2, 2].
        auto& s = j["scale"];
        if (s.is_number()) {
            o->scale.x = o->scale.y = s.get<float>();
        } else {
            o->scale.x = s.at(0).get<float>();
            o->scale.y = s.at(1).get<float>();
        }
    }
    if (j.contains("order")) o->sortOrder = j["order"].get<int>();
    if (j.value("keep", false)) o->SetKeptAcrossScenes(true);

    bool hasSize = j.contains("size");
    // One size serves the sprite, the rectangle and the text of the object alike; the hit area has
    // its own.
    float w = hasSize ? j["size"].at(0).get<float>() : 0, h = hasSize ? j["size"].at(1).get<float>() : 0;
    Color color;
    bool hasColor = j.contains("color") && ParseColor(j["color"], &color);
    if (j.contains("color") && !hasColor) SDL_Log("%s: object %s has a bad colour", path.c_str(), o->Name().c_str());

    if (j.contains("sprite") || j.contains("atlas")) {
        auto* s = o->AddComponent<Sprite>();
        const bool ownAtlas = j.contains("atlas");
        std::string atlasPath = ownAtlas ? j["atlas"].get<std::string>() : defaultAtlas;
        std::string name = j.value("sprite", std::string());
        auto problem = [&](const std::string& what) {
            SDL_Log("%s: %s", path.c_str(), what.c_str());
            if (onProblem) onProblem(path + ": " + what);
        };
        const std::string in = atlasPath + (ownAtlas ? "" : " (the view's default atlas)");
        if (!name.empty()) {
            const Atlas* atlas = atlasPath.empty() ? nullptr : LoadAtlas(atlasPath);
            // Without an atlas this is a default-constructed iterator that must not be compared,
            // so the two tests for a missing atlas have to come before the one against end().
            auto a = atlas ? atlas->find(name) : Atlas::const_iterator();
            if (atlasPath.empty())
                problem("picture " + name + " of " + o->Name() +
                        " names no atlas, and its view gives no default atlas");
            else if (!atlas)
                problem("atlas " + in + " of " + o->Name() + " not found");
            else if (a == atlas->end())
                problem("picture " + name + " of " + o->Name() + " not found in " + in);
            else
                s->asset = &a->second;
        }
        // Comes before the explicit size, so that a size given in the view wins.
        s->SetNativeSize();
        if (hasSize) {
            s->width = w;
            s->height = h;
        }
        if (hasColor) s->color = color;
    }
    if (j.value("rect", false)) {
        auto* r = o->AddComponent<ColorRect>();
        r->width = hasSize ? w : 100;
        r->height = hasSize ? h : 100;
        if (hasColor) r->color = color;
    }
    if (j.contains("text")) {
        auto* t = o->AddComponent<Text>();
        t->text = j["text"].get<std::string>();
        if (j.contains("fontSize")) t->fontSize = j["fontSize"].get<float>();
        if (j.contains("align")) t->align = ParseAlign(j["align"]);
        if (j.contains("minFontSize")) t->minFontSize = j["minFontSize"].get<float>();
        // Button labels are headings unless the view says otherwise.
        if (j.contains("font")) {
            t->face = j["font"].get<std::string>() == "heading" ? TextFace::Heading : TextFace::Body;
        } else if (j.contains("button")) {
            t->face = TextFace::Heading;
        }
        if (j.contains("padding")) {
            t->padX = j["padding"].at(0).get<float>();
            t->padY = j["padding"].at(1).get<float>();
        }
        if (j.contains("textColor")) ParseColor(j["textColor"], &t->color);
        if (hasSize) {
            t->width = w;
            t->height = h;
        }
    }
    if (j.contains("hit")) {
        auto* hit = o->AddComponent<HitArea>();
        auto& hj = j["hit"];
        // Any other value adds the area with its default size.
        if (hj.is_array()) {
            hit->width = hj.at(0).get<float>();
            hit->height = hj.at(1).get<float>();
        }
    }
    if (j.contains("button")) {
        auto* b = o->AddComponent<Button>();
        b->guarded = j.value("guard", false);
        // Must follow the "hit" block, so that an area sized by the view is kept and no second one
        // is added. The click handler is attached later, by BindButtons.
        if (!o->GetComponent<HitArea>()) o->AddComponent<HitArea>();
    }
    // An unknown type is reported, whereas a factory that returns null just adds nothing.
    auto addComponent = [&](const std::string& type, const json& config) {
        auto it = Registry().find(type);
        if (it == Registry().end()) {
            SDL_Log("%s: unknown component %s on %s", path.c_str(), type.c_str(), o->Name().c_str());
            if (onProblem) onProblem(path + ": unknown component " + type + " on " + o->Name());
            return;
        }
        if (auto c = it->second(config)) o->AttachComponent(std::move(c));
    };
    // A controller's factory receives only the "config" object; a listed component's receives its
    // whole entry, "type" included.
    if (j.contains("controller")) addComponent(j["controller"].get<std::string>(), j.value("config", json::object()));
    if (j.contains("components"))
        for (auto& c : j["components"]) addComponent(c.at("type").get<std::string>(), c);
    if (j.contains("children"))
        for (auto& cj : j["children"]) {
            auto child = BuildObject(cj, path, defaultAtlas);
            child->parent_ = o.get();
            // Reaches only direct children of the button; a text deeper down keeps the face its
            // own build gave it.
            if (auto* t = child->GetComponent<Text>(); t && j.contains("button") && !cj.contains("font"))
                t->face = TextFace::Heading;
            o->children_.push_back(child);
        }
    return o;
}

// Depth first, an object's own components before its children, so a controller on the view's root
// wins over those below it.
static HandlerSource* FirstHandlerSource(Object* o) {
    for (auto& c : o->Components())
        if (auto* h = dynamic_cast<HandlerSource*>(c.get())) return h;
    for (auto& ch : o->Children())
        if (auto* h = FirstHandlerSource(ch.get())) return h;
    return nullptr;
}

// Relies on BuildObject adding exactly one child per entry of "children", in order, so that child
// i belongs to entry i.
void Resources::BindButtons(Object* o, const json& j, const std::string& path, Object* viewRoot) {
    std::string handler = j.contains("button") ? j["button"].get<std::string>() : std::string();
    if (!handler.empty()) {
        int arg = j.value("buttonArg", 0);
        // The nearest controller above the button, else the view's (or scene's) controller.
        HandlerSource* src = nullptr;
        // The climb starts at the button's own object. The first source met ends it, even when
        // that source does not know the handler; the name is then reported, not looked for further
        // up.
        for (Object* p = o; p && !src; p = p->Parent())
            for (auto& c : p->Components())
                if ((src = dynamic_cast<HandlerSource*>(c.get()))) break;
        if (!src) src = FirstHandlerSource(viewRoot);
        std::function<void()> fn = src ? src->FindHandler(handler, arg) : nullptr;
        if (fn) {
            // The Button exists: a handler name comes from the "button" key, for which BuildObject
            // added one.
            o->GetComponent<Button>()->AddListener(std::move(fn));
        } else {
            SDL_Log("%s: no handler %s for button %s", path.c_str(), handler.c_str(), o->Name().c_str());
            if (onProblem) onProblem(path + ": no handler " + handler + " for button " + o->Name());
        }
    }
    if (j.contains("children")) {
        const auto& kids = o->Children();
        for (size_t i = 0; i < kids.size() && i < j["children"].size(); ++i)
            BindButtons(kids[i].get(), j["children"][i], path, viewRoot);
    }
}

// The parent serves only the handler search: the root starts with no inherited atlas, even when it
// will hang below objects that have one.
std::shared_ptr<Object> Resources::Build(const json& view, const std::string& pathForLog, Object* parent) {
    try {
        auto root = BuildObject(view, pathForLog, std::string());
        // Buttons may name handlers of a controller above the view's place in the tree.
        root->parent_ = parent;
        BindButtons(root.get(), view, pathForLog, root.get());
        // The tree is handed back detached; the parent never listed it as a child.
        root->parent_ = nullptr;
        return root;
    } catch (const std::exception& e) {
        SDL_Log("view %s is malformed: %s", pathForLog.c_str(), e.what());
        if (onProblem) onProblem(pathForLog + ": malformed: " + e.what());
        return nullptr;
    }
}

// An explicit option is returned without checking that it exists. The final fallback is unchecked
// too and depends on the working directory.
std::string FindContentDir(const std::string& option, const char* argv0) {
    std::error_code ec;
    if (!option.empty()) return option;
    if (char* base = SDL_GetBasePath()) {
        fs::path p = fs::path(base) / "content";
        SDL_free(base);
        if (fs::is_directory(p, ec)) return p.string();
    }
    if (argv0) {
        fs::path p = fs::absolute(argv0, ec).parent_path() / "content";
        if (fs::is_directory(p, ec)) return p.string();
    }
    return "content";
}

}  // namespace eng
