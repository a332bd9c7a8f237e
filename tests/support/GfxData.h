#pragma once
// The drawing tests' own pictures and fonts, in tests/data/gfx.
#include <string>

inline std::string GfxData(const std::string& name) {
    return std::string(ESCAPE_SOURCE_DIR) + "/tests/data/gfx/" + name;
}
