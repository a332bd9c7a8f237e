/*
 * Builds one rule as plain data, a flag condition and a list of steps, and tells whether the
 * condition holds now. The builder calls return the rule itself so they can be chained, and no
 * object is touched until a view controller runs the steps.
 */
#include "game/rooms/FlagRule.h"

#include "game/services/UserData.h"

// Holds a single flag, so a second call replaces the first.
FlagRule& FlagRule::Unless(std::string clearFlag) {
    unless_ = std::move(clearFlag);
    return *this;
}

FlagRule& FlagRule::Sprite(std::string object, SharedAtlas atlas, std::string spriteName) {
    steps_.push_back({Action::Sprite, std::move(object), atlas, std::move(spriteName), {}, {}});
    return *this;
}

FlagRule& FlagRule::Place(std::string object, eng::Vec3 position) {
    steps_.push_back({Action::Place, std::move(object), SharedAtlas::Common, {}, position, {}});
    return *this;
}

FlagRule& FlagRule::Place(std::string object, float x, float y) {
    // The z of 0 only fills the vector; the controller keeps the object's own z for this action.
    steps_.push_back({Action::PlaceKeepingZ, std::move(object), SharedAtlas::Common, {}, {x, y, 0}, {}});
    return *this;
}

FlagRule& FlagRule::Scale(std::string object, eng::Vec3 scale) {
    steps_.push_back({Action::Scale, std::move(object), SharedAtlas::Common, {}, scale, {}});
    return *this;
}

FlagRule& FlagRule::Opaque(std::string object) {
    steps_.push_back({Action::Opaque, std::move(object)});
    return *this;
}

FlagRule& FlagRule::Then(std::function<void()> code) {
    // The empty object name tells the controller that there is nothing to look up or declare for
    // this step.
    steps_.push_back({Action::Code, {}, SharedAtlas::Common, {}, {}, std::move(code)});
    return *this;
}

bool FlagRule::Applies() const { return UserData::GetFlag(flag_) && (unless_.empty() || !UserData::GetFlag(unless_)); }

void FlagRule::Add(Action action, std::string object) { steps_.push_back({action, std::move(object)}); }
