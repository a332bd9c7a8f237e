// Cost of the tween phase of one frame with 200 running tweens and 20 running sequences (endless
// loops, so the load stays the same), alone and as part of a whole world frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {

// A world filled with endless tweens and sequences. The callbacks capture this, so a Scene must
// stay where it was made for as long as its world steps.
struct Scene {
    eng::Resources resources{"/tmp"};
    // Declared after resources, whose address it takes, and so destroyed before it.
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>(&resources);
    int callbacks = 0;

    Scene(int tweens, int sequences) {
        eng::Object* view = world->CreateObject("View");
        for (int i = 0; i < tweens; ++i) {
            eng::Object* o = world->CreateObject("T" + std::to_string(i), view);
            o->AddComponent<eng::Sprite>();
            // Lengths run from 0.5 s to 2.49 s for 200 tweens, so their loops do not all turn over
            // on the same frame.
            float d = 0.5f + 0.01f * i;
            // A quarter of the tweens each for moving, turning, scaling and fading, the last two
            // with an ease set.
            switch (i % 4) {
                case 0: eng::Tween::LocalMove(o, {100, 50, -4}, d).SetLoops(-1); break;
                case 1: eng::Tween::LocalRotate(o, 360, d, eng::RotateMode::FullTurns).SetLoops(-1); break;
                case 2: eng::Tween::Scale(o, {2, 2, 1}, d).SetEase(eng::Ease::OutBounce).SetLoops(-1); break;
                default: eng::Tween::Fade(o, 0, d).SetEase(eng::Ease::InOutSine).SetLoops(-1); break;
            }
        }
        for (int i = 0; i < sequences; ++i) {
            eng::Object* a = world->CreateObject("S" + std::to_string(i), view);
            eng::Object* b = world->CreateObject("Shadow", a);
            b->AddComponent<eng::Sprite>();
            // The sequence itself loops; the tweens put into it have no loops of their own. The
            // appended delays, lengths and interval add up to 0.7 + 1.1 + 0.2 + 0.3 = 2.3 s.
            auto seq = eng::Sequence::Create(view).SetLoops(-1);
            seq.InsertCallback(0.1f, [this] { ++callbacks; });
            seq.Append(eng::Tween::LocalMove(a, {0, 50, -18}, 0.5f).SetDelay(0.2f));
            seq.Join(eng::Tween::Fade(b, 0, 0.5f));
            seq.Append(eng::Tween::LocalMove(a, {100, 255, -18}, 1).SetDelay(0.1f));
            seq.Append(eng::Tween::LocalRotate(a, 180, 0.2f));
            seq.AppendInterval(0.3f);
            seq.AppendCallback([this] { ++callbacks; });
        }
    }
};

// Steps the animation system alone, without the rest of the world's frame.
void BM_TweenPhase(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    eng::AnimationSystem* tweens = eng::AnimationSystem::Of(scene.world.get());
    for (auto _ : state) tweens->Step(1.0f / 60, 1.0f / 60);
    // A load that shrank would make the time meaningless, so the run is rejected unless all are
    // still active. A sequence counts as one whatever it holds: 200 + 20 = 220.
    if (tweens->ActiveCount() != static_cast<size_t>(state.range(0) + state.range(1)))
        state.SkipWithError("tweens ended");
    state.counters["callbacks"] = scene.callbacks;
}
BENCHMARK(BM_TweenPhase)->Args({200, 20});

// The same scene through the world's whole step; the difference from BM_TweenPhase is the rest of
// the frame.
void BM_WorldFrameWithTweens(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) scene.world->Step(1.0f / 60);
}
BENCHMARK(BM_WorldFrameWithTweens)->Args({200, 20});

}  // namespace
