// The drawing back end, headless: pictures, text and caches checked by reading pixels back.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/LruCache.h"
#include "engine/render/RenderDetail.h"
#include "GfxData.h"
#include "LogCapture.h"
#include "PixelCapture.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// The static is set up on the first call, so the folder is made once and every later call returns
// the same path. The process id keeps parallel runs apart.
fs::path TempDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("gfx_test_" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The scratch folder goes when the test program ends.
class TempDirCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing, so a folder that
        // cannot be removed does not fail the run.
        fs::remove_all(TempDir(), ec);
    }
};
// The initialiser registers the environment before main runs. gtest takes ownership and deletes
// it, so the pointer is never used again.
[[maybe_unused]] ::testing::Environment* const kTempDirCleanup =
    ::testing::AddGlobalTestEnvironment(new TempDirCleanup);

// Writing to a name used before replaces its contents, which the test of the size cache relies on.
// Binary mode keeps line ends exactly as given.
std::string WriteTemp(const std::string& name, const std::string& text) {
    fs::path p = TempDir() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

// The same black as kClear, in the 0 to 1 scale that drawing takes. FindInk compares with kClear,
// so its callers must clear to this colour.
constexpr Color kBlack{0, 0, 0, 1};
constexpr Rgba kClear{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// Pixels that differ from the clear colour: how many, their bounds, and how many lie outside box.
struct Ink {
    int count = 0, outside = 0;
    // The bounds start inside out, so the first ink pixel sets all four. Without ink they stay
    // that way and mean nothing, so check count first.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Scans the whole grid, not just the box, so that ink which strays is found. Callers interested
// only in count pass an empty box, which makes all ink count as outside.
Ink FindInk(const PixelGrid& px, const RectF& box) {
    Ink ink;
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            // With no tolerance, even the faintest antialiased pixel is ink.
            if (Near(px.At(x, y), kClear, 0)) continue;
            ++ink.count;
            // The box is half open: with x 30 and width 140, columns 30 to 169 are inside and
            // column 170 is not.
            const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            if (!inside) ++ink.outside;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

// Hides a variable from the environment while alive.
class Unset {
public:
    explicit Unset(const char* name) : name_(name) {
        // Copied into a string, because the pointer from getenv may not survive the unsetenv that
        // follows.
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~Unset() {
        // A variable that was not set to begin with stays unset, rather than coming back empty.
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

// A pixel to read back and the colour expected there.
struct Probe {
    int x, y;
    Rgba want;
};

// One drawing of quad.svg and the pixels that prove it. The angle is in degrees, clockwise; the
// tint multiplies the picture's colours, and an empty one leaves them as they are. Without a clip
// the whole surface is open.
struct ImageCase {
    const char* name;
    RectF dst;
    float angle;
    Color tint;
    std::optional<RectF> clip;
    std::vector<Probe> probes;
};

}  // namespace

TEST(GraphicsHeadless, StartsWithoutAnyVideoSubsystem) {
    // Both stay hidden until the test ends, so the start cannot lean on a display that the machine
    // happens to have.
    Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    auto g = Headless(320, 180);
    ASSERT_TRUE(g);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(g->OutputWidth(), 320);
    EXPECT_EQ(g->OutputHeight(), 180);

    // The new surface is taller than the old one, so the probe at row 200 below lies where the
    // first surface, 180 high, had no pixels.
    g->Resize(120, 240);
    EXPECT_EQ(g->OutputWidth(), 120);
    EXPECT_EQ(g->OutputHeight(), 240);
    g->BeginFrame(kBlack);
    g->DrawImage(GfxData("quad.svg"), {10, 10, 100, 100}, 0, {});
    g->EndFrame();
    PixelGrid px = Capture(*g);
    ASSERT_EQ(px.w, 120);
    ASSERT_EQ(px.h, 240);
    // The picture covers 10 to 110 both ways and its quarters meet at 60, so this pixel lies well
    // inside the red one.
    EXPECT_TRUE(Near(px.At(30, 30), kRed, 2)) << px.At(30, 30);
    EXPECT_TRUE(Near(px.At(60, 200), kClear, 0)) << px.At(60, 200);
}

TEST(GraphicsHeadless, RefusesAnEmptySurface) {
    GraphicsConfig c;
    c.headless = true;
    // A zero width must be refused at creation, with a null result and a reason in error, rather
    // than show up later while drawing.
    c.width = 0;
    std::string error;
    EXPECT_EQ(Graphics::Create(c, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// For a picture at 50 to 150 the probes at 75 and 125 hit the middles of the quarters, away from
// blurred seams. A clockwise quarter turn carries red from top left to top right, hence (125, 75).
// At 45 degrees the corners reach about 71 pixels from the centre along the axes, so (55, 55) is
// left clear.
TEST(GraphicsHeadless, DrawsPicturesWherePlacedTintedAndClipped) {
    // quad.svg: red top-left, green top-right, blue bottom-left, white bottom-right.
    const std::vector<ImageCase> cases = {
        {"placed",
         {50, 50, 100, 100},
         0,
         {},
         std::nullopt,
         {{75, 75, kRed},
          {125, 75, kGreen},
          {75, 125, kBlue},
          {125, 125, kWhite},
          {45, 100, kClear},
          {155, 100, kClear},
          {100, 45, kClear},
          {100, 155, kClear}}},
        {"stretched",
         {20, 40, 160, 40},
         0,
         {},
         std::nullopt,
         {{60, 50, kRed}, {140, 50, kGreen}, {60, 70, kBlue}, {140, 70, kWhite}, {100, 35, kClear}, {100, 85, kClear}}},
        {"smaller than native",
         {50, 50, 60, 60},
         0,
         {},
         std::nullopt,
         {{62, 62, kRed}, {98, 62, kGreen}, {98, 98, kWhite}, {115, 80, kClear}}},
        {"tinted",
         {50, 50, 100, 100},
         0,
         {1, 0.5f, 0, 1},
         std::nullopt,
         {{75, 75, kRed}, {125, 75, {0, 128, 0, 255}}, {75, 125, kClear}, {125, 125, {255, 128, 0, 255}}}},
        {"half transparent",
         {50, 50, 100, 100},
         0,
         {1, 1, 1, 0.5f},
         std::nullopt,
         {{75, 75, {128, 0, 0, 255}}, {125, 125, {128, 128, 128, 255}}}},
        {"invisible", {50, 50, 100, 100}, 0, {1, 1, 1, 0}, std::nullopt, {{75, 75, kClear}, {125, 125, kClear}}},
        {"clipped to the left half",
         {50, 50, 100, 100},
         0,
         {},
         RectF{0, 0, 100, 200},
         {{75, 75, kRed}, {75, 125, kBlue}, {125, 75, kClear}, {125, 125, kClear}}},
        {"clipped away", {50, 50, 100, 100}, 0, {}, RectF{0, 0, 0, 0}, {{75, 75, kClear}, {125, 125, kClear}}},
        {"rotated clockwise",
         {50, 50, 100, 100},
         90,
         {},
         std::nullopt,
         {{125, 75, kRed}, {125, 125, kGreen}, {75, 75, kBlue}, {75, 125, kWhite}}},
        {"rotated by 45 degrees",
         {50, 50, 100, 100},
         45,
         {},
         std::nullopt,
         {{100, 60, kRed},
          {140, 100, kGreen},
          {100, 140, kWhite},
          {60, 100, kBlue},
          {55, 55, kClear},
          {145, 55, kClear},
          {145, 145, kClear}}},
        {"rotated and clipped",
         {50, 50, 100, 100},
         180,
         {},
         RectF{0, 0, 200, 100},
         {{75, 75, kWhite}, {125, 75, kBlue}, {75, 125, kClear}, {125, 125, kClear}}},
    };
    auto g = Headless(200, 200);
    ASSERT_TRUE(g);
    for (const ImageCase& c : cases) {
        g->BeginFrame(kBlack);
        if (c.clip) g->SetClip(c.clip);
        g->DrawImage(GfxData("quad.svg"), c.dst, c.angle, c.tint);
        // Removes the clip so that it cannot carry over into the next case.
        g->SetClip(std::nullopt);
        g->EndFrame();
        PixelGrid px = Capture(*g);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(px.At(p.x, p.y), p.want, 3))
                << c.name << " at (" << p.x << "," << p.y << "): " << px.At(p.x, p.y) << " want " << p.want;
    }
}

TEST(GraphicsHeadless, FillsRectanglesWithBlending) {
    auto g = Headless(100, 100);
    ASSERT_TRUE(g);
    g->BeginFrame({0, 0, 1, 1});
    // Half red over full blue: red rises to about 128 and blue falls to about 127.
    g->FillRect({10, 10, 40, 40}, {1, 0, 0, 0.5f});
    // Set between the two fills, so it touches only the second. That rectangle spans rows 55 to 95
    // and is cut at 60: row 57 is green, row 70 still shows the background.
    g->SetClip(RectF{0, 0, 100, 60});
    g->FillRect({10, 55, 40, 40}, {0, 1, 0, 1});
    g->EndFrame();
    PixelGrid px = Capture(*g);
    EXPECT_TRUE(Near(px.At(30, 30), {128, 0, 127, 255}, 2)) << px.At(30, 30);
    EXPECT_TRUE(Near(px.At(30, 57), kGreen, 0)) << px.At(30, 57);
    EXPECT_TRUE(Near(px.At(30, 70), {0, 0, 255, 255}, 0)) << px.At(30, 70);
    EXPECT_TRUE(Near(px.At(60, 30), {0, 0, 255, 255}, 0)) << px.At(60, 30);
}

// A usable width and height win. If only one is usable, the viewBox supplies the proportions for
// the other; if neither is, the viewBox gives the size. With too little to go on, the call returns
// false.
TEST(SvgNativeSize, ReadsWidthHeightElseViewBox) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        float w, h;
    };
    // For example, width 200 with a 100 by 50 viewBox gives height 200 * 50 / 100 = 100. A zero
    // width counts as absent, so height 10 with a square viewBox gives 10 by 10. In the prolog
    // case neither the tag inside the comment nor stroke-width may be taken for the size.
    const std::vector<Case> cases = {
        {"px", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120px" height="80px"/>)", true, 120, 80},
        {"unitless beats viewBox", R"(<svg width="64" height="32" viewBox="0 0 10 10"></svg>)", true, 64, 32},
        {"decimals and spaces", R"(<svg width=" 12.5 px" height="7.25"></svg>)", true, 12.5f, 7.25f},
        {"viewBox only", R"(<svg viewBox="0 0 300 110"></svg>)", true, 300, 110},
        {"viewBox with commas", R"(<svg viewBox="-10,-10, 40,20"></svg>)", true, 40, 20},
        {"mm falls back to viewBox", R"(<svg width="10mm" height="5mm" viewBox="0 0 100 50"></svg>)", true, 100, 50},
        {"percent falls back", R"(<svg width="100%" height="100%" viewBox="0 0 7 9"></svg>)", true, 7, 9},
        {"width and viewBox aspect", R"(<svg width="200" viewBox="0 0 100 50"></svg>)", true, 200, 100},
        {"height and viewBox aspect", R"(<svg height="30" viewBox="0 0 100 50"></svg>)", true, 60, 30},
        {"exponents", R"(<svg width="1.5e2" height="4E1"></svg>)", true, 150, 40},
        {"a plus sign is no number", R"(<svg width="+20" height="+10" viewBox="0 0 4 2"></svg>)", true, 4, 2},
        {"zero width ignored", R"(<svg width="0" height="10" viewBox="0 0 5 5"></svg>)", true, 10, 10},
        {"prolog, comment, doctype, quotes",
         "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE svg [ <!ENTITY a \"b\"> ]>\n"
         "<svg stroke-width='9' xmlns='http://www.w3.org/2000/svg' width = '48' height='24'>",
         true, 48, 24},
        {"no size", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", false, 0, 0},
        {"width alone", R"(<svg width="40"></svg>)", false, 0, 0},
        {"not svg", R"(<html width="10" height="10"></html>)", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a file name of its own, because sizes are remembered by path: a shared
        // name would return the first case's answer for all of them.
        const std::string file = WriteTemp("size_" + std::to_string(n++) + ".svg", c.text);
        // No case expects -1, so an output left unwritten cannot pass for a right answer.
        float w = -1, h = -1;
        EXPECT_EQ(SvgNativeSize(file, &w, &h), c.ok) << c.name;
        // Sizes are compared only on success; nothing is checked about the outputs after a
        // failure.
        if (c.ok) {
            EXPECT_FLOAT_EQ(w, c.w) << c.name;
            EXPECT_FLOAT_EQ(h, c.h) << c.name;
        }
    }
    float w = 0, h = 0;
    EXPECT_TRUE(SvgNativeSize(GfxData("quad.svg"), &w, &h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100);
    EXPECT_FALSE(SvgNativeSize(GfxData("no_such_picture.svg"), &w, &h));
}

// The four numbers are read as left, top, right, bottom. All four must be there and none may be
// negative, and the attribute counts only on an svg element.
TEST(SvgSlices, ReadsTheRootsDataSlice) {
    Insets in;
    EXPECT_TRUE(render::ParseSvgSlices(R"(<svg width="10" height="10" data-slice="1 2 3.5 4">)", &in));
    EXPECT_EQ(in.left, 1);
    EXPECT_EQ(in.top, 2);
    EXPECT_EQ(in.right, 3.5f);
    EXPECT_EQ(in.bottom, 4);
    // In turn: no attribute, one number short, a negative inset, and the attribute on an element
    // other than svg.
    for (const char* bad : {R"(<svg width="10" height="10">)", R"(<svg data-slice="1 2 3">)",
                            R"(<svg data-slice="1 -2 3 4">)", R"(<g data-slice="1 2 3 4">)"})
        EXPECT_FALSE(render::ParseSvgSlices(bad, &in)) << bad;
    EXPECT_TRUE(SvgSlices(GfxData("nine_slice.svg")).Any());
    // A picture without slices gives empty insets, not an error.
    EXPECT_FALSE(SvgSlices(GfxData("critter.svg")).Any());
}

TEST(GraphicsHeadless, NineSlicesKeepCornersAndStretchEdges) {
    auto g = Headless(320, 140);
    ASSERT_TRUE(g);
    const std::string file = GfxData("nine_slice.svg");
    const Insets slices = SvgSlices(file);
    struct Case {
        RectF dst;
        float cornerScale;
    };
    // The corner sizes work out as 20, 30 and 20. In the last case the scale of 2 would need 80
    // rows for two corners, but the frame has only 40, so the scale drops to 1.
    for (const Case& c :
         {Case{{10, 20, 300, 100}, 1.0f}, Case{{10, 20, 300, 100}, 1.5f}, Case{{10, 20, 60, 40}, 2.0f}}) {
        g->BeginFrame(kBlack);
        g->DrawImageSliced(file, c.dst, slices, c.cornerScale, {1, 1, 1, 1});
        g->EndFrame();
        const PixelGrid px = Capture(*g);
        // Corners keep their size (shrunk together only when the frame is smaller than two corners).
        const float corner = 20 * std::min({c.cornerScale, c.dst.w / 40, c.dst.h / 40});
        // x1 and y1 are the last column and row inside the frame: x 10 with width 300 gives 309.
        const int x0 = int(c.dst.x), y0 = int(c.dst.y), x1 = int(c.dst.x + c.dst.w) - 1,
                  y1 = int(c.dst.y + c.dst.h) - 1;
        // Offsets 3 pixels to either side of the corner's border: in must still be red, out
        // already belongs to the edge. A corner that is wrongly scaled fails one or the other.
        const int in = int(corner) - 3, out = int(corner) + 3;
        for (auto [x, y] : {std::pair{x0 + in, y0 + in}, {x1 - in, y0 + in}, {x0 + in, y1 - in}, {x1 - in, y1 - in}})
            EXPECT_TRUE(Near(px.At(x, y), kRed, 40)) << c.dst.w << " corner at " << x << "," << y;
        // Edges only along their length, the middle both ways.
        if (c.dst.w > 2 * corner + 6 && c.dst.h > 2 * corner + 6) {
            // Two pixels below the top and just past the corner. The enclosing condition skips
            // frames whose corners meet, such as the 60 by 40 one, since they have no edge left to
            // probe.
            EXPECT_TRUE(Near(px.At(x0 + out, y0 + 2), kGreen, 40)) << c.dst.w;
            EXPECT_TRUE(Near(px.At(x1 - out, y1 - 2), kGreen, 40)) << c.dst.w;
            const Rgba mid = px.At(int(c.dst.x + c.dst.w / 2), int(c.dst.y + c.dst.h / 2));
            EXPECT_TRUE(Near(mid, kBlue, 40))
                << c.dst.w << " " << c.cornerScale << ": " << mid.r << "," << mid.g << "," << mid.b;
        }
        EXPECT_TRUE(Near(px.At(x0 - 2, y0 + 10), kClear, 0));  // nothing outside
        EXPECT_TRUE(Near(px.At(x1 + 2, y0 + 10), kClear, 0));
    }
}

// What the world draws: sprites of framed pictures by their slices, and nothing of a view held back
// until its set-up (nor of anything under it), while its neighbours draw.
TEST(GraphicsHeadless, WorldDrawsFramesBySlicesAndHoldsViewsBack) {
    auto g = Headless(400, 300);
    ASSERT_TRUE(g);
    Resources resources(GfxData(""));
    World world(&resources);
    CanvasMapping m;
    // One unit is one pixel and the world's origin lands on pixel (200, 150), the middle of the
    // surface, so every position below can be turned into a pixel by adding that offset.
    m.scale = 1;
    m.originX = 200;
    m.originY = 150;
    m.canvasRect = {0, 0, 400, 300};
    SpriteAsset frameAsset{"nine_slice", GfxData("nine_slice.svg"), 100, 100, SvgSlices(GfxData("nine_slice.svg"))};
    ASSERT_TRUE(frameAsset.slices.Any());
    Object* frame = world.CreateObject("Frame");
    auto* sprite = frame->AddComponent<Sprite>();
    sprite->SetSprite(&frameAsset);
    sprite->width = 300;
    sprite->height = 200;  // pixels (50..350, 50..250)
    Object* popup = world.CreateObject("Popup");
    popup->AddComponent<ColorRect>()->color = {1, 1, 1, 1};
    Object* inner = world.CreateObject("Inner", popup);
    // Puts the inner rectangle around pixel (320, 150), beside the probe for the popup's own
    // centre, so each of the two has its own pixel to check.
    inner->position = {120, 0, 0};
    inner->AddComponent<ColorRect>()->color = {1, 1, 1, 1};
    // Set on the popup alone: the inner object must be held back through its parent.
    popup->drawHeld = true;

    world.Render(*g, m);
    PixelGrid px = Capture(*g);
    // A corner keeps its 20 units; stretched whole it would be 60 x 40 and red here too.
    EXPECT_TRUE(Near(px.At(55, 55), kRed, 40)) << px.At(55, 55);
    EXPECT_TRUE(Near(px.At(90, 55), kGreen, 40)) << px.At(90, 55);
    EXPECT_TRUE(Near(px.At(55, 85), kGreen, 40)) << px.At(55, 85);
    EXPECT_TRUE(Near(px.At(200, 150), kBlue, 40)) << px.At(200, 150);  // the held view is not drawn
    EXPECT_TRUE(Near(px.At(320, 150), kBlue, 40)) << px.At(320, 150);  // nor what is under it
    EXPECT_FALSE(world.Drawn(popup));
    EXPECT_FALSE(world.Drawn(inner));
    EXPECT_TRUE(world.Drawn(frame));

    // Nothing is rebuilt, so the next render must notice the flag by itself. The popup was created
    // after the frame and so covers it: both pixels turn from blue to white.
    popup->drawHeld = false;
    world.Render(*g, m);
    px = Capture(*g);
    EXPECT_TRUE(Near(px.At(200, 150), kWhite, 0)) << px.At(200, 150);
    EXPECT_TRUE(Near(px.At(320, 150), kWhite, 0)) << px.At(320, 150);
    EXPECT_TRUE(world.Drawn(inner));
}

TEST(SvgNativeSize, ParsesAFileOnce) {
    const std::string file = WriteTemp("cached_size.svg", R"(<svg width="30" height="20"/>)");
    float w = 0, h = 0;
    ASSERT_TRUE(SvgNativeSize(file, &w, &h));
    // The file changes on disk, yet the second read must still give 30 by 20. A size is kept for
    // the path, so a picture edited while the program runs keeps its old size.
    WriteTemp("cached_size.svg", R"(<svg width="99" height="99"/>)");
    ASSERT_TRUE(SvgNativeSize(file, &w, &h));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
}

TEST(GraphicsHeadless, MissingOrBrokenPictureIsLoggedOnceAndDrawsNothing) {
    auto g = Headless(100, 100);
    ASSERT_TRUE(g);
    LogCapture log;
    const std::string missing = GfxData("no_such_picture.svg"), broken = GfxData("broken.svg");
    // Three frames would log each file three times if a failed load were not remembered.
    for (int frame = 0; frame < 3; ++frame) {
        g->BeginFrame(kBlack);
        g->DrawImage(missing, {0, 0, 100, 100}, 0, {});
        g->DrawImage(broken, {0, 0, 100, 100}, 30, {});
        g->EndFrame();
    }
    EXPECT_EQ(log.Count(missing), 1);
    EXPECT_EQ(log.Count(broken), 1);
    // A failed picture must not take up a place in the texture cache.
    EXPECT_EQ(g->CachedTextureCount(), 0u);
    // The empty box is fine here because only the count is read.
    EXPECT_EQ(FindInk(Capture(*g), {0, 0, 0, 0}).count, 0);
}

TEST(GraphicsHeadless, ReusesRastersWithinASizeStep) {
    auto g = Headless(200, 200);
    ASSERT_TRUE(g);
    const std::string quad = GfxData("quad.svg");
    struct Step {
        float size;
        // A running total, which does not fall: going back to 100 after 112 finds the first raster
        // again and leaves the count at 2.
        size_t textures;  // after drawing at this size
    };
    // Native 100: 100 is its own step; 101..112 share the next; 60 lies far below.
    const std::vector<Step> steps = {{100, 1}, {100, 1}, {101, 2}, {106, 2}, {112, 2},
                                     {100, 2}, {113, 3}, {60, 4},  {61, 4}};
    for (const Step& s : steps) {
        g->BeginFrame(kBlack);
        g->DrawImage(quad, {0, 0, s.size, s.size}, 0, {});
        // The same size at another place, angle and tint. None of these may lead to a raster of
        // its own, or the first step would already count 2.
        g->DrawImage(quad, {20, 20, s.size, s.size}, 45, {1, 0, 0, 0.5f});
        g->EndFrame();
        EXPECT_EQ(g->CachedTextureCount(), s.textures) << "at size " << s.size;
    }
}

TEST(SvgRaster, StepsStayJustAboveTheDrawnSize) {
    using render::PickSvgRaster;
    // The last two arguments cap the raster: the longest side, then the number of pixels. 1 << 26
    // is 8192 * 8192, so here both allow the same square. Drawn at native size, the picture gets
    // step 0 and its exact dimensions.
    const render::SvgRaster native = PickSvgRaster(150, 100, 150, 100, 8192, 1 << 26);
    EXPECT_EQ(native.step, 0);
    EXPECT_EQ(native.width, 150);
    EXPECT_EQ(native.height, 100);

    struct Case {
        float nw, nh, dw, dh;
    };
    const std::vector<Case> cases = {{100, 100, 37, 37},   {100, 100, 250, 250},   {860, 900, 1080, 1130},
                                     {64, 64, 8, 8},       {150, 150, 300, 60},    {1080, 1920, 540, 960},
                                     {300, 110, 301, 110}, {40, 20, 39.5f, 19.75f}};
    for (const Case& c : cases) {
        render::SvgRaster r = PickSvgRaster(c.nw, c.nh, c.dw, c.dh, 8192, 1 << 26);
        // The more stretched side decides. A 150 by 150 picture drawn at 300 by 60 has ratios 2
        // and 0.4, so the raster must reach scale 2 and keeps the picture's own proportions.
        const float scale = std::max(c.dw / c.nw, c.dh / c.nh);
        const float rs = std::max(r.width / c.nw, r.height / c.nh);
        // The raster is at least as large as the drawing, so it is never enlarged and blurred. The
        // factor only forgives float rounding.
        EXPECT_GE(rs, scale * 0.999f) << c.nw << "x" << c.nh << " drawn " << c.dw << "x" << c.dh;
        // Nor may it be more than one size step larger, which would waste memory. The last term
        // allows for sides rounded up to whole pixels, which weighs most on small pictures.
        EXPECT_LE(rs, scale * render::kSvgSizeStep + 1.5f / std::min(c.nw, c.nh))
            << c.nw << "x" << c.nh << " drawn " << c.dw << "x" << c.dh;
        // Each side rounds up by under a pixel.
        EXPECT_NEAR(float(r.width) / r.height, c.nw / c.nh, (c.nw / c.nh + 1) / r.height);
    }

    // A pop from 1x to 1.5x and back uses a handful of rasters, not one per frame.
    std::set<int> used;
    for (int i = 0; i <= 50; ++i) {
        const float s = 1.0f + i * 0.01f;
        // Rasters with the same step are the same raster, so the size of this set is the number
        // that the 51 frames would need.
        used.insert(PickSvgRaster(150, 150, 150 * s, 150 * s, 8192, 1 << 26).step);
    }
    EXPECT_LE(used.size(), 5u);

    // The caps win over sharpness: 20000 by 10000 is asked for, but the side limit alone holds a 2
    // to 1 picture to about 4096 by 2048.
    render::SvgRaster huge = PickSvgRaster(100, 50, 20000, 10000, 4096, int64_t(4096) * 4096);
    EXPECT_LE(huge.width, 4096);
    EXPECT_LE(int64_t(huge.width) * huge.height, int64_t(4096) * 4096);
    // Drawn at under a pixel, a picture still gets one whole pixel each way, because a raster with
    // an empty side could not be made.
    render::SvgRaster tiny = PickSvgRaster(100, 50, 0.5f, 0.25f, 4096, 1 << 26);
    EXPECT_GE(tiny.width, 1);
    EXPECT_GE(tiny.height, 1);
}

TEST(LruCache, EvictsLeastRecentlyUsedByCost) {
    std::vector<int> evicted;
    // The callback is how the cache gives up a value. Recording each one here shows both which
    // values leave and in what order.
    render::LruCache<std::string, int> cache(100, [&](int& v) { evicted.push_back(v); });
    cache.Insert("a", 1, 40);
    cache.Insert("b", 2, 40);
    ASSERT_NE(cache.Find("a"), nullptr);  // a is now newer than b
    // Brings the cost to 120, over the cap of 100. One entry has to go, and b is the oldest since
    // a was just looked up; that leaves 80.
    cache.Insert("c", 3, 40);
    EXPECT_EQ(evicted, std::vector<int>{2});
    EXPECT_EQ(cache.Find("b"), nullptr);
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(*cache.Find("c"), 3);
    EXPECT_EQ(cache.TotalCost(), 80u);

    cache.Insert("c", 4, 10);  // replacing releases the old value
    EXPECT_EQ(evicted.back(), 3);
    // a still costs 40 and the new c costs 10; the 40 of the replaced value must be taken off.
    EXPECT_EQ(cache.TotalCost(), 50u);

    // a was last looked up before c was replaced, so a's value 1 leaves first and then c's 4.
    cache.Insert("big", 5, 500);  // larger than the cap: kept alone
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(*cache.Find("big"), 5);
    EXPECT_EQ(cache.TotalCost(), 500u);

    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.TotalCost(), 0u);
    // Clearing hands values to the callback as well, so 5 comes last, and no value is released
    // twice.
    EXPECT_EQ(evicted, (std::vector<int>{2, 3, 1, 4, 5}));
}

// The line breaker's cases measured with every character 10 px wide.
static int TenPixelsEachCharacter(const std::string& s) {
    int n = 0;
    // Skips UTF-8 continuation bytes, which have 10 as their top bits, so a kana of three bytes
    // counts as one character.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n * 10;
}
// wrap is in pixels, so at 10 a character 70 means seven characters. Zero turns wrapping off and
// leaves only the breaks written in the text.
struct LineBreakCase {
    const char* text;
    int wrap;
    std::vector<std::string> lines;
};

// Widths include the spaces between words: "abc def" is exactly 70 and still fits. Filling lines
// greedily would turn the balanced case into "aa bb cc dd" and "ee"; instead the words are spread
// 8 and 5 characters long. With a limit of 5 not even one character fits, yet each line still
// takes one, so breaking always comes to an end.
TEST(BreakLines, WrapsWordsAndJapaneseWithLineStartRules) {
    const std::vector<LineBreakCase> cases = {
        {"abc def ghi", 70, {"abc def", "ghi"}},
        {"ab   cd", 30, {"ab", "cd"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"abc", 5, {"a", "b", "c"}},
        {"あいうえお", 30, {"あいう", "えお"}},
        {"あいう。えお", 30, {"あい", "う。", "えお"}},
        {"あい「う」", 30, {"あい", "「う」"}},
        {"かぎをhold する", 50, {"かぎを", "hold", "する"}},
        {"おおきなはこ ふすま", 80, {"おおきなはこ", "ふすま"}},   // at the space between phrases
        {"はこ ふすまのおくの", 80, {"はこ ふす", "まのおくの"}},  // unless the line would be too short
        {"ab\n\ncd", 0, {"ab", "", "cd"}},
        {"ab\r\ncd\n", 100, {"ab", "cd", ""}},
        {"short", 100, {"short"}},
        // Balanced: no word left alone on the last line while the others are full.
        {"aa bb cc dd ee", 110, {"aa bb cc", "dd ee"}},
        {"あいうえおかきくけこさ", 100, {"あいうえおか", "きくけこさ"}},
        // Katakana words stay whole.
        {"あのハンカチだ", 50, {"あの", "ハンカチだ"}},
        {"ぼくはヒーロー", 50, {"ぼくは", "ヒーロー"}},
        {"ハンカチハンカチ", 30, {"ハンカ", "チハン", "カチ"}},  // a word wider than the line is still cut
        // English breaks after a hyphen or a slash rather than cutting the word.
        {"a well-known cat", 70, {"a well-", "known", "cat"}},
        {"and/or", 40, {"and/", "or"}},
        {"-abcd", 40, {"-abc", "d"}},                      // a leading hyphen belongs to what follows it
        {"say \"hi\" now", 60, {"say", "\"hi\"", "now"}},  // a quote opens after a space
        {"(ab) cd", 40, {"(ab)", "cd"}},
    };
    for (const LineBreakCase& c : cases)
        EXPECT_EQ(render::BreakLines(c.text, c.wrap, TenPixelsEachCharacter), c.lines) << c.text;
}

// Japanese lines break where a phrase ends: after punctuation, else after a particle before the
// next word; a line does not start with a particle, okurigana or a character that never starts one.
TEST(BreakLines, BreaksJapaneseWherePhrasesEnd) {
    // Phrase ends outrank even lines: the first case has 12 characters and could split 6 and 6,
    // but breaks after the comma as 5 and 7. In the button case six characters would fit on the
    // first line, which would end inside the next phrase, so it stops after four. Where a comma
    // would be left alone, the character before it moves down with it.
    const std::vector<LineBreakCase> cases = {
        {"あいうえ、かきくけこさし", 80, {"あいうえ、", "かきくけこさし"}},  // after the comma, though uneven
        {"ねこがいる。いぬもいる", 80, {"ねこがいる。", "いぬもいる"}},
        {"はい！いいえかな", 60, {"はい！", "いいえかな"}},
        {"ほんと？すごいね", 60, {"ほんと？", "すごいね"}},
        {"ボタンを手に入れた", 60, {"ボタンを", "手に入れた"}},  // not "に入れた"
        {"花瓶から水がこぼれる", 80, {"花瓶から", "水がこぼれる"}},
        {"ほらお手玉だよ", 50, {"ほら", "お手玉だよ"}},              // the polite prefix stays with its word
        {"これは「竹の棒」です", 70, {"これは", "「竹の棒」です"}},  // a quoted name stays whole
        {"きゃきゃきゃ", 30, {"きゃ", "きゃ", "きゃ"}},
        {"あいうえおっ", 50, {"あいう", "えおっ"}},
        {"ねこ」ーあいう", 40, {"ねこ」ー", "あいう"}},
        {"ハンカチ、", 40, {"ハンカ", "チ、"}},  // a word cut to fit does not leave the comma alone
        {"ab 、cd", 40, {"ab 、", "cd"}},        // nor does a space allow it
        {"ab ・cd", 40, {"ab ・", "cd"}},
        {"ab …cd", 40, {"ab …", "cd"}},
        {"にゃ～ん", 30, {"にゃ～", "ん"}},      // the wave dash does not start a line
        {"すごーい", 30, {"す", "ごーい"}},      // nor the prolonged sound mark
        {"ゃあゃあゃ", 30, {"ゃあゃ", "あゃ"}},  // nor small kana, whatever comes before them
    };
    for (const LineBreakCase& c : cases)
        EXPECT_EQ(render::BreakLines(c.text, c.wrap, TenPixelsEachCharacter), c.lines) << c.text;
}

TEST(FontLookup, ChainsTheGameFaceWithFullJapaneseCoverage) {
    for (TextFace face : {TextFace::Body, TextFace::Heading}) {
        const auto& chain = render::FindFontChain(face);
        // With only one face there would be nothing to fall back on for a character that the first
        // face lacks.
        ASSERT_GE(chain.size(), 2u) << "the game's face and at least one face with full Japanese coverage";
        for (const auto& f : chain) EXPECT_TRUE(fs::exists(f.file)) << f.file;
    }
    // Headings are set in a heavier weight of the same family.
    EXPECT_GT(render::FindFontChain(TextFace::Heading)[0].weight, render::FindFontChain(TextFace::Body)[0].weight);
    EXPECT_EQ(render::FindFontChain(TextFace::Heading)[0].family, render::FindFontChain(TextFace::Body)[0].family);

    render::FontSet fonts;
    for (TextFace face : {TextFace::Body, TextFace::Heading}) {
        // The wave dash of "にゃ～" comes from a later face when the game's face lacks it.
        EXPECT_TRUE(fonts.Missing("にゃ～ 〜八つの部屋〜 Ｏｋ！", face).empty());
        const auto runs = fonts.Runs("にゃ～", face, 40);
        ASSERT_FALSE(runs.empty());
        std::string joined;
        // The runs joined in order must give back the text, so splitting by font neither drops nor
        // repeats a character.
        for (const auto& r : runs) joined += r.text;
        EXPECT_EQ(joined, "にゃ～");
        // Looks at the last character of each run, which must exist in the font chosen for that
        // run.
        for (const auto& r : runs) EXPECT_TRUE(TTF_GlyphIsProvided32(r.font, render::DecodeUtf8(r.text).back().cp));
        // These four bytes are the UTF-8 form of U+F0000. Without it, a Missing that never
        // reported anything would pass the check above.
        EXPECT_EQ(fonts.Missing(std::string("\xF3\xB0\x80\x80"), face).size(), 1u);  // private use: no font has it
    }
}

// The numbers in each box are size, smallest size, face, alignment, width, height, and the padding
// across and down. The padding applies on both sides, so a box of 400 with 20 of padding has 360
// for text.
TEST(FitText, WrapsThenShrinksDownToTheFloor) {
    render::FontSet fonts;
    const std::string text = "Watch a video to open hint 2 and the answer";
    // Wide enough: one line at full size.
    render::TextFit fit = render::FitText(text, {40, 30, TextFace::Body, TextAlign::Center, 2000, 100, 20, 10}, fonts);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(fit.size, 40);
    EXPECT_EQ(fit.lines.size(), 1u);
    // Narrow and tall: wrapped at full size, inside the padding.
    fit = render::FitText(text, {40, 30, TextFace::Body, TextAlign::Center, 400, 400, 20, 10}, fonts);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(fit.size, 40);
    EXPECT_GE(fit.lines.size(), 2u);
    // 400 less 20 on either side.
    EXPECT_LE(fit.width, 360);
    // Narrow and short: two lines do not fit either, so it shrinks, never below the floor.
    fit = render::FitText(text, {40, 30, TextFace::Body, TextAlign::Center, 400, 110, 20, 10}, fonts);
    EXPECT_LT(fit.size, 40);
    EXPECT_GE(fit.size, 30);
    EXPECT_TRUE(fit.fits);
    // The height of 110 less 10 above and below.
    EXPECT_LE(fit.height, 90);
    // Far too small a box: stays at the floor and says it overflows.
    fit = render::FitText(text, {40, 30, TextFace::Body, TextAlign::Center, 200, 60, 10, 5}, fonts);
    // At the floor of 30 the text still overflows the 180 by 50 left inside the padding. The
    // result reports that through fits instead of going below the floor.
    EXPECT_FALSE(fit.fits);
    EXPECT_EQ(fit.size, 30);
    // Without a floor the size never changes.
    fit = render::FitText(text, {40, 0, TextFace::Heading, TextAlign::Center, 200, 60, 10, 5}, fonts);
    EXPECT_FALSE(fit.fits);
    // A floor of zero means a fixed size, not permission to shrink without limit.
    EXPECT_EQ(fit.size, 40);
}

TEST(FontLookup, FindsAJapaneseCapableFont) {
    auto face = render::FindJapaneseFont();
    ASSERT_TRUE(face);
    ASSERT_TRUE(fs::exists(face->file)) << face->file;
    // The test opens the font itself, so it starts the library itself and balances that with
    // TTF_Quit at the end.
    ASSERT_EQ(TTF_Init(), 0);
    // The index picks one face from a file that may hold several, as font collections do. Opening
    // face 0 instead could test another font than the one that was found.
    TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), 20, face->index);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'あ')) << face->family;
    // A kanji, tested apart from the kana and the Latin letter because a font can have those and
    // still lack kanji.
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'鍵')) << face->family;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'A')) << face->family;
    // The font must be closed while the library is still running, hence before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(GraphicsText, InkStaysInsideItsBox) {
    struct Case {
        const char* text;
        float size;
        RectF box;
    };
    const std::vector<Case> cases = {
        {"Hello\nWorld", 24, {30, 50, 140, 90}},
        {"the quick brown fox jumps over", 20, {40, 20, 100, 160}},
        {"まどのそとにちいさなかぎがおちている。", 20, {50, 20, 100, 160}},
    };
    auto g = Headless(200, 200);
    ASSERT_TRUE(g);
    for (const Case& c : cases) {
        g->BeginFrame(kBlack);
        g->DrawText(c.text, c.size, {1, 1, 1, 1}, TextAlign::Left, c.box, 0);
        g->EndFrame();
        Ink ink = FindInk(Capture(*g), c.box);
        // A blank frame has no ink outside the box either, so the next check means something only
        // once there is ink.
        EXPECT_GT(ink.count, 100) << c.text;
        EXPECT_EQ(ink.outside, 0) << c.text;
        // One line cannot be much taller than its font size; at 24 the ink has to span more than
        // 36 rows, which takes a second line.
        EXPECT_GT(ink.maxY - ink.minY, 1.5f * c.size) << c.text << ": expected more than one line";
    }
}

TEST(GraphicsText, AlignsHorizontallyAndCentresVertically) {
    const RectF box{20, 10, 160, 120};  // much taller than the two lines
    struct Case {
        TextAlign align;
        const char* name;
    };
    auto g = Headless(200, 140);
    ASSERT_TRUE(g);
    for (Case c : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "centre"}, Case{TextAlign::Right, "right"}}) {
        g->BeginFrame(kBlack);
        // The lines differ in length, so the measured left and right bounds come from the longer
        // one.
        g->DrawText("HH\nHHHH", 20, {1, 1, 1, 1}, c.align, box, 0);
        g->EndFrame();
        Ink ink = FindInk(Capture(*g), box);
        ASSERT_GT(ink.count, 0) << c.name;
        EXPECT_EQ(ink.outside, 0) << c.name;
        // How far the ink is from the edge (or the middle) it is aligned to.
        const float off = c.align == TextAlign::Left    ? ink.minX - box.x
                          : c.align == TextAlign::Right ? box.x + box.w - 1 - ink.maxX
                                                        : std::fabs((ink.minX + ink.maxX) / 2.0f - (box.x + box.w / 2));
        // Glyphs carry a little blank space at their sides, so the ink may stop a few pixels short
        // of the edge it is aligned to.
        EXPECT_LE(off, 4) << c.name;
        // A negative distance would mean ink past the edge of the box.
        EXPECT_GE(off, 0) << c.name;
        // Capitals have no descender, so their ink sits a little above the middle of the line boxes.
        EXPECT_NEAR((ink.minY + ink.maxY) / 2.0f, box.y + box.h / 2, 5) << c.name;
    }
}

