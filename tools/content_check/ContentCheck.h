#pragma once
// Checks the game's content: every view and scene loads, has no key the loader does not read
// (named with its object), every picture, component, button handler and animation it names exists, and every name a controller declares (objects of its view,
// sprites, tap-text keys, clips) is there. The clips are those the controllers declare and those
// of the tap-text table.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

std::vector<std::string> CheckContent(const std::string& contentDir);

// The tap-text keys the controllers of each view declare, by view path ("Prefabs/Room1/Room1").
std::map<std::string, std::set<std::string>> DeclaredTapTexts(const std::string& contentDir);

namespace eng {
class Object;
class Resources;
}  // namespace eng

// Every view and scene file, in path order: its resource path and what it loads to (nullptr: it
// does not load).
void ForEachView(eng::Resources& res, const std::function<void(const std::string&, const nlohmann::json*)>& fn);

// A view built as the game places it. A view placed under a controller of code (the ad layer,
// "handlersFrom") names that controller's handlers: it is built under a fresh one, kept in owner.
struct BuiltView {
    std::shared_ptr<eng::Object> owner, root;  // root: nullptr when the view does not build
};
BuiltView BuildView(eng::Resources& res, const std::string& rel, const nlohmann::json& view,
                    std::vector<std::string>& problems);
