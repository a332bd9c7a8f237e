// The scene tree, activation protocol, named-object walks, routines and pointer dispatch.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "engine/core/Components.h"
#include "game/framework/AtlasSprite.h"
#include "game/framework/LayoutController.h"
#include "game/framework/ObjectController.h"

namespace {

class Probe : public LayoutController {
public:
    // Stays -1 until the set-up has run once.
    long long setupFrame = -1;
    void OnActiveLayout() override { setupFrame = GetWorld().FrameCount(); }
};

// Adds one to a caller's int for a click. The pointer is not owned and not checked, so it must
// outlive the component, and a test that passes nullptr must not let a click reach it. Two tests
// do so because they need only a component to start routines on.
class Counter : public eng::Component {
public:
    int* clicks;
    explicit Counter(int* c) : clicks(c) {}
    bool HandlesPointer(eng::PointerKind k) const override { return k == eng::PointerKind::Click; }
    void OnPointer(eng::PointerKind) override { ++*clicks; }
};

using Framework = GameFixture;

TEST_F(Framework, WalkIsDepthFirstAndTheLastEqualNameWins) {
    // The dictionary is reached through static calls, so entries of an earlier walk would be
    // counted in the sizes below unless it is dropped first.
    ObjectController::HideDictionary();
    eng::Object* root = world->CreateObject("Root");
    eng::Object* a = world->CreateObject("A", root);
    eng::Object* nestedB = world->CreateObject("B", a);
    eng::Object* directB = world->CreateObject("B", root);
    nestedB->SetActive(false);  // hidden objects are walked too
    ObjectController::GetAllGameObject(root);
    auto go = ObjectController::ObjectGO();
    // The walk meets A, then the B inside A, then the B under Root. The two B share one key, so
    // three objects give two entries and the later write, directB, stays.
    EXPECT_EQ(go->Size(), 2u);
    EXPECT_EQ((*go)["B"].Peek(), directB);
    EXPECT_FALSE(go->Contains("Root"));

    // Two walks without HideDictionary end in one dictionary holding both views.
    eng::Object* other = world->CreateObject("Other");
    world->CreateObject("C", other);
    ObjectController::GetAllGameObject(other);
    // go was taken before the second walk and still sees C, so a walk adds to the current
    // dictionary and does not start a new one.
    EXPECT_TRUE(go->Contains("A") && go->Contains("C"));
    ObjectController::HideDictionary();
    EXPECT_EQ(ObjectController::ObjectGO()->Size(), 0u);
    EXPECT_EQ(go->Size(), 3u);  // a dictionary taken before stays intact

    eng::Object* empty = world->CreateObject("Empty");
    ObjectController::GetAllGameObject(empty);
    EXPECT_EQ(ObjectController::ObjectGO()->Size(), 0u);
}

TEST_F(Framework, SetUpRunsTheFrameAfterEnableInCreationOrder) {
    eng::Object* o1 = world->CreateObject("First");
    eng::Object* o2 = world->CreateObject("Second");
    // Lets a frame pass before the components are added between two steps. Set-up then belongs to
    // the next step, so with created = n both probes must record n + 1.
    Step();
    long long created = world->FrameCount();
    auto* p1 = o1->AddComponent<Probe>();
    auto* p2 = o2->AddComponent<Probe>();
    EXPECT_EQ(p1->setupFrame, -1);
    EXPECT_EQ(world->pendingSetups, 2);
    Step();
    EXPECT_EQ(p1->setupFrame, created + 1);
    EXPECT_EQ(p2->setupFrame, created + 1);
    EXPECT_EQ(world->pendingSetups, 0);
    // Re-enabling runs the set-up again, one frame later.
    o1->SetActive(false);
    o1->SetActive(true);
    Step();
    EXPECT_EQ(p1->setupFrame, created + 2);
}

TEST_F(Framework, DestroyIsDeferredAndHandlesKnowTheObjectIsGone) {
    eng::Object* o = world->CreateObject("Doomed");
    eng::ObjRef ref(o);
    int calls = 0;
    auto* c = o->AddComponent<Counter>(&calls);
    c->Invoke([&calls] { calls += 100; }, 0.1f);
    world->Destroy(o);
    EXPECT_FALSE(ref.Alive());
    ref.SetActive(true);  // logs and does nothing
    StepSeconds(0.5f);
    EXPECT_EQ(calls, 0);  // the delayed call died with its object
    EXPECT_EQ(world->FindObject("Doomed"), nullptr);
}

TEST_F(Framework, RoutinesStopWhenTheirObjectIsDisabled) {
    eng::Object* o = world->CreateObject("Runner");
    auto* c = o->AddComponent<Counter>(nullptr);
    int steps = 0;
    // The counter comes in as a parameter, not as a capture. A coroutine keeps copies of its
    // parameters in its own frame, but captures stay in the lambda object, a temporary that is
    // gone after this statement while the routine still runs.
    c->StartRoutine([](int* s) -> eng::Routine {
        while (true) {
            ++*s;
            co_await eng::NextFrame{};
        }
    }(&steps));
    EXPECT_EQ(steps, 1);  // the first step runs at once
    Step(2);
    EXPECT_EQ(steps, 3);
    o->SetActive(false);
    Step(2);
    EXPECT_EQ(steps, 3);
}

TEST_F(Framework, ScaledWaitsFollowTheTimeScaleFrameWaitsDoNot) {
    eng::Object* o = world->CreateObject("Timer");
    auto* c = o->AddComponent<Counter>(nullptr);
    bool scaledDone = false;
    c->StartRoutine([](bool* d) -> eng::Routine {
        co_await eng::Seconds{0.5f};
        *d = true;
    }(&scaledDone));
    world->timeScale = 0;
    Step(60);
    EXPECT_FALSE(scaledDone);
    world->timeScale = 1;
    // 0.5 s takes 30 steps, as the timeline test below shows, so 31 steps end the wait with one to
    // spare.
    Step(31);
    EXPECT_TRUE(scaledDone);
}

// Records the frames in which its routines and delayed calls reach each point.
class FrameLog : public eng::Component {
public:
    std::vector<long long> steps;  // start, after one frame, after 0.5 s
    long long invoked = -1;
    bool fromUpdate = false;
    FrameLog() { wantsUpdate_ = true; }
    bool HandlesPointer(eng::PointerKind k) const override { return k == eng::PointerKind::Click; }
    void OnPointer(eng::PointerKind) override { Begin(); }
    void Update(float) override {
        if (fromUpdate) {
            // Cleared before Begin so that one request starts one timeline. Left set, the next
            // frame would clear steps and start over.
            fromUpdate = false;
            Begin();
        }
    }
    void Begin() {
        steps.clear();
        // The routine and the delayed call start in the same frame, so both are measured from one
        // n. The routine's second wait begins a frame later, which is why it ends at n + 31 and
        // the call at n + 30.
        StartRoutine(Timeline());
        Invoke([this] { invoked = GetWorld().FrameCount(); }, 0.5f);
    }
    eng::Routine Timeline() {
        steps.push_back(GetWorld().FrameCount());
        co_await eng::NextFrame{};
        steps.push_back(GetWorld().FrameCount());
        co_await eng::Seconds{0.5f};
        steps.push_back(GetWorld().FrameCount());
    }
};

TEST_F(Framework, AWaitNeverEndsInTheFrameItWasSetIn) {
    eng::Object* o = world->CreateObject("Clock");
    auto* h = o->AddComponent<eng::HitArea>();
    h->width = h->height = 100;
    auto* log = o->AddComponent<FrameLog>();
    // An ASSERT in this lambda leaves only the lambda. A wrong number of entries skips the index
    // reads after it, and the test goes on with the next way of starting.
    auto expectTimeline = [&](long long n, const char* how) {
        Step(40);
        ASSERT_EQ(log->steps.size(), 3u) << how;
        EXPECT_EQ(log->steps[0], n) << how;       // the first step runs at once
        EXPECT_EQ(log->steps[1], n + 1) << how;   // one frame later
        EXPECT_EQ(log->steps[2], n + 31) << how;  // 0.5 s counted from the frame after the wait was set
        EXPECT_EQ(log->invoked, n + 30) << how;   // a delayed call counts from the next frame too
    };

    world->QueuePointerDown(0, 0);  // from a tap, before the routine phase
    world->QueuePointerUp(0, 0);
    Step();
    expectTimeline(world->FrameCount(), "tap");

    log->fromUpdate = true;  // from an Update
    Step();
    expectTimeline(world->FrameCount(), "update");

    // From another routine's last step, during the routine phase.
    long long chained = -1;
    // If this routine starts at frame f, it calls Begin in f + 1 and the last entry is due at f +
    // 32. The 2 + 38 steps below reach f + 40.
    log->StartRoutine([](FrameLog* l, long long* at) -> eng::Routine {
        co_await eng::NextFrame{};
        *at = l->GetWorld().FrameCount();
        l->Begin();
    }(log, &chained));
    Step(2);
    ASSERT_NE(chained, -1);
    Step(38);
    EXPECT_EQ(log->steps[0], chained);
    EXPECT_EQ(log->steps[1], chained + 1);
    EXPECT_EQ(log->steps[2], chained + 31);
    EXPECT_EQ(log->invoked, chained + 30);
}

TEST_F(Framework, ClicksGoToTheFrontMostHitAndBubbleToTheNearestHandler) {
    int backClicks = 0, buttonClicks = 0;
    eng::Object* back = world->CreateObject("Back");
    // The area is centred on its object: 400 by 400 at the origin spans -200 to 200 both ways, so
    // it holds both points tapped below, (50, 0) and (-150, 150).
    back->AddComponent<eng::HitArea>()->width = 400;
    back->GetComponent<eng::HitArea>()->height = 400;
    back->AddComponent<Counter>(&backClicks);
    eng::Object* button = world->CreateObject("Button");
    button->position = {50, 0, 0};
    auto* b = button->AddComponent<eng::Button>();
    b->AddListener([&] { ++buttonClicks; });
    // The picture has the hit area, x 25 to 75 and y -25 to 25, but no click handler. The click
    // therefore climbs to its parent, the button. Back is not among its parents and gets nothing,
    // though the point lies inside its area too.
    eng::Object* picture = world->CreateObject("Picture", button);  // a picture inside the button
    auto* h = picture->AddComponent<eng::HitArea>();
    h->width = h->height = 50;

    world->QueuePointerDown(50, 0);
    world->QueuePointerUp(50, 0);
    Step();
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(backClicks, 0);

    // Press on one object and release on another is no click.
    world->QueuePointerDown(50, 0);
    world->QueuePointerUp(-150, 150);
    Step();
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(backClicks, 0);

    world->QueuePointerDown(-150, 150);
    world->QueuePointerUp(-150, 150);
    Step();
    EXPECT_EQ(backClicks, 1);
}

// A subtree with a draw layer of its own is drawn, and hit, above every lower layer whatever the tree
// order; its children keep its layer, and tree order holds within a layer.
TEST_F(Framework, ADrawLayerLiftsASubtreeAboveLowerLayers) {
    eng::Object* screen = world->CreateObject("Screen");
    eng::Object* popups = world->CreateObject("Popups", screen);
    popups->sortOrder = 850;
    eng::Object* dim = world->CreateObject("Dim", popups);
    eng::Object* later = world->CreateObject("Later", screen);
    eng::Object* ads = world->CreateObject("Ads");
    ads->sortOrder = 800;
    eng::Object* banner = world->CreateObject("Banner", ads);
    eng::Object* card = world->CreateObject("Card", ads);
    card->sortOrder = 900;
    eng::Object* cardClose = world->CreateObject("CardClose", card);
    const std::vector<eng::Object*> mine = {screen, popups, dim, later, ads, banner, card, cardClose};
    std::vector<eng::Object*> order;
    for (eng::Object* o : world->DrawOrder())
        if (std::find(mine.begin(), mine.end(), o) != mine.end()) order.push_back(o);
    // By layer: screen and later have none of their own, ads and banner 800, popups and dim 850,
    // card and cardClose 900. banner, dim and cardClose have no value set and follow their parent.
    EXPECT_EQ(order, (std::vector<eng::Object*>{screen, later, ads, banner, popups, dim, card, cardClose}));

    // One hit area per layer, each covering (0, 0), leaves the draw order to decide. Switching off
    // the front layer then uncovers the next: 900, 850, 800.
    for (eng::Object* o : {later, banner, dim, cardClose}) {
        auto* h = o->AddComponent<eng::HitArea>();
        h->width = h->height = 100;
    }
    EXPECT_EQ(world->HitTest(0, 0), cardClose);
    card->SetActive(false);
    EXPECT_EQ(world->HitTest(0, 0), dim);
    popups->SetActive(false);
    EXPECT_EQ(world->HitTest(0, 0), banner);
}

TEST_F(Framework, MissingSpriteIsLoggedAndGivesNoSprite) {
    AtlasSprite atlas("Images/Common_Texture");
    EXPECT_NE(atlas.GetSprite("ArrowLeft"), nullptr);
    EXPECT_EQ(atlas.GetSprite("NoSuchPicture"), nullptr);
}

TEST_F(Framework, MissingViewIsLoggedAndTheGameGoesOn) {
    EXPECT_EQ(world->Instantiate("Prefabs/Nowhere/Nothing", nullptr), nullptr);
    world->LoadScene("NoSuchScene");
    Step();
    EXPECT_EQ(world->SceneName(), "");
}

TEST(CanvasMapping, TallScreensMatchWidthOthersHeightAndZeroSizeIsSkipped) {
    // The scale is w / 1080 for screens taller than 1080 by 1920 in shape and h / 1920 for the
    // others. 1100 by 2000 tells them apart: its ratio 1.82 is above 1.78, so 1100 / 1080 = 1.019
    // counts, not 2000 / 1920 = 1.042.
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1080, 1920, 1.0f},
                 {1080, 2160, 1.0f},
                 {1100, 2000, 1100 / 1080.0f},
                 {540, 960, 0.5f},
                 {1920, 1080, 1080 / 1920.0f}};
    for (auto& c : cases) {
        eng::CanvasMapping m;
        ASSERT_TRUE(m.Fit(c.w, c.h));
        EXPECT_FLOAT_EQ(m.scale, c.scale) << c.w << "x" << c.h;
        float x, y;
        m.ToCanvas(c.w / 2.0f, 0, &x, &y);
        EXPECT_NEAR(x, 0, 1e-3);
        EXPECT_NEAR(y, c.h / 2.0f / m.scale, 1e-3);  // y up, origin at the centre
    }
    eng::CanvasMapping m;
    m.Fit(1080, 1920);
    EXPECT_FALSE(m.Fit(0, 500));
    EXPECT_FLOAT_EQ(m.scale, 1.0f);
}

}  // namespace

