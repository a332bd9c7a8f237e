// Drawing hidden wholly by a later opaque picture or fill is left out; everything else reaches the
// back end in order, under its own clip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

namespace {

using eng::Color;
using eng::PixelBox;
using eng::RectF;

// Records what reaches it; "opaque*.svg" pictures cover their box less a pixel each side, as the
// renderer reports for an opaque raster.
class Recorder final : public eng::Graphics {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    int OutputWidth() const override { return 1080; }
    int OutputHeight() const override { return 1920; }
    void Resize(int, int) override {}
    void BeginFrame(Color) override { log_->push_back("begin"); }
    void EndFrame() override { log_->push_back("end"); }
    void SetClip(std::optional<RectF> clip) override { log_->push_back(clip ? "clip" : "noclip"); }
    void DrawImage(const std::string& file, const RectF&, float, Color, bool, bool) override { log_->push_back(file); }
    void DrawImageSliced(const std::string& file, const RectF&, const eng::Insets&, float, Color) override {
        log_->push_back("sliced " + file);
    }
    void FillRect(const RectF&, Color c) override { log_->push_back(c.a >= 1 ? "fill" : "blend"); }
    void DrawTextBox(const std::string& text, const eng::TextBox&, float, Color, const RectF&, float) override {
        log_->push_back("text " + text);
    }
    PixelBox OpaqueCover(const std::string& file, const RectF& d, float angle, Color tint, bool, bool) override {
        if (file.rfind("opaque", 0) != 0 || angle != 0 || tint.a < 1) return {};
        return {int(d.x) + 1, int(d.y) + 1, int(d.x + d.w) - 1, int(d.y + d.h) - 1};
    }
    bool SavePng(const std::string&) override { return true; }
    size_t CachedTextureCount() const override { return 0; }

private:
    std::vector<std::string>* log_;
};

struct Fixture {
    std::vector<std::string> log;
    std::unique_ptr<eng::Graphics> g = eng::MakeOccludingGraphics(std::make_unique<Recorder>(&log));
};

const RectF kScreen{0, 0, 1080, 1920}, kPanel{0, 360, 1080, 1200};

TEST(Occlusion, LeavesOutOnlyWhatALaterOpaqueDrawingCoversWholly) {
    Fixture f;
    f.g->BeginFrame({});
    f.g->DrawImage("bg.svg", kScreen, 0, {});                  // sticks out above and below the panel
    f.g->DrawImage("under.svg", {100, 400, 200, 200}, 0, {});  // inside the panel: hidden
    f.g->DrawImage("spun.svg", {100, 600, 200, 200}, 45, {});  // its turned corners still inside
    f.g->FillRect({100, 500, 800, 100}, {0, 0, 0, 0.5f});      // blended, inside: hidden
    f.g->DrawText("label", 40, {}, eng::TextAlign::Center, {100, 700, 300, 60}, 0);  // may overflow: kept
    f.g->DrawImage("edge.svg", {0, 359, 100, 100}, 0, {});                           // one row above the panel: kept
    f.g->DrawImage("opaque_panel.svg", kPanel, 0, {});
    f.g->DrawImage("top.svg", {100, 400, 200, 200}, 0, {});  // drawn after: kept
    f.g->EndFrame();
    EXPECT_EQ(f.log, (std::vector<std::string>{"begin", "bg.svg", "text label", "edge.svg", "opaque_panel.svg",
                                               "top.svg", "end"}));
}

TEST(Occlusion, CoversOnlyWhenOpaqueUprightAndUnfaded) {
    struct Case {
        const char* name;
        const char* cover;
        float angle;
        float alpha;
        bool hidden;
    } cases[] = {
        {"opaque", "opaque_panel.svg", 0, 1, true},
        {"cutout", "panel.svg", 0, 1, false},
        {"rotated", "opaque_panel.svg", 10, 1, false},
        {"faded", "opaque_panel.svg", 0, 0.99f, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.g->BeginFrame({});
        f.g->DrawImage("under.svg", {100, 400, 200, 200}, 0, {});
        f.g->DrawImage(c.cover, kPanel, c.angle, {1, 1, 1, c.alpha});
        f.g->EndFrame();
        EXPECT_EQ(f.log.size(), c.hidden ? 3u : 4u) << c.name;
    }
}

TEST(Occlusion, AnOpaqueFillCoversAndClipsNarrowTheCover) {
    Fixture f;
    f.g->BeginFrame({});
    f.g->DrawImage("a.svg", {100, 400, 200, 200}, 0, {});
    f.g->FillRect(kPanel, {0, 0, 0, 1});  // hides a
    f.g->DrawImage("b.svg", {100, 400, 200, 200}, 0, {});
    f.g->SetClip(RectF{0, 0, 1080, 450});  // the panel below shows only down to y 450
    f.g->DrawImage("opaque_panel.svg", kPanel, 0, {});
    f.g->SetClip(std::nullopt);
    f.g->EndFrame();
    EXPECT_EQ(f.log, (std::vector<std::string>{"begin", "fill", "b.svg", "clip", "opaque_panel.svg", "noclip", "end"}));
}

TEST(Occlusion, DrawsWhatWasHeldBeforeAScreenshot) {
    Fixture f;
    f.g->BeginFrame({});
    f.g->DrawImage("a.svg", {0, 0, 10, 10}, 0, {});
    EXPECT_TRUE(f.g->SavePng("x.png"));
    EXPECT_EQ(f.log, (std::vector<std::string>{"begin", "a.svg"}));
}

}  // namespace
