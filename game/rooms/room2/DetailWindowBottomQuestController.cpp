/*
 * Registers the cabinet lock's controller, whose behaviour comes from its base class and
 * kWindowBottomQuest.
 */
#include "game/rooms/room2/DetailWindowBottomQuestController.h"

#include "engine/core/Resources.h"

REGISTER_COMPONENT(DetailWindowBottomQuestController);
