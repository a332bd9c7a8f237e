#pragma once
// Visuals by flag as data: "when this flag is set (and that one clear), hide these, show those,
// put this sprite on that object", with a step of code only where a rule does something else.
//
//   When("UseItemHairTonic").Hide("Doll1").Show("Doll2"),
//   When("OnClickBook").Unless("GetItemBag").Hide("Book1").Show("Book2").Then([this] { ... }),
//   When("DoorQuestClear").Sprite("Door", SharedAtlas::Room2, "Room4_DoorOpen"),
//   When("UseItemPropeller").Hide("WhiteCat").Place("WindowTopLeft", 1.3f, 0),
//
// The steps of a rule run in the order they are written; rules run in the order they are listed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/gamescreen/SharedAtlas.h"

class FlagRule {
public:
    enum class Action { Show, Hide, Sprite, Place, PlaceKeepingZ, Scale, Opaque, Code };
    struct Step {
        Action action;
        std::string object;
        SharedAtlas atlas = SharedAtlas::Common;
        std::string sprite;
        eng::Vec3 value{};
        std::function<void()> code;
    };

    explicit FlagRule(std::string flag) : flag_(std::move(flag)) {}
    FlagRule& Unless(std::string clearFlag);
    template <class... Names> FlagRule& Show(const Names&... names) {
        (Add(Action::Show, names), ...);
        return *this;
    }
    template <class... Names> FlagRule& Hide(const Names&... names) {
        (Add(Action::Hide, names), ...);
        return *this;
    }
    FlagRule& Sprite(std::string object, SharedAtlas atlas, std::string spriteName);
    // Local position (x, y, z); or (x, y) keeping the object's current z.
    FlagRule& Place(std::string object, eng::Vec3 position);
    FlagRule& Place(std::string object, float x, float y);
    FlagRule& Scale(std::string object, eng::Vec3 scale);
    // The colour of its Sprite (else ColorRect, else Text) to opaque white (1, 1, 1, 1).
    FlagRule& Opaque(std::string object);
    // Anything else the rule does (a tap area removed, an animation switched off); name the objects
    // it touches in MoreNames.
    FlagRule& Then(std::function<void()> code);

    bool Applies() const;
    const std::vector<Step>& Steps() const { return steps_; }
    const std::string& Flag() const { return flag_; }

private:
    void Add(Action action, std::string object);
    std::string flag_, unless_;
    std::vector<Step> steps_;
};
using FlagRules = std::vector<FlagRule>;

inline FlagRule When(std::string flag) { return FlagRule(std::move(flag)); }
