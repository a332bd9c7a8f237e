/*
 * Walks the views and scenes under the content folder and collects what is wrong with them as one
 * line of text per problem, so an empty list means nothing was found. CheckContent loads and
 * builds each view, then compares its JSON, the built object tree and the names its components
 * declare with one another. Clip names take another path: they pile up in one set, from the
 * tap-text table and from the views, and are looked up on disk only after the last view.
 * ForEachView and BuildView also serve callers outside this check.
 */
#include "tools/content_check/ContentCheck.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/framework/NameList.h"
#include "game/tables/TapTextTable.h"

namespace fs = std::filesystem;

namespace {
// Gathers the names of the descendants only, so the caller adds the name of o itself. Objects
// sharing a name leave a single entry.
void CollectNames(const eng::Object* o, std::set<std::string>& names) {
    for (auto& c : o->Children()) {
        names.insert(c->Name());
        CollectNames(c.get(), names);
    }
}

// Every clip an animator names loads, its tracks find their objects and its hooks their handlers.
void CheckAnimators(eng::Resources& res, eng::Object* o, const nlohmann::json& j, const std::string& view,
                    std::vector<std::string>& problems) {
    // Walks the JSON and the built tree side by side: j must be the entry that o was built from,
    // or clips would be tested against the wrong object.
    if (j.contains("components"))
        for (auto& c : j["components"]) {
            if (c.value("type", std::string()) != "Animator") continue;
            std::vector<std::string> clips;
            // An entry with default "Idle" and clips {"tap": "Shake"} gives Idle and Shake. A clip
            // named in both places is checked twice, and its problems are reported twice.
            if (c.contains("default")) clips.push_back(c["default"].get<std::string>());
            if (c.contains("clips"))
                for (auto& [trigger, clip] : c["clips"].items()) clips.push_back(clip.get<std::string>());
            for (auto& name : clips) {
                auto clip = eng::LoadAnimClip(res, name);
                if (!clip) {
                    problems.push_back(view + ": animation " + name + " does not load");
                    continue;
                }
                // Track paths are resolved from the object that carries the animator. An empty
                // path needs no lookup and is passed over.
                for (auto& t : clip->tracks)
                    if (!t.path.empty() && !o->Find(t.path))
                        problems.push_back(view + ": animation " + name + " animates missing " + t.path);
                for (auto& e : clip->events) {
                    // The search for a hook starts at the animator's object and climbs through its
                    // parents. The break leaves only the loop over components; the outer loop then
                    // ends because fn is set. The nearest object with a handler therefore settles
                    // it.
                    std::function<void()> fn;
                    for (eng::Object* p = o; p && !fn; p = p->Parent())
                        for (auto& comp : p->Components())
                            if (auto* src = dynamic_cast<eng::HandlerSource*>(comp.get()))
                                if ((fn = src->FindHandler(e.hook, 0))) break;
                    if (!fn) problems.push_back(view + ": animation " + name + " calls missing hook " + e.hook);
                }
            }
        }
    if (j.contains("children")) {
        const auto& kids = o->Children();
        // Children are paired by position, not by name, so this relies on the build keeping the
        // order of the JSON. The double bound stops at the shorter list if the two differ in
        // length.
        for (size_t i = 0; i < kids.size() && i < j["children"].size(); ++i)
            CheckAnimators(res, kids[i].get(), j["children"][i], view, problems);
    }
}

// Keys the loader does not read, which it ignores: each is a misspelling or a leftover.
void CheckKeys(const nlohmann::json& j, const std::string& view, std::vector<std::string>& problems) {
    const std::string name = j.value("name", std::string("(unnamed)"));
    for (const std::string& key : eng::Resources::UnknownKeys(j))
        problems.push_back(view + ": object " + name + " has unknown key " + key);
    if (j.contains("children") && j["children"].is_array())
        for (auto& c : j["children"]) CheckKeys(c, view, problems);
}

// The component types of a view with the settings each is made from.
void CollectComponents(const nlohmann::json& j, std::vector<std::pair<std::string, nlohmann::json>>& out) {
    // A controller is named by a bare string and so gets empty settings, while a component passes
    // on its whole entry, which may decide what it declares.
    if (j.contains("controller")) out.emplace_back(j["controller"].get<std::string>(), nlohmann::json::object());
    if (j.contains("components"))
        for (auto& c : j["components"])
            if (c.contains("type")) out.emplace_back(c["type"].get<std::string>(), c);
    if (j.contains("children"))
        for (auto& c : j["children"]) CollectComponents(c, out);
}

// The names a component declares, from a fresh instance made as its view makes it.
NameList DeclaredBy(const std::string& type, const nlohmann::json& config) {
    // A type that cannot be created, or one that declares nothing, fails the cast and gives empty
    // lists; this function reports no problem for it.
    NameList names;
    auto component = eng::Resources::CreateComponent(type, config);
    if (auto* d = dynamic_cast<DeclaresNames*>(component.get())) d->DeclareNames(names);
    return names;
}

bool IsTapTextKey(const std::string& key) {
    for (const TapTextRow& r : TapTextRows())
        if (key == r.key) return true;
    return false;
}

void CheckDeclared(eng::Resources& res, const std::string& view, const std::string& type, const nlohmann::json& config,
                   const std::set<std::string>& objects, std::set<std::string>& clips,
                   std::vector<std::string>& problems) {
    NameList names = DeclaredBy(type, config);
    for (auto& name : names.objects)
        if (!objects.count(name)) problems.push_back(view + ": " + type + " looks up " + name + ", which is missing");
    // An atlas that does not load and an atlas without the sprite give the same message.
    for (auto& [atlasPath, sprite] : names.sprites) {
        const eng::Atlas* atlas = res.LoadAtlas(atlasPath);
        if (!atlas || !atlas->count(sprite))
            problems.push_back(view + ": " + type + " shows sprite " + sprite + ", which " + atlasPath + " lacks");
    }
    for (auto& key : names.tapTexts)
        if (!IsTapTextKey(key)) problems.push_back(view + ": " + type + " shows tap text " + key + ", which is no row");
    // Clips are only gathered here, so one that several views share is looked up, and reported,
    // once.
    clips.insert(names.clips.begin(), names.clips.end());
}
}  // namespace

