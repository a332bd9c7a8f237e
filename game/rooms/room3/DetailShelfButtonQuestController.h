#pragma once
// The paw-button lock on the low shelf of room 3: the missing left button goes into its socket,
// then left, right, right, right, left opens the shelf.
#include "game/puzzles/PushOrderLock.h"

inline const PushOrderLock kShelfButtonQuest{
    .buttons = 2,
    .answer = {1, 2, 2, 2, 1},
    .clearFlag = "ShelfButtonQuestClear",
    .judged = PushOrderLock::Judged::AtLastPress,
    .failureText = false,
    .needsFlag = "UseItemButtonAsh",
    .leaveTo = "LowShelf",
    .leaveDelay = 1.0f,
};

class DetailShelfButtonQuestController
    : public ViewControllerOf<DetailShelfButtonQuestController, PushOrderLockController> {
public:
    DetailShelfButtonQuestController() : ViewControllerOf(kShelfButtonQuest) {}
    void UseItemButtonAsh();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
};
