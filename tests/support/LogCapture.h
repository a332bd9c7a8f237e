/*
 * Diverts SDL's process-wide log output into a vector and reinstates the previous output on
 * destruction, so overlapping captures must end in reverse order.
 */
#pragma once
// Collects SDL_Log lines while alive.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() {
        SDL_LogGetOutputFunction(&previous_, &previousData_);
        SDL_LogSetOutputFunction(&LogCapture::Out, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(previous_, previousData_); }
    // SDL keeps this object's address, and a copy's destructor would end the capture early.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Counts matching lines, not occurrences: "a a" counts once for "a".
    int Count(const std::string& part) const {
        return int(std::count_if(lines_.begin(), lines_.end(),
                                 [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    // Nothing is forwarded to the previous output.
    static void Out(void* self, int, SDL_LogPriority, const char* message) {
        static_cast<LogCapture*>(self)->lines_.push_back(message);
    }
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
    std::vector<std::string> lines_;
};
