#pragma once
// Cycling-panel locks: four panels, each tap advances one panel through a fixed range and wraps;
// the values are saved at every tap; OK compares them with the answer and sets the clear flag.
// Each lock is a record of its own constants plus a close-up controller built on
// CyclingPanelLockController (docs/rooms.md).
#include <array>
#include <string>

#include "game/gamescreen/SharedAtlas.h"
#include "game/rooms/ViewController.h"

struct CyclingPanelLock {
    static constexpr int kPanels = 4;
    // What a tap on a panel or OK does once the lock is solved.
    enum class WhenSolved {
        Leave,      // panel taps are ignored; OK closes the close-up (and opens leaveTo, if any)
        SolvedTap,  // panel taps and OK call the controller's OnSolvedTap (the mouse box opens)
    };

    const char* keyPrefix;  // saved value of panel i: keyPrefix + i
    int startValue;         // a never-saved panel, a reset and a wrap give this value
    int lastValue;          // the highest value shown; a tap on it (or above) wraps to startValue
    std::array<int, kPanels> answer;
    SharedAtlas atlas;
    const char* spritePrefix;  // the picture of value v: spritePrefix + v
    const char* clearFlag;
    WhenSolved whenSolved = WhenSolved::Leave;
    const char* leaveTo = "";  // a close-up OK opens after closing this one, when solved
};

// The state of one lock while its close-up is open: the panel values (index 0 unused and 0) and
// the result of the last comparison. Reads and writes the saved values; knows nothing of views.
class CyclingPanels {
public:
    explicit CyclingPanels(const CyclingPanelLock& lock);

    // The saved values. A never-saved panel takes the start value, which is saved unless it is 0
    // (then 0 is itself a digit and nothing is written).
    void Load();
    // Advances and saves panel 1..4; returns the new value.
    int Advance(int panel);
    // Compares every index, 0 included; a mismatch clears isEpual.
    bool AnswerCheck();
    // Every panel back to the start value, saved.
    void Reset();

    bool Solved() const;
    int Value(int panel) const { return answer_[panel]; }
    bool IsEqual() const { return isEpual_; }
    const CyclingPanelLock& Lock() const { return lock_; }

private:
    void Reset(bool save);
    const CyclingPanelLock& lock_;
    std::array<int, CyclingPanelLock::kPanels + 1> answer_{};
    bool isEpual_ = true;  // spelt as the game's lock records name it
};

// The close-up of a cycling-panel lock: "Panel" + 1 to 4 (chained taps), "ButtonOK" and the close
// button. A member adds its own taps by extending Taps() and its visuals by flag through Rules().
class CyclingPanelLockController : public ViewController {
public:
    void OnClickPanel(int panelNumber);
    void OnClickOK();
    void SetImage();
    void AnswerJudge();
    void Reset();
    const CyclingPanels& Panels() const { return panels_; }

protected:
    explicit CyclingPanelLockController(const CyclingPanelLock& lock);
    TapTable Taps() override;
    void StartAnimations() override { SetImage(); }
    void MoreNames(NameList& names) override;
    // Solved and set to WhenSolved::SolvedTap: a panel or OK was tapped.
    virtual void OnSolvedTap() {}

private:
    void ShowPanel(int panel);
    CyclingPanels panels_;
};
