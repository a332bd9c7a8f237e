// Tap guards on scene objects and the sound service's play and stop rules.
#include <SDL.h>
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/framework/ClickEvent.h"

namespace {

class Touch : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        SDL_LogSetOutputFunction([](void* self, int, SDL_LogPriority,
                                    const char* message) { static_cast<Touch*>(self)->log.push_back(message); },
                                 this);
        Step();
    }
    void TearDown() override {
        SDL_LogSetOutputFunction(nullptr, nullptr);
        GameFixture::TearDown();
    }
    eng::Object* Furniture(const std::string& name, float x, bool chain = false) {
        eng::Object* o = world->CreateObject(name);
        o->position = {x, 0, 0};
        auto* h = o->AddComponent<eng::HitArea>();
        h->width = h->height = 100;
        ClickEvent::SetOnClickEvent(
            eng::ObjRef(o), [this, name] { ++runs[name]; }, chain);
        return o;
    }
    void TapAt(float x) {
        world->QueuePointerDown(x, 0);
        world->QueuePointerUp(x, 0);
        Step();
    }
    bool Logged(const std::string& text) {
        for (auto& l : log)
            if (l == text) return true;
        return false;
    }
    std::map<std::string, int> runs;
    std::vector<std::string> log;
};

TEST_F(Touch, StartLockAfterBecomingActive) {
    Furniture("Chest", 0);
    StepSeconds(0.2f);
    TapAt(0);
    EXPECT_EQ(runs["Chest"], 0);
    EXPECT_TRUE(Logged("初期タップウェイト"));
    StepSeconds(0.2f);
    TapAt(0);
    EXPECT_EQ(runs["Chest"], 1);
}

TEST_F(Touch, SameObjectOncePerSecondUnlessChained) {
    Furniture("Chest", 0);
    Furniture("Panel", 300, true);
    StepSeconds(0.4f);
    TapAt(0);
    StepSeconds(0.5f);
    TapAt(0);
    EXPECT_EQ(runs["Chest"], 1);
    EXPECT_TRUE(Logged("連続タップ防止"));
    StepSeconds(0.6f);
    TapAt(0);
    EXPECT_EQ(runs["Chest"], 2);

    // A chained panel: taps four frames apart all count, the frame after an accepted tap does not.
    TapAt(300);
    Step(3);
    TapAt(300);
    EXPECT_EQ(runs["Panel"], 2);
    log.clear();
    TapAt(300);
    EXPECT_EQ(runs["Panel"], 2);
    EXPECT_TRUE(Logged("高速タップ防止"));
}

// Each lock lasts its full length counted from the frame after the one that set it: a tap on its
// last frame is still refused, the tap on the next frame runs.
TEST_F(Touch, LocksLastExactlyTheirLength) {
    eng::Object* drawer = Furniture("Drawer", 300);
    drawer->SetActive(false);
    eng::Object* chest = Furniture("Chest", 0);
    ClickEvent::SetOnClickEvent(
        eng::ObjRef(chest), [drawer] { drawer->SetActive(true); }, false, 1);
    Furniture("Panel", -300, true);
    StepSeconds(0.4f);
    // Called right after the frame of the tap that set the lock.
    auto expectLockedFor = [&](float x, const std::string& name, int frames, const char* warning) {
        int before = runs[name];
        Step(frames - 1);
        log.clear();
        TapAt(x);
        EXPECT_EQ(runs[name], before) << name << " on the lock's last frame";
        EXPECT_TRUE(Logged(warning)) << name;
        TapAt(x);
        EXPECT_EQ(runs[name], before + 1) << name << " on the frame after";
    };
    TapAt(0);  // shows the drawer from a tap: its 0.3 s start lock
    expectLockedFor(300, "Drawer", 18, "初期タップウェイト");
    Step(60);
    TapAt(0);  // the chest's 1 s lock
    expectLockedFor(0, "Chest", 60, "連続タップ防止");
    TapAt(-300);  // a chained panel's three-frame lock
    expectLockedFor(-300, "Panel", 3, "高速タップ防止");
}

TEST_F(Touch, TwoObjectsInQuickSuccessionBothRun) {
    Furniture("Chest", 0);
    Furniture("Vase", 300);
    StepSeconds(0.4f);
    TapAt(0);
    TapAt(300);
    EXPECT_EQ(runs["Chest"], 1);
    EXPECT_EQ(runs["Vase"], 1);
}

