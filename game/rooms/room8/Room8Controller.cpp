#include "game/rooms/room8/Room8Controller.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(Room8Controller);
