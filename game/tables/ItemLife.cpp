/*
 * Holds the fixed table that ties each item to the saved flags that bring it into the bag and take
 * it out. One flag can end an item and start the next: "GetItemInk" takes out the brush and brings
 * in the inked brush. One flag can also end two items that are combined, as "ItemSynthesis4Get"
 * does for the wet handkerchief and the ash-covered button.
 */
#include "game/tables/ItemLife.h"

#include "game/tables/Items.h"

const std::vector<ItemLife>& ItemLifeTable() {
    // The sickle has four leaving flags, so with three of them set it is still in the bag. With
    // "UseItemHandkerchief" set and "GetItemWater" not yet, neither the dry nor the wet
    // handkerchief is in it.
    static const std::vector<ItemLife> table = {
        {item::kHandkerchief,
         "GetItemHandkerchief",
         {"UseItemHandkerchief"},
         item::kWetHandkerchief},  // soaked at the vase
        {item::kWetHandkerchief, "GetItemWater", {"ItemSynthesis4Get"}, item::kButton},
        {item::kAshButton, "GetItemButtonAsh", {"ItemSynthesis4Get"}, item::kButton},
        {item::kButton, "ItemSynthesis4Get", {"UseItemButtonAsh"}},
        {item::kCupNoodles, "GetItemRamen", {"UseItemRamen"}},
        {item::kRod, "GetItemRod", {"UseItemRod"}},
        {item::kTeaKettle, "", {}},
        {item::kSickle, "GetItemSickle", {"UseItemSickle1", "UseItemSickle2", "UseItemSickle3", "UseItemSickle4"}},
        {item::kSword, "GetItemSword", {"UseItemSword"}},
        {item::kGoldfish, "GetItemFishbowl", {"UseItemFishbowl"}},
        {item::kLighter, "GetItemFire", {"UseItemFire"}},
        {item::kGrilledFish, "GetItemGrilledFish", {"UseItemFish"}},
        {item::kHairTonic, "GetItemHairRestorer", {"UseItemHairTonic"}},
        {item::kBambooStick, "GetItemWood", {"ItemSynthesis18Get"}, item::kBrush},
        {item::kLeaf, "GetItemLeaf", {"UseItemLeaf"}},
        {item::kScissors, "GetItemScissors", {"GetItemHair"}},  // spent cutting the doll's hair
        {item::kHair, "GetItemHair", {"ItemSynthesis18Get"}, item::kBrush},
        {item::kBrush, "SynthesisItemBrush", {"GetItemInk"}, item::kInkedBrush},  // dipped at the inkstone
        {item::kInkedBrush, "GetItemInk", {"UseItemInk"}},
        {item::kCatBall, "GetItemBall", {"UseItemBall"}},
        {item::kBambooCopter, "GetItemPropeller", {"UseItemPropeller"}},
        {item::kMagnet, "GetItemMagnet", {"UseItemMagnet"}},
        {item::kKey, "GetItemKey", {"UseItemKey"}},
        {item::kCrowbar, "GetItemBar", {"UseItemBar"}},
        {item::kGoldCoin, "GetItemGold", {"UseItemGold"}},
        {item::kRedDish, "GetItemDish", {"UseItemDish"}},
        {item::kTreasure, "GetItemBag", {}},
    };
    return table;
}
