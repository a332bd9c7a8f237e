/*
 * Registers the three locks, which are fully set up in the header.
 */
#include "game/rooms/room4/Room4Locks.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(DetailDoorQuestController);
REGISTER_COMPONENT(DetailShelfDoorQuestController);
REGISTER_COMPONENT(DetailWoodBoxQuestController);
