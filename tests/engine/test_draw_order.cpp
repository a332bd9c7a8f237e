// The world keeps its draw order between changes of the tree: every kind of change must show in the
// next lookup, hit test and frame, never a stale order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "CaseName.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using eng::Object;

namespace {

// Every object is named "N", so FindAll("N") is the world's whole draw order.
class DrawOrderTest : public ::testing::Test {
public:  // the cases below change the fixture through lambdas
    // Builds the tree that every case starts from: roots a, b and c, with a1 and a2 under a, a2x
    // under a2, and c1 under c. With c in layer 5 and the others left in layer 0, the order is a,
    // a1, a2, a2x, b, c, c1.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "draw-order-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable string, and the folder's
        // real name can be read from pattern only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "Prefabs");
        fs::create_directories(dir / "Scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it. An instance adds two entries to the order: its root and its first
        // child. The inactive child hides itself and the object below it.
        std::ofstream(dir / "Prefabs/View.json")
            << R"({"name": "N", "children": [{"name": "N"}, {"name": "N", "active": false, "children": [{"name": "N"}]}]})";
        std::ofstream(dir / "Scenes/Next.json")
            << R"({"name": "N", "children": [{"name": "N"}, {"name": "N", "order": -1}]})";
        resources = std::make_unique<eng::Resources>(dir.string());
        world = std::make_unique<eng::World>(resources.get());
        a = world->CreateObject("N");
        a1 = world->CreateObject("N", a);
        a2 = world->CreateObject("N", a);
        a2x = world->CreateObject("N", a2);
        b = world->CreateObject("N");
        c = world->CreateObject("N");
        c->sortOrder = 5;
        c1 = world->CreateObject("N", c);
    }
    // The world goes first, while the resources it was given by raw pointer and the folder behind
    // them still exist.
    void TearDown() override {
        world.reset();
        fs::remove_all(dir);
    }

    // The order worked out from scratch: tree order, active and undestroyed objects only, each
    // subtree in the layer of its nearest sort order, layers from the lowest up.
    std::vector<Object*> Expected() const {
        // Collects objects in tree order, each paired with its layer. If a is raised to 10, its
        // whole subtree carries 10 and the result becomes b, c, c1, a, a1, a2, a2x.
        std::vector<std::pair<int, Object*>> layered;
        // The lambda calls itself, so it needs a named std::function captured by reference. The
        // layer is passed by value, so what one child sets never reaches its siblings.
        std::function<void(Object*, int)> walk = [&](Object* o, int layer) {
            // Returning before the children are walked hides the whole subtree of an inactive or
            // destroyed object.
            if (o->IsDestroyed() || !o->ActiveSelf()) return;
            // Zero means "inherit", so a child of c with sort order 0 stays in layer 5.
            if (o->sortOrder != 0) layer = o->sortOrder;
            layered.emplace_back(layer, o);
            for (auto& ch : o->Children()) walk(ch.get(), layer);
        };
        for (auto& r : world->Roots()) walk(r.get(), 0);
        // Only layers are compared. The sort must be stable, or objects within one layer could
        // lose their tree order.
        std::stable_sort(layered.begin(), layered.end(), [](auto& x, auto& y) { return x.first < y.first; });
        std::vector<Object*> out;
        for (auto& [layer, o] : layered) out.push_back(o);
        return out;
    }

