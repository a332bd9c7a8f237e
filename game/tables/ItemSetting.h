#pragma once
// The item table: 27 items, Japanese names with English counterparts.
#include <map>
#include <string>

#include "engine/core/Object.h"

struct ItemSettingBase {
    int itemNumber = 0;
    std::string itemName;
    std::string itemText;
    std::string itemImage;
    std::string itemGetImage;
    std::string face;
    bool isSynthesis = false;
    int synthesisNumber = -1;
    int completionNumber = -1;
};

class ItemSetting : public eng::Component {
public:
    ItemSetting();
    static constexpr int kItemCount = 27;
    static bool IsValidItem(int n) { return n >= 1 && n <= kItemCount; }
    // A copy of the row in the current language. Images always come from the Japanese row; without
    // an overseas row the English name is used and the other fields come from the Japanese row.
    ItemSettingBase GetItemData(int itemID) const;

    std::map<int, ItemSettingBase> itemSetting;           // Japanese
    std::map<int, ItemSettingBase> itemSetting_Overseas;  // other languages (no rows)
    std::map<int, std::string> englishNames;
};
