#include "game/rooms/room2/Room2Controller.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(Room2Controller);
