#include "game/services/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/RegularFile.h"

namespace {
nlohmann::json g_base, g_user;

// A number too large for a double (1e400) fails the whole parse. Each one outside a string is
// put in quotes instead, so that only its own field is wrong (a text where a number belongs:
// logged, and the field keeps its default) and the rest of the file counts.
std::string QuoteOverflowingNumbers(const std::string& text, const std::string& file) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && !(c >= '0' && c <= '9')) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0') ++end;
        const std::string number = text.substr(i, end - i);
        const double value = std::strtod(number.c_str(), nullptr);
        if (std::isinf(value)) {
            SDL_Log("settings file %s: the number %s is too large", file.c_str(), number.c_str());
            out += '"' + number + '"';
        } else {
            out += number;
        }
        i = end;
    }
    return out;
}
std::string g_baseName = "settings.json", g_userName;

bool ReadFile(const std::string& file, nlohmann::json* out) {
    std::string text, error;
    switch (eng::ReadRegularFile(file, &text, &error)) {
        case eng::FileRead::Ok: break;
        case eng::FileRead::Missing: error = "it does not exist"; [[fallthrough]];
        case eng::FileRead::Failed:
            SDL_Log("settings file %s cannot be read (%s): using the defaults", file.c_str(), error.c_str());
            return false;
        case eng::FileRead::NotAFile:
            SDL_Log("settings file %s is not a regular file: using the defaults", file.c_str());
            return false;
    }
    try {
        *out = nlohmann::json::parse(QuoteOverflowingNumbers(text, file));
        if (!out->is_object()) throw std::runtime_error("not an object");
        return true;
    } catch (const std::exception& e) {
        SDL_Log("settings file %s is malformed (%s): using the defaults", file.c_str(), e.what());
        *out = nlohmann::json::object();
        return false;
    }
}

// Each problem of a file is logged once, however often the game reads the field.
std::set<std::string> g_logged;

void LogOnce(const std::string& line) {
    if (g_logged.insert(line).second) SDL_Log("%s", line.c_str());
}

// The field at a dotted path. A part on the way that is there but is no object is logged (with the
// source) and reads as absent.
const nlohmann::json* Walk(const nlohmann::json& root, const std::string& path, const std::string& source) {
    const nlohmann::json* cur = &root;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        // For "window.width" the first pass takes "window" and moves start to 7; the second finds
        // no further dot and takes "width".
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!cur->is_object()) {
            if (start == 0) return nullptr;  // no file loaded; a file that is no object was logged when read
            // Names the parent and not the field asked for: if "window" is a number, start is 7
            // and the line says "window". Other fields below it then give the same line, which is
            // logged once.
            LogOnce("settings file " + source + ": field " + path.substr(0, start - 1) +
                    " is not an object: using the defaults of its fields");
            return nullptr;
        }
        if (!cur->contains(part)) return nullptr;
        // The contains test has to come first, since reading a missing key through a const json is
        // undefined.
        cur = &(*cur)[part];
        if (dot == std::string::npos) return cur;
        start = dot + 1;
    }
}

void WrongType(const std::string& source, const std::string& path, const char* want) {
    LogOnce("settings file " + source + ": field " + path + " is not " + want + ": using the default");
}

// The sensible values of each numeric setting; one outside keeps the default.
struct Range {
    const char* path;
    int64_t min, max;
};
constexpr Range kRanges[] = {
    {"ads.videoSeconds", 1, 120},
    {"window.width", 64, 8192},
    {"window.height", 64, 8192},
    {"ads.companyPublisherId", 0, INT32_MAX},
    {"ads.companyMediaId", 0, INT32_MAX},
    {"ads.companyBannerSpotId", 0, INT32_MAX},
    {"ads.companyFullScreenSpotId", 0, INT32_MAX},
    // A notch or rounded corner; beyond this the insets would leave no screen to play on.
    {"window.safeAreaInsets.top", 0, 400},
    {"window.safeAreaInsets.right", 0, 400},
    {"window.safeAreaInsets.bottom", 0, 400},
    {"window.safeAreaInsets.left", 0, 400},
};

Range RangeOf(const std::string& path) {
    for (const Range& r : kRanges)
        if (path == r.path) return r;
    // A path without a row gets the limits of a 32-bit int.
    return {"", INT32_MIN, INT32_MAX};
}
}  // namespace

void Settings::Load(const std::string& contentDir, const std::string& userFile) {
    // A problem still present after a new load is logged again.
    g_logged.clear();
    g_base = nlohmann::json::object();
    g_user = nlohmann::json::object();
    g_baseName = (std::filesystem::path(contentDir) / "settings.json").string();
    ReadFile(g_baseName, &g_base);
    g_userName = userFile;
    if (!userFile.empty()) ReadFile(userFile, &g_user);
}

void Settings::LoadFromJson(const nlohmann::json& base, const nlohmann::json& user, const std::string& userName) {
    g_logged.clear();
    g_base = base;
    g_user = user;
    g_baseName = "settings.json";
    g_userName = userName;
}

const nlohmann::json* Settings::Find(const std::string& path, std::string* source) {
    // The choice is made field by field: if the user file sets only window.width, window.height
    // still comes from the base tree. A user field of the wrong type is still the one found, so
    // the getter returns its fallback and not the base value. The pointer leads into one of the
    // two trees and is good only until the next load.
    if (const nlohmann::json* v = Walk(g_user, path, g_userName)) {
        *source = g_userName;
        return v;
    }
    *source = g_baseName;
    return Walk(g_base, path, g_baseName);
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
    // True for signed and unsigned integers, false for a number written as 800.0.
    if (!v->is_number_integer()) {
        WrongType(source, path, "a whole number");
        return fallback;
    }
    // Compared whole, before any cut to an int could turn a huge number into a plausible one.
    const Range range = RangeOf(path);
    const bool inRange = v->is_number_unsigned() ? v->get<uint64_t>() <= static_cast<uint64_t>(range.max)
                                                 : v->get<int64_t>() >= range.min && v->get<int64_t>() <= range.max;
    if (!inRange) {
        LogOnce("settings file " + source + ": field " + path + " is " + v->dump() + ", outside " +
                std::to_string(range.min) + " to " + std::to_string(range.max) + ": using the default");
        return fallback;
    }
    // No range goes above a 32-bit int, so the cast cuts nothing: 4294967297, which would turn
    // into 1, has been rejected above.
    return static_cast<int>(v->get<int64_t>());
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

// There is no fallback argument: an absent or unusable field gives an empty list.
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
            // One wrong element drops the whole list, so callers never get part of it.
            return {};
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

eng::ScreenInsets Settings::SimulatedSafeAreaInsets() {
    eng::ScreenInsets insets;
    // These paths have no row in kRanges, so Int lets a negative number through and max turns it
    // into 0. Each side is looked up by itself, so a user file can set just one.
    insets.top = std::max(0, Int("window.safeAreaInsets.top", 0));
    insets.right = std::max(0, Int("window.safeAreaInsets.right", 0));
    insets.bottom = std::max(0, Int("window.safeAreaInsets.bottom", 0));
    insets.left = std::max(0, Int("window.safeAreaInsets.left", 0));
    return insets;
}