// Button labels sit optically centred on their plates: the middle of their ink is the middle of
// the box, in both scripts, both faces, at the sizes labels use and over two lines. These labels
// have no descenders, so all of their ink is the body of the letters.
TEST(GraphicsText, CentresTheInkOfLabelsVertically) {
    struct Case {
        const char* text;
        TextFace face;
        float size;
    };
    const std::vector<Case> cases = {
        {"Continue", TextFace::Heading, 56},
        {"Hint 1", TextFace::Heading, 56},
        {"Watch", TextFace::Heading, 40},
        {"Answer", TextFace::Body, 34},
        {"OK", TextFace::Body, 72},
        {"はじめから", TextFace::Heading, 56},
        {"ヒント1", TextFace::Heading, 56},
        {"見る", TextFace::Heading, 40},
        {"メニューへ", TextFace::Body, 34},
        {"脱出成功！", TextFace::Heading, 72},
        {"HINT\nMENU", TextFace::Heading, 48},
        {"つづきから\nはじめから", TextFace::Body, 40},
    };
    auto g = Headless(400, 240);
    ASSERT_TRUE(g);
    // Rows 30 to 199, with the middle at 115.
    const RectF box{20, 30, 360, 170};
    for (const Case& c : cases) {
        g->BeginFrame(kBlack);
        // The zero after the size turns shrinking off, so each label is drawn at the size its case
        // names. Scale 1 makes box units equal to pixels.
        g->DrawTextBox(c.text, TextBox{c.size, 0, c.face, TextAlign::Center, box.w, box.h, 0, 0}, 1, {1, 1, 1, 1}, box,
                       0);
        g->EndFrame();
        // The bounds are whole rows, and the last one still has its own height. That is why the
        // middle below adds 1: ink in rows 110 to 119 is centred on 115, not 114.5.
        const Ink ink = FindInk(Capture(*g), box);
        ASSERT_GT(ink.count, 0) << c.text;
        EXPECT_EQ(ink.outside, 0) << c.text;
        // A pixel of rounding, and the faint antialiased edge rows.
        EXPECT_NEAR((ink.minY + ink.maxY + 1) / 2.0f, box.y + box.h / 2, 1.5f) << c.text;
    }
}

