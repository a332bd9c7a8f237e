// Pictures and texts prepared ahead of the frame that first draws them: that frame only copies
// them, and draws exactly what it would have drawn without the preparing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

#include "PixelCapture.h"
#include "engine/render/Graphics.h"

#ifndef GFX_TEST_DATA
#define GFX_TEST_DATA ESCAPE_SOURCE_DIR "/tests/data/gfx"
#endif

using namespace eng;

namespace {

std::string Data(const std::string& name) { return std::string(GFX_TEST_DATA) + "/" + name; }

std::unique_ptr<Graphics> FullScreen() { return Headless(1080, 1920); }

const TextBox kLabel{64, 0, TextFace::Heading, TextAlign::Center, 600, 0, 0, 0};

// A full-screen picture (uploaded in bands when prepared), a small one and a label.
void DrawFrame(Graphics& g) {
    g.BeginFrame({0, 0, 0, 1});
    g.DrawImage(Data("bench_room.svg"), {0, 0, 1080, 1920}, 0, {1, 1, 1, 1});
    g.DrawImage(Data("critter.svg"), {300, 400, 300, 300}, 0, {1, 1, 1, 1});
    g.DrawTextBox("Ready before shown", kLabel, 1, {1, 1, 1, 1}, {240, 900, 600, 120}, 0);
    g.EndFrame();
}

std::string Png(Graphics& g, const std::string& name) {
    const std::string file = testing::TempDir() + name + "_" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(g.SavePng(file));
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    return bytes;
}

TEST(Preparation, PreparedPicturesAndTextAreOnlyCopiedWhenFirstDrawnAndLookTheSame) {
    auto plain = FullScreen();
    ASSERT_TRUE(plain);
    DrawFrame(*plain);
    const Graphics::MadeWhenDrawn unprepared = plain->MadeWhenDrawnCount();
    EXPECT_EQ(unprepared.pictures, 2u);
    EXPECT_EQ(unprepared.texts, 1u);
    const std::string expected = Png(*plain, "unprepared");

    auto g = FullScreen();
    ASSERT_TRUE(g);
    g->Prepare(Data("bench_room.svg"), 1080, 1920);
    g->Prepare(Data("critter.svg"), 300, 300);
    g->PrepareText("Ready before shown", kLabel, 1);
    g->FinishPreparing();
    DrawFrame(*g);
    const Graphics::MadeWhenDrawn prepared = g->MadeWhenDrawnCount();
    EXPECT_EQ(prepared.pictures, 0u);
    EXPECT_EQ(prepared.texts, 0u);
    EXPECT_FALSE(expected.empty());
    EXPECT_TRUE(Png(*g, "prepared") == expected) << "a prepared frame differs from the same frame made when drawn";
}

TEST(Preparation, WhatIsNotReadyInTimeIsMadeWhenDrawnAndDrawnWhole) {
    auto plain = FullScreen();
    ASSERT_TRUE(plain);
    DrawFrame(*plain);
    const std::string expected = Png(*plain, "unprepared_late");

    // Asked for, but drawn in the next frame whatever the workers have done by then.
    auto g = FullScreen();
    ASSERT_TRUE(g);
    g->Prepare(Data("bench_room.svg"), 1080, 1920);
    g->PrepareText("Ready before shown", kLabel, 1);
    DrawFrame(*g);
    const Graphics::MadeWhenDrawn late = g->MadeWhenDrawnCount();
    EXPECT_GE(late.pictures, 1u);  // the small picture was never prepared
    EXPECT_LE(late.pictures, 2u);
    EXPECT_EQ(late.texts, 0u);  // a frame begins by rendering at least one prepared text
    EXPECT_TRUE(Png(*g, "late") == expected) << "a picture not ready in time was not drawn as it should be";
}

// A picture that cannot reach a pixel of the output inside the clip is not made at all (a story
// page waiting beside the screen); one that reaches a single pixel in, or whose turned corner
// does, is made and drawn.
TEST(Preparation, APictureWhollyOffScreenIsNotMade) {
    struct Case {
        const char* what;
        RectF dst;
        float angle;
        std::optional<RectF> clip;
        size_t made;
    };
    const Case cases[] = {
        {"right of the screen, touching its edge", {400, 0, 150, 150}, 0, {}, 0},
        {"left of the screen", {-151, 0, 150, 150}, 0, {}, 0},
        {"below the screen", {0, 300, 150, 150}, 0, {}, 0},
        {"above the screen", {0, -200, 150, 150}, 0, {}, 0},
        {"inside the screen but outside the clip", {250, 0, 150, 150}, 0, RectF{0, 0, 200, 300}, 0},
        {"a pixel in from the right", {399, 0, 150, 150}, 0, {}, 1},
        {"a pixel in from the left", {-148, 0, 150, 150}, 0, {}, 1},
        {"its box outside, its turned corner in", {410, 75, 150, 150}, 45, {}, 1},
        {"wholly inside", {100, 100, 150, 150}, 0, {}, 1},
    };
    for (const Case& c : cases) {
        auto g = Headless(400, 300);
        ASSERT_TRUE(g);
        g->BeginFrame({0, 0, 0, 1});
        g->SetClip(c.clip);
        g->DrawImage(Data("critter.svg"), c.dst, c.angle, {1, 1, 1, 1});
        g->EndFrame();
        EXPECT_EQ(g->MadeWhenDrawnCount().pictures, c.made) << c.what;
    }
}

}  // namespace
