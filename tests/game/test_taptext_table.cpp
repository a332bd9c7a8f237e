#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "TextChecks.h"
#include "game/tables/TapTextTable.h"
#include "tools/content_check/ContentCheck.h"

namespace {

// The map holds pointers into rows, so rows must outlive it and must not grow meanwhile. Keys must
// not be null, since each is turned into a std::string.
std::map<std::string, const TapTextRow*> ByKey(const std::vector<TapTextRow>& rows) {
    std::map<std::string, const TapTextRow*> m;
    for (const TapTextRow& r : rows) m[r.key] = &r;
    return m;
}

// The room a view belongs to: its folder "RoomN", else 0 (popups, screens).
int RoomOf(const std::string& view) {
    const std::string prefix = "Prefabs/Room";
    return view.rfind(prefix, 0) == 0 ? std::stoi(view.substr(prefix.size())) : 0;
}

// The table holds exactly the texts the game shows: every key is declared by a controller of a
// view that shows it, or is a later page of such a text, or is one of the two rows the game keeps
// though nothing shows them. A row's room is the room of the views that show it (0 when several
// rooms do), but for the few the table files under another room.
TEST(TapTextTable, HoldsExactlyTheKeysTheControllersDeclareInTheirRooms) {
    const std::set<std::string> shownByNone = {"UseItemRamen", "RaccoonRunning"};
    const std::map<std::string, int> filedElsewhere = {
        {"SynthesisItemButton", 1},     // made in the bag, of room 1's items
        {"SynthesisItemBrush", 2},      // made in the bag, for room 2's scroll
        {"GetItemRod", 5},              // picked up in the hallway, for the kitchen's trap
        {"OnClickWhiteCatR4After", 4},  // room 4's cat, answering in the kitchen
    };
    std::map<std::string, std::set<int>> rooms;  // key -> rooms of the views that declare it
    for (auto& [view, keys] : DeclaredTapTexts(ESCAPE_CONTENT_DIR))
        for (const std::string& key : keys) rooms[key].insert(RoomOf(view));
    ASSERT_TRUE(rooms.count("GetItemHandkerchief")) << "no declared key found";

    const auto rows = ByKey(TapTextRows());
    ASSERT_EQ(rows.size(), TapTextRows().size()) << "a key is in the table twice";
    std::map<std::string, int> expected;  // key -> its room
    for (const auto& [key, in] : rooms) {
        auto filed = filedElsewhere.find(key);
        expected[key] = filed != filedElsewhere.end() ? filed->second : in.size() == 1 ? *in.begin() : 0;
        // Its later pages belong with it.
        auto row = rows.find(key);
        for (int n = 1; row != rows.end() && row->second->continuation; ++n) {
            const std::string page = key + "Continuation" + std::to_string(n);
            expected[page] = expected[key];
            row = rows.find(page);
        }
    }
    for (const std::string& key : shownByNone) {
        EXPECT_FALSE(rooms.count(key)) << key << " is shown after all";
        expected[key] = rows.count(key) ? rows.at(key)->room : -1;
    }
    std::map<std::string, int> actual;
    for (const auto& [key, row] : rows) actual[key] = row->room;
    EXPECT_EQ(actual, expected);
}

TEST(TapTextTable, EveryRowHasJapaneseAndEnglishText) {
    for (const TapTextRow& r : TapTextRows()) {
        SCOPED_TRACE(r.key);
        ASSERT_NE(r.japanese, nullptr);
        ASSERT_NE(r.english, nullptr);
        ASSERT_NE(r.se, nullptr);
        EXPECT_FALSE(std::string(r.japanese).empty());
        EXPECT_FALSE(std::string(r.english).empty());
        // Catches a line pasted into the wrong column.
        EXPECT_FALSE(IsAscii(r.japanese)) << r.japanese;
        // Stricter than the Japanese check: one non-ASCII byte is enough there, while here a
        // single curly quote or long dash fails.
        EXPECT_TRUE(IsAscii(r.english)) << r.english;
    }
}

TEST(TapTextTable, SoundsPlayOnlyWithTheirRows) {
    const std::map<std::string, std::vector<std::string>> sounds = {
        {"answer", {"QuestClear"}},
        {"hazure", {"QuestFailure"}},
        {"item_get",
         {"GetItemHandkerchief", "GetItemWater",    "GetItemInk",         "GetItemRamen",        "GetItemKey",
          "GetItemButtonAsh",    "GetItemFishbowl", "GetItemGrilledFish", "GetItemScissors",     "GetItemLeaf",
          "GetItemRod",          "GetItemMagnet",   "GetItemSickle",      "GetItemSword",        "GetItemFire",
          "GetItemHairRestorer", "GetItemWood",     "GetItemBar",         "SynthesisItemButton", "SynthesisItemBrush"}},
        {"special", {"GetItemBall", "GetItemHair", "GetItemBag"}},
        {"Katudon", {"GetItemGold"}},
        {"fanfare", {"GetItemPropellerContinuation3"}},
        {"water_drop", {"UseItemFishbowl"}},
    };
    std::map<std::string, std::string> expected;
    for (const auto& [se, keys] : sounds)
        for (const std::string& key : keys) expected.emplace(key, se);
    ASSERT_EQ(expected.size(), 28u);

    const auto rows = ByKey(TapTextRows());
    for (const auto& [key, se] : expected) EXPECT_TRUE(rows.count(key)) << key;
    for (const auto& [key, row] : rows) {
        auto it = expected.find(key);
        EXPECT_EQ(std::string(row->se), it == expected.end() ? "" : it->second) << key;
    }
}

TEST(TapTextTable, OnlyThePropellerSpeechContinuesAndItEnds) {
    const auto rows = ByKey(TapTextRows());
    std::set<std::string> continued;
    for (const auto& [key, row] : rows)
        if (row->continuation) continued.insert(key);
    EXPECT_EQ(continued, (std::set<std::string>{"GetItemPropeller", "GetItemPropellerContinuation1",
                                                "GetItemPropellerContinuation2"}));

    // Walk every chain from its first page: each page must exist and the chain must stop.
    for (const std::string& key : continued) {
        // Later pages are no starting points: from GetItemPropellerContinuation1 the walk would
        // look for GetItemPropellerContinuation1Continuation1.
        if (key.find("Continuation") != std::string::npos) continue;
        SCOPED_TRACE(key);
        std::vector<std::string> pages = {key};
        const TapTextRow* page = rows.at(key);
        // Page names come from the first key and n, not from the previous page: GetItemPropeller
        // leads to Continuation1, 2 and 3, whose flag is false, so the loop ends with four pages.
        for (int n = 1; page->continuation; ++n) {
            ASSERT_LE(n, static_cast<int>(rows.size())) << "chain never ends";
            const std::string next = key + "Continuation" + std::to_string(n);
            auto it = rows.find(next);
            ASSERT_NE(it, rows.end()) << "missing page " << next;
            page = it->second;
            pages.push_back(next);
        }
        if (key == "GetItemPropeller") {
            EXPECT_EQ(pages.size(), 4u);
            EXPECT_EQ(pages.back(), "GetItemPropellerContinuation3");
        }
    }
}

TEST(TapTextTable, QuotedRowsAreWordForWord) {
    struct Case {
        const char* key;
        int room;
        const char* text;
        const char* se;
        bool continuation;
    };
    const Case cases[] = {
        {"QuestClear", 0, "正解にゃ", "answer", false},
        {"QuestFailure", 0, "ハズレにゃ", "hazure", false},
        {"GetItemPropeller", 6, "よくぞネコネコボールを７つ集めたにゃ～", "", true},
        {"GetItemPropellerContinuation1", 6, "なんでも望みをかなえてあげるにゃ～", "", true},
        {"GetItemPropellerContinuation2", 6, "なになに空が自由に飛びたい？おやすい御用にゃ～", "", true},
        {"GetItemPropellerContinuation3", 6, "空飛ぶ竹とんぼを手に入れた！", "fanfare", false},
        {"GetItemPropellerAfter", 6, "疲れたにゃ～", "", false},
        {"GetItemBall", 2, "７つ目のネコネコボールを手に入れた！", "special", false},
        {"SynthesisItemButton", 1, "ボタンを手に入れた", "item_get", false},
        {"SynthesisItemBrush", 2, "筆を手に入れた", "item_get", false},
        {"UseItemHandkerchiefBefore", 1, "倒れた花瓶から水がこぼれている", "", false},
        {"GetItemBagBefore", 1, "まだ宝を見つけてない", "", false},
        {"UseItemHairTonicBefore", 2, "強い怨みの念を感じる…", "", false},
        {"OnClickBoss", 7, "助けを求める目でこちらを見ている…", "", false},
        {"GetItemBag", 8, "お宝らしきものを発見した", "special", false},
    };
    const auto rows = ByKey(TapTextRows());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto it = rows.find(c.key);
        ASSERT_NE(it, rows.end());
        EXPECT_EQ(it->second->room, c.room);
        // Compares the characters, not the pointers. Width counts: the ７ in these texts is the
        // full-width digit, and a plain 7 would fail. The English column is not compared here.
        EXPECT_STREQ(it->second->japanese, c.text);
        EXPECT_STREQ(it->second->se, c.se);
        EXPECT_EQ(it->second->continuation, c.continuation);
    }
}

TEST(TapTextTable, OverseasRowsAreTheTwoLockResults) {
    const std::vector<TapTextRow>& rows = OverseasTapTextRows();
    // Two rows together with both keys found below leave no space for a duplicate or a third key.
    ASSERT_EQ(rows.size(), 2u);
    const auto byKey = ByKey(rows);
    // These must stop the test, as at() throws on a key that is absent.
    ASSERT_TRUE(byKey.count("QuestClear"));
    ASSERT_TRUE(byKey.count("QuestFailure"));
    EXPECT_STREQ(byKey.at("QuestClear")->english, "Correct!");
    EXPECT_STREQ(byKey.at("QuestClear")->se, "answer");
    EXPECT_STREQ(byKey.at("QuestFailure")->english, "Miss!!");
    EXPECT_STREQ(byKey.at("QuestFailure")->se, "hazure");
    for (const TapTextRow& r : rows) {
        EXPECT_EQ(r.room, 0) << r.key;
        EXPECT_FALSE(r.continuation) << r.key;
    }
}

}  // namespace
