#pragma once
// Every character the game can show, for cutting its fonts to them: the tables the game reads its
// texts from, every string of the content's views and scenes, every string literal of the game's
// code (the texts its controllers set), and a safety set (printable ASCII, Latin-1, the kana,
// Japanese punctuation and full-width forms) for texts put together while playing.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace glyphs {

// A whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// The string literals of a source file as written, escapes kept.
std::vector<std::string> Literals(const std::string& source);

std::set<char32_t> GameCharacters(const std::filesystem::path& gameSources, const std::filesystem::path& content);

// Characters as UTF-8, in code point order.
std::string Utf8(const std::set<char32_t>& characters);

}  // namespace glyphs
