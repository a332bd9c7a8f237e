#pragma once
// Analytics events, appended as JSON lines to a file in the user's data folder.
#include <string>
#include <vector>

class Analytics {
public:
    static void SetSinkFile(const std::string& file);
    static void Send(const std::string& eventName);
    static void Send(const std::string& eventName, const std::string& key, int value);
    // Names sent since the last call while recording is on: play scripts and tests check them. Off
    // by default, so a played game keeps no such list.
    static std::vector<std::string> TakeSentEvents();
    static void RecordSentEvents(bool on);
};
