#include "game/puzzles/LockView.h"

#include "game/gamescreen/GameManager.h"

namespace lockview {

AtlasSprite* RoomAtlas(int number) {
    switch (number) {
        case 1: return GameManager::atlasSprite1.get();
        case 2: return GameManager::atlasSprite2.get();
        case 3: return GameManager::atlasSprite3.get();
        case 4: return GameManager::atlasSprite4.get();
        default: return nullptr;
    }
}

void SetPicture(const eng::ObjRef& object, const AtlasSprite* atlas, const std::string& spriteName) {
    eng::Object* o = object.Get();
    if (!o || !atlas) return;
    auto* sprite = o->GetComponent<eng::Sprite>();
    if (!sprite) sprite = o->AddComponent<eng::Sprite>();
    // A tap area sized by its sprite would shrink to nothing with a missing picture: fix its size.
    if (auto* hit = o->GetComponent<eng::HitArea>(); hit && (hit->width <= 0 || hit->height <= 0)) {
        hit->width = sprite->width;
        hit->height = sprite->height;
    }
    sprite->SetSprite(atlas->GetSprite(spriteName));
}

}  // namespace lockview
