/*
 * Records each item's way through the bag as data: the flag that brings it in, the flags that
 * together take it out, and the item it turns into.
 */
#include "game/tables/ItemLife.h"

// Setting ItemSynthesis4Get takes items 2 and 3 out and brings item 4 in. Items 14 and 17 leave
// together on ItemSynthesis18Get, but item 18 arrives on SynthesisItemBrush. The sickle, item 8,
// stays until the last of its four flags is set.
const std::vector<ItemLife>& ItemLifeTable() {
    // Built on the first call and then shared, so the returned reference stays valid.
    static const std::vector<ItemLife> table = {
        {1, "GetItemHandkerchief", {"UseItemHandkerchief"}, 2},  // soaked at the vase
        {2, "GetItemWater", {"ItemSynthesis4Get"}, 4},
        {3, "GetItemButtonAsh", {"ItemSynthesis4Get"}, 4},
        {4, "ItemSynthesis4Get", {"UseItemButtonAsh"}},
        {5, "GetItemRamen", {"UseItemRamen"}},
        {6, "GetItemRod", {"UseItemRod"}},
        {7, "", {}},
        {8, "GetItemSickle", {"UseItemSickle1", "UseItemSickle2", "UseItemSickle3", "UseItemSickle4"}},
        {9, "GetItemSword", {"UseItemSword"}},
        {10, "GetItemFishbowl", {"UseItemFishbowl"}},
        {11, "GetItemFire", {"UseItemFire"}},
        {12, "GetItemGrilledFish", {"UseItemFish"}},
        {13, "GetItemHairRestorer", {"UseItemHairTonic"}},
        {14, "GetItemWood", {"ItemSynthesis18Get"}, 18},
        {15, "GetItemLeaf", {"UseItemLeaf"}},
        {16, "GetItemScissors", {"GetItemHair"}},  // spent cutting the doll's hair
        {17, "GetItemHair", {"ItemSynthesis18Get"}, 18},
        {18, "SynthesisItemBrush", {"GetItemInk"}, 19},  // dipped at the inkstone
        {19, "GetItemInk", {"UseItemInk"}},
        {20, "GetItemBall", {"UseItemBall"}},
        {21, "GetItemPropeller", {"UseItemPropeller"}},
        {22, "GetItemMagnet", {"UseItemMagnet"}},
        {23, "GetItemKey", {"UseItemKey"}},
        {24, "GetItemBar", {"UseItemBar"}},
        {25, "GetItemGold", {"UseItemGold"}},
        {26, "GetItemDish", {"UseItemDish"}},
        {27, "GetItemBag", {}},
    };
    return table;
}
