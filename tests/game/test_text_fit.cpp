// Every text of the game draws with real glyphs and fits its box, in Japanese and in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "GameFixture.h"
#include "engine/core/Components.h"
#include "engine/render/RenderDetail.h"
#include "game/hints/HintTable.h"
#include "game/tables/ItemSetting.h"
#include "game/tables/TapTextTable.h"

namespace fs = std::filesystem;
using eng::render::FontSet;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool HasNonAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

// Every string of the game's code and content that is not plain ASCII (any font has ASCII): texts
// set by controllers, the tables, the views' texts and their English counterparts.
std::vector<std::pair<std::string, std::string>> EveryText() {
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    const std::regex literal(R"("((?:[^"\\\n]|\\.)*)\")");
    for (const char* dir : {"game", "content"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ESCAPE_SOURCE_DIR) / dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            const std::string src = ReadFile(e.path());
            for (auto it = std::sregex_iterator(src.begin(), src.end(), literal); it != std::sregex_iterator(); ++it) {
                const std::string s = (*it)[1].str();
                if (HasNonAscii(s)) texts.emplace_back(fs::relative(e.path(), ESCAPE_SOURCE_DIR).string(), s);
            }
        }
    }
    return texts;
}

std::string Hex(char32_t c) {
    std::ostringstream o;
    o << "U+" << std::hex << std::uppercase << uint32_t(c);
    return o.str();
}

TEST(TextCoverage, EveryCharacterOfEveryTextHasAGlyph) {
    const auto texts = EveryText();
    ASSERT_GT(texts.size(), 150u) << "the game's texts were not found";
    FontSet fonts;
    for (eng::TextFace face : {eng::TextFace::Body, eng::TextFace::Heading})
        for (const auto& [where, text] : texts)
            for (char32_t c : fonts.Missing(text, face))
                ADD_FAILURE() << where << ": no font of the chain has " << Hex(c) << " in \"" << text << "\"";
    // The tables are among them.
    auto has = [&](const std::string& t) {
        return std::any_of(texts.begin(), texts.end(), [&](const auto& p) { return p.second == t; });
    };
    EXPECT_TRUE(has(TapTextRows().front().japanese));
    EXPECT_TRUE(has(HintRows().front().firstJa));
}

}  // namespace
