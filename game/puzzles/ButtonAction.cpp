#include "game/puzzles/ButtonAction.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/framework/ClickEvent.h"
#include "game/gamescreen/GameManager.h"
#include "game/puzzles/LockView.h"
#include "game/services/Sound.h"

static const bool ButtonAction_registered = [] {
    eng::Resources::RegisterComponent("ButtonAction", [](const nlohmann::json& c) {
        auto b = std::make_unique<ButtonAction>();
        b->actionType = c.value("actionType", 0);
        b->scale = c.value("scale", 1.0f);
        b->buttonName = c.value("buttonName", std::string());
        b->buttonNumber = c.value("buttonNumber", 0);
        return std::unique_ptr<eng::Component>(std::move(b));
    });
    return true;
}();

namespace {
void Picture(eng::Object* o, const std::string& name) {
    lockview::SetPicture(o, GameManager::atlasSprite2.get(), name);
}
}  // namespace

void ButtonAction::ActionType() {
    switch (actionType) {
        case 0: {
            eng::Object* o = GetObject();
            const float pressed = scale - 10;
            ClickEvent::SetOnPressEvent(o, [o, pressed] {
                Sound::PlaySE("pyoko", 1);
                eng::Tween::Scale(o, {pressed, pressed, 1}, 0.2f);
            });
            ClickEvent::SetOnReleaseEvent(o, [o, rest = scale] { eng::Tween::Scale(o, {rest, rest, 1}, 0.2f); });
            break;
        }
        case 1: ActionType1(); break;
        case 2: ActionType2(buttonNumber); break;
        case 3: ActionType3(); break;
        default: break;
    }
}

void ButtonAction::ActionType1() {
    actionType = 1;
    eng::Object* o = GetObject();
    ClickEvent::SetOnPressEvent(o, [o] { Picture(o, "DetailShelfButtonQuest_ButtonPush"); }, true);
    ClickEvent::SetOnReleaseEvent(o, [o] { Picture(o, "DetailShelfButtonQuest_Button"); }, true);
}

void ButtonAction::ActionType2(int _buttonNumber) {
    actionType = 2;
    eng::Object* o = GetObject();
    std::string rest = "DetailWoodBoxQuest_Button" + std::to_string(_buttonNumber);
    ClickEvent::SetOnPressEvent(o, [o, rest] { Picture(o, rest + "Push"); }, true);
    ClickEvent::SetOnReleaseEvent(o, [o, rest] { Picture(o, rest); }, true);
}

void ButtonAction::ActionType3() {
    actionType = 3;
    eng::Object* o = GetObject();
    std::string rest = buttonName;
    ClickEvent::SetOnPressEvent(o, [o, rest] { Picture(o, rest + "Push"); }, true);
    ClickEvent::SetOnReleaseEvent(o, [o, rest] { Picture(o, rest); }, true);
}
