// Drawing and tapping place an object by one world matrix: its local transform composed with every
// parent's. A picture is drawn where taps find it, however its parents turn, mirror or stretch it,
// and a change of any transform or parent shows in the next frame and the next tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GfxData.h"
#include "PixelCapture.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

using eng::Object;

namespace {

constexpr int kSize = 600;  // the surface, one pixel per canvas unit, canvas centre in the middle
// The picture's quarters as it is drawn upright: its own top left, top right, bottom left, bottom right.
constexpr Rgba kTopLeft{255, 0, 0, 255}, kTopRight{0, 255, 0, 255}, kBottomLeft{0, 0, 255, 255},
    kBottomRight{255, 255, 255, 255};

struct Local {
    float x, y;
};
// A point at the middle of each quarter of a w x h picture (its own units, y up), with the
// colour drawn there.
std::vector<std::pair<Local, Rgba>> Quarters(float w, float h) {
    return {{{-w / 4, h / 4}, kTopLeft},
            {{w / 4, h / 4}, kTopRight},
            {{-w / 4, -h / 4}, kBottomLeft},
            {{w / 4, -h / 4}, kBottomRight}};
}

class Transform : public ::testing::Test {
protected:
    void SetUp() override {
        g = Headless(kSize, kSize);
        ASSERT_TRUE(g);
        m.scale = 1;
        m.originX = m.originY = kSize / 2.0f;
        m.canvasRect = {0, 0, kSize, kSize};
        parent = world.CreateObject("Parent");
        other = world.CreateObject("Other");
        other->position = {-30, 40, 0};
        other->rotation = 45;
        child = world.CreateObject("Child", parent);
        auto* s = child->AddComponent<eng::Sprite>();
        s->SetSprite(&quad);
        child->AddComponent<eng::HitArea>();
    }
    void Size(float w, float h) {
        child->GetComponent<eng::Sprite>()->width = w;
        child->GetComponent<eng::Sprite>()->height = h;
    }
    // Where the child's own point lands on the canvas, by its parents' transforms as written
    // (worked out here, not by the world).
    Local Expected(Local p) const {
        float x = p.x, y = p.y;
        for (const Object* o = child; o; o = o->Parent()) {
            const float r = o->rotation * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
            const float sx = x * o->scale.x, sy = y * o->scale.y;
            x = cs * sx - sn * sy + o->position.x;
            y = sn * sx + cs * sy + o->position.y;
        }
        return {x, y};
    }
    // Every quarter of the child's picture is drawn and tapped where its parents put it, and a
    // point just outside its box is neither.
    void ExpectDrawnAndTappedAsPlaced(float w, float h, const std::string& what) {
        world.Render(*g, m);
        const PixelGrid px = Capture(*g);
        ASSERT_EQ(px.w, kSize);
        const Rgba background = px.At(0, 0);  // nothing is drawn in the corners
        auto pixelAt = [&](Local at) {
            float x, y;
            m.ToPixels(at.x, at.y, &x, &y);
            EXPECT_TRUE(x >= 1 && y >= 1 && x < kSize - 1 && y < kSize - 1) << what << ": off the surface";
            return px.At(std::clamp(int(x), 0, kSize - 1), std::clamp(int(y), 0, kSize - 1));
        };
        for (auto& [local, colour] : Quarters(w, h)) {
            const Local at = Expected(local);
            const Rgba seen = pixelAt(at);
            EXPECT_TRUE(Near(seen, colour, 40))
                << what << ": the quarter " << colour << " at (" << at.x << ", " << at.y << ") is drawn " << seen;
            EXPECT_EQ(world.HitTest(at.x, at.y), child) << what << ": a tap at (" << at.x << ", " << at.y << ")";
        }
        for (Local outside : {Local{0, h / 2 + 12}, Local{w / 2 + 12, 0}}) {
            const Local at = Expected(outside);
            const Rgba seen = pixelAt(at);
            EXPECT_TRUE(Near(seen, background, 0))
                << what << ": ink outside the box at (" << at.x << ", " << at.y << "): " << seen;
            EXPECT_EQ(world.HitTest(at.x, at.y), nullptr) << what << ": a tap outside the box";
        }
    }

