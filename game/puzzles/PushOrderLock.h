#pragma once
// Push-order locks: the code is the order in which a few buttons are pressed. The presses are not
// saved: every opening of the close-up starts with an empty record. Each lock is a record of its
// own constants plus a close-up controller built on PushOrderLockController (docs/rooms.md).
#include <string>
#include <vector>

#include "game/rooms/ViewController.h"

struct PushOrderLock {
    enum class Judged {
        AtOk,         // "ButtonOK" compares; presses after the last place only sound
        AtLastPress,  // the press that fills the record is compared at once
    };
    int buttons;              // "Button" + 1 .. buttons
    std::vector<int> answer;  // the button numbers in order; its size is the record's length
    const char* clearFlag;
    Judged judged;
    bool failureText = true;     // a wrong order shows "QuestFailure" (else it resets silently)
    const char* needsFlag = "";  // presses count only once this flag is set
    // Solved at the last press: after leaveDelay seconds the close-up closes and leaveTo opens.
    const char* leaveTo = "";
    float leaveDelay = 0;
};

// The record of presses while the close-up is open (index 0 unused and 0).
class PushOrder {
public:
    enum class Press {
        Ignored,  // solved, or the lock is not usable yet: no sound
        Counted,  // sounded (and recorded while the record has room)
        Full,     // sounded, recorded, and the record is to be judged now
    };
    explicit PushOrder(const PushOrderLock& lock);

    Press OnPress(int buttonNumber);
    // Compares every index, 0 included.
    bool AnswerCheck();
    void Reset();

    bool Solved() const;
    int PushCount() const { return pushCount_; }
    const std::vector<int>& Record() const { return answer_; }
    const PushOrderLock& Lock() const { return lock_; }

private:
    const PushOrderLock& lock_;
    std::vector<int> answer_;
    int pushCount_ = 0;
    bool isEpual_ = true;  // spelt as the game's lock records name it
};

// The close-up of a push-order lock: "Button" + i (chained taps), "ButtonOK" when OK judges, and
// the close button. The record is emptied at every activation.
class PushOrderLockController : public ViewController {
public:
    void OnClickButton(int buttonNumber);
    void OnClickOK();
    void AnswerCheck();
    void ChangeDetail();
    void Reset() { order_.Reset(); }
    const PushOrder& Order() const { return order_; }

protected:
    explicit PushOrderLockController(const PushOrderLock& lock);
    TapTable Taps() override;
    void StartAnimations() override { Reset(); }
    void MoreNames(NameList& names) override;

private:
    PushOrder order_;
};