TEST_F(Touch, FadeBlocksEveryTap) {
    Furniture("Chest", 0);
    StepSeconds(0.4f);
    BlackOutController::ToBlack([] { BlackOutController::FromBlack(); });
    for (int i = 0; i < 30; ++i) TapAt(0);  // every frame of the fade
    EXPECT_EQ(runs["Chest"], 0);
    EXPECT_TRUE(Logged("ブラックアウト中のタップ防止"));
    Step(40);
    TapAt(0);
    EXPECT_EQ(runs["Chest"], 1);
}

TEST_F(Touch, HidingClearsTheLocksButRestartsTheStartLock) {
    eng::Object* chest = Furniture("Chest", 0);
    StepSeconds(0.4f);
    TapAt(0);
    chest->SetActive(false);
    chest->SetActive(true);
    TapAt(0);  // 1 s lock gone, start lock running
    EXPECT_EQ(runs["Chest"], 1);
    EXPECT_TRUE(Logged("初期タップウェイト"));
    StepSeconds(0.35f);
    TapAt(0);
    EXPECT_EQ(runs["Chest"], 2);
}

TEST_F(Touch, RebindingUnderTheSameIdReplacesAnotherIdAdds) {
    eng::Object* chest = Furniture("Chest", 0);
    int second = 0;
    ClickEvent::SetOnClickEvent(
        eng::ObjRef(chest), [&] { ++second; }, false, 7);
    StepSeconds(0.4f);
    TapAt(0);
    EXPECT_EQ(runs["Chest"], 1);
    EXPECT_EQ(second, 1);
    ClickEvent::SetOnClickEvent(
        eng::ObjRef(chest), [&] { second += 10; }, false, 7);
    StepSeconds(1.1f);
    TapAt(0);
    EXPECT_EQ(second, 11);
}

using SoundService = GameFixture;

int PlayersNamed(eng::World& w, const std::string& name) {
    int n = 0;
    for (auto* o : w.FindAll(name))
        if (!o->IsDestroyed()) ++n;
    return n;
}

TEST_F(SoundService, AnEffectReplacesItselfAndEndsByItself) {
    Sound::PlaySE("pyoko", 1);
    Sound::PlaySE("pyoko", 1);
    Step();
    EXPECT_EQ(PlayersNamed(*world, "SE_pyoko"), 1);
    StepSeconds(1.2f);  // pyoko is short: removed at its next check
    EXPECT_EQ(PlayersNamed(*world, "SE_pyoko"), 0);
}

TEST_F(SoundService, MusicKeepsPlayingOrIsReplacedAtOnce) {
    Sound::PlayBGM("game", 1);
    Step();
    eng::Object* first = world->FindObject("BGM_game");
    ASSERT_NE(first, nullptr);
    Sound::PlayBGM("game", 1);
    Step();
    EXPECT_EQ(world->FindObject("BGM_game"), first);
    Sound::PlayBGM("Title", 1);
    Step();
    EXPECT_EQ(PlayersNamed(*world, "BGM_game"), 0);
    EXPECT_EQ(PlayersNamed(*world, "BGM_Title"), 1);
    StepSeconds(40);  // music loops
    EXPECT_EQ(PlayersNamed(*world, "BGM_Title"), 1);
}

TEST_F(SoundService, MusicNobodyPlaysIsFreedAndDecodedAgainWhenPlayed) {
    if (!Sound::OpenDevice()) GTEST_SKIP() << "no sound device";
    Sound::PlayBGM("game", 1);
    Step();
    const float length = world->FindObject("BGM_game")->GetComponent<SoundPlayer>()->duration;
    ASSERT_GT(Sound::DecodedClipBytes(), Sound::kIdleClipBytes);  // a piece of music is larger than the bound
    Sound::PlayBGM("Title", 1);
    Step();
    Sound::StopAllSound();
    Step();
    EXPECT_LE(Sound::DecodedClipBytes(), Sound::kIdleClipBytes);
    Sound::PlayBGM("game", 1);
    Step();
    EXPECT_EQ(world->FindObject("BGM_game")->GetComponent<SoundPlayer>()->duration, length);
    EXPECT_GT(Sound::DecodedClipBytes(), Sound::kIdleClipBytes);
}

