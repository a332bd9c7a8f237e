#include "game/rooms/room3/Room3Controller.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(Room3Controller);
