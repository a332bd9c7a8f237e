/*
 * Replaces a text box's wording with the English one as the view is built, unless the language is
 * Japanese.
 */
#include "game/framework/LocalizedText.h"

#include <nlohmann/json.hpp>

#include "engine/core/Components.h"
#include "engine/core/Resources.h"
#include "game/framework/Language.h"

void LocalizedText::OnAttached() {
    if (IsJapanese()) return;
    if (auto* t = GetObject()->GetComponent<eng::Text>()) t->text = english_;
}

REGISTER_COMPONENT(LocalizedText, "Localized");

std::unique_ptr<eng::Component> LocalizedText::FromConfig(const nlohmann::json& config) {
    // Without "en" the wording is empty, and OnAttached then blanks the box in English.
    return std::make_unique<LocalizedText>(config.value("en", std::string()));
}