#include "game/framework/ScreenLayout.h"

namespace {
TEST_F(Framework, CanvasScalerAndSafeAreaUseTheDrawableSize) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {{1080, 1920, 1}, {1080, 2160, 0}, {1100, 2000, 0}};
    for (auto& c : cases) {
        world->outputWidth = c.w;
        world->outputHeight = c.h;
        world->safeWidth = c.w;
        world->safeHeight = c.h;
        eng::Object* o = world->CreateObject("Scaler");
        auto* scaler = o->AddComponent<CanvasSizeAjust>();
        EXPECT_EQ(scaler->match, c.match) << c.w << "x" << c.h;
        EXPECT_EQ(world->canvasMatch, c.match);
        auto* safe = o->AddComponent<SafeAreaAdjuster>(true);
        EXPECT_FLOAT_EQ(safe->anchorMinX, 0);
        EXPECT_FLOAT_EQ(safe->anchorMaxY, 1);
        EXPECT_FLOAT_EQ(safe->rate, 1);
    }
    // A minimised window: nothing is divided by zero and the last rule stays.
    world->outputWidth = 0;
    world->outputHeight = 0;
    eng::Object* o = world->CreateObject("Minimised");
    // The component keeps -1, while the world keeps the 0 chosen for 1100 by 2000 in the last
    // case.
    EXPECT_EQ(o->AddComponent<CanvasSizeAjust>()->match, -1);
    EXPECT_EQ(world->canvasMatch, 0);
    EXPECT_FLOAT_EQ(o->AddComponent<SafeAreaAdjuster>(true)->rate, 1);
}
}  // namespace

