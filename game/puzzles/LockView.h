#pragma once
// What the lock close-ups share beyond the room skeleton: their own dictionary per class and the
// pictures of their panels and buttons.
#include <string>

#include "game/framework/AtlasSprite.h"
#include "game/rooms/ViewController.h"

// Gives a lock mechanism (Base) a dictionary of named objects of its own per member class.
template <class Derived, class Base>
class LockOf : public Base {
public:
    static NamedObjectsPtr roomGO;

protected:
    using Base::Base;
    NamedObjectsPtr& Dictionary() override { return roomGO; }
};
template <class Derived, class Base>
NamedObjectsPtr LockOf<Derived, Base>::roomGO = std::make_shared<NamedObjects>();

namespace lockview {
// The shared room atlas with this number (1 to 4: "Images/Room_Texture" + n).
AtlasSprite* RoomAtlas(int number);
// Puts the sprite on the object, keeping its size and its tap area: a picture missing from the
// atlas is logged and the object stays tappable with the size it had.
void SetPicture(const eng::ObjRef& object, const AtlasSprite* atlas, const std::string& spriteName);
}  // namespace lockview
