#pragma once
// The three locks of room 4: the door to the garden (lines in a circle), the cupboard (animals,
// worked once the sword is in the armour) and the wooden box (arrows pressed in order).
#include "game/puzzles/CyclingPanelLock.h"
#include "game/puzzles/PushOrderLock.h"

inline const CyclingPanelLock kDoorQuest{.keyPrefix = "DoorQuestNumber",
                                         .startValue = 1,
                                         .lastValue = 4,
                                         .answer = {2, 3, 3, 2},
                                         .atlas = SharedAtlas::Room2,
                                         .spritePrefix = "DetailDoorQuest_Panel",
                                         .clearFlag = "DoorQuestClear"};

// Panels top left, top right, bottom right, bottom left: pig, fox, cat, lion.
inline const CyclingPanelLock kShelfDoorQuest{.keyPrefix = "ShelfDoorQuestNumber",
                                              .startValue = 1,
                                              .lastValue = 6,
                                              .answer = {5, 3, 6, 1},
                                              .atlas = SharedAtlas::Room2,
                                              .spritePrefix = "DetailShelfDoorQuest_Panel",
                                              .clearFlag = "ShelfDoorQuestClear"};

// Buttons 1 to 4 point up, right, down, left; the code is up, down, right, left.
inline const PushOrderLock kWoodBoxQuest{
    .buttons = 4, .answer = {1, 3, 2, 4}, .clearFlag = "WoodBoxQuestClear", .judged = PushOrderLock::Judged::AtOk};

class DetailDoorQuestController : public ViewControllerOf<DetailDoorQuestController, CyclingPanelLockController> {
public:
    DetailDoorQuestController() : ViewControllerOf(kDoorQuest) {}
};

class DetailShelfDoorQuestController
    : public ViewControllerOf<DetailShelfDoorQuestController, CyclingPanelLockController> {
public:
    DetailShelfDoorQuestController() : ViewControllerOf(kShelfDoorQuest) {}

protected:
    // The board with the panels and OK appears once the sword is in the armour.
    FlagRules Rules() override { return {When("UseItemSword").Show("Panel")}; }
};

class DetailWoodBoxQuestController : public ViewControllerOf<DetailWoodBoxQuestController, PushOrderLockController> {
public:
    DetailWoodBoxQuestController() : ViewControllerOf(kWoodBoxQuest) {}
};
