// The room skeleton on a view made here: the order of the activation hooks, flag rules (later
// rules win, code steps in place), the blocking animation that owns isAnimation, taps that wait for
// it, and the names a controller declares.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/anim/Tween.h"
#include "game/rooms/ViewController.h"
#include "game/services/UserData.h"

namespace {

std::vector<std::string> g_calls;

class TestCloseUp : public ViewControllerOf<TestCloseUp> {
public:
    TestCloseUp() : ViewControllerOf(CloseUp(CloseButton::NotWhileAnimating)) {}
    using ViewController::Named;
    using ViewController::PlayBlocking;
    int doorTaps = 0;

protected:
    void BeforeActivation() override {
        g_calls.push_back(std::string("before, isDetail ") + (UserData::isDetail ? "1" : "0"));
    }
    void Prepare() override { g_calls.push_back("prepare"); }
    TapTable Taps() override {
        return {{"Door", [this] { ++doorTaps; }, {.waitsForAnimation = true}}, {"Cat", [] {}, {.chain = true}}};
    }
    void StartAnimations() override { g_calls.push_back("animations"); }
    FlagRules Rules() override {
        return {
            When("TestOpen").Hide("Door").Show("Cat").Place("Door", 5, 6),
            When("TestCatGone")
                .Hide("Cat")
                .Then([] { g_calls.push_back("rule code"); })
                .Scale("Cat", {2, 3, 1})
                .Opaque("Cat"),
            When("TestOpen").Unless("TestCatGone").Sprite("Cat", SharedAtlas::Room1, "Room1_Coat"),
        };
    }
    void AfterChangeImages() override { g_calls.push_back("after images"); }
    void MoreNames(NameList& names) override { names.TapTexts({"GetItemHandkerchief"}); }
};

class Skeleton : public GameFixture {
protected:
    TestCloseUp* Open() {
        gm = EnterGame();
        g_calls.clear();
        UserData::isDetail = false;
        eng::Object* view = world->CreateObject("Detail_Test", world->FindObject("DetailLayer"));
        float x = -300;
        for (const char* n : {"Door", "Cat", "ButtonBatsu"}) {
            eng::Object* o = world->CreateObject(n, view);
            o->AddComponent<eng::Sprite>();
            o->position = {x, 0, -6};
            x += 300;
        }
        auto* c = view->AddComponent<TestCloseUp>();
        Step(2);
        return c;
    }
    GameManager* gm = nullptr;
};

TEST_F(Skeleton, ActivationRunsTheHooksInOrder) {
    Open();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"before, isDetail 0", "prepare", "animations", "after images"}));
    EXPECT_TRUE(UserData::isDetail);
}

TEST_F(Skeleton, FlagRulesRunInOrderAndTheLaterOneWins) {
    UserData::SetFlag("TestOpen", true);
    auto* c = Open();
    EXPECT_FALSE(c->Named("Door").ActiveSelf());
    EXPECT_EQ(c->Named("Door").Get()->position.x, 5);
    EXPECT_EQ(c->Named("Door").Get()->position.y, 6);
    EXPECT_EQ(c->Named("Door").Get()->position.z, -6) << "z kept";
    EXPECT_TRUE(c->Named("Cat").ActiveSelf());
    ASSERT_NE(c->Named("Cat").Component<eng::Sprite>()->asset, nullptr);
    EXPECT_EQ(c->Named("Cat").Component<eng::Sprite>()->asset->name, "Room1_Coat");

    UserData::SetFlag("TestCatGone", true);
    c->Named("Cat").Component<eng::Sprite>()->color.a = 0;
    g_calls.clear();
    c->ChangeImagesByFlag();
    EXPECT_FALSE(c->Named("Cat").ActiveSelf()) << "rule 2 hides what rule 1 showed";
    EXPECT_EQ(c->Named("Cat").Get()->scale.y, 3);
    EXPECT_EQ(c->Named("Cat").Component<eng::Sprite>()->color.a, 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"rule code"});
}

TEST_F(Skeleton, ABlockingAnimationHoldsTheGameUntilItEnds) {
    auto* c = Open();
    bool done = false;
    c->PlayBlocking(eng::Tween::LocalMove(c->Named("Door"), {10, 0, 0}, 0.5f), [&] { done = true; });
    EXPECT_TRUE(UserData::isAnimation) << "set at once";
    StepSeconds(0.3f);
    EXPECT_TRUE(UserData::isAnimation);
    StepSeconds(0.3f);
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(done);
}

TEST_F(Skeleton, ABlockingAnimationKilledWithItsViewLetsTheGameGo) {
    auto* c = Open();
    bool done = false;
    c->PlayBlocking(eng::Tween::LocalMove(c->Named("Door"), {10, 0, 0}, 5.0f), [&] { done = true; });
    world->Destroy(world->FindObject("Detail_Test"));
    Step();
    EXPECT_FALSE(UserData::isAnimation);
    StepSeconds(6);
    EXPECT_FALSE(done) << "the killed animation's callback never runs";
}

// An animation that moves an object of another view dies with that view while its own lives on:
// the guard goes with it, or the bag, the arrows and the hint button would stay shut.
TEST_F(Skeleton, ABlockingAnimationKilledWithAnotherViewLetsTheGameGo) {
    auto* c = Open();
    eng::Object* other = world->CreateObject("Other", world->FindObject("Detail2Layer"));
    eng::Object* target = world->CreateObject("Target", other);
    bool done = false;
    c->PlayBlocking(eng::Tween::LocalMove(eng::ObjRef(target), {10, 0, 0}, 5.0f), [&] { done = true; });
    Step();
    EXPECT_TRUE(UserData::isAnimation);
    world->Destroy(other);
    Step(2);
    EXPECT_FALSE(UserData::isAnimation);
    StepSeconds(6);
    EXPECT_FALSE(done);
}

