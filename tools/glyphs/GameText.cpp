/*
 * Gathers the code points found in the text tables, the JSON content and the string literals of
 * the sources into one ordered set, and writes that set out as UTF-8. GameCharacters drives the
 * gathering: its sources feed the same set, so a character met many times is kept once. Files are
 * read whole as bytes, then go to the JSON parser or to the literal scanner. The set's order
 * carries through to the output, so equal sets give equal bytes.
 */
#include "GameText.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/RenderDetail.h"
#include "game/hints/HintTable.h"
#include "game/tables/ItemSetting.h"
#include "game/tables/TapTextTable.h"

namespace fs = std::filesystem;

namespace glyphs {
namespace {

// Line breaks and other control codes below 0x20 are dropped, since they need no glyph.
void Add(std::set<char32_t>& out, const std::string& utf8) {
    for (const auto& c : eng::render::DecodeUtf8(utf8))
        if (c.cp >= 0x20) out.insert(c.cp);
}

// Descends to any depth. Iterating a JSON object yields its values, so keys are not collected;
// numbers, booleans and null add nothing.
void AddJsonStrings(std::set<char32_t>& out, const nlohmann::json& j) {
    if (j.is_string()) {
        Add(out, j.get<std::string>());
    } else if (j.is_structured()) {
        for (const auto& v : j) AddJsonStrings(out, v);
    }
}

}  // namespace

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Pairs quotes without parsing C++, so quoted text in comments counts too. A quote with no partner
// on its own line is passed over, and the scan resumes at the next quote.
std::vector<std::string> Literals(const std::string& src) {
    std::vector<std::string> out;
    for (size_t i = src.find('"'); i != std::string::npos;) {
        size_t j = i + 1;
        while (j < src.size() && src[j] != '"' && src[j] != '\n') {
            if (src[j] != '\\') {
                ++j;
                continue;
            }
            // A backslash at the end of a line or of the text has no character to skip, so the
            // literal counts as unclosed.
            if (j + 1 >= src.size() || src[j + 1] == '\n' || src[j + 1] == '\r') break;
            // Steps over the escaped character too, or the quote in \" would end the literal
            // early.
            j += 2;
        }
        if (j < src.size() && src[j] == '"') {
            out.push_back(src.substr(i + 1, j - i - 1));
            i = src.find('"', j + 1);
        } else {
            i = src.find('"', i + 1);
        }
    }
    return out;
}

std::set<char32_t> GameCharacters(const fs::path& gameSources, const fs::path& content) {
    std::set<char32_t> out;
    for (const TapTextRow& r : TapTextRows()) Add(out, std::string(r.japanese) + r.english);
    for (const TapTextRow& r : OverseasTapTextRows()) Add(out, std::string(r.japanese) + r.english);
    for (const HintRow& r : HintRows())
        for (const char* t : {r.firstJa, r.secondJa, r.answerJa, r.firstEn, r.secondEn, r.answerEn}) Add(out, t);
    ItemSetting items;
    // Item numbers start at 1, so the count itself is the last valid number.
    for (int n = 1; n <= ItemSetting::kItemCount; ++n) Add(out, items.GetItemData(n).itemName);

    for (const auto& e : fs::recursive_directory_iterator(content)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        try {
            AddJsonStrings(out, nlohmann::json::parse(ReadFile(e.path())));
        } catch (const std::exception& ex) {
            // The parser's message does not name the file, so the path is added. One bad file ends
            // the whole run.
            throw std::runtime_error(e.path().string() + ": " + ex.what());
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(gameSources)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        // Escapes arrive as written: \n adds a backslash and an n, both within the ASCII range
        // below.
        for (const std::string& s : Literals(ReadFile(e.path()))) Add(out, s);
    }

    const std::pair<char32_t, char32_t> safety[] = {
        {0x20, 0x7E},      // printable ASCII
        {0xA0, 0xFF},      // Latin-1
        {0x2010, 0x2027},  // dashes, quotes, ellipsis
        {0x3000, 0x303F},  // Japanese punctuation and brackets
        {0x3041, 0x309F},  // hiragana
        {0x30A0, 0x30FF},  // katakana
        {0xFF01, 0xFF5E},  // full-width ASCII
    };
    for (auto [first, last] : safety)
        for (char32_t c = first; c <= last; ++c) out.insert(c);
    return out;
}

std::string Utf8(const std::set<char32_t>& characters) {
    std::string s;
    for (char32_t c : characters) {
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | c >> 6);
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: 0x3042 becomes E3 81 82.
            s += char(0xE0 | c >> 12);
            s += char(0x80 | (c >> 6 & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | c >> 18);
            s += char(0x80 | (c >> 12 & 0x3F));
            s += char(0x80 | (c >> 6 & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

}  // namespace glyphs
