#include "game/rooms/room4/Room4Controller.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(Room4Controller);
