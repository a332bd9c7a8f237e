/*
 * Expands compact constant rows into the item records when the component is constructed, and later
 * hands out copies in the current language. The Japanese map decides which items exist; the
 * English names sit in a second map under the same numbers.
 */
#include "game/tables/ItemSetting.h"

#include <SDL.h>

#include "engine/core/Resources.h"
#include "game/startup/Initializer.h"

namespace {
// A partner of 0 marks an item that cannot be combined. Pairs are entered from both sides: row 2
// names 3, row 3 names 2, and both give 4, so the look-up works from either item.
struct Row {
    int number;
    const char* japanese;
    const char* english;
    int partner;
    int result;
};
constexpr Row kRows[] = {
    {1, "ハンカチ", "Handkerchief", 0, 0},
    {2, "濡れたハンカチ", "Wet handkerchief", 3, 4},
    {3, "灰まみれのボタン", "Ash-covered button", 2, 4},
    {4, "ボタン", "Button", 0, 0},
    {5, "カップ麺", "Cup noodles", 0, 0},
    {6, "棒", "Rod", 0, 0},
    {7, "茶釜", "Tea kettle", 0, 0},
    {8, "鎌", "Sickle", 0, 0},
    {9, "刀", "Sword", 0, 0},
    {10, "不機嫌な金魚", "Grumpy goldfish", 0, 0},
    {11, "ライター", "Lighter", 0, 0},
    {12, "焼き魚", "Grilled fish", 0, 0},
    {13, "育毛剤", "Hair tonic", 0, 0},
    {14, "竹の棒", "Bamboo stick", 17, 18},
    {15, "葉っぱ", "Leaf", 0, 0},
    {16, "ハサミ", "Scissors", 0, 0},
    {17, "髪の毛", "Hair", 14, 18},
    {18, "筆", "Brush", 0, 0},
    {19, "墨の付いた筆", "Inked brush", 0, 0},
    {20, "ネコネコボール", "Cat ball", 0, 0},
    {21, "空飛ぶ竹トンボ", "Flying bamboo-copter", 0, 0},
    {22, "磁石", "Magnet", 0, 0},
    {23, "鍵", "Key", 0, 0},
    {24, "バール", "Crowbar", 0, 0},
    {25, "小判", "Gold coin", 0, 0},
    {26, "赤い皿", "Red dish", 0, 0},
    {27, "お宝…？", "Treasure...?", 0, 0},
};
}  // namespace

ItemSetting::ItemSetting() {
    for (const Row& r : kRows) {
        ItemSettingBase b;
        b.itemNumber = r.number;
        b.itemName = r.japanese;
        // Image names follow from the number: item 5 gets "Item_5" and "ItemGet_5".
        b.itemImage = "Item_" + std::to_string(r.number);
        b.itemGetImage = "ItemGet_" + std::to_string(r.number);
        // Without a partner both numbers keep their default of -1, which matches no item.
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
        // The default row has itemNumber 0, which is no item in the table.
        return {};
    }
    if (IsJapanese()) return ja->second;
    auto os = itemSetting_Overseas.find(itemID);
    ItemSettingBase row = os != itemSetting_Overseas.end() ? os->second : ja->second;
    // The constructor fills both maps from the same rows, so at() finds a name for each of them.
    // An item added to itemSetting elsewhere needs an English name too, or this throws.
    if (os == itemSetting_Overseas.end()) row.itemName = englishNames.at(itemID);
    row.itemImage = ja->second.itemImage;
    row.itemGetImage = ja->second.itemGetImage;
    return row;
}

REGISTER_COMPONENT(ItemSetting);
