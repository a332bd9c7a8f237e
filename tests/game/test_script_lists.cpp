// The clips started and events sent are listed for play scripts only: a played game keeps no list.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/scripting/GameScriptHooks.h"
#include "game/services/Analytics.h"

namespace {

class ScriptLists : public GameFixture {
protected:
    void PlayAndSend(int times) {
        for (int i = 0; i < times; ++i) {
            Sound::PlaySE("pyoko", 1);
            Analytics::Send("Room2");
            if (i % 100 == 0) Step();
        }
    }
};

TEST_F(ScriptLists, AreKeptOnlyWhileAScriptRuns) {
    // As a played game runs: no script, nothing recorded however long it plays.
    Sound::RecordStartedClips(false);
    Analytics::RecordSentEvents(false);
    PlayAndSend(5000);
    EXPECT_TRUE(Sound::TakeStartedClips().empty());
    EXPECT_TRUE(Analytics::TakeSentEvents().empty());
    {
        GameScriptHooks hooks;
        PlayAndSend(1);
        auto played = hooks.Command({"expect", "played", "pyoko"});
        auto sent = hooks.Command({"expect", "event", "Room2"});
        ASSERT_TRUE(played && sent);
        EXPECT_TRUE(played->ok) << played->found;
        EXPECT_TRUE(sent->ok) << sent->found;
        PlayAndSend(1);
    }
    EXPECT_TRUE(Sound::TakeStartedClips().empty()) << "the script's leftovers go with it";
    PlayAndSend(3);
    EXPECT_TRUE(Sound::TakeStartedClips().empty());
    EXPECT_TRUE(Analytics::TakeSentEvents().empty());
}

}  // namespace
