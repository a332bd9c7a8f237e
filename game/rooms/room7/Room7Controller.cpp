#include "game/rooms/room7/Room7Controller.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(Room7Controller);
