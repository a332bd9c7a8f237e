// Pictures and texts of views prepared before the views are shown: while the screen fades to
// black, the worker threads rasterise what the next view will draw.
#include <cmath>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace eng {
namespace {

// Draws the tree through the preparing graphics at the sizes its objects would be drawn at, under
// a parent with world matrix above; positions and angles do not change a picture's raster, so they
// are left out.
void PrepareTree(const Object* o, const Affine& above, Placement chain, const CanvasMapping& m, Graphics& g) {
    const Affine world = above * Affine::Local(o->position.x, o->position.y, o->rotation, o->scale.x, o->scale.y);
    chain.angle += o->rotation;
    chain.sx *= o->scale.x;
    chain.sy *= o->scale.y;
    const Placement at = world.PlacementFor(chain);
    const DrawContext ctx{g, 0, 0, at.sx, at.sy, m.scale, 0, false};
    for (auto& c : o->Components()) c->Draw(ctx);
    for (auto& child : o->Children())
        if (child->ActiveSelf() && !child->IsDestroyed()) PrepareTree(child.get(), world, chain, m, g);
}

// Where a tree built under parent starts: the parent's world matrix and its chain of turns and scales.
void PrepareUnder(const World& w, const Object* parent, const Object* root, const CanvasMapping& m, Graphics& g) {
    Placement chain;
    for (const Object* p = parent; p; p = p->Parent()) {
        chain.angle += p->rotation;
        chain.sx *= p->scale.x;
        chain.sy *= p->scale.y;
    }
    PrepareTree(root, parent ? w.WorldTransform(parent) : Affine{}, chain, m, g);
}

}  // namespace

void World::PrepareView(const std::string& path, Object* parent) {
    if (!preparing || !preparingMapping) return;
    const nlohmann::json* view = resources_->LoadView(path);
    if (!view) return;
    // Built only to be measured: never adopted, so no component of it wakes.
    std::shared_ptr<Object> root = resources_->Build(*view, path, parent);
    if (!root || !root->ActiveSelf()) return;
    PrepareUnder(*this, parent, root.get(), *preparingMapping, *preparing);
}

void World::PrepareObject(Object* object) {
    if (!preparing || !preparingMapping || !object) return;
    PrepareUnder(*this, object->Parent(), object, *preparingMapping, *preparing);
}

void World::PrepareSprite(Object* object, const SpriteAsset* asset) {
    const Sprite* sprite = object ? object->GetComponent<Sprite>() : nullptr;
    if (!preparing || !preparingMapping || !sprite || !asset) return;
    float sx = 1, sy = 1;
    WorldScale(object, &sx, &sy);
    const float k = preparingMapping->scale;
    if (sprite->color.a > 0)
        preparing->Prepare(asset->file, sprite->width * std::fabs(sx) * k, sprite->height * std::fabs(sy) * k);
}

void World::PrepareScene(const std::string& name) {
    if (!preparing || !preparingMapping) return;
    const nlohmann::json* scene = resources_->LoadScene(name);
    if (!scene) return;
    std::shared_ptr<Object> root = resources_->Build(*scene, "Scenes/" + name);
    if (!root) return;
    if (onPrepareScene) onPrepareScene(name, *root);
    // A scene file's top object only groups its roots.
    for (auto& item : root->Children())
        if (item->ActiveSelf()) PrepareTree(item.get(), Affine{}, Placement{}, *preparingMapping, *preparing);
}

void World::PrepareWorld() {
    if (!preparing || !preparingMapping) return;
    for (auto& root : roots_)
        if (root->ActiveSelf() && !root->IsDestroyed())
            PrepareTree(root.get(), Affine{}, Placement{}, *preparingMapping, *preparing);
}

}  // namespace eng
