// Every text of the game draws with real glyphs and fits its box, in Japanese and in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "GameFixture.h"
#include "TextChecks.h"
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


// The string literals of a source or content file as written (escapes kept). A quote that does not
// close on its line starts none. A scan rather than std::regex, which costs seconds to compile.
std::vector<std::string> Literals(const std::string& src) {
    std::vector<std::string> out;
    for (size_t i = src.find('"'); i != std::string::npos;) {
        size_t j = i + 1;
        while (j < src.size() && src[j] != '"' && src[j] != '\n') {
            if (src[j] != '\\') {
                ++j;
                continue;
            }
            if (j + 1 >= src.size() || src[j + 1] == '\n' || src[j + 1] == '\r') break;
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

// Every string of the game's code and content that is not plain ASCII (any font has ASCII): texts
// set by controllers, the tables, the views' texts and their English counterparts.
std::vector<std::pair<std::string, std::string>> EveryText() {
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    for (const char* dir : {"game", "content"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ESCAPE_SOURCE_DIR) / dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            const std::string src = ReadFile(e.path());
            for (const std::string& s : Literals(src))
                if (!IsAscii(s)) texts.emplace_back(fs::relative(e.path(), ESCAPE_SOURCE_DIR).string(), s);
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

// Lays out text boxes of the running game, each at its own box.
class TextFit : public GameFixture {
public:
    void Enter(const std::string& scene) {
        world->LoadScene(scene);
        Step(3);
        Settle();
    }

    void ForEachText(const std::function<void(eng::Object*, eng::Text*)>& fn) {
        std::function<void(eng::Object*)> walk = [&](eng::Object* o) {
            if (auto* t = o->GetComponent<eng::Text>()) fn(o, t);
            for (const auto& c : o->Children()) walk(c.get());
        };
        for (const auto& r : world->Roots()) walk(r.get());
    }

    void ExpectFits(const std::string& where, const std::string& name, const eng::TextBox& box,
                    const std::string& text) {
        if (text.empty()) return;
        ++checked;
        const eng::render::TextFit fit = eng::render::FitText(text, box, fonts);
        EXPECT_TRUE(fit.fits) << where << ": " << name << " (" << box.width << "x" << box.height << ", size "
                              << box.size << " down to " << box.minSize << ") overflows with \"" << text
                              << "\": needs " << fit.width << "x" << fit.height << " at " << fit.size;
    }

    // Every text box of the world with the text it shows now.
    void CheckWorld(const std::string& where) {
        ForEachText([&](eng::Object* o, eng::Text* t) { ExpectFits(where, o->Name(), t->Box(), t->text); });
    }

    // Every one of the texts in the box named name.
    void CheckBox(const std::string& where, const std::string& name, const std::vector<std::string>& texts) {
        bool found = false;
        ForEachText([&](eng::Object* o, eng::Text* t) {
            if (o->Name() != name) return;
            found = true;
            for (const std::string& text : texts) ExpectFits(where, name, t->Box(), text);
        });
        EXPECT_TRUE(found) << where << ": no text box " << name;
    }

    FontSet fonts;
    int checked = 0;
};

TEST_F(TextFit, EveryTextOfEveryScreenFitsItsBoxInBothLanguages) {
    for (const char* language : {"Japanese", "English"}) {
        const bool ja = std::string(language) == "Japanese";
        Initializer::language = language;
        for (const char* scene : {"TitleScene", "MangaScene", "HintScene", "MovieAdBeforeScene", "GameOverScene",
                                  "ClearScene", "GameScene"}) {
            Enter(scene);
            CheckWorld(std::string(scene) + " " + language);
        }

        // The game screen's texts: tap texts in the tap-text box, then every popup over the room.
        std::vector<std::string> tapTexts, items, hints;
        for (const TapTextRow& r : TapTextRows()) tapTexts.push_back(ja ? r.japanese : r.english);
        CheckBox(std::string("tap texts ") + language, "NText", tapTexts);
        for (const char* popup : {"Popup_GetItem", "Popup_ItemMax", "Popup_Tutorial1"}) {
            eng::Object* o = world->Instantiate(std::string("Prefabs/Popup/") + popup, nullptr);
            ASSERT_NE(o, nullptr) << popup;
            Step(3);
            CheckWorld(std::string(popup) + " " + language);
            if (std::string(popup) == "Popup_GetItem") {
                ItemSetting table;
                for (int n = 1; n <= ItemSetting::kItemCount; ++n) items.push_back(table.GetItemData(n).itemName);
                CheckBox(std::string("item names ") + language, "ItemName", items);
            }
            world->Destroy(o);
            Step();
        }

        Enter("HintScene");
        for (const HintRow& r : HintRows()) {
            CheckBox(std::string("first hints ") + language, "TextFirst", {ja ? r.firstJa : r.firstEn});
            CheckBox(std::string("second hints ") + language, "TextSecond", {ja ? r.secondJa : r.secondEn});
            CheckBox(std::string("answers ") + language, "TextAnswer", {ja ? r.answerJa : r.answerEn});
        }

        Enter("TitleScene");
        for (const char* popup : {"Popup_Continue", "Popup_Review", "Popup_Synopsis", "Popup_ShowMovie", "Popup_NoMovie"}) {
            eng::Object* o = world->Instantiate(std::string("Prefabs/Popup/") + popup, nullptr);
            ASSERT_NE(o, nullptr) << popup;
            Step(3);
            CheckWorld(std::string(popup) + " " + language);
            world->Destroy(o);
            Step();
        }
    }
    EXPECT_GT(checked, 500);
}

}  // namespace
