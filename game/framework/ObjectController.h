#pragma once
// Named-object dictionaries: a controller walks its view once and then reaches every element by name.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"

// Name -> handle. Looking up a missing name logs it and gives an empty handle, which does nothing.
class NamedObjects {
public:
    eng::ObjRef operator[](const std::string& name) const;
    void Put(const std::string& name, eng::Object* o) { map_[name] = eng::ObjRef(o); }
    bool Contains(const std::string& name) const { return map_.count(name) > 0; }
    size_t Size() const { return map_.size(); }
    const std::map<std::string, eng::ObjRef>& Map() const { return map_; }

private:
    std::map<std::string, eng::ObjRef> map_;
};
using NamedObjectsPtr = std::shared_ptr<NamedObjects>;

class ObjectController {
public:
    // The shared scratch dictionary that GetAllGameObject fills.
    static NamedObjectsPtr& ObjectGO();
    // Adds every descendant of target, depth-first, parent before children; a later equal name wins.
    static void GetAllGameObject(eng::Object* target);
    // Starts a new empty shared dictionary; dictionaries taken before stay with their holders.
    static void HideDictionary();
};
