// game_glyphs GAME_SOURCES CONTENT OUT.txt: writes every character the game can show, as UTF-8, for
// cutting the fonts to them.
#include <cstdio>
#include <exception>
#include <fstream>

#include "GameText.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: game_glyphs GAME_SOURCES CONTENT OUT.txt\n");
        return 2;
    }
    try {
        const std::string text = glyphs::Utf8(glyphs::GameCharacters(argv[1], argv[2]));
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error(std::string(argv[3]) + ": cannot be written");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game_glyphs: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
