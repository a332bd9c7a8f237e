#include "game/services/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {
nlohmann::json g_base, g_user;
std::string g_baseName = "settings.json", g_userName;

bool ReadFile(const std::string& file, nlohmann::json* out) {
    std::ifstream in(file);
    if (!in) {
        SDL_Log("settings file %s cannot be read: using the defaults", file.c_str());
        return false;
    }
    try {
        *out = nlohmann::json::parse(in);
        if (!out->is_object()) throw std::runtime_error("not an object");
        return true;
    } catch (const std::exception& e) {
        SDL_Log("settings file %s is malformed (%s): using the defaults", file.c_str(), e.what());
        *out = nlohmann::json::object();
        return false;
    }
}

const nlohmann::json* Walk(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* cur = &root;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!cur->is_object() || !cur->contains(part)) return nullptr;
        cur = &(*cur)[part];
        if (dot == std::string::npos) return cur;
        start = dot + 1;
    }
}

void WrongType(const std::string& source, const std::string& path, const char* want) {
    SDL_Log("settings file %s: field %s is not %s: using the default", source.c_str(), path.c_str(), want);
}
}  // namespace

void Settings::Load(const std::string& contentDir, const std::string& userFile) {
    g_base = nlohmann::json::object();
    g_user = nlohmann::json::object();
    g_baseName = (std::filesystem::path(contentDir) / "settings.json").string();
    ReadFile(g_baseName, &g_base);
    g_userName = userFile;
    if (!userFile.empty()) ReadFile(userFile, &g_user);
}

void Settings::LoadFromJson(const nlohmann::json& base, const nlohmann::json& user, const std::string& userName) {
    g_base = base;
    g_user = user;
    g_baseName = "settings.json";
    g_userName = userName;
}

const nlohmann::json* Settings::Find(const std::string& path, std::string* source) {
    if (const nlohmann::json* v = Walk(g_user, path)) {
        *source = g_userName;
        return v;
    }
    *source = g_baseName;
    return Walk(g_base, path);
}

std::string Settings::String(const std::string& path, const std::string& fallback) {
    std::string source;
    const nlohmann::json* v = Find(path, &source);
    if (!v) return fallback;
    if (!v->is_string()) {
        WrongType(source, path, "a text");
        return fallback;
    }
    return v->get<std::string>();
}

int Settings::Int(const std::string& path, int fallback) {
    std::string source;
    const nlohmann::json* v = Find(path, &source);
    if (!v) return fallback;
    if (!v->is_number_integer()) {
        WrongType(source, path, "a whole number");
        return fallback;
    }
    return v->get<int>();
}

bool Settings::Bool(const std::string& path, bool fallback) {
    std::string source;
    const nlohmann::json* v = Find(path, &source);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        WrongType(source, path, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::vector<std::string> Settings::Strings(const std::string& path) {
    std::string source;
    const nlohmann::json* v = Find(path, &source);
    std::vector<std::string> out;
    if (!v) return out;
    if (!v->is_array()) {
        WrongType(source, path, "a list of texts");
        return out;
    }
    for (auto& e : *v) {
        if (!e.is_string()) {
            WrongType(source, path, "a list of texts");
            return {};
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

eng::ScreenInsets Settings::SimulatedSafeAreaInsets() {
    eng::ScreenInsets insets;
    insets.top = std::max(0, Int("window.safeAreaInsets.top", 0));
    insets.right = std::max(0, Int("window.safeAreaInsets.right", 0));
    insets.bottom = std::max(0, Int("window.safeAreaInsets.bottom", 0));
    insets.left = std::max(0, Int("window.safeAreaInsets.left", 0));
    return insets;
}
