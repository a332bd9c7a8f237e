// The rules every saved state keeps (the kill campaign's check): each broken save is named for
// what is wrong, the sound ones pass, and the item life table agrees with the item table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/PrefStore.h"
#include "game/services/SaveCheck.h"
#include "game/services/UserData.h"
#include "game/tables/ItemLife.h"
#include "game/tables/ItemSetting.h"

namespace {

std::vector<std::string> Check(const std::map<std::string, int>& keys) {
    auto store = eng::MakeMemoryPrefStore();
    for (const auto& [k, v] : keys) store->Set(k, v);
    store->Commit();
    return SaveCheck(*store);
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

TEST(SaveCheck, SoundSavesPass) {
    const std::vector<std::map<std::string, int>> sound = {
        {},
        // The handkerchief soaked at the vase: the wet one is in the bag.
        {{"GetItemHandkerchief", 1}, {"UseItemHandkerchief", 1}, {"GetItemWater", 1}, {"Item1", 2}, {"ItemCount", 1}},
        // Both halves combined into the button, which was fitted into the lock.
        {{"GetItemWater", 1},
         {"GetItemButtonAsh", 1},
         {"ItemSynthesis4Get", 1},
         {"UseItemButtonAsh", 1},
         {"GetItemHandkerchief", 1},
         {"UseItemHandkerchief", 1}},
        // Two clumps cut: the sickle stays; a full bag with ItemMax; a flag cleared to 0 is clear.
        {{"GetItemSickle", 1},
         {"UseItemSickle1", 1},
         {"UseItemSickle3", 1},
         {"useCount", 2},
         {"Item3", 8},
         {"ItemCount", 1},
         {"GameClear", 0}},
        {{"Item1", 5},
         {"Item2", 6},
         {"Item3", 9},
         {"Item4", 10},
         {"Item5", 11},
         {"Item6", 16},
         {"ItemCount", 6},
         {"ItemMax", 1},
         {"GetItemRamen", 1},
         {"GetItemRod", 1},
         {"GetItemSword", 1},
         {"GetItemFishbowl", 1},
         {"GetItemFire", 1},
         {"GetItemScissors", 1}},
        // The end: the treasure stays in the bag through the ending.
        {{"GetItemBag", 1},
         {"GameClear", 1},
         {"Item2", 27},
         {"ItemCount", 1},
         {"UseItemFish", 1},
         {"GetItemGrilledFish", 1},
         {"BattleEnd", 1}},
    };
    for (const auto& keys : sound) EXPECT_EQ(Joined(Check(keys)), "");
}

TEST(SaveCheck, EachBrokenRuleIsNamed) {
    struct Case {
        std::map<std::string, int> keys;
        std::string expected;  // part of the report
    };
    const Case cases[] = {
        {{{"GetItemRamen", 1}, {"Item1", 5}}, "ItemCount is 0 but 1 slots are filled"},
        {{{"Item1", 5},
          {"Item2", 6},
          {"Item3", 9},
          {"Item4", 10},
          {"Item5", 11},
          {"Item6", 16},
          {"ItemCount", 6},
          {"GetItemRamen", 1},
          {"GetItemRod", 1},
          {"GetItemSword", 1},
          {"GetItemFishbowl", 1},
          {"GetItemFire", 1},
          {"GetItemScissors", 1}},
         "ItemMax is clear with 6 slots filled"},
        {{{"ItemMax", 1}}, "ItemMax is set with 0 slots filled"},
        {{{"Item4", 99}, {"ItemCount", 1}}, "Item4 holds 99, which is no item"},
        {{{"GetItemRod", 1}, {"Item1", 6}, {"Item5", 6}, {"ItemCount", 2}}, "item 6 is in slots 1 and 5"},
        // A pick-up whose item is nowhere: picked up, not used, not in the bag.
        {{{"GetItemFire", 1}}, "GetItemFire is set and item 11 has not left, but it is not in the bag"},
        // Used but still there.
        {{{"GetItemFire", 1}, {"UseItemFire", 1}, {"Item2", 11}, {"ItemCount", 1}},
         "UseItemFire is set, but item 11 is still in the bag"},
        {{{"Item1", 11}, {"ItemCount", 1}}, "item 11 is in the bag, but GetItemFire is clear"},
        {{{"UseItemKey", 1}}, "UseItemKey is set, but GetItemKey is clear"},
        // Used up in a change that never gave its result.
        {{{"GetItemHandkerchief", 1}, {"UseItemHandkerchief", 1}},
         "UseItemHandkerchief is set, but item 1 did not become item 2 (GetItemWater is clear)"},
        {{{"GetItemSickle", 1},
          {"UseItemSickle1", 1},
          {"UseItemSickle2", 1},
          {"UseItemSickle3", 1},
          {"UseItemSickle4", 1},
          {"useCount", 4},
          {"Item1", 8},
          {"ItemCount", 1}},
         "UseItemSickle1 is set, but item 8 is still in the bag"},
        {{{"GetItemSickle", 1}, {"UseItemSickle2", 1}, {"useCount", 3}, {"Item1", 8}, {"ItemCount", 1}},
         "useCount is 3 but 1 grass clumps are cut"},
        {{{"Item1", 7}, {"ItemCount", 1}}, "item 7 is in the bag, but nothing in the game gives it"},
        {{{"GetItemRod", 2}}, "GetItemRod holds 2, which is no flag value"},
        {{{"GameClear", 1}}, "GameClear is set, but GetItemBag is clear"},
        {{{"BattleEnd", 1}}, "BattleEnd is set, but UseItemFish is clear"},
    };
    for (const Case& c : cases) {
        const std::string report = Joined(Check(c.keys));
        EXPECT_NE(report.find(c.expected), std::string::npos) << "want: " << c.expected << "\ngot:\n" << report;
    }
}

// The life table follows the item table: one row per item in order, and each combined pair leaves
// by the flag its combination sets and becomes what the item table says it gives.
TEST(SaveCheck, ItemLifeAgreesWithTheItemTable) {
    const ItemSetting items;
    const auto& life = ItemLifeTable();
    ASSERT_EQ(life.size(), static_cast<size_t>(ItemSetting::kItemCount));
    for (int n = 1; n <= ItemSetting::kItemCount; ++n) {
        const ItemLife& row = life[static_cast<size_t>(n - 1)];
        EXPECT_EQ(row.itemNumber, n);
        if (row.became) {
            EXPECT_TRUE(ItemSetting::IsValidItem(row.became)) << n;
        }
        const ItemSettingBase& item = items.itemSetting.at(n);
        if (!item.isSynthesis) continue;
        EXPECT_EQ(row.left, std::vector<std::string>{UserData::Key("ItemSynthesis", item.completionNumber, "Get")})
            << n;
        EXPECT_EQ(row.became, item.completionNumber) << n;
    }
}

}  // namespace

namespace {

TEST(SaveCheck, ProgressIsNeverTakenBack) {
    auto earlier = eng::MakeMemoryPrefStore(), now = eng::MakeMemoryPrefStore();
    for (const char* key : {"GetItemRod", "UseItemKey", "OnClickTeaPot", "DoorQuestClear", "AnswerOpen_12",
                            "ItemSynthesis4Get", "GameClear", "IsHint", "ItemMax", "pause"})
        earlier->Set(key, 1);
    earlier->Set("showHintCount", 3);
    // What the game clears by itself (the hint-screen and bag-full marks, counters) is no loss.
    for (const char* key : {"GetItemRod", "OnClickTeaPot", "ItemSynthesis4Get", "GameClear"}) now->Set(key, 1);
    now->Set("UseItemKey", 0);
    now->Set("IsHint", 0);
    now->Set("showHintCount", 0);
    earlier->Commit();
    now->Commit();
    const std::vector<std::string> lost = ProgressKept(*earlier, *now);
    EXPECT_EQ(Joined(lost),
              "AnswerOpen_12 was set and is now 0\nDoorQuestClear was set and is now 0\n"
              "UseItemKey was set and is now 0\n");
}

}  // namespace
