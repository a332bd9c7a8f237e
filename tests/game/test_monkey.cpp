// Random taps all over the screen from the title on: the game never crashes, never stays black
// and never leaves a scene half loaded.
#include <gtest/gtest.h>

#include <random>

#include "GameFixture.h"
#include "game/services/Settings.h"

namespace {

using Monkey = GameFixture;

void Tappable(eng::Object* o, std::vector<eng::Object*>& out) {
    if (o->IsDestroyed() || !o->ActiveSelf()) return;
    if (o->GetComponent<eng::HitArea>()) out.push_back(o);
    for (auto& c : o->Children()) Tappable(c.get(), out);
}

TEST_F(Monkey, RandomTapsNeverLeaveTheGameStuck) {
    Settings::Load(ESCAPE_CONTENT_DIR, "");
    std::mt19937 rng(20261222);
    std::uniform_real_distribution<float> x(-540, 540), y(-960, 960);
    std::uniform_int_distribution<int> gap(0, 12);
    world->LoadScene("TitleScene");
    int blackFrames = 0, worstBlack = 0;
    std::set<std::string> scenes;
    for (int frame = 0; frame < 12000; ++frame) {
        if (gap(rng) == 0) {
            // Half the taps anywhere, half on something that can be tapped, as a player would.
            float px = x(rng), py = y(rng);
            std::vector<eng::Object*> targets;
            for (auto& r : world->Roots()) Tappable(r.get(), targets);
            if (!targets.empty() && rng() % 2) {
                eng::Object* t = targets[rng() % targets.size()];
                world->HitCentre(t, &px, &py);
            }
            world->QueuePointerDown(px, py);
            world->QueuePointerUp(px, py);
        }
        Step();
        scenes.insert(world->SceneName());
        blackFrames = BlackOutController::isBlackOuting ? blackFrames + 1 : 0;
        worstBlack = std::max(worstBlack, blackFrames);
        ASSERT_LE(blackFrames, 120) << "the screen stayed black, frame " << frame;
        ASSERT_GE(world->pendingSetups, 0);
    }
    // The taps got somewhere: through the story into the game.
    EXPECT_TRUE(scenes.count("GameScene"));
    EXPECT_LE(worstBlack, 40);
}

}  // namespace
