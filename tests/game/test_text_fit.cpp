// Every text of the game draws with real glyphs and fits its box, in Japanese and in English.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "PixelCapture.h"
#include "GameFixture.h"
#include "GameText.h"
#include "TextChecks.h"
#include "engine/core/Components.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDetail.h"
#include "game/hints/HintTable.h"
#include "game/tables/ItemSetting.h"
#include "game/tables/TapTextTable.h"

namespace fs = std::filesystem;
using eng::render::FontSet;

namespace {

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
    texts.emplace_back("digits and punctuation",
                       "0123456789 ０１２３４５６７８９ .,!?:;'\"()-/%+ 、。「」『』・…！？（）～");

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

// A text the game shows, with the box it shows it in.
struct ShownText {
    std::string where, name;
    eng::TextBox box;
    std::string text;
};

// The text boxes of the running game with every text each of them shows.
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

    // Every text box of the world with the text it shows now.
    void TakeWorld(const std::string& where) {
        ForEachText([&](eng::Object* o, eng::Text* t) {
            if (!t->text.empty()) shown.push_back({where, o->Name(), t->Box(), t->text});
        });
    }

    // Every one of the texts in the box named name.
    void TakeBox(const std::string& where, const std::string& name, const std::vector<std::string>& texts) {
        bool found = false;
        ForEachText([&](eng::Object* o, eng::Text* t) {
            if (o->Name() != name) return;
            found = true;
            for (const std::string& text : texts)
                if (!text.empty()) shown.push_back({where, name, t->Box(), text});
        });
        EXPECT_TRUE(found) << where << ": no text box " << name;
    }

    // Every screen, popup, tap text, item name and hint of the game in one language.
    void TakeEveryText(const char* language) {
        const bool ja = std::string(language) == "Japanese";
        Initializer::language = language;
        for (const char* scene : {"TitleScene", "MangaScene", "HintScene", "MovieAdBeforeScene", "GameOverScene",
                                  "ClearScene", "GameScene"}) {
            Enter(scene);
            TakeWorld(std::string(scene) + " " + language);
        }

        // The game screen's texts: tap texts in the tap-text box, then every popup over the room.
        std::vector<std::string> tapTexts, items;
        for (const TapTextRow& r : TapTextRows()) tapTexts.push_back(ja ? r.japanese : r.english);
        TakeBox(std::string("tap texts ") + language, "NText", tapTexts);
        TakeBox(std::string("tap texts beside an icon ") + language, "IText", tapTexts);
        for (const char* popup : {"Popup_GetItem", "Popup_ItemMax", "Popup_Tutorial1"}) {
            eng::Object* o = world->Instantiate(std::string("Prefabs/Popup/") + popup, nullptr);
            ASSERT_NE(o, nullptr) << popup;
            Step(3);
            TakeWorld(std::string(popup) + " " + language);
            if (std::string(popup) == "Popup_GetItem") {
                ItemSetting table;
                for (int n = 1; n <= ItemSetting::kItemCount; ++n) items.push_back(table.GetItemData(n).itemName);
                TakeBox(std::string("item names ") + language, "ItemName", items);
            }
            world->Destroy(o);
            Step();
        }

        Enter("HintScene");
        for (const HintRow& r : HintRows()) {
            TakeBox(std::string("first hints ") + language, "TextFirst", {ja ? r.firstJa : r.firstEn});
            TakeBox(std::string("second hints ") + language, "TextSecond", {ja ? r.secondJa : r.secondEn});
            TakeBox(std::string("answers ") + language, "TextAnswer", {ja ? r.answerJa : r.answerEn});
        }

        Enter("TitleScene");
        for (const char* popup :
             {"Popup_Continue", "Popup_Review", "Popup_Synopsis", "Popup_ShowMovie", "Popup_NoMovie"}) {
            eng::Object* o = world->Instantiate(std::string("Prefabs/Popup/") + popup, nullptr);
            ASSERT_NE(o, nullptr) << popup;
            Step(3);
            TakeWorld(std::string(popup) + " " + language);
            world->Destroy(o);
            Step();
        }
    }

    FontSet fonts;
    FontSet cut = CutFonts();
    std::vector<ShownText> shown;
};

