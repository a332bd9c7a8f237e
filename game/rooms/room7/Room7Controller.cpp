#include "game/rooms/room7/Room7Controller.h"

#include "engine/core/Resources.h"

REGISTER_CONTROLLER(Room7Controller);
