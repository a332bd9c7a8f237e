#pragma once
// The kitchen's tool box: sixteen on/off panels on its lid, saved at every tap and compared with the
// answer after every tap; the right pattern lets the lid open onto the magnet.
#include <array>

#include "game/rooms/ViewController.h"

class DetailToolBoxController : public ViewControllerOf<DetailToolBoxController> {
public:
    static constexpr int kPanels = 16;
    // Index 0 is never used. Numbered row by row from the top left: the four corners and the two
    // inner squares of the diagonal from top left to bottom right.
    static constexpr std::array<bool, kPanels + 1> correctAnswer = {false, true,  false, false, true,  false,
                                                                    true,  false, false, false, false, true,
                                                                    false, true,  false, false, true};

    DetailToolBoxController() : ViewControllerOf(CloseUp()) {}

    void SetImage();
    void OnClickPanel(int buttonNumber);
    void AnswerCheck();
    void OnClickToolBox();
    void GetItemMagnet();

    std::array<bool, kPanels + 1> answer{};
    bool isEpual = true;  // spelt as the game's lock records name it

protected:
    TapTable Taps() override;
    void StartAnimations() override;
    FlagRules Rules() override;
    void MoreNames(NameList& names) override;

private:
    void ShowPanel(int number);
};
