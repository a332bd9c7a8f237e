#pragma once
// The mouse box of the attic: a four-digit lock (0 to 9, never-saved digits read 0) on the lid of a
// box that opens once the code is found; inside, a book that turns into the treasure.
#include <array>

#include "game/rooms/ViewController.h"

class DetailMouseBoxController : public ViewControllerOf<DetailMouseBoxController> {
public:
    static constexpr int kPanels = 4;
    static constexpr int kTopValue = 8;  // a digit above this wraps to 0
    static constexpr std::array<int, kPanels + 1> correctAnswer{0, 6, 2, 3, 4};

    DetailMouseBoxController() : ViewControllerOf(Kind::CloseUp, "", true) {}

    void ChangeImagesByFlag() override;
    void SetImage();
    void OnClickPanel(int panelNumber);
    void AnswerCheck();
    void AnswerJudge();
    void Reset();
    void OnClickMouseBox();
    void ShineAnimation();
    void OnClickBook();
    void GetItemBag();

    std::array<int, kPanels + 1> answer{};
    bool isEpual = true;

protected:
    void BindTaps() override;
    void Prepare() override { SetImage(); }

private:
    void ShowPanel(int panelNumber);
};
