#pragma once
// All sprites stored under one resource path, looked up by name.
#include <map>
#include <string>

#include "engine/core/Components.h"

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
