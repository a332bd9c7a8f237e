#include "game/rooms/room5/Room5Controller.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(Room5Controller);
