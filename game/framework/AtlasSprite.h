#pragma once
// All sprites stored under one resource path, looked up by name.
#include <map>
#include <string>

#include "engine/core/Components.h"
#include "engine/core/Object.h"

class AtlasSprite {
public:
    explicit AtlasSprite(const std::string& path);
    // The sprite, or nullptr with a log line naming it.
    const eng::SpriteAsset* GetSprite(const std::string& imgName) const;
    const std::map<std::string, eng::SpriteAsset>& spriteDic() const { return *dic_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    const std::map<std::string, eng::SpriteAsset>* dic_;
};

enum class SpriteSize {
    Native,  // the object takes the picture's own size
    Keep,    // the object keeps the size its view gave it
};

// The one way to put an atlas picture on an object's Sprite. A missing picture is logged and
// leaves the object without one; an object without a Sprite, or no atlas, changes nothing.
void SetSprite(const eng::ObjRef& target, const AtlasSprite* atlas, const std::string& spriteName,
               SpriteSize size = SpriteSize::Native);
