#pragma once
// The mouse box of the attic: a four-digit lock on the lid of a box that opens once the code is
// found; inside, a book that turns into the treasure.
#include "game/puzzles/CyclingPanelLock.h"

// Digits 0 to 9: a never-saved digit reads 0 and nothing is written; a wrong code turns every digit
// back to 0. Once solved, a digit or OK opens the box.
inline const CyclingPanelLock kMouseBox{
    .keyPrefix = "MouseBoxQuestNumber",
    .startValue = 0,
    .lastValue = 9,
    .answer = {6, 2, 3, 4},
    .atlas = SharedAtlas::Room4,
    .spritePrefix = "DetailMouseBox_Panel",
    .clearFlag = "MouseBoxQuestClear",
    .whenSolved = CyclingPanelLock::WhenSolved::SolvedTap,
};

class DetailMouseBoxController : public ViewControllerOf<DetailMouseBoxController, CyclingPanelLockController> {
public:
    DetailMouseBoxController() : ViewControllerOf(kMouseBox) {}

    void OnClickMouseBox();
    void ShineAnimation();
    void OnClickBook();
    void GetItemBag();

protected:
    TapTable Taps() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;
    void OnSolvedTap() override { OnClickMouseBox(); }
};
