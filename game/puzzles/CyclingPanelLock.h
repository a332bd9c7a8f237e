#pragma once
// Locks of four panels that each cycle through a range of values, saved at every tap; OK compares
// them with the answer. Each member is a record of its own constants.
#include <array>
#include <string>

#include "game/puzzles/LockView.h"

struct CyclingPanelRecord {
    std::string keyPrefix;            // saved value of panel i: keyPrefix + i
    int startValue;                   // the value after a wrap, a reset and of a panel never saved
    int topValue;                     // a tap on a value above this wraps to startValue
    std::array<int, 5> correctAnswer; // index 0 unused (0)
    int atlas;                        // shared room atlas 1 to 4
    std::string spritePrefix;         // picture of value v: spritePrefix + v
    std::string clearFlag;
    std::string reopenDetail;         // OK when solved: close, then open this close-up (empty: close only)
    std::string boardFlag;            // the flag that shows the board "Panel" (empty: no board)
};

namespace cycling {
constexpr int kPanels = 4;
int NextValue(const CyclingPanelRecord& r, int value);
bool Matches(const CyclingPanelRecord& r, const std::array<int, 5>& answer);
std::array<int, 5> StartAnswer(const CyclingPanelRecord& r);
std::string PanelKey(const CyclingPanelRecord& r, int panel);
}  // namespace cycling

class CyclingPanelLock : public ViewController {
public:
    void SetImage();
    void OnClickPanel(int panelNumber);
    void OnClickOK();
    void AnswerCheck();
    void AnswerJudge();
    void Reset();

    const CyclingPanelRecord& record;
    std::array<int, 5> answer;
    bool isEpual = true;

protected:
    explicit CyclingPanelLock(const CyclingPanelRecord& r);
    void BindTaps() override;
    void StartAnimations() override { SetImage(); }
    void ChangeImagesByFlag() override;
    bool CallsChangeImagesOnActivation() const override { return !record.boardFlag.empty(); }

private:
    void ShowPanel(int panel);
};

class DetailWindowBottomQuestController : public LockOf<DetailWindowBottomQuestController, CyclingPanelLock> {
public:
    static const CyclingPanelRecord kRecord;
    DetailWindowBottomQuestController() : LockOf(kRecord) {}
};
class DetailDoorQuestController : public LockOf<DetailDoorQuestController, CyclingPanelLock> {
public:
    static const CyclingPanelRecord kRecord;
    DetailDoorQuestController() : LockOf(kRecord) {}
};
class DetailShelfDoorQuestController : public LockOf<DetailShelfDoorQuestController, CyclingPanelLock> {
public:
    static const CyclingPanelRecord kRecord;
    DetailShelfDoorQuestController() : LockOf(kRecord) {}
};
