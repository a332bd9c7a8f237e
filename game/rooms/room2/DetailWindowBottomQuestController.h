#pragma once
// The cabinet lock under the window of room 2: colours, each with its own shape (2 yellow circle,
// 3 green triangle, 4 red square, 5 blue diamond); the code is on the bean bags of room 3.
#include "game/puzzles/CyclingPanelLock.h"

inline const CyclingPanelLock kWindowBottomQuest{.keyPrefix = "WindowBottomQuestNumber",
                                                 .startValue = 1,
                                                 .lastValue = 5,
                                                 .answer = {5, 4, 2, 3},
                                                 .atlas = SharedAtlas::Room1,
                                                 .spritePrefix = "DetailWindowBottomQuest_Panel",
                                                 .clearFlag = "WindowBottomQuestClear",
                                                 .leaveTo = "WindowBottom"};

class DetailWindowBottomQuestController
    : public ViewControllerOf<DetailWindowBottomQuestController, CyclingPanelLockController> {
public:
    DetailWindowBottomQuestController() : ViewControllerOf(kWindowBottomQuest) {}
};
