// A tune asked for before its clip is there (the web page fetches the clips after the title is
// shown) starts once the clip arrives; a missing effect is still simply skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameFixture.h"
#include "LogCapture.h"
#include "ScratchDir.h"
#include "game/services/Sound.h"

namespace fs = std::filesystem;

namespace {

using LateClips = GameFixture;

TEST_F(LateClips, ALoopingTuneStartsWhenItsClipArrives) {
    const ScratchDir dir("late-clips");
    LogCapture log;
    eng::Object* o = world->CreateObject("Player");
    auto* player = o->AddComponent<SoundPlayer>();
    player->Play((dir / "tune").string(), 1, true);
    EXPECT_EQ(player->duration, 0);
    EXPECT_FALSE(player->IsPlaying());
    StepSeconds(2);
    EXPECT_FALSE(player->IsPlaying()) << "nothing there yet, nothing plays";

    fs::copy_file(fs::path(ESCAPE_CONTENT_DIR) / "Sounds/BGM/Title.ogg", dir / "tune.ogg");
    StepSeconds(SoundPlayer::clipRetryWait * 2 + 0.1f);
    EXPECT_GT(player->duration, 10) << "the tune's own length, read from the clip";
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(log.Count((dir / "tune.ogg").string()), 1)
        << "missing is said once: " << testing::PrintToString(log.Lines());
}

TEST_F(LateClips, AMissingEffectIsNotWaitedFor) {
    const ScratchDir dir("late-clips");
    eng::Object* o = world->CreateObject("Effect");
    auto* player = o->AddComponent<SoundPlayer>();
    eng::ObjRef ref(o);
    player->Play((dir / "effect").string(), 1, false);
    fs::copy_file(fs::path(ESCAPE_CONTENT_DIR) / "Sounds/SE/clear.ogg", dir / "effect.ogg");
    StepSeconds(SoundPlayer::autoDestroyWait * 2 + 0.1f);
    EXPECT_EQ(ref.Peek(), nullptr) << "an effect is of its moment: the player removed itself";
}

}  // namespace
