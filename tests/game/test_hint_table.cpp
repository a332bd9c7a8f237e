// The hint table's texts: one row per stage, both languages filled, the fixed rows word for word,
// lock codes only in the answers, and every bracketed or quoted name a real item or code.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "TextChecks.h"
#include "game/hints/HintTable.h"

namespace {

// Both helpers build std::string from the row's pointers, which must not be null;
// EveryTextIsFilledInItsLanguage asserts that before it calls them. The order is first hint,
// second hint, answer.
std::vector<std::string> Japanese(const HintRow& r) { return {r.firstJa, r.secondJa, r.answerJa}; }
std::vector<std::string> English(const HintRow& r) { return {r.firstEn, r.secondEn, r.answerEn}; }

// Counts matches that do not overlap, since the search goes on behind each one. The mark must not
// be empty: find would return the same position again and the loop would not end.
size_t Count(const std::string& text, const std::string& mark) {
    size_t n = 0;
    for (size_t pos = text.find(mark); pos != std::string::npos; pos = text.find(mark, pos + mark.size())) ++n;
    return n;
}

// Stages count from 1, the vector from 0. Stage 0 or 18 makes at() throw instead of reading
// outside the table.
const HintRow& Row(int stage) { return HintRows().at(static_cast<size_t>(stage - 1)); }

// Everything between each open and close mark, in order; an unclosed mark yields the rest of the text.
std::vector<std::string> Enclosed(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    size_t pos = 0;
    while ((pos = text.find(open, pos)) != std::string::npos) {
        const size_t start = pos + open.size();
        // The search for the close mark starts behind the open one, and the next round starts
        // behind the close. That lets both marks be the same: "a" and "b" with straight quotes
        // gives a and b, not the word between.
        const size_t end = text.find(close, start);
        found.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        pos = end + close.size();
    }
    return found;
}

// Lock codes as the locks show them, and the command name of the bear fight.
struct Code {
    // Which row's answer must hold the code. The strings are kept without brackets or quotes,
    // which LockCodesAreGivenInTheirAnswerOnly adds itself.
    int stage;
    const char* ja;
    const char* en;
};
// Built once on first use, so the reference stays good for the whole run. The texts are compared
// byte for byte, so mixed digit forms, as in the Japanese code of stage 5, must match the table
// exactly.
const std::vector<Code>& Codes() {
    static const std::vector<Code> codes = {
        {2, "左右右右左", "left, right, right, right, left"},
        {3, "青赤黄緑", "blue, red, yellow, green"},
        {5, "２本、3本、3本、2本", "2 lines, 3 lines, 3 lines, 2 lines"},
        {7, "左上：ブタ、右上：キツネ、右下ネコ、左下：ライオン",
         "top left: pig, top right: fox, bottom right: cat, bottom left: lion"},
        {10, "上下右左", "up, down, right, left"},
        {17, "６２３４", "6234"},
    };
    return codes;
}

TEST(HintTable, HasSeventeenRowsForStagesOneToSeventeenInOrder) {
    const std::vector<HintRow>& rows = HintRows();
    // Row finds a stage by its position, so a missing or swapped row would make the other tests
    // read the wrong stage.
    ASSERT_EQ(rows.size(), 17u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].stage, static_cast<int>(i) + 1);
}

TEST(HintTable, EveryTextIsFilledInItsLanguage) {
    for (const HintRow& r : HintRows()) {
        for (const char* t : {r.firstJa, r.secondJa, r.answerJa, r.firstEn, r.secondEn, r.answerEn})
            ASSERT_NE(t, nullptr) << "stage " << r.stage;
        // One character outside ASCII is enough to pass as Japanese, while the English texts may
        // hold none. Curly quotes would fail there, and the name check below looks for straight
        // ones.
        for (const std::string& ja : Japanese(r)) {
            EXPECT_FALSE(ja.empty()) << "stage " << r.stage;
            EXPECT_FALSE(IsAscii(ja)) << "stage " << r.stage << ": " << ja;
        }
        for (const std::string& en : English(r)) {
            EXPECT_FALSE(en.empty()) << "stage " << r.stage;
            EXPECT_TRUE(IsAscii(en)) << "stage " << r.stage << ": " << en;
        }
    }
}

TEST(HintTable, FixedRowsAreWordForWord) {
    struct Fixed {
        int stage;
        const char* first;
        const char* second;
        const char* answer;
    };
    // Only the Japanese columns are pinned. Adjacent literals join into one string, so the breaks
    // inside the longer answers are not part of the text.
    const Fixed fixed[] = {
        {1, "居間の囲炉裏から「灰まみれのボタン」を入手しましょう",
         "「灰まみれのボタン」の汚れを取りましょう。何か拭けるようなものはありませんか？",
         "玄関のコートのポケットから「ハンカチ」を入手して花瓶の水で濡らしてから「灰まみれのボタン」に使用しましょう"},
        {9, "風呂場のクマを追い払いボスを助けましょう", "クマの好きそうな食べ物を与えれば、帰ってくれるかもしれません",
         "「焼き魚」を選択した状態でコマンドの「たたかう」を選択すると帰ってくれます。ボスから「育毛剤」を受け取りまし"
         "ょう"},
        {17, "屋根裏の木箱の謎を解きましょう",
         // Mended: the dishes stand in the cupboard under the window, not in the alcove.
         "赤い皿を和室の窓の下の戸棚の皿に重ねてみましょう",
         "お皿の数字を屋根裏の木箱に入力します、答えは「６２３４」です。箱の中身を入手して玄関の扉から脱出しましょう"
         "。"},
    };
    for (const Fixed& f : fixed) {
        const HintRow& r = Row(f.stage);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
        // addresses.
        EXPECT_STREQ(r.firstJa, f.first) << "stage " << f.stage;
        EXPECT_STREQ(r.secondJa, f.second) << "stage " << f.stage;
        EXPECT_STREQ(r.answerJa, f.answer) << "stage " << f.stage;
    }
}

