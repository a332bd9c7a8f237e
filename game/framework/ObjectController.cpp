/*
 * Fills a shared dictionary with the objects below a target and looks them up by name.
 */
#include "game/framework/ObjectController.h"

#include <SDL.h>

eng::ObjRef NamedObjects::operator[](const std::string& name) const {
    auto it = map_.find(name);
    if (it == map_.end()) {
        SDL_Log("named object not found: %s", name.c_str());
        return {};
    }
    return it->second;
}

NamedObjectsPtr& ObjectController::ObjectGO() {
    static NamedObjectsPtr go = std::make_shared<NamedObjects>();
    return go;
}

void ObjectController::GetAllGameObject(eng::Object* target) {
    if (!target) return;
    for (auto& child : target->Children()) {
        // Skipping a destroyed child also skips everything below it.
        if (child->IsDestroyed()) continue;
        ObjectGO()->Put(child->Name(), child.get());
        GetAllGameObject(child.get());
    }
}

// Replaces the pointer; clearing the map would empty it for those still holding it.
void ObjectController::HideDictionary() { ObjectGO() = std::make_shared<NamedObjects>(); }
