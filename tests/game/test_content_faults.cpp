// Content that is missing or cut short is named in the log: a view by its full path, a picture or a
// clip cut short by its file, while it is drawn or played as far as it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameFixture.h"
#include "LogCapture.h"
#include "ScratchDir.h"
#include "engine/render/RasterWorkers.h"
#include "game/services/Sound.h"

namespace fs = std::filesystem;

namespace {

// The tests ask for a view that has no file, and halve a picture and a clip into a scratch
// directory, then load them while a LogCapture gathers the messages. The capture has to exist
// before the first load, or the message would be missed. The damaged files are loaded twice and a
// whole one after them, so a count of exactly one shows both that the fault is reported and that
// it is not repeated.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cuts by bytes, rounding down: 101 bytes leave 50. Both streams are binary, so the kept half is
// byte for byte that of the source.
void WriteHalf(const fs::path& from, const fs::path& to) {
    const std::string bytes = Bytes(from);
    std::ofstream(to, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
}

using ContentFaults = GameFixture;

TEST_F(ContentFaults, AMissingViewIsLoggedWithItsFullPath) {
    LogCapture log;
    EXPECT_EQ(resources->LoadView("Prefabs/Room1/NoSuchView"), nullptr);
    const std::string full = (fs::path(ESCAPE_CONTENT_DIR) / "Prefabs/Room1/NoSuchView.json").string();
    EXPECT_EQ(log.Count(full), 1) << testing::PrintToString(log.Lines());
}

TEST_F(ContentFaults, APictureCutShortIsDrawnAsFarAsItGoesAndSaidOnce) {
    const ScratchDir dir("content-faults");
    const fs::path cut = dir / "cut.svg";
    WriteHalf(fs::path(ESCAPE_SOURCE_DIR) / "tests/data/gfx/critter.svg", cut);
    LogCapture log;
    // Two sizes ask for two rasters of one file, yet one message is expected: the report goes by
    // file, not by size.
    for (int size : {60, 90}) {
        eng::render::RasterResult r = eng::render::LoadRaster(cut.string(), size, size, nullptr, false);
        EXPECT_TRUE(r.surface) << "drawn as far as it goes: " << r.error;
        // The surface belongs to the caller and has to be freed here.
        if (r.surface) SDL_FreeSurface(r.surface);
    }
    EXPECT_EQ(log.Count(cut.string() + " is cut short"), 1) << testing::PrintToString(log.Lines());
    eng::render::RasterResult whole =
        eng::render::LoadRaster(ESCAPE_SOURCE_DIR "/tests/data/gfx/critter.svg", 60, 60, nullptr, false);
    ASSERT_TRUE(whole.surface);
    SDL_FreeSurface(whole.surface);
    EXPECT_EQ(log.Count("cut short"), 1) << "a whole picture says nothing";
}

TEST_F(ContentFaults, AClipCutShortPlaysAsFarAsItGoesAndIsSaidOnce) {
    const ScratchDir dir("content-faults");
    const fs::path whole = fs::path(ESCAPE_CONTENT_DIR) / "Sounds/SE/clear.ogg";
    WriteHalf(whole, dir / "cut.ogg");
    LogCapture log;
    eng::Object* o = world->CreateObject("Player");
    auto* player = o->AddComponent<SoundPlayer>();
    player->Play((dir / "cut").string(), 1, false);
    // Kept now, because playing the whole clip below overwrites duration.
    const float cutSeconds = player->duration;
    player->Play((dir / "cut").string(), 1, false);
    EXPECT_EQ(log.Count((dir / "cut.ogg").string() + " is cut short"), 1) << testing::PrintToString(log.Lines());
    player->Play((fs::path(ESCAPE_CONTENT_DIR) / "Sounds/SE/clear").string(), 1, false);
    EXPECT_GT(cutSeconds, 0) << "it plays as far as it goes";
    // Half the bytes need not hold exactly half the sound, hence 0.6 and not 0.5: a whole clip of
    // 2 s would need the cut one to stay under 1.2 s.
    EXPECT_LT(cutSeconds, player->duration * 0.6f);
    EXPECT_EQ(log.Count("cut short"), 1) << "a whole clip says nothing";
}

}  // namespace
