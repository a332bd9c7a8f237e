/*
 * Builds the item table in memory and hands out copies of its rows in the current language. The
 * constructor turns the compile-time rows into two maps keyed by item number, the Japanese rows
 * and the English names. GetItemData asks for the language on each call; the constructor puts
 * nothing in the overseas map, so English play normally takes the Japanese row and swaps in the
 * English name.
 */
#include "game/tables/ItemSetting.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "game/framework/Language.h"
#include "game/tables/Items.h"

namespace {
struct Row {
    int number;
    const char* japanese;
    const char* english;
    // The item this one combines with, 0 for none. Partners name each other and the same result:
    // row 2 holds 3 and 4, row 3 holds 2 and 4.
    int partner;
    int result;
};
constexpr Row kRows[] = {
    {item::kHandkerchief, "ハンカチ", "Handkerchief", 0, 0},
    {item::kWetHandkerchief, "濡れたハンカチ", "Wet handkerchief", item::kAshButton, item::kButton},
    {item::kAshButton, "灰まみれのボタン", "Ash-covered button", item::kWetHandkerchief, item::kButton},
    {item::kButton, "ボタン", "Button", 0, 0},
    {item::kCupNoodles, "カップ麺", "Cup noodles", 0, 0},
    {item::kRod, "棒", "Rod", 0, 0},
    {item::kTeaKettle, "茶釜", "Tea kettle", 0, 0},
    {item::kSickle, "鎌", "Sickle", 0, 0},
    {item::kSword, "刀", "Sword", 0, 0},
    {item::kGoldfish, "不機嫌な金魚", "Grumpy goldfish", 0, 0},
    {item::kLighter, "ライター", "Lighter", 0, 0},
    {item::kGrilledFish, "焼き魚", "Grilled fish", 0, 0},
    {item::kHairTonic, "育毛剤", "Hair tonic", 0, 0},
    {item::kBambooStick, "竹の棒", "Bamboo stick", item::kHair, item::kBrush},
    {item::kLeaf, "葉っぱ", "Leaf", 0, 0},
    {item::kScissors, "ハサミ", "Scissors", 0, 0},
    {item::kHair, "髪の毛", "Hair", item::kBambooStick, item::kBrush},
    {item::kBrush, "筆", "Brush", 0, 0},
    {item::kInkedBrush, "墨の付いた筆", "Inked brush", 0, 0},
    {item::kCatBall, "ネコネコボール", "Cat ball", 0, 0},
    {item::kBambooCopter, "空飛ぶ竹トンボ", "Flying bamboo-copter", 0, 0},
    {item::kMagnet, "磁石", "Magnet", 0, 0},
    {item::kKey, "鍵", "Key", 0, 0},
    {item::kCrowbar, "バール", "Crowbar", 0, 0},
    {item::kGoldCoin, "小判", "Gold coin", 0, 0},
    {item::kRedDish, "赤い皿", "Red dish", 0, 0},
    {item::kTreasure, "お宝…？", "Treasure...?", 0, 0},
};

// A row out of place or repeated fails at its own position, and the final count catches a table
// that is too short or too long. With rows 5 and 6 swapped, n is 5 where the row says 6.
constexpr bool EachItemAtItsNumber() {
    int n = 0;
    for (const Row& r : kRows)
        if (r.number != ++n) return false;
    return n == ItemSetting::kItemCount;
}
static_assert(EachItemAtItsNumber(), "the rows list every item once, in number order, each named at its number");
}  // namespace

ItemSetting::ItemSetting() {
    for (const Row& r : kRows) {
        ItemSettingBase b;
        b.itemNumber = r.number;
        b.itemName = r.japanese;
        b.itemImage = "Item_" + std::to_string(r.number);
        b.itemGetImage = "ItemGet_" + std::to_string(r.number);
        // Without a partner the defaults stay: isSynthesis false and both numbers -1, not the 0 of
        // the rows.
        if (r.partner) {
            b.isSynthesis = true;
            b.synthesisNumber = r.partner;
            b.completionNumber = r.result;
        }
        itemSetting[r.number] = b;
        englishNames[r.number] = r.english;
    }
}

ItemSettingBase ItemSetting::GetItemData(int itemID) const {
    auto ja = itemSetting.find(itemID);
    if (ja == itemSetting.end()) {
        SDL_Log("item not in the table: %d", itemID);
        return {};
    }
    if (IsJapanese()) return ja->second;
    auto os = itemSetting_Overseas.find(itemID);
    ItemSettingBase row = os != itemSetting_Overseas.end() ? os->second : ja->second;
    // The constructor fills both maps from the same rows; a number added to itemSetting alone
    // would make at() throw here.
    if (os == itemSetting_Overseas.end()) row.itemName = englishNames.at(itemID);
    row.itemImage = ja->second.itemImage;
    row.itemGetImage = ja->second.itemGetImage;
    return row;
}

REGISTER_COMPONENT(ItemSetting);