TEST_F(TextFit, EveryTextOfEveryScreenFitsItsBoxInBothLanguages) {
    for (const char* language : {"Japanese", "English"}) ASSERT_NO_FATAL_FAILURE(TakeEveryText(language));
    EXPECT_GT(shown.size(), 500u);
    for (const ShownText& t : shown) {
        for (char32_t c : cut.Missing(t.text, t.box.face))
            ADD_FAILURE() << t.where << ": " << t.name << ": the cut fonts lack " << Hex(c) << " of \"" << t.text
                          << "\"";
        const eng::render::TextFit fit = eng::render::FitText(t.text, t.box, fonts);
        EXPECT_TRUE(fit.fits) << t.where << ": " << t.name << " (" << t.box.width << "x" << t.box.height << ", size "
                              << t.box.size << " down to " << t.box.minSize << ") overflows with \"" << t.text
                              << "\": needs " << fit.width << "x" << fit.height << " at " << fit.size;
    }
}

// What Japanese typography never puts at the start of a line: closing brackets and quotes,
// punctuation, iteration marks, small kana and the prolonged sound mark, the wave dash; and at its
// end: opening brackets and quotes.
bool NeverAtLineStart(char32_t c) {
    static const std::u32string set =
        U"、。，．・：；？！!?,.:;)]}）］｝〕〉》」』】〙〗〟’”»"
        U"ゝゞヽヾ々〻ー〜～…‥"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
    return set.find(c) != std::u32string::npos;
}
bool NeverAtLineEnd(char32_t c) {
    static const std::u32string set = U"([{（［｛〔〈《「『【〘〖〝‘“«";
    return set.find(c) != std::u32string::npos;
}
bool IsLatinLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What is wrong with the places where text was wrapped into lines, one entry for each; the
// breaks the text itself makes ('\n') are its writer's.
std::vector<std::string> BadBreaks(const std::string& text, const std::vector<std::string>& lines) {
    std::vector<std::string> bad;
    size_t pos = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t at = text.find(lines[i], pos);
        if (at == std::string::npos) return {"the lines are not the text's: \"" + lines[i] + "\""};
        pos = at + lines[i].size();
        if (i + 1 == lines.size() || lines[i].empty()) continue;
        size_t next = pos;
        while (next < text.size() && text[next] == ' ') ++next;
        if (next < text.size() && (text[next] == '\n' || text[next] == '\r')) continue;
        const auto a = eng::render::DecodeUtf8(lines[i]), b = eng::render::DecodeUtf8(lines[i + 1]);
        if (b.empty()) continue;
        if (NeverAtLineStart(b.front().cp))
            bad.push_back("a line starts with " + lines[i + 1].substr(0, b.front().end));
        else if (NeverAtLineEnd(a.back().cp))
            bad.push_back("a line ends with " + lines[i].substr(a.back().begin));
        else if (next == pos && IsLatinLetter(a.back().cp) && IsLatinLetter(b.front().cp))
            bad.push_back("a word is split: " + lines[i] + " / " + lines[i + 1]);
    }
    return bad;
}

// Lines broken where a reader expects them, in every text as its box lays it out: the tables of
// characters here are written from the typography rules, not from the line breaker.
TEST_F(TextFit, EveryTextBreaksWhereTypographyAllows) {
    for (const char* language : {"Japanese", "English"}) ASSERT_NO_FATAL_FAILURE(TakeEveryText(language));
    int wrapped = 0;
    for (const ShownText& t : shown) {
        const eng::render::TextFit fit = eng::render::FitText(t.text, t.box, fonts);
        wrapped += fit.lines.size() > 1;
        for (const std::string& bad : BadBreaks(t.text, fit.lines))
            ADD_FAILURE() << t.where << ": " << t.name << ": " << bad << " in \"" << t.text << "\"";
    }
    EXPECT_GT(wrapped, 100) << "too few texts wrap for the breaks to be checked";
}

// The tutorial's pages are read at a glance: a line of a page ends where a sentence or a clause
// does, never inside one.
bool EndsAClause(const std::string& line) {
    static const std::u32string set = U".,!?:;。、！？";
    const auto chars = eng::render::DecodeUtf8(line);
    return !chars.empty() && set.find(chars.back().cp) != std::u32string::npos;
}

