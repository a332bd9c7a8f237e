#include "game/rooms/room8/Room8Controller.h"

#include "engine/core/Resources.h"

REGISTER_CONTROLLER(Room8Controller);