// Descenders hang below the body of a label: they neither lift it nor push it down.
TEST(GraphicsText, DescendersDoNotMoveALabel) {
    auto g = Headless(400, 200);
    ASSERT_TRUE(g);
    const RectF box{20, 30, 360, 120};
    // Draws one label alone on a cleared frame and returns its first row of ink.
    auto inkTop = [&](const char* text) {
        g->BeginFrame(kBlack);
        g->DrawTextBox(text, TextBox{56, 0, TextFace::Heading, TextAlign::Center, box.w, box.h, 0, 0}, 1, {1, 1, 1, 1},
                       box, 0);
        g->EndFrame();
        return FindInk(Capture(*g), box).minY;
    };
    // The two labels differ in one letter, which has a descender in the first and none in the
    // second. Their tops are set by the same tall letters, so equal rows show that the line has
    // not moved. The next pair does the same with a descender at the end.
    EXPECT_EQ(inkTop("New game"), inkTop("New name"));
    EXPECT_EQ(inkTop("Play"), inkTop("Plan"));
}

TEST(GraphicsText, ColourIsAppliedWhenDrawnAndTexturesAreShared) {
    auto g = Headless(200, 100);
    ASSERT_TRUE(g);
    const RectF box{0, 0, 200, 100};
    const std::string text = "かぎ Key";
    g->BeginFrame(kBlack);
    g->DrawText(text, 40, {1, 0, 0, 1}, TextAlign::Center, box, 0);
    // Identical to the draw before it, so it must find the texture already made: the count below
    // is 1, not 2.
    g->DrawText(text, 40, {1, 0, 0, 1}, TextAlign::Center, box, 0);
    g->EndFrame();
    EXPECT_EQ(g->CachedTextureCount(), 1u);
    PixelGrid px = Capture(*g);
    int maxRed = 0, other = 0;
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            Rgba c = px.At(x, y);
            maxRed = std::max(maxRed, c.r);
            other = std::max({other, c.g, c.b});
        }
    EXPECT_EQ(maxRed, 255);
    // Any green or blue would mean that a colour was baked into the shared texture or that the
    // tint was not applied fully.
    EXPECT_EQ(other, 0);

    g->BeginFrame(kBlack);
    g->DrawText(text, 40, {0, 1, 0, 0.5f}, TextAlign::Center, box, 0);  // recoloured and fading: same texture
    g->EndFrame();
    EXPECT_EQ(g->CachedTextureCount(), 1u);
    px = Capture(*g);
    int maxGreen = 0, maxRedNow = 0;
    for (Uint32 p : px.argb) {
        // Each pixel is packed as ARGB: green sits in bits 8 to 15, red in bits 16 to 23.
        maxGreen = std::max(maxGreen, int((p >> 8) & 255));
        maxRedNow = std::max(maxRedNow, int((p >> 16) & 255));
    }
    // Half opacity over black gives 0.5 * 255, about 128.
    EXPECT_NEAR(maxGreen, 128, 2);
    EXPECT_EQ(maxRedNow, 0);

    g->BeginFrame(kBlack);
    g->DrawText(text, 40, {1, 1, 1, 1}, TextAlign::Left, box, 0);
    g->DrawText(text, 41, {1, 1, 1, 1}, TextAlign::Left, box, 0);
    g->DrawText(text, 40, {1, 1, 1, 1}, TextAlign::Left, {0, 0, 150, 100}, 0);
    g->EndFrame();
    // One texture from before and three new ones: alignment, size and box width each affect the
    // laid out text, so a change in any of them needs its own texture.
    EXPECT_EQ(g->CachedTextureCount(), 4u);
}

