// Every text of the game draws with real glyphs and fits its box, in Japanese and in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "GameFixture.h"
#include "GameText.h"
#include "engine/core/Components.h"
#include "engine/render/RenderDetail.h"
#include "game/hints/HintTable.h"
#include "game/tables/ItemSetting.h"
#include "game/tables/TapTextTable.h"

namespace fs = std::filesystem;
using eng::render::FontSet;

namespace {

bool HasNonAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

// Every string of the game's code and content that is not plain ASCII (any font has ASCII): texts
// set by controllers, the tables, the views' texts and their English counterparts.
std::vector<std::pair<std::string, std::string>> EveryText() {
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    for (const char* dir : {"game", "content"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ESCAPE_SOURCE_DIR) / dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            const std::string src = glyphs::ReadFile(e.path());
            for (const std::string& s : glyphs::Literals(src))
                if (HasNonAscii(s)) texts.emplace_back(fs::relative(e.path(), ESCAPE_SOURCE_DIR).string(), s);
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

// The fonts the build cut to the game's characters (content/Fonts), as the web build draws with them.
FontSet CutFonts() {
    const std::string folder = std::string(ESCAPE_CONTENT_DIR) + "/Fonts";
    return FontSet(eng::render::FolderFontChain(folder, eng::TextFace::Body),
                   eng::render::FolderFontChain(folder, eng::TextFace::Heading));
}

TEST(TextCoverage, EveryCharacterOfEveryTextIsInTheCutFonts) {
    std::vector<std::pair<std::string, std::string>> texts = EveryText();
    ASSERT_GT(texts.size(), 150u) << "the game's texts were not found";
    for (const TapTextRow& r : TapTextRows()) texts.emplace_back("tap texts", std::string(r.japanese) + r.english);
    for (const HintRow& r : HintRows())
        for (const char* t : {r.firstJa, r.secondJa, r.answerJa, r.firstEn, r.secondEn, r.answerEn})
            texts.emplace_back("hints", t);
    ItemSetting items;
    for (int n = 1; n <= ItemSetting::kItemCount; ++n) texts.emplace_back("item names", items.GetItemData(n).itemName);
    texts.emplace_back("digits and punctuation", "0123456789 ０１２３４５６７８９ .,!?:;'\"()-/%+ 、。「」『』・…！？（）～");

    FontSet cut = CutFonts();
    for (eng::TextFace face : {eng::TextFace::Body, eng::TextFace::Heading}) {
        ASSERT_TRUE(cut.Usable(face));
        for (const auto& [where, text] : texts)
            for (char32_t c : cut.Missing(text, face))
                ADD_FAILURE() << where << ": the cut fonts lack " << Hex(c) << " of \"" << text << "\"";
        // Cut indeed: characters the game never shows are gone, though the whole fonts have them.
        EXPECT_EQ(cut.Missing("鬱麒麟", face).size(), 3u);
    }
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
        for (char32_t c : cut.Missing(text, box.face))
            ADD_FAILURE() << where << ": " << name << ": the cut fonts lack " << Hex(c) << " of \"" << text << "\"";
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
    FontSet cut = CutFonts();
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