void ForEachView(eng::Resources& res, const std::function<void(const std::string&, const nlohmann::json*)>& fn) {
    std::error_code ec;
    std::set<std::string> paths;  // in path order, whatever order the folders list them in
    for (const char* top : {"Prefabs", "Scenes"}) {
        fs::path root = fs::path(res.ContentDir()) / top;
        // With the error code, a folder that cannot be opened yields the end iterator, so it adds
        // no paths instead of throwing.
        for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
            if (it->path().extension() == ".json")
                paths.insert(fs::relative(it->path(), res.ContentDir()).replace_extension().generic_string());
    }
    for (auto& rel : paths) fn(rel, res.LoadView(rel));
}

BuiltView BuildView(eng::Resources& res, const std::string& rel, const nlohmann::json& view,
                    std::vector<std::string>& problems) {
    BuiltView built;
    if (view.contains("handlersFrom")) {
        // The owner has to exist before the build, which gets a plain pointer to it. Returning
        // both in BuiltView keeps the owner alive as long as the caller holds the result, and the
        // root is released first because it is declared last. An unknown type is reported, yet the
        // build goes on under the bare owner.
        built.owner = std::make_shared<eng::Object>("Owner");
        std::string type = view["handlersFrom"].get<std::string>();
        if (auto c = eng::Resources::CreateComponent(type, nlohmann::json::object()))
            built.owner->AttachComponent(std::move(c));
        else
            problems.push_back(rel + ": unknown component " + type);
    }
    built.root = res.Build(view, rel, built.owner.get());
    return built;
}

// Reads the JSON without building the views. One that does not load is skipped, and one that
// declares no tap texts gets no entry at all, so callers must not expect every path in the map.
std::map<std::string, std::set<std::string>> DeclaredTapTexts(const std::string& contentDir) {
    std::map<std::string, std::set<std::string>> declared;
    eng::Resources res(contentDir);
    ForEachView(res, [&](const std::string& rel, const nlohmann::json* view) {
        if (!view) return;
        std::vector<std::pair<std::string, nlohmann::json>> components;
        CollectComponents(*view, components);
        for (auto& [type, config] : components)
            for (auto& key : DeclaredBy(type, config).tapTexts) declared[rel].insert(key);
    });
    return declared;
}

std::vector<std::string> CheckContent(const std::string& contentDir) {
    std::vector<std::string> problems;
    std::set<std::string> clipNames;
    // Rows whose clip is null or empty are left out, since an empty name would be searched for as
    // a file.
    for (const TapTextRow& r : TapTextRows())
        if (r.se && *r.se) clipNames.insert(r.se);
    eng::Resources res(contentDir);
    eng::World world(&res);
    // Set before the first view is loaded, so that what the loader reports lands in the same list,
    // in the order it is found.
    res.onProblem = [&](const std::string& p) { problems.push_back(p); };
    ForEachView(res, [&](const std::string& rel, const nlohmann::json* view) {
        if (!view) {
            problems.push_back(rel + ": does not load");
            return;
        }
        CheckKeys(*view, rel, problems);
        BuiltView bv = BuildView(res, rel, *view, problems);
        eng::Object* built = bv.root.get();
        if (!built) return;
        CheckAnimators(res, built, *view, rel, problems);
        // Declared names may refer to the root as well as to anything below it, so its own name
        // goes in first.
        std::set<std::string> names;
        names.insert(built->Name());
        CollectNames(built, names);
        std::vector<std::pair<std::string, nlohmann::json>> components;
        CollectComponents(*view, components);
        for (auto& [type, config] : components) CheckDeclared(res, rel, type, config, names, clipNames, problems);
    });
    for (auto& clip : clipNames) {
        // One hit in any of the three folders is enough, as a .json recipe or an .ogg recording.
        bool found = false;
        for (const char* folder : {"BGM", "SE", "Voise"})  // "Voise": the game's own folder name
            found = found || fs::exists(fs::path(contentDir) / "Sounds" / folder / (clip + ".json")) ||
                    fs::exists(fs::path(contentDir) / "Sounds" / folder / (clip + ".ogg"));
        if (!found) problems.push_back("clip " + clip + " has no recipe under Sounds/");
    }
    return problems;
}