// Rows of ink separated by blank rows.
int InkBands(const PixelGrid& px) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < px.h; ++y) {
        bool ink = false;
        // Masks off alpha, which is also set on the background, so the frame must have been
        // cleared to black. The row's scan stops at its first ink.
        for (int x = 0; x < px.w && !ink; ++x) ink = (px.argb[size_t(y) * px.w + x] & 0xFFFFFF) != 0;
        // Counts only the step from a blank row to an inked one: rows blank, ink, ink, blank, ink
        // make 2 bands.
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

TEST(GraphicsText, SameLinesAtEveryWindowSize) {
    const std::string text = "The handkerchief is folded neatly. Something is stitched in a corner.";
    // Given in design units that do not change with the window: text wraps within 600 less twice
    // 10, so 580, and scale is applied when drawing.
    const TextBox box{40, 0, TextFace::Body, TextAlign::Left, 600, 400, 10, 10};
    std::vector<int> bands;
    // Glyph widths round differently at each pixel size, so lines broken in window pixels could
    // change as the window is resized. The uneven 0.73 is there to bring such rounding out.
    for (float scale : {0.5f, 0.73f, 1.0f}) {
        const int w = int(600 * scale), h = int(400 * scale);
        auto g = Headless(w, h);
        ASSERT_TRUE(g);
        g->BeginFrame(kBlack);
        g->DrawTextBox(text, box, scale, {1, 1, 1, 1}, {0, 0, float(w), float(h)}, 0);
        g->EndFrame();
        bands.push_back(InkBands(Capture(*g)));
    }
    // Text that stayed on one line at every scale would make the comparisons below pass without
    // testing any wrapping.
    EXPECT_GE(bands[0], 2);
    EXPECT_EQ(bands[0], bands[1]);
    EXPECT_EQ(bands[0], bands[2]);
}

TEST(GraphicsText, RotatesAboutTheBoxCentre) {
    auto g = Headless(200, 200);
    ASSERT_TRUE(g);
    g->BeginFrame(kBlack);
    // The box is centred on (100, 100). Turning about a corner instead would carry the line away
    // from there, which the last two checks would catch.
    g->DrawText("IIIIIIII", 16, {1, 1, 1, 1}, TextAlign::Center, {40, 90, 120, 20}, 90);
    g->EndFrame();
    Ink ink = FindInk(Capture(*g), {0, 0, 200, 200});
    ASSERT_GT(ink.count, 0);
    EXPECT_GT(ink.maxY - ink.minY, 3 * (ink.maxX - ink.minX));  // the line now runs down the screen
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0f, 100, 4);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0f, 100, 4);
}

