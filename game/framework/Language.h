#pragma once
// The language of the game's texts, decided once at start-up from the system's (or the
// command line's) choice. Tables, views and screens ask it here, beside the localized texts.
#include <string>

struct Language {
    // Exactly "Japanese" selects the Japanese tables and texts; any other name the English ones.
    static inline std::string current = "Japanese";
};

inline bool IsJapanese() { return Language::current == "Japanese"; }
