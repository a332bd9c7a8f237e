#pragma once
// Where each item comes from and when it leaves the bag, by the saved flags: an item is in the bag
// exactly while its arrival flag is set and its leaving flags are not all set. This is the
// game's own account of its items, which the save check holds every saved state to.
#include <string>
#include <vector>

struct ItemLife {
    int itemNumber = 0;
    // Set when the item went into the bag; empty for an item that never does (the tea kettle
    // becomes the raccoon where it stands).
    std::string arrived;
    // All set once the item has left the bag for good: used, combined or turned into another item.
    // Empty for an item that stays to the end (the treasure).
    std::vector<std::string> left;
    // The item it turned into when it left, 0 if it was used up.
    int became = 0;
};

// One row for each of the 27 items, in item-number order.
const std::vector<ItemLife>& ItemLifeTable();