TEST(GraphicsText, MissingFontIsLoggedOnceAndDrawsNothing) {
    const std::string font = "/nonexistent/fonts/NoSuchFont.ttf";
    // The path is given as the font to use, so the failure does not depend on what the machine has
    // installed.
    auto g = Headless(100, 100, font);
    ASSERT_TRUE(g);
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        g->BeginFrame(kBlack);
        g->DrawText("こんにちは", 20, {1, 1, 1, 1}, TextAlign::Center, {0, 0, 100, 100}, 0);
        // Another text at another size: the failure has to be remembered for the font, not for
        // each text, or the six draws would log more than once.
        g->DrawText("other", 30, {1, 1, 1, 1}, TextAlign::Left, {0, 0, 100, 100}, 0);
        g->EndFrame();
    }
    EXPECT_EQ(log.Count(font), 1);
    EXPECT_EQ(g->CachedTextureCount(), 0u);
    EXPECT_EQ(FindInk(Capture(*g), {0, 0, 0, 0}).count, 0);
}

TEST(GraphicsText, NothingVisibleMakesNoTexture) {
    auto g = Headless(100, 100);
    ASSERT_TRUE(g);
    g->BeginFrame(kBlack);
    // Empty text, spaces alone and line breaks alone all lay out to nothing, and none of them may
    // leave an empty texture in the cache.
    for (const char* t : {"", "   ", "\n\n"}) g->DrawText(t, 20, {1, 1, 1, 1}, TextAlign::Left, {0, 0, 100, 100}, 0);
    // A size of zero must be passed over as well, even though the text has a visible letter.
    g->DrawText("x", 0, {1, 1, 1, 1}, TextAlign::Left, {0, 0, 100, 100}, 0);
    g->EndFrame();
    EXPECT_EQ(g->CachedTextureCount(), 0u);
    EXPECT_EQ(FindInk(Capture(*g), {0, 0, 0, 0}).count, 0);
}

