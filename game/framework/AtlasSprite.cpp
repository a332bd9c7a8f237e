/*
 * Looks up sprites by name in a loaded atlas and puts them on objects, logging names that are not
 * found.
 */
#include "game/framework/AtlasSprite.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {
// Used when there is no world or the atlas does not load, so dic_ is never null and lookups simply
// miss.
const std::map<std::string, eng::SpriteAsset> kEmpty;
}

AtlasSprite::AtlasSprite(const std::string& path) : path_(path), dic_(&kEmpty) {
    if (eng::World* w = eng::CurrentWorld())
        if (const eng::Atlas* a = w->GetResources().LoadAtlas(path)) dic_ = a;
}

// The pointer leads into the atlas map, not into this object.
const eng::SpriteAsset* AtlasSprite::GetSprite(const std::string& imgName) const {
    auto it = dic_->find(imgName);
    if (it != dic_->end()) return &it->second;
    SDL_Log("以下のspriteが見つかりません: %s", imgName.c_str());
    return nullptr;
}

void SetSprite(const eng::ObjRef& target, const AtlasSprite* atlas, const std::string& spriteName, SpriteSize size) {
    auto* s = target.Component<eng::Sprite>();
    if (!s || !atlas) return;
    s->SetSprite(atlas->GetSprite(spriteName));
    if (size == SpriteSize::Native) s->SetNativeSize();
}
