#pragma once
// Locks whose code is the order in which a few buttons are pressed. The presses are never saved:
// every opening starts with an empty record. Each member is a record of its own constants.
#include <array>
#include <string>

#include "game/puzzles/LockView.h"

struct PushOrderRecord {
    int buttons;                      // "Button1" .. "Button" + buttons
    int presses;                      // length of the code
    std::array<int, 6> correctAnswer; // index 0 unused (0), then the buttons in order
    std::string clearFlag;
    bool judgedAtLastPress;           // false: judged by "ButtonOK"
    bool failureText;                 // a wrong code shows "QuestFailure"
    std::string needsFlag;            // presses count only once this flag is set (empty: always)
    std::string afterClearDetail;     // shown 1 s after the success (empty: the close-up stays)
};

namespace pushorder {
constexpr int kMaxPresses = 5;
// The record after one more press: entries past the code's length are not kept.
void Record(const PushOrderRecord& r, std::array<int, 6>& answer, int& pushCount, int button);
bool Matches(const PushOrderRecord& r, const std::array<int, 6>& answer);
}  // namespace pushorder

class PushOrderLock : public ViewController {
public:
    void OnClickButton(int buttonNumber);
    void OnClickOK();
    void AnswerCheck();
    void Reset();
    void ChangeDetail();

    const PushOrderRecord& record;
    std::array<int, 6> answer{};
    int pushCount = 0;
    bool isEpual = true;

protected:
    explicit PushOrderLock(const PushOrderRecord& r);
    void BindTaps() override;
    void StartAnimations() override { Reset(); }
};

class DetailWoodBoxQuestController : public LockOf<DetailWoodBoxQuestController, PushOrderLock> {
public:
    static const PushOrderRecord kRecord;
    DetailWoodBoxQuestController() : LockOf(kRecord) {}

protected:
    bool CallsChangeImagesOnActivation() const override { return false; }
};

class DetailShelfButtonQuestController : public LockOf<DetailShelfButtonQuestController, PushOrderLock> {
public:
    static const PushOrderRecord kRecord;
    DetailShelfButtonQuestController() : LockOf(kRecord) {}
    void UseItemButtonAsh();
    void ChangeImagesByFlag() override;

protected:
    void BindTaps() override;
};