    eng::Resources resources{GfxData("")};
    eng::World world{&resources};
    std::unique_ptr<eng::Graphics> g;
    eng::CanvasMapping m;
    eng::SpriteAsset quad{"quad", GfxData("quad.svg"), 100, 100, {}};
    Object* parent = nullptr;
    Object* other = nullptr;
    Object* child = nullptr;
};

TEST_F(Transform, APictureIsDrawnWhereItIsTappedUnderTurnedMirroredAndStretchedParents) {
    struct Case {
        const char* name;
        eng::Vec3 parentScale;
        float parentRotation;
        eng::Vec3 childPosition;
        float childRotation;
        float w, h;
    };
    const std::vector<Case> cases = {
        {"upright", {1, 1, 1}, 0, {40, 20, 0}, 0, 160, 60},
        {"turned under an upright parent", {1, 1, 1}, 0, {40, 20, 0}, 30, 160, 60},
        {"turned under a turned parent", {1, 1, 1}, 20, {40, 20, 0}, 30, 160, 60},
        // A character facing the other way: its parts turn the other way too.
        {"turned under a mirrored parent", {-1, 1, 1}, 0, {60, 0, 0}, 30, 160, 60},
        {"turned a quarter under a mirrored parent", {-1, 1, 1}, 0, {60, 0, 0}, 90, 160, 60},
        {"upside down under a mirrored parent", {1, -1, 1}, 0, {30, 40, 0}, 60, 160, 60},
        // Stretched along the parent's x, which the turned child's height now lies along.
        {"turned a quarter under a parent stretched one way", {2, 1, 1}, 0, {20, 0, 0}, 90, 100, 50},
        {"turned under a mirrored and stretched parent", {-1.5f, 1, 1}, 10, {20, 30, 0}, 180, 160, 60},
    };
    for (const Case& c : cases) {
        parent->scale = c.parentScale;
        parent->rotation = c.parentRotation;
        child->position = c.childPosition;
        child->rotation = c.childRotation;
        Size(c.w, c.h);
        ExpectDrawnAndTappedAsPlaced(c.w, c.h, c.name);
    }
}

// The world matrix is kept between frames: every change that moves the child must show at once.
TEST_F(Transform, EveryChangeOfATransformOrParentShowsInTheNextFrameAndTap) {
    Size(160, 60);
    parent->scale = {-1, 1, 1};
    child->position = {60, 0, 0};
    child->rotation = 30;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the parent turned the right way round", [&] { parent->scale.x = 1; }},
        {"the parent moved",
         [&] {
             parent->position = {-50, 30, 0};
         }},
        {"the parent turned", [&] { parent->rotation = -40; }},
        // Grown evenly: a turned child under a parent stretched one way only would be sheared, which
        // a picture cannot be drawn as.
        {"the parent grown and mirrored again",
         [&] {
             parent->scale = {-1.5f, 1.5f, 1};
         }},
        {"the child moved", [&] { child->position.x = -20; }},
        {"the child turned", [&] { child->rotation = 120; }},
        {"the child mirrored", [&] { child->scale.x = -1; }},
        {"the child moved under another parent", [&] { child->SetParent(other); }},
        {"the new parent turned", [&] { other->rotation = 200; }},
        {"the child made a root", [&] { child->SetParent(nullptr); }},
        {"back under the first parent", [&] { child->SetParent(parent); }},
    };
    ExpectDrawnAndTappedAsPlaced(160, 60, "before any change");
    for (auto& [name, change] : changes) {
        change();
        ExpectDrawnAndTappedAsPlaced(160, 60, name);
        float x, y;
        world.HitCentre(child, &x, &y);
        const Local centre = Expected({0, 0});
        EXPECT_NEAR(x, centre.x, 1e-3) << name;
        EXPECT_NEAR(y, centre.y, 1e-3) << name;
    }
}

}  // namespace
