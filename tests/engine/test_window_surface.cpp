// A window's two drawing paths, on SDL's dummy video driver (a window surface, no display, no
// accelerated renderer): the software path draws the very pixels of the headless surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Graphics.h"
#include "GfxData.h"
#include "PixelCapture.h"

using namespace eng;

namespace {

// The dummy video driver while alive.
class DummyVideo {
public:
    DummyVideo() {
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) saved_ = v;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() {
        if (saved_)
            setenv("SDL_VIDEODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> saved_;
};

std::unique_ptr<Graphics> Window(int w, int h, RenderPath path) {
    GraphicsConfig c;
    c.width = w;
    c.height = h;
    c.renderPath = path;
    std::string error;
    auto g = Graphics::Create(c, &error);
    EXPECT_TRUE(g) << error;
    return g;
}

// Opaque, cut out, half transparent, tinted, turned, mirrored and filled, partly clipped.
void DrawMixedFrame(Graphics& g) {
    g.BeginFrame({0.2f, 0.3f, 0.4f, 1});
    g.DrawImage(GfxData("bench_room.svg"), {0, 0, 160, 240}, 0, {});
    g.DrawImage(GfxData("critter.svg"), {20.4f, 30.6f, 90, 70}, 0, {1, 1, 1, 0.5f});
    g.DrawImage(GfxData("quad.svg"), {60, 120, 64, 48}, 17, {1, 0.6f, 0.3f, 1});
    g.DrawImage(GfxData("bench_panel.svg"), {10, 150, 120, 60}, 0, {}, true, false);
    g.SetClip(RectF{0, 0, 150, 200});
    g.FillRect({100, 20, 80, 220}, {0, 0, 0, 0.5f});
    g.SetClip(std::nullopt);
    g.EndFrame();
}

}  // namespace

TEST(WindowSurface, WithoutAnAcceleratedRendererTheWindowDrawsInSoftware) {
    DummyVideo video;
    auto g = Window(160, 240, RenderPath::Automatic);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->DrawsInSoftware());
    EXPECT_EQ(g->OutputWidth(), 160);
    EXPECT_EQ(g->OutputHeight(), 240);
}

TEST(WindowSurface, TheSoftwarePathDrawsTheHeadlessPixels) {
    DummyVideo video;
    auto headless = Headless(160, 240);
    ASSERT_TRUE(headless);
    DrawMixedFrame(*headless);
    const PixelGrid want = Capture(*headless);
    for (RenderPath path : {RenderPath::Automatic, RenderPath::Software}) {
        auto window = Window(160, 240, path);
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->DrawsInSoftware());
        // Twice: the second frame is drawn over the first one's pixels, which the window keeps.
        DrawMixedFrame(*window);
        DrawMixedFrame(*window);
        const PixelGrid got = Capture(*window);
        ASSERT_EQ(got.w, want.w);
        ASSERT_EQ(got.h, want.h);
        int differing = 0;
        for (int y = 0; y < got.h; ++y)
            for (int x = 0; x < got.w; ++x)
                if (!Near(got.At(x, y), want.At(x, y), 0)) ++differing;
        EXPECT_EQ(differing, 0) << "of " << got.w * got.h << " pixels";
        EXPECT_TRUE(Near(got.At(150, 100), want.At(150, 100), 0));  // inside the room, under no fill
    }
}

