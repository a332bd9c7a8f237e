/*
 * Swaps an object's picture for its overseas counterpart as the view is built; in Japanese the
 * picture from the view file stays.
 */
#include "game/framework/LocalizedSprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "game/framework/AtlasSprite.h"
#include "game/framework/Language.h"

void LocalizedSprite::OnAttached() {
    if (IsJapanese()) return;
    auto* s = GetObject()->GetComponent<eng::Sprite>();
    if (!s) return;
    // The AtlasSprite is a temporary that only points to its dictionary, so the sprite outlives
    // it. A name missing from the atlas leaves the present picture.
    if (const eng::SpriteAsset* a = AtlasSprite(atlas_).GetSprite(sprite_)) s->SetSprite(a);
}

static const bool kLocalizedSpriteRegistered = [] {
    eng::Resources::RegisterComponent(
        "LocalizedSprite",
        [](const nlohmann::json& config) {
            return std::unique_ptr<eng::Component>(
                new LocalizedSprite(config.value("atlas", std::string()), config.value("sprite", std::string())));
        },
        {"atlas", "sprite"});
    return true;
}();