TEST_F(TextFit, TutorialPagesBreakOnlyBetweenClauses) {
    for (const char* language : {"Japanese", "English"}) {
        SCOPED_TRACE(language);
        Initializer::language = language;
        Enter("GameScene");
        eng::Object* popup = world->Instantiate("Prefabs/Popup/Popup_Tutorial1", nullptr);
        ASSERT_NE(popup, nullptr);
        Step(3);
        for (const char* name : {"Body1", "Body2"}) {
            eng::Object* body = world->FindObject(name);
            ASSERT_NE(body, nullptr) << name;
            const eng::Text* text = body->GetComponent<eng::Text>();
            ASSERT_NE(text, nullptr) << name;
            EXPECT_EQ(IsAscii(text->text), std::string(language) == "English") << name << " is in the other language";
            const eng::render::TextFit fit = eng::render::FitText(text->text, text->Box(), fonts);
            EXPECT_TRUE(fit.fits) << name;
            EXPECT_GE(fit.lines.size(), 2u) << name << ": \"" << text->text << "\"";
            for (const std::string& line : fit.lines)
                EXPECT_TRUE(EndsAClause(line)) << name << ": a line ends inside a clause: \"" << line << "\"";
        }
        world->Destroy(popup);
        Step();
    }
}

// Each case: the lines end a clause or not.
TEST(TypographyCheck, FindsLinesEndingInsideAClause) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Tap anything that catches your eye.", true}, {"The side arrows lead to the next room,", true},
        {"Found items go into the bag. Tap", false},  {"下の矢印で戻れるよ。", true},
        {"左右の矢印で", false},                     {"", false},
    };
    for (const auto& [line, ends] : cases) EXPECT_EQ(EndsAClause(line), ends) << line;
}

// The check above finds what it is meant to.
TEST(TypographyCheck, FindsBadBreaks) {
    const std::vector<std::tuple<std::string, std::vector<std::string>, size_t>> cases = {
        {"ねこがいる。", {"ねこが", "いる。"}, 0},
        {"ねこがいる。", {"ねこがいる", "。"}, 1},
        {"きゃく チーズ", {"き", "ゃく チ", "ーズ"}, 2},
        {"これは「竹」", {"これは「", "竹」"}, 1},
        {"これは「竹」", {"これは", "「竹」"}, 0},
        {"にゃ～", {"にゃ", "～"}, 1},
        {"ab 、cd", {"ab", "、cd"}, 1},  // a space does not allow it either
        {"hello world", {"hel", "lo world"}, 1},
        {"hello world", {"hello", "world"}, 0},
        {"well-known", {"well-", "known"}, 0},
        {"ね。\n」", {"ね。", "」"}, 0},  // the text's own line break
        {"abc", {"abd"}, 1},
    };
    for (const auto& [text, lines, bad] : cases) EXPECT_EQ(BadBreaks(text, lines).size(), bad) << text;
}

// The tap-text box draws a paw mark in its lower right corner. Every tap text, as the box shows it
// (plain, or beside an item's icon), keeps its letters clear of the mark: the box is drawn with and
// without the text, and no pixel that the text changes lies on the mark, found by its colour.
class TapTextBox : public GameFixture {
public:
    struct Box {
        int x0, y0, x1, y1;  // pixels, inclusive
        bool Empty() const { return x1 < x0 || y1 < y0; }
    };

    PixelGrid Draw() {
        world->Render(*graphics, mapping);
        return Capture(*graphics);  // a file of this process's own on the way: other suites run beside it
    }

    // The box's picture on screen, in pixels.
    Box ScreenBox(eng::Object* area) {
        const auto* sprite = area->GetComponent<eng::Sprite>();
        float cx, cy, sx, sy;
        world->WorldTransform(area).Apply(0, 0, &cx, &cy);
        world->WorldScale(area, &sx, &sy);
        float left, top, right, bottom;
        mapping.ToPixels(cx - sprite->width * sx / 2, cy + sprite->height * sy / 2, &left, &top);
        mapping.ToPixels(cx + sprite->width * sx / 2, cy - sprite->height * sy / 2, &right, &bottom);
        return {int(left), int(top), int(right), int(bottom)};
    }

