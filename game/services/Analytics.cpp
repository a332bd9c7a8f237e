/*
 * Each sent event becomes one JSON line at the end of the sink file, and its name also goes to a
 * list in memory while recording is on. Both Send overloads record first and append second, so
 * recording works with no sink file set.
 */
#include "game/services/Analytics.h"

#include <SDL.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {
std::string g_file;
std::vector<std::string> g_sent;
bool g_record = false;

void Record(const std::string& eventName) {
    if (g_record) g_sent.push_back(eventName);
}

void Append(const nlohmann::json& line) {
    if (g_file.empty()) return;
    std::ofstream out(g_file, std::ios::app);
    if (!out) {
        SDL_Log("analytics file cannot be written: %s", g_file.c_str());
        return;
    }
    out << line.dump() << "\n";
}
}  // namespace

void Analytics::SetSinkFile(const std::string& file) { g_file = file; }

void Analytics::Send(const std::string& eventName) {
    Record(eventName);
    Append({{"event", eventName}, {"time", SDL_GetTicks64()}});
}

void Analytics::Send(const std::string& eventName, const std::string& key, int value) {
    Record(eventName);
    Append({{"event", eventName}, {key, value}, {"time", SDL_GetTicks64()}});
}

void Analytics::RecordSentEvents(bool on) {
    g_record = on;
    // Switching in either direction empties the list, so a new recording starts without old names.
    g_sent.clear();
}

std::vector<std::string> Analytics::TakeSentEvents() {
    auto v = std::move(g_sent);
    g_sent.clear();
    return v;
}