// Two blocking animations overlap, each in its own view: the game stays held until the last of
// them ends, whichever ends first and however (completed, or killed with its view).
struct Overlap {
    const char* name;
    const char* killed;  // the view destroyed half a second in, or none
    float heldUntil;     // when the last animation still running ends
};

void PrintTo(const Overlap& o, std::ostream* os) { *os << o.name; }

class GuardOverlap : public Skeleton, public ::testing::WithParamInterface<Overlap> {};

TEST_P(GuardOverlap, TheGuardHoldsWhileAnyBlockingAnimationRuns) {
    const Overlap& c = GetParam();
    auto* longer = Open();
    const eng::ObjRef door = longer->Named("Door");  // before the second view takes the dictionary
    eng::Object* second = world->CreateObject("Detail2_Test", world->FindObject("Detail2Layer"));
    eng::Object* target = world->CreateObject("Target", second);
    auto* shorter = second->AddComponent<TestCloseUp>();
    Step(2);
    ASSERT_TRUE(door.Alive());
    longer->PlayBlocking(eng::Tween::LocalMove(door, {10, 0, 0}, 3.0f));
    shorter->PlayBlocking(eng::Tween::LocalMove(eng::ObjRef(target), {10, 0, 0}, 1.0f));
    StepSeconds(0.5f);
    if (c.killed) world->Destroy(world->FindObject(c.killed));
    StepSeconds(c.heldUntil - 0.6f);
    EXPECT_TRUE(UserData::isAnimation) << "an animation still runs";
    StepSeconds(0.2f);
    EXPECT_FALSE(UserData::isAnimation) << "none runs";
}

INSTANTIATE_TEST_SUITE_P(Skeleton, GuardOverlap,
                         ::testing::Values(Overlap{"ShortCompletesUnderLong", nullptr, 3},
                                           Overlap{"ShortKilledWithItsView", "Detail2_Test", 3},
                                           Overlap{"LongKilledWithItsView", "Detail_Test", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hallway's raccoon leaves a second after the room appears. A close-up opened meanwhile has a
// raccoon of its own in the dictionary the room shares: the room's raccoon must be the one that
// leaves, and closing the close-up must not leave the game held.
TEST_F(Skeleton, TheHallwayRaccoonLeavesUnderACloseUpOpenedBeforeIt) {
    UserData::SetFlag("OnClickTeaPot", true);
    UserData::SetFlag("IsHint", true);  // keeps the room
    UserData::nowRoomNumber = 3;
    gm = EnterGame();
    ASSERT_NE(gm, nullptr);
    Tap("Shelf1Collider");  // the low shelf, with the raccoon that came out of the kettle
    StepSeconds(1.2f);
    ASSERT_TRUE(Active("Detail_LowShelf"));
    EXPECT_TRUE(UserData::isAnimation) << "the room's raccoon is on its way";
    gm->ShowDetail("ShelfButtonQuest");  // the low shelf's lock, as its button opens it
    StepSeconds(3);
    EXPECT_FALSE(UserData::isAnimation);
    EXPECT_TRUE(UserData::GetFlag("RaccoonMove"));
}

TEST_F(Skeleton, TapsThatWaitForAnimationsAndTheCloseButtonAreIgnoredMeanwhile) {
    auto* c = Open();
    Settle();
    UserData::isAnimation.Hold(this);
    Tap("Door");
    Tap("ButtonBatsu");
    StepSeconds(1);  // longer than a fade (Settle would wait for the animation)
    EXPECT_EQ(c->doorTaps, 0);
    EXPECT_NE(world->FindObject("Detail_Test"), nullptr) << "still open";
    UserData::isAnimation.Release(this);
    StepSeconds(1.1f);  // past the same-object lock of the ignored tap
    Tap("Door");
    EXPECT_EQ(c->doorTaps, 1);
}

TEST_F(Skeleton, AControllerDeclaresItsTapsRuleObjectsSpritesAndTexts) {
    TestCloseUp c;
    NameList names;
    c.DeclareNames(names);
    for (const char* n : {"ButtonBatsu", "Door", "Cat"}) EXPECT_TRUE(names.HasObject(n)) << n;
    EXPECT_EQ(names.sprites,
              (std::vector<std::pair<std::string, std::string>>{{"Images/Room_Texture1", "Room1_Coat"}}));
    EXPECT_EQ(names.tapTexts, std::vector<std::string>{"GetItemHandkerchief"});
    EXPECT_EQ(names.clips, std::vector<std::string>{"pyoko"});
}

TEST_F(Skeleton, ALookUpOfAnUndeclaredNameIsLoggedOnce) {
    auto* c = Open();
    static std::vector<std::string> logged;
    logged.clear();
    SDL_LogOutputFunction previous;
    void* previousData;
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char* m) { logged.emplace_back(m); }, nullptr);
    c->Named("Door");
    c->Named("Lid");
    c->Named("Lid");
    SDL_LogSetOutputFunction(previous, previousData);
    std::vector<std::string> undeclared;
    for (auto& m : logged)
        if (m.find("undeclared name:") == 0) undeclared.push_back(m);
    EXPECT_EQ(undeclared, std::vector<std::string>{"undeclared name: (anonymous namespace)::TestCloseUp looks up Lid"});
}

}  // namespace
