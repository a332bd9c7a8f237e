// Turning about the vertical axis, and components removed from a live object.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/anim/Tween.h"
#include "game/framework/Turn.h"

namespace {

// Angles count as near when they meet on the circle: 540 is 180 plus a full turn, and 359.5 lies
// half a degree from 0. Half a degree passes and two degrees do not, so the tolerance lies between
// them.
TEST(Turn, AnglesCompareRoundTheCircleWithATolerance) {
    struct Case {
        float angle, target;
        bool near;
    } cases[] = {
        {180, 180, true},   {179.9999f, 180, true}, {-180, 180, true}, {540, 180, true},
        {0, 360, true},     {359.5f, 0, true},      {0.5f, 0, true},   {178, 180, false},
        {90, 180, false},   {-0.0001f, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(turn::Near(c.angle, c.target), c.near) << c.angle << " ~ " << c.target;
    // Adds or removes whole turns: -90 becomes 270, and 720 becomes 0 rather than 360.
    EXPECT_FLOAT_EQ(turn::Normalized(-90), 270);
    EXPECT_FLOAT_EQ(turn::Normalized(720), 0);
}

using TurnInWorld = GameFixture;

TEST_F(TurnInWorld, AHalfTurnMirrorsThePictureAndAnotherTurnsItBack) {
    eng::Object* o = world->CreateObject("Raccoon");
    // A scale other than 1 shows that the turn keeps the object's own size: it must end at -2, not
    // at -1.
    o->scale = {2, 2, 1};
    turn::TurnTo(o, 180, 0.2f);
    Step(6);
    EXPECT_LT(std::fabs(o->scale.x), 2.0f);  // narrowing through the turn
    Step(10);
    EXPECT_TRUE(turn::FacesMirrored(o));
    EXPECT_FALSE(turn::FacesAsDrawn(o));
    EXPECT_FLOAT_EQ(o->scale.x, -2.0f);
    EXPECT_FLOAT_EQ(o->scale.y, 2.0f);
    // The short way back from 180 to 0 (or 360) ends as drawn.
    turn::TurnTo(o, 360, 0.2f);
    Step(16);
    EXPECT_TRUE(turn::FacesAsDrawn(o));
    EXPECT_FLOAT_EQ(o->scale.x, 2.0f);
}

using Components = GameFixture;

// Counts clicks and ignores other pointer kinds. The counter belongs to the test, and the callback
// runs after the count is raised.
class Counting : public eng::Component {
public:
    int* calls;
    std::function<void()> onClick;
    explicit Counting(int* c) : calls(c) {}
    bool HandlesPointer(eng::PointerKind k) const override { return k == eng::PointerKind::Click; }
    void OnPointer(eng::PointerKind) override {
        ++*calls;
        if (onClick) onClick();
    }
};

TEST_F(Components, ARemovedHitAreaTakesNoMoreTapsAndTheObjectUnderItDoes) {
    eng::Object* under = world->CreateObject("Under");
    auto* underHit = under->AddComponent<eng::HitArea>();
    underHit->width = underHit->height = 200;
    eng::Object* over = world->CreateObject("Over");
    auto* overHit = over->AddComponent<eng::HitArea>();
    overHit->width = overHit->height = 100;
    // Neither object was moved, so both areas cover the origin and the one created later wins.
    EXPECT_EQ(world->HitTest(0, 0), over);
    EXPECT_TRUE(over->RemoveComponent<eng::HitArea>());
    EXPECT_EQ(over->GetComponent<eng::HitArea>(), nullptr);
    EXPECT_EQ(world->HitTest(0, 0), under);
    // Nothing is left to remove the second time, which the result reports as false.
    EXPECT_FALSE(over->RemoveComponent<eng::HitArea>());
}

TEST_F(Components, AHandlerRemovedByAnEarlierOneOfTheSameTapIsNotCalled) {
    eng::Object* o = world->CreateObject("Button");
    auto* hit = o->AddComponent<eng::HitArea>();
    hit->width = hit->height = 100;
    int first = 0, second = 0;
    auto* a = o->AddComponent<Counting>(&first);
    auto* b = o->AddComponent<Counting>(&second);
    // Set once both components exist, since it needs the second one's pointer. The first handler
    // then removes the second in the middle of the same click.
    a->onClick = [o, b] { o->RemoveComponent(b); };
    world->QueuePointerDown(0, 0);
    world->QueuePointerUp(0, 0);
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
