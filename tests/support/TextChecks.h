#pragma once
// Checks on the game's texts shared by the table tests.
#include <string>

// Plain ASCII: what an English text is written in, and what no Japanese one is.
inline bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}
