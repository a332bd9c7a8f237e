#include "game/rooms/room6/Room6Controller.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(Room6Controller);
