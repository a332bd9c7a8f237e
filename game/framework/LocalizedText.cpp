#include "game/framework/LocalizedText.h"

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "game/startup/Initializer.h"

void LocalizedText::Awake() {
    if (IsJapanese()) return;
    if (auto* t = GetObject()->GetComponent<eng::Text>()) t->text = english_;
}

static const bool kLocalizedTextRegistered = [] {
    eng::Resources::RegisterComponent("Localized", [](const nlohmann::json& config) {
        return std::unique_ptr<eng::Component>(new LocalizedText(config.value("en", std::string())));
    });
    return true;
}();