    fs::path dir;
    std::unique_ptr<eng::Resources> resources;
    // Declared after resources so that it is destroyed before them, even without TearDown.
    std::unique_ptr<eng::World> world;
    // Borrowed from the world, which owns the objects. After a destroy and a step they may dangle,
    // so they may then be compared but not followed.
    Object *a = nullptr, *a1 = nullptr, *a2 = nullptr, *a2x = nullptr, *b = nullptr, *c = nullptr, *c1 = nullptr;
};

using Change = std::function<void(DrawOrderTest&)>;
struct TreeChange {
    const char* name;
    Change change;
    Change before = nullptr;  // made before the order is first looked up
};
// gtest finds this by argument lookup and prints the case's phrase instead of the struct's raw
// bytes.
void PrintTo(const TreeChange& c, std::ostream* os) { *os << c.name; }

class DrawOrderChange : public DrawOrderTest, public ::testing::WithParamInterface<TreeChange> {};

TEST_P(DrawOrderChange, ShowsInTheNextLookup) {
    const TreeChange& c = GetParam();
    if (c.before) c.before(*this);
    // This lookup has to come before the change: it makes the world work out an order that could
    // then be stale.
    const std::vector<Object*> before = world->FindAll("N");
    ASSERT_EQ(before, Expected()) << c.name;
    c.change(*this);
    const std::vector<Object*> after = world->FindAll("N");
    EXPECT_EQ(after, Expected()) << c.name;
    // Guards the case itself: if the change left the order alone, a stale answer would pass the
    // check above.
    EXPECT_NE(after, before) << c.name << ": the change should have changed the order";
}

INSTANTIATE_TEST_SUITE_P(
    EveryChangeOfTheTree, DrawOrderChange,
    ::testing::ValuesIn(std::vector<TreeChange>{
        {"a new root", [](DrawOrderTest& t) { t.world->CreateObject("N"); }},
        {"a new child of a live object", [](DrawOrderTest& t) { t.world->CreateObject("N", t.a1); }},
        {"a child added on the object", [](DrawOrderTest& t) { t.a2x->AddChild("N"); }},
        {"a parent deactivated", [](DrawOrderTest& t) { t.a2->SetActive(false); }},
        {"a parent activated again", [](DrawOrderTest& t) { t.a->SetActive(true); },
         [](DrawOrderTest& t) { t.a->SetActive(false); }},
        {"an inactive child activated", [](DrawOrderTest& t) { t.a1->SetActive(true); },
         [](DrawOrderTest& t) { t.a1->SetActive(false); }},
        {"a destroy, before the end of the frame", [](DrawOrderTest& t) { t.world->Destroy(t.a2); }},
        {"a destroy, after the end of the frame",
         [](DrawOrderTest& t) {
             t.world->Destroy(t.a);
             // Runs a frame after the destroy, where the previous destroy case looks at once.
             // Either way a's four entries must be gone, leaving b, c and c1.
             t.world->Step(1.0f / 60);
         }},
        {"children destroyed", [](DrawOrderTest& t) { t.world->DestroyChildren(t.a); }},
        {"moved under another parent", [](DrawOrderTest& t) { t.a1->SetParent(t.c1); }},
        {"moved to the end among its siblings", [](DrawOrderTest& t) { t.a1->SetParent(t.a); }},
        {"moved out to be a root", [](DrawOrderTest& t) { t.a2->SetParent(nullptr); }},
        {"a root raised above the others", [](DrawOrderTest& t) { t.a->sortOrder = 10; }},
        {"a root lowered below the others", [](DrawOrderTest& t) { t.c->sortOrder = -3; }},
        {"a child lifted into a layer of its own", [](DrawOrderTest& t) { t.a1->sortOrder = 7; }},
        {"a child's layer dropped", [](DrawOrderTest& t) { t.a1->sortOrder = 0; },
         [](DrawOrderTest& t) { t.a1->sortOrder = 9; }},
        {"a view built under a parent", [](DrawOrderTest& t) { t.world->Instantiate("Prefabs/View", t.b); }},
        {"a view built as a root", [](DrawOrderTest& t) { t.world->Instantiate("Prefabs/View", nullptr); }},
        {"a scene change keeping one root",
         [](DrawOrderTest& t) {
             t.b->SetKeptAcrossScenes(true);
             t.world->LoadScene("Next");
             t.world->Step(1.0f / 60);
         }},
    }),
    [](const auto& info) { return CaseName(info.param.name); });

// Hit tests and frames see the same order: what is moved to the front takes the taps.
TEST_F(DrawOrderTest, HitTestsFollowAReorderAtOnce) {
    // Neither object is given a position, so their areas overlap at the origin and only the draw
    // order decides which one is hit.
    for (Object* o : {a1, a2}) {
        auto* h = o->AddComponent<eng::HitArea>();
        h->width = h->height = 100;
    }
    EXPECT_EQ(world->HitTest(0, 0), a2);
    a1->SetParent(a);  // now the last child: drawn above a2
    EXPECT_EQ(world->HitTest(0, 0), a1);
    a1->SetActive(false);
    EXPECT_EQ(world->HitTest(0, 0), a2);
    // No step follows, so a destroyed object must stop taking hits before the frame ends. a1 is
    // still inactive, which leaves nothing to hit.
    world->Destroy(a2);
    EXPECT_EQ(world->HitTest(0, 0), nullptr);
}

}  // namespace
