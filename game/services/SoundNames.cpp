/*
 * Merges a fixed set of clip names with the sound named by each tap-text row; a clip found in both
 * places is listed once, in sorted order.
 */
#include "game/services/SoundNames.h"

#include <set>

#include "game/tables/TapTextTable.h"

std::vector<std::string> GameClipNames() {
    std::set<std::string> names = {"Title", "manga", "game", "pyoko", "Owari", "Thinking", "chiyoki",
                                   "cutting_cushion", "holy", "key_open", "kowai1", "match", "mono_in", "punch",
                                   "sakana-haneru", "slidingdoor-open", "small_door", "stupid"};
    for (const TapTextRow& r : TapTextRows())
        if (r.se && *r.se) names.insert(r.se);
    return {names.begin(), names.end()};
}