    // PixelGrid of the paw's colour (#a8743f) inside the box.
    static Box Paw(const PixelGrid& px, const Box& in) {
        Box paw{in.x1, in.y1, in.x0, in.y0};
        for (int y = std::max(0, in.y0); y <= std::min(px.h - 1, in.y1); ++y)
            for (int x = std::max(0, in.x0); x <= std::min(px.w - 1, in.x1); ++x) {
                const Rgba p = px.At(x, y);
                if (std::abs(p.r - 0xa8) <= 6 && std::abs(p.g - 0x74) <= 6 && std::abs(p.b - 0x3f) <= 6) {
                    paw = {std::min(paw.x0, x), std::min(paw.y0, y), std::max(paw.x1, x), std::max(paw.y1, y)};
                }
            }
        return paw;
    }

    std::unique_ptr<eng::Graphics> graphics;
    eng::CanvasMapping mapping;
};

TEST_F(TapTextBox, EveryTapTextKeepsClearOfThePawMark) {
    eng::GraphicsConfig config;
    config.headless = true;
    config.width = 360;
    config.height = 640;
    std::string error;
    graphics = eng::Graphics::Create(config, &error);
    ASSERT_TRUE(graphics) << error;
    ASSERT_TRUE(mapping.Fit(config.width, config.height));
    for (const char* language : {"Japanese", "English"}) {
        SCOPED_TRACE(language);
        const bool ja = std::string(language) == "Japanese";
        Initializer::language = language;
        EnterGame();
        eng::Object* area = world->FindObject("TextArea");
        ASSERT_NE(area, nullptr);
        area->SetActive(true);
        eng::Object* normal = world->FindObject("NormalText");
        eng::Object* icon = world->FindObject("IconText");
        eng::Text* plain = world->FindObject("NText")->GetComponent<eng::Text>();
        eng::Text* beside = world->FindObject("IText")->GetComponent<eng::Text>();
        plain->text.clear();
        beside->text.clear();
        const Box box = ScreenBox(area);
        for (bool withIcon : {false, true}) {
            SCOPED_TRACE(withIcon ? "beside an icon" : "plain");
            normal->SetActive(!withIcon);
            icon->SetActive(withIcon);
            eng::Text* text = withIcon ? beside : plain;
            const PixelGrid empty = Draw();
            ASSERT_FALSE(empty.argb.empty()) << "the frame could not be read back";
            Box paw = Paw(empty, box);
            ASSERT_FALSE(paw.Empty()) << "no paw mark found in the box";
            // At this size the mark is some 20 pixels across, in the box's lower right quarter.
            EXPECT_GT(paw.x1 - paw.x0, 10);
            EXPECT_GT(paw.x0, (box.x0 + box.x1) / 2);
            EXPECT_GT(paw.y0, (box.y0 + box.y1) / 2);
            // A little room round the mark (6 units), so that no letter touches it.
            const int kMargin = int(std::ceil(6 * mapping.scale));
            paw = {paw.x0 - kMargin, paw.y0 - kMargin, paw.x1 + kMargin, paw.y1 + kMargin};
            int inked = 0;
            for (const TapTextRow& r : TapTextRows()) {
                text->text = ja ? r.japanese : r.english;
                const PixelGrid shown = Draw();
                ASSERT_EQ(shown.argb.size(), empty.argb.size()) << "the frame could not be read back";
                int onMark = 0, changed = 0;
                for (int y = box.y0; y <= box.y1; ++y)
                    for (int x = box.x0; x <= box.x1; ++x) {
                        if (shown.argb[size_t(y) * shown.w + x] == empty.argb[size_t(y) * empty.w + x]) continue;
                        ++changed;
                        if (x >= paw.x0 && x <= paw.x1 && y >= paw.y0 && y <= paw.y1) ++onMark;
                    }
                EXPECT_GT(changed, 0) << "\"" << text->text << "\" drew nothing";
                EXPECT_EQ(onMark, 0) << "\"" << text->text << "\" draws " << onMark << " pixels on the paw mark";
                inked += changed > 0;
            }
            text->text.clear();
            EXPECT_EQ(inked, int(TapTextRows().size()));
        }
        area->SetActive(false);
    }
}

}  // namespace