namespace {
// The panel is centred on the safe part of the canvas and, scaling, fits its height there; insets
// inside a letterbox margin change nothing.
TEST_F(Framework, SafeAreaFitsThePanelIntoWhatTheInsetsLeave) {
    // Rate and y come from the canvas height left over. Insets 132 at the top and 102 at the
    // bottom leave 1920 - 234 = 1686, and the centre moves by (102 - 132) / 2 = -15. At 540 by 960
    // the scale is 0.5, so 66 and 51 pixels give the same panel. Insets are in output pixels, and
    // anchors are fractions of the output height.
    struct Case {
        int w, h;
        eng::ScreenInsets insets;
        float rate, y, anchorMinY, anchorMaxY;
    } cases[] = {{1080, 1920, {}, 1, 0, 0, 1},
                 {1080, 1920, {132, 0, 102, 0}, 1686 / 1920.0f, -15, 102 / 1920.0f, 1788 / 1920.0f},
                 {540, 960, {66, 0, 51, 0}, 1686 / 1920.0f, -15, 51 / 960.0f, 894 / 960.0f},
                 {1080, 2400, {120, 0, 0, 0}, 1, 0, 0, 2280 / 2400.0f},
                 {1080, 1920, {5000, 0, 5000, 0}, 1 / 1920.0f, -959.5f, 0, 1 / 1920.0f}};
    // At 1080 by 2400 the 1920-high panel leaves 240 above and below, so a top inset of 120 moves
    // only the anchor. Insets larger than the screen are held to one remaining unit at the bottom:
    // rate 1 / 1920, centre 0.5 - 960 = -959.5.
    for (auto& c : cases) {
        world->SetOutput(c.w, c.h, c.insets);
        eng::Object* panel = world->CreateObject("Panel");
        auto* safe = panel->AddComponent<SafeAreaAdjuster>(true);
        EXPECT_NEAR(safe->rate, c.rate, 1e-4) << c.w << "x" << c.h << " top " << c.insets.top;
        EXPECT_NEAR(panel->scale.y, c.rate, 1e-4);
        EXPECT_NEAR(panel->position.y, c.y, 0.01) << c.w << "x" << c.h << " top " << c.insets.top;
        EXPECT_NEAR(panel->position.x, 0, 0.01);
        EXPECT_NEAR(safe->anchorMinY, c.anchorMinY, 1e-4);
        EXPECT_NEAR(safe->anchorMaxY, c.anchorMaxY, 1e-4);
        world->Destroy(panel);
    }
    // Without auto-scale the panel only moves; a later change of the safe area fits it again.
    world->SetOutput(1080, 1920, {200, 0, 0, 0});
    eng::Object* panel = world->CreateObject("Panel");
    auto* safe = panel->AddComponent<SafeAreaAdjuster>(false);
    EXPECT_FLOAT_EQ(safe->rate, 1);
    EXPECT_FLOAT_EQ(panel->position.y, -100);
    world->SetOutput(1080, 1920);
    Step();
    EXPECT_FLOAT_EQ(panel->position.y, 0);
}
}  // namespace
