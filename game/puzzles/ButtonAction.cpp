/*
 * Gives a button its look while held by binding a press and a release handler on the component's
 * own object. OnEnable chooses the set-up by actionType: type 0 tweens the scale, while types 1 to
 * 3 share BindSprites and take their picture from RestSprite. DeclareNames follows the same choice
 * to list the sound or pictures the handlers use, so a new picture type needs a case in both
 * OnEnable and RestSprite.
 */
#include "game/puzzles/ButtonAction.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "game/framework/AtlasSprite.h"
#include "game/framework/ClickEvent.h"
#include "game/gamescreen/GameManager.h"
#include "game/services/Sound.h"

REGISTER_COMPONENT(ButtonAction);

namespace {
constexpr float kPressSeconds = 0.2f;
constexpr SharedAtlas kAtlas = SharedAtlas::Room2;
}  // namespace

std::unique_ptr<eng::Component> ButtonAction::FromConfig(const nlohmann::json& config) {
    auto b = std::make_unique<ButtonAction>();
    // The fallbacks equal the members' own initial values, so an empty config gives a type 0
    // button at scale 100.
    b->actionType = config.value("actionType", 0);
    b->scale = config.value("scale", 100.0f);
    b->buttonName = config.value("buttonName", std::string());
    b->buttonNumber = config.value("buttonNumber", 0);
    return b;
}

void ButtonAction::OnEnable() {
    // The handlers copy their names and sizes when bound, so fields changed after the first enable
    // do not reach them.
    if (bound_) return;
    bound_ = true;
    switch (actionType) {
        case 0: ActionType(); break;
        case 1: ActionType1(); break;
        case 2: ActionType2(buttonNumber); break;
        case 3: ActionType3(); break;
        default: break;
    }
}

void ButtonAction::ActionType() {
    actionType = 0;
    eng::ObjRef self(GetObject());
    // With a scale of 100 the object shrinks to 90 while held and returns to 100 on release, each
    // way in 0.2 seconds.
    const float rest = scale, pressed = scale - 10;
    ClickEvent::SetOnPressEvent(self, [self, pressed] {
        Sound::PlaySE("pyoko", 1);
        eng::Tween::Scale(self, {pressed, pressed, 1}, kPressSeconds);
    });
    ClickEvent::SetOnReleaseEvent(self, [self, rest] { eng::Tween::Scale(self, {rest, rest, 1}, kPressSeconds); });
}

void ButtonAction::ActionType1() {
    actionType = 1;
    BindSprites();
}

void ButtonAction::ActionType2(int _buttonNumber) {
    // RestSprite reads both fields, so they must be set before BindSprites runs.
    actionType = 2;
    buttonNumber = _buttonNumber;
    BindSprites();
}

void ButtonAction::ActionType3() {
    actionType = 3;
    BindSprites();
}

// The pressed picture is the resting one's name + "Push".
void ButtonAction::BindSprites() {
    const std::string rest = RestSprite(), pressed = rest + "Push";
    eng::ObjRef self(GetObject());
    ClickEvent::SetOnPressEvent(
        self, [self, pressed] { SetSprite(self, GameManager::Atlas(kAtlas), pressed, SpriteSize::Keep); }, true);
    ClickEvent::SetOnReleaseEvent(
        self, [self, rest] { SetSprite(self, GameManager::Atlas(kAtlas), rest, SpriteSize::Keep); }, true);
}

std::string ButtonAction::RestSprite() const {
    switch (actionType) {
        case 1: return "DetailShelfButtonQuest_Button";
        case 2: return "DetailWoodBoxQuest_Button" + std::to_string(buttonNumber);
        case 3: return buttonName;
        default: return "";
    }
}

void ButtonAction::DeclareNames(NameList& names) {
    if (actionType == 0) {
        names.Clips({"pyoko"});
        return;
    }
    const std::string rest = RestSprite();
    // An unknown type, or type 3 without a buttonName, has no picture to declare.
    if (rest.empty()) return;
    names.Sprites(SharedAtlasPath(kAtlas), {rest, rest + "Push"});
}
