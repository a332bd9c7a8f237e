// The English texts name the house's animals and people as common nouns: in lower case ("the boss",
// "the bear") except where a sentence or a quoted item name ("Cat ball") begins.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "GameText.h"
#include "TextChecks.h"
#include "game/hints/HintTable.h"
#include "game/tables/TapTextTable.h"

namespace fs = std::filesystem;

namespace {

// A literal as the player reads it: its line breaks and quotes unescaped.
std::string Unescaped(const std::string& literal) {
    std::string out;
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) {
            ++i;
            out += literal[i] == 'n' ? '\n' : literal[i];
        } else {
            out += literal[i];
        }
    }
    return out;
}

// Every English text: the tables' rows, and every phrase among the string literals of the game's
// code and views (the texts controllers set, the views' English counterparts).
std::vector<std::string> EnglishTexts() {
    std::vector<std::string> texts;
    for (const TapTextRow& r : TapTextRows()) texts.push_back(r.english);
    for (const TapTextRow& r : OverseasTapTextRows()) texts.push_back(r.english);
    for (const HintRow& r : HintRows())
        for (const char* t : {r.firstEn, r.secondEn, r.answerEn}) texts.push_back(t);
    for (const char* dir : {"game", "content"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ESCAPE_SOURCE_DIR) / dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            for (const std::string& s : glyphs::Literals(glyphs::ReadFile(e.path())))
                if (IsAscii(s) && s.find(' ') != std::string::npos) texts.push_back(Unescaped(s));
        }
    }
    return texts;
}

// The words of text that name one of the house's characters with a capital where neither a
// sentence nor a quoted name begins.
std::vector<std::string> CapitalisedMidSentence(const std::string& text) {
    static const std::set<std::string> names = {"bear", "boss", "cat", "doll", "god", "goldfish", "mouse", "raccoon"};
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size();) {
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        std::string word;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
            word += char(std::tolower(static_cast<unsigned char>(text[end++])));
        if (std::isupper(static_cast<unsigned char>(text[i])) && names.count(word) &&
            !(i > 0 && text[i - 1] == '"')) {
            size_t k = i;
            while (k > 0 && text[k - 1] == ' ') --k;
            const bool sentenceStart = k == 0 || text[k - 1] == '\n' || std::string(".!?").find(text[k - 1]) !=
                                                                            std::string::npos;
            if (!sentenceStart) found.push_back(text.substr(i, end - i));
        }
        i = end;
    }
    return found;
}

TEST(EnglishWording, TheHouseCharactersAreCommonNouns) {
    const std::vector<std::string> texts = EnglishTexts();
    ASSERT_GT(texts.size(), 200u) << "the English texts were not found";
    for (const std::string& text : texts)
        for (const std::string& word : CapitalisedMidSentence(text))
            ADD_FAILURE() << "\"" << word << "\" is capitalised inside a sentence: \"" << text << "\"";
}

// The check above finds what it is meant to.
TEST(EnglishWording, CheckFindsCapitalsInsideASentence) {
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"Drive the bear out and rescue the Boss.", 1},
        {"The boss gave me some hair tonic!", 0},
        {"Boss and Bear.", 1},                        // the first word starts the sentence, the second not
        {"Go home. Boss? The Mouse too!", 1},         // after a full stop and a question mark: sentence starts
        {"Take the \"Cat ball\" to the shrine.", 0},  // a quoted item name
        {"First line\nBear on the next.", 0},
        {"A Bearded man and the Gods.", 0},  // other words
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(CapitalisedMidSentence(text).size(), count) << text;
}

}  // namespace
