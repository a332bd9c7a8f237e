#include "game/rooms/room3/Room3Controller.h"

#include "engine/core/Resources.h"

REGISTER_CONTROLLER(Room3Controller);
