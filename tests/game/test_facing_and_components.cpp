// Characters turning about the vertical axis, and components removed from a live object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "engine/anim/Tween.h"
#include "game/rooms/Facing.h"

namespace {

// The first test checks the angle functions on plain numbers, without a world. The others create
// objects in the fixture's world and advance it with Step, which is what moves a turn along and
// delivers queued taps. A turn shows in scale.x, which passes from its full value to the negative
// of it. The component tests remove a component and then look at what the next hit test or tap
// still reaches.
TEST(Facing, AnglesCompareRoundTheCircleWithATolerance) {
    // The two flags are not opposites: 90 and 178 are neither turned nor as drawn. Whole turns
    // drop out, so 540 counts as 180 and 720 as 0. The tolerance lets 180.3 pass as turned but not
    // 178.
    struct Case {
        float angle;
        bool turned, asDrawn;
    } cases[] = {
        {180, true, false},     {179.9999f, true, false}, {-180, true, false},   {540, true, false},
        {180.3f, true, false},  {0, false, true},         {360, false, true},    {-0.0001f, false, true},
        {0.0001f, false, true}, {720, false, true},       {359.8f, false, true}, {178, false, false},
        {90, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(facing::IsTurned(c.angle), c.turned) << c.angle;
        EXPECT_EQ(facing::IsAsDrawn(c.angle), c.asDrawn) << c.angle;
    }
    EXPECT_FLOAT_EQ(facing::Normalised(-90), 270);
    EXPECT_FLOAT_EQ(facing::Normalised(720), 0);
}

using FacingInWorld = GameFixture;

// The raccoon of the hallway turns to run off: a half turn draws it mirrored, at its own size.
TEST_F(FacingInWorld, AHalfTurnMirrorsThePictureAndAnotherTurnsItBack) {
    eng::Object* o = world->CreateObject("Raccoon");
    // A scale other than 1 shows that the turn keeps the object's own size: x has to end at -2,
    // not -1.
    o->scale = {2, 2, 1};
    facing::Turn(o, 180, 0.2f);
    Step(6);
    // Six steps fall inside the 0.2 s turn and sixteen outlast it. The absolute value is taken
    // because x may already have changed sign.
    EXPECT_LT(std::fabs(o->scale.x), 2.0f);  // narrowing through the turn
    Step(10);
    EXPECT_TRUE(facing::IsTurned(facing::Angle(o)));
    EXPECT_FLOAT_EQ(o->scale.x, -2.0f);
    EXPECT_FLOAT_EQ(o->scale.y, 2.0f);
    // The angle is a target, not an amount to add: from 180 the object goes on to 360 and ends as
    // drawn, where adding 360 would leave it mirrored at 540.
    facing::Turn(o, 360, 0.2f);
    Step(16);
    EXPECT_TRUE(facing::IsAsDrawn(facing::Angle(o)));
    EXPECT_FLOAT_EQ(o->scale.x, 2.0f);
}

using Components = GameFixture;

// Counts clicks in an int that the test owns, so the count can still be read after the component
// has been removed.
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
    // Both areas cover the point (0, 0), so the first hit test is decided by which object lies on
    // top, here the one created later.
    underHit->width = underHit->height = 200;
    eng::Object* over = world->CreateObject("Over");
    auto* overHit = over->AddComponent<eng::HitArea>();
    overHit->width = overHit->height = 100;
    EXPECT_EQ(world->HitTest(0, 0), over);
    EXPECT_TRUE(over->RemoveComponent<eng::HitArea>());
    EXPECT_EQ(over->GetComponent<eng::HitArea>(), nullptr);
    EXPECT_EQ(world->HitTest(0, 0), under);
    EXPECT_FALSE(over->RemoveComponent<eng::HitArea>());
}

TEST_F(Components, AHandlerRemovedByAnEarlierOneOfTheSameTapIsNotCalled) {
    eng::Object* o = world->CreateObject("Button");
    auto* hit = o->AddComponent<eng::HitArea>();
    hit->width = hit->height = 100;
    int first = 0, second = 0;
    auto* a = o->AddComponent<Counting>(&first);
    auto* b = o->AddComponent<Counting>(&second);
    // The first handler takes the second off the object while the tap is still being handed out,
    // so the second must be gone before its turn comes.
    a->onClick = [o, b] { o->RemoveComponent(b); };
    world->QueuePointerDown(0, 0);
    world->QueuePointerUp(0, 0);
    // The queued press and release are handled in this step and together make one click, so first
    // ends at 1.
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
