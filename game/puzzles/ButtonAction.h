#pragma once
// Press feedback of a button: while it is held down it looks pressed. Set on the button object in
// its view ("components": [{"type": "ButtonAction", "actionType": 2, "buttonNumber": 1}]).
//   0: the button sounds and shrinks by 10 from its resting scale, and grows back on release
//   1: the shelf paw pictures; 2: the wooden-box arrow pictures of its number; 3: buttonName + "Push"
// The feedback shows whether or not the lock takes the press.
#include <string>

#include "engine/core/Object.h"

class ButtonAction : public eng::Component {
public:
    int actionType = 0;
    float scale = 1;
    std::string buttonName;
    int buttonNumber = 0;

    void Awake() override { ActionType(); }
    void ActionType();
    void ActionType1();
    void ActionType2(int _buttonNumber);
    void ActionType3();
};