TEST(GraphicsHeadless, ReportsAScreenshotThatCannotBeWritten) {
    auto g = Headless(50, 50);
    ASSERT_TRUE(g);
    g->BeginFrame(kBlack);
    g->EndFrame();
    LogCapture log;
    // The folder in the middle is never created, and saving must not create it but fail, naming
    // the whole path in the log once.
    const std::string file = (TempDir() / "no_such_folder" / "shot.png").string();
    EXPECT_FALSE(g->SavePng(file));
    EXPECT_EQ(log.Count(file), 1);
}

TEST(GraphicsHeadless, MirrorsPicturesTurnedRound) {
    auto g = Headless(200, 200);
    ASSERT_TRUE(g);
    struct Case {
        bool x, y;
        // Mirroring across swaps left and right, so the top left shows green, which was top right,
        // and the bottom right shows blue. Mirroring both ways equals a half turn: white comes to
        // the top left and red to the bottom right.
        Rgba topLeft, bottomRight;
    } cases[] = {{true, false, kGreen, kBlue}, {false, true, kBlue, kGreen}, {true, true, kWhite, kRed}};
    for (auto& c : cases) {
        g->BeginFrame(kBlack);
        g->DrawImage(GfxData("quad.svg"), {50, 50, 100, 100}, 0, {}, c.x, c.y);
        g->EndFrame();
        PixelGrid px = Capture(*g);
        // Two opposite quarters are enough to tell the three mirrorings apart, since each case
        // expects a different pair.
        EXPECT_TRUE(Near(px.At(75, 75), c.topLeft, 2)) << c.x << c.y << " " << px.At(75, 75);
        EXPECT_TRUE(Near(px.At(125, 125), c.bottomRight, 2)) << c.x << c.y << " " << px.At(125, 125);
    }
}