TEST(HintTable, LockCodesAreGivenInTheirAnswerOnly) {
    for (const Code& c : Codes()) {
        const HintRow& r = Row(c.stage);
        // The answer must show the code inside brackets or quotes, but the leak search below uses
        // the bare code, so an unmarked copy in a hint is found too.
        const std::string ja = std::string("「") + c.ja + "」";
        const std::string en = std::string("\"") + c.en + "\"";
        EXPECT_NE(std::string(r.answerJa).find(ja), std::string::npos) << "stage " << c.stage;
        EXPECT_NE(std::string(r.answerEn).find(en), std::string::npos) << "stage " << c.stage;
        // A code never leaks into a free hint, its own stage's or another's.
        for (const HintRow& other : HintRows()) {
            for (const std::string& text : Japanese(other)) {
                // The row's own answer is passed over by comparing its text, so the loop needs no
                // stage check. The answers of the other stages are searched as well as their
                // hints.
                if (text == r.answerJa) continue;
                EXPECT_EQ(text.find(c.ja), std::string::npos) << "stage " << other.stage << ": " << text;
            }
            for (const std::string& text : English(other)) {
                if (text == r.answerEn) continue;
                EXPECT_EQ(text.find(c.en), std::string::npos) << "stage " << other.stage << ": " << text;
            }
        }
    }
    EXPECT_NE(std::string(Row(17).answerJa).find("６２３４"), std::string::npos);
}

TEST(HintTable, BracketedNamesAreItemNamesOrCodes) {
    // Names must match whole: a bracketed phrase that merely contains an item name fails. The last
    // entry is the command of the bear fight and not an item.
    std::set<std::string> ja = {"ハンカチ",
                                "濡れたハンカチ",
                                "灰まみれのボタン",
                                "ボタン",
                                "カップ麺",
                                "棒",
                                "茶釜",
                                "鎌",
                                "刀",
                                "不機嫌な金魚",
                                "ライター",
                                "焼き魚",
                                "育毛剤",
                                "竹の棒",
                                "葉っぱ",
                                "ハサミ",
                                "髪の毛",
                                "筆",
                                "墨の付いた筆",
                                "ネコネコボール",
                                "空飛ぶ竹トンボ",
                                "磁石",
                                "鍵",
                                "バール",
                                "小判",
                                "赤い皿",
                                "お宝…？",
                                "たたかう"};
    std::set<std::string> en = {"Handkerchief",
                                "Wet handkerchief",
                                "Ash-covered button",
                                "Button",
                                "Cup noodles",
                                "Rod",
                                "Tea kettle",
                                "Sickle",
                                "Sword",
                                "Grumpy goldfish",
                                "Lighter",
                                "Grilled fish",
                                "Hair tonic",
                                "Bamboo stick",
                                "Leaf",
                                "Scissors",
                                "Hair",
                                "Brush",
                                "Inked brush",
                                "Cat ball",
                                "Flying bamboo-copter",
                                "Magnet",
                                "Key",
                                "Crowbar",
                                "Gold coin",
                                "Red dish",
                                "Treasure...?",
                                "Fight"};
    // The answers put codes in the same marks as item names, so the codes are allowed as well.
    for (const Code& c : Codes()) {
        ja.insert(c.ja);
        en.insert(c.en);
    }
    for (const HintRow& r : HintRows()) {
        for (const std::string& text : Japanese(r)) {
            EXPECT_EQ(Count(text, "「"), Count(text, "」")) << "unbalanced brackets, stage " << r.stage << ": " << text;
            for (const std::string& name : Enclosed(text, "「", "」"))
                EXPECT_TRUE(ja.count(name)) << "stage " << r.stage << ": 「" << name << "」";
        }
        for (const std::string& text : English(r)) {
            EXPECT_EQ(Count(text, "\"") % 2, 0u) << "unbalanced quotes, stage " << r.stage << ": " << text;
            for (const std::string& name : Enclosed(text, "\"", "\""))
                EXPECT_TRUE(en.count(name)) << "stage " << r.stage << ": \"" << name << "\"";
        }
    }
}

TEST(HintTable, StageFourteenAnswerEndsByPointingToThePicture) {
    const std::string ja = Row(14).answerJa;
    const std::string en = Row(14).answerEn;
    // What follows the last full stop is the closing phrase. It must not end in 。 itself: then the
    // last break would be the end of the text and nothing would be left to search.
    const size_t lastBreakJa = ja.rfind("。");
    ASSERT_NE(lastBreakJa, std::string::npos);
    EXPECT_NE(ja.find("下の画像", lastBreakJa), std::string::npos) << ja;
    // The break is a stop with a space behind it, so a stop at the very end of the text does not
    // count and the search covers the whole last sentence.
    const size_t lastBreakEn = en.rfind(". ");
    ASSERT_NE(lastBreakEn, std::string::npos);
    EXPECT_NE(en.find("picture below", lastBreakEn), std::string::npos) << en;
    // No other stage has a picture to point to.
    for (const HintRow& r : HintRows()) {
        if (r.stage == 14) continue;
        EXPECT_EQ(std::string(r.answerJa).find("下の画像"), std::string::npos) << "stage " << r.stage;
        EXPECT_EQ(std::string(r.answerEn).find("picture below"), std::string::npos) << "stage " << r.stage;
    }
}

}  // namespace
