#pragma once
#include <string>

// The text language chosen at start-up: exactly "Japanese" selects the Japanese tables.
struct Initializer {
    static bool isInitialized;
    static std::string language;
};

inline bool IsJapanese() { return Initializer::language == "Japanese"; }