namespace {

// Frames that differ from the one before in a few calls, which are drawn again only where they reach.
struct PartStep {
    const char* what;
    float angle, x, alpha;
    bool fillOn;
};
const PartStep kPartSteps[] = {
    {"the first frame", 0, 20, 1, true},      {"the shine turns", 12, 20, 1, true},
    {"and turns on", 40, 20, 1, true},        {"the critter moves", 40, 31.5f, 1, true},
    {"and fades", 40, 31.5f, 0.4f, true},     {"the same frame again", 40, 31.5f, 0.4f, true},
    {"a call fewer", 40, 31.5f, 0.4f, false}, {"back to the start", 0, 20, 1, true},
};

void DrawPartStep(Graphics& g, const PartStep& s) {
    g.BeginFrame({0.2f, 0.3f, 0.4f, 1});
    g.DrawImage(GfxData("bench_room.svg"), {0, 0, 160, 240}, 0, {});
    g.SetClip(RectF{0, 0, 150, 230});
    g.DrawImage(GfxData("quad.svg"), {50, 100, 50, 40}, s.angle, {1, 0.8f, 0.3f, 0.9f});
    g.SetClip(std::nullopt);
    g.DrawImage(GfxData("critter.svg"), {s.x, 150, 60, 50}, 0, {1, 1, 1, s.alpha});
    if (s.fillOn) g.FillRect({0, 200, 160, 40}, {0, 0, 0, 0.5f});
    g.DrawText("Hi", 20, {1, 1, 1, 1}, TextAlign::Center, {0, 10, 160, 30}, 0);
    g.EndFrame();
}

// Pixels that differ by more than tolerance, and where.
std::string Differing(const PixelGrid& got, const PixelGrid& want, int tolerance, int* count) {
    int n = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = 0; y < got.h; ++y)
        for (int x = 0; x < got.w; ++x)
            if (!Near(got.At(x, y), want.At(x, y), tolerance)) {
                ++n;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    *count = n;
    return "within " + std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) + "," +
           std::to_string(y1);
}

}  // namespace

// Frame after frame of parts drawn again, the window shows what a whole new frame on the headless
// surface shows.
TEST(WindowSurface, FramesRedrawnWhereTheyChangedShowTheWholeFrame) {
    DummyVideo video;
    auto headless = Headless(160, 240);
    auto window = Window(160, 240, RenderPath::Software);
    ASSERT_TRUE(headless && window);
    for (const PartStep& s : kPartSteps) {
        SCOPED_TRACE(s.what);
        DrawPartStep(*headless, s);
        DrawPartStep(*window, s);
        const PixelGrid want = Capture(*headless), got = Capture(*window);
        ASSERT_EQ(got.w, want.w);
        ASSERT_EQ(got.h, want.h);
        int differing = 0;
        const std::string where = Differing(got, want, 0, &differing);
        EXPECT_EQ(differing, 0) << where;
    }
}

// The GPU path keeps frames with small changes in a texture and draws only the change again, cut
// by the renderer's clip: on a real OpenGL renderer (a display is needed, as under Xvfb) frame after
// frame shows what the same window drawing each frame whole shows. The first frame is drawn
// straight to the window, so it is not compared.
TEST(WindowSurface, OnTheGpuPathFramesRedrawnWhereTheyChangedShowTheWholeFrame) {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!display || !*display || (driver && std::string(driver) == "dummy")) GTEST_SKIP() << "no display";
    auto whole = Window(160, 240, RenderPath::Gpu), parts = Window(160, 240, RenderPath::Gpu);
    ASSERT_TRUE(whole && parts);
    if (whole->DrawsInSoftware()) GTEST_SKIP() << "no OpenGL renderer";
    for (const PartStep& s : kPartSteps) {
        SCOPED_TRACE(s.what);
        whole->KeepNextFrame();  // drawn whole into the texture, to be read
        DrawPartStep(*whole, s);
        DrawPartStep(*parts, s);  // shown, and read from the texture it keeps
        if (&s == &kPartSteps[0]) continue;
        const PixelGrid want = Capture(*whole), got = Capture(*parts);
        ASSERT_EQ(got.w, want.w);
        int differing = 0;
        const std::string where = Differing(got, want, 0, &differing);
        EXPECT_EQ(differing, 0) << where;
    }
}

TEST(WindowSurface, TheGpuPathForcedFallsBackToSdlsRendererAndStillDraws) {
    DummyVideo video;
    auto g = Window(120, 240, RenderPath::Gpu);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->DrawsInSoftware());
    g->BeginFrame({0, 0, 0, 1});
    g->DrawImage(GfxData("quad.svg"), {10, 10, 100, 100}, 0, {});
    g->EndFrame();
    const PixelGrid px = Capture(*g);
    ASSERT_EQ(px.w, 120);
    EXPECT_TRUE(Near(px.At(30, 30), {255, 0, 0, 255}, 2)) << px.At(30, 30);
    EXPECT_TRUE(Near(px.At(60, 200), {0, 0, 0, 255}, 0)) << px.At(60, 200);
}
