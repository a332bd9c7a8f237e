// Cost of placing objects in the world: a hit test over a room-sized tree (300 objects with hit
// areas, four levels deep, some turned), with the tree still and with its root moving every time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {

struct Tree {
    eng::Resources resources{"/tmp"};
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>(&resources);
    eng::Object* root = nullptr;

    Tree() {
        root = world->CreateObject("Room");
        int n = 0;
        for (int a = 0; a < 5; ++a) {
            eng::Object* group = world->CreateObject("Group", root);
            group->position = {float(a * 40 - 80), 10, 0};
            group->rotation = float(a * 7);
            for (int b = 0; b < 6; ++b) {
                eng::Object* part = world->CreateObject("Part", group);
                part->position = {float(b * 15), float(-b * 9), 0};
                part->scale = {b % 2 ? -1.0f : 1.0f, 1, 1};
                for (int c = 0; c < 10; ++c, ++n) {
                    eng::Object* leaf = world->CreateObject("Leaf" + std::to_string(n), part);
                    leaf->position = {float(c * 3), float(c * 2), 0};
                    leaf->rotation = float(c * 11);
                    auto* h = leaf->AddComponent<eng::HitArea>();
                    h->width = h->height = 4;
                }
            }
        }
    }
};

// A point that lies on nothing: every object is looked at.
void BM_HitTestStillTree(benchmark::State& state) {
    Tree t;
    for (auto _ : state) benchmark::DoNotOptimize(t.world->HitTest(5000, 5000));
}
BENCHMARK(BM_HitTestStillTree)->Unit(benchmark::kMicrosecond);

void BM_HitTestMovingTree(benchmark::State& state) {
    Tree t;
    float x = 0;
    for (auto _ : state) {
        t.root->position.x = (x += 0.25f);
        benchmark::DoNotOptimize(t.world->HitTest(5000, 5000));
    }
}
BENCHMARK(BM_HitTestMovingTree)->Unit(benchmark::kMicrosecond);

}  // namespace
