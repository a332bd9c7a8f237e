#pragma once
// Settings: identifiers, links, ad simulation and window size from content/settings.json, over which
// a user file may set any field. A missing file, a field of the wrong type (or under a parent that is
// no object) or a number outside its sensible range keeps the default and is logged once with the file
// and the field.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/World.h"
#include <string>
#include <vector>

class Settings {
public:
    // Loads the game's settings and then the user file (empty: none).
    static void Load(const std::string& contentDir, const std::string& userFile);
    static void LoadFromJson(const nlohmann::json& base, const nlohmann::json& user, const std::string& userName);

    static std::string String(const std::string& path, const std::string& fallback);
    static int Int(const std::string& path, int fallback);
    static bool Bool(const std::string& path, bool fallback);
    static std::vector<std::string> Strings(const std::string& path);
    // The display insets a desktop run simulates ("window.safeAreaInsets": top, right, bottom and
    // left, in pixels of the drawn output): a phone's notch and rounded corners, to try the layout.
    static eng::ScreenInsets SimulatedSafeAreaInsets();

private:
    static const nlohmann::json* Find(const std::string& path, std::string* source);
};