// Frames until a decode ahead has given its tune to its player (a bounded wait: the decode runs
// on a thread of its own).
void StepUntilDecoded(GameFixture& t) {
    const Uint64 end = SDL_GetTicks64() + 10000;
    while (Sound::DecodedClipBytes() <= Sound::kIdleClipBytes && SDL_GetTicks64() < end) {
        t.Step();
        SDL_Delay(1);
    }
}

// A tune decoded ahead is played without being decoded in the frame that starts it, also when it
// is played before its decode is done; and one prepared while it is decoded is kept against the
// bound until it is played again.
TEST_F(SoundService, ATunePreparedAheadIsNotDecodedWhenPlayed) {
    if (!Sound::OpenDevice()) GTEST_SKIP() << "no sound device";
    int before = Sound::FrameDecodes();
    Sound::PrepareBGM("manga");
    Sound::PlayBGM("manga", 1);  // most likely long before the decode is done
    StepUntilDecoded(*this);
    EXPECT_EQ(Sound::FrameDecodes(), before);
    EXPECT_GT(Sound::DecodedClipBytes(), Sound::kIdleClipBytes);
    EXPECT_EQ(PlayersNamed(*world, "BGM_manga"), 1);
    Sound::StopAllSound();
    Step();

    Sound::PrepareBGM("Title");
    Step();
    before = Sound::FrameDecodes();
    Sound::PlayBGM("Title", 1);
    StepUntilDecoded(*this);
    EXPECT_EQ(Sound::FrameDecodes(), before);
    EXPECT_GT(Sound::DecodedClipBytes(), Sound::kIdleClipBytes);
    EXPECT_GT(world->FindObject("BGM_Title")->GetComponent<SoundPlayer>()->duration, 10.0f);

    Sound::PrepareBGM("Title");
    Sound::StopAllSound();
    Step();
    EXPECT_GT(Sound::DecodedClipBytes(), Sound::kIdleClipBytes);
    before = Sound::FrameDecodes();
    Sound::PlayBGM("Title", 1);
    Step();
    EXPECT_EQ(Sound::FrameDecodes(), before);

    // Without preparing, a tune nobody plays is freed and decoded again in the frame.
    Sound::StopAllSound();
    Step();
    EXPECT_LE(Sound::DecodedClipBytes(), Sound::kIdleClipBytes);
    before = Sound::FrameDecodes();
    Sound::PlayBGM("Title", 1);
    Step();
    EXPECT_EQ(Sound::FrameDecodes(), before + 1);
}

// The device closes with a decode ahead still running: nothing is left decoded, and the tune
// plays once the device is open again.
TEST_F(SoundService, TheDeviceClosesUnderADecodeAhead) {
    if (!Sound::OpenDevice()) GTEST_SKIP() << "no sound device";
    Sound::PrepareBGM("manga");
    Sound::CloseDevice();
    EXPECT_EQ(Sound::DecodedClipBytes(), 0u);
    ASSERT_TRUE(Sound::OpenDevice());
    Sound::PlayBGM("manga", 1);
    Step();
    EXPECT_GT(Sound::DecodedClipBytes(), Sound::kIdleClipBytes);
}

TEST_F(SoundService, AMissingClipStillMakesAPlayerThatRemovesItself) {
    Sound::PlaySE("no_such_clip", 1);
    EXPECT_TRUE(Sound::SE.count("no_such_clip"));
    Step(2);
    EXPECT_EQ(PlayersNamed(*world, "SE_no_such_clip"), 0);
}

TEST_F(SoundService, TheSwitchIsStoredAndReadAtStart) {
    Sound::SetSoundDisable();
    EXPECT_EQ(UserData::GetIntDefault("Sound_enable", 1), 0);
    Sound::ResetForTests();
    Sound::Initialize();
    EXPECT_FALSE(Sound::isEnable());
    Sound::SetSoundEnable();
    EXPECT_EQ(UserData::GetInt("Sound_enable"), 1);
    UserData::DeleteAll();  // the erase from the title forgets it: the next start has sound on
    Sound::ResetForTests();
    Sound::Initialize();
    EXPECT_TRUE(Sound::isEnable());
}

}  // namespace
