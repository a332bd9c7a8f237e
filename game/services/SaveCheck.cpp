/*
 * Reads a save through PrefStore and collects one sentence for each rule it breaks, changing
 * nothing in the store. SaveCheck first gathers the filled slots, then holds its item table, the
 * sickle's counter and the facts that depend on others against them, so one run can report several
 * faults. ProgressKept compares two stores instead and lists the progress flags that are no longer
 * set in the later one.
 */
#include "game/services/SaveCheck.h"

#include <map>

#include "engine/platform/PrefStore.h"
#include "game/gamescreen/GameManager.h"
#include "game/services/UserData.h"
#include "game/tables/ItemLife.h"
#include "game/tables/ItemSetting.h"

namespace {

class Checker {
public:
    explicit Checker(const eng::PrefStore& store) : store_(store) {}

    // A missing key reads as 0, so an empty store counts as an empty bag with every flag clear and
    // passes all the checks.
    int Int(const std::string& key) const { return store_.Get(key).value_or(0); }

    // Read as the game reads it; a value other than 0 or 1 is itself a fault, since the game
    // writes nothing else under a flag.
    bool Flag(const std::string& key) {
        // Several rules ask for the same flag, so reported_ lets a bad value be told only once per
        // key. A flag holding 2 is reported and then counts as clear.
        const int v = Int(key);
        if (v != 0 && v != 1 && reported_.emplace(key, v).second)
            Fail(key + " holds " + std::to_string(v) + ", which is no flag value");
        return v == 1;
    }

    void Fail(std::string why) { problems.push_back(std::move(why)); }

    std::vector<std::string> problems;

private:
    const eng::PrefStore& store_;
    std::map<std::string, int> reported_;
};

constexpr size_t kSickle = 8;

std::string Item(int n) { return "item " + std::to_string(n); }

}  // namespace

std::vector<std::string> SaveCheck(const eng::PrefStore& store) {
    Checker c(store);

    // The bag: six slots of item numbers, each item at most once, and its two counters.
    std::map<int, int> slotOf;
    int filled = 0;
    for (int s = 1; s <= GameManager::maxItemCount; ++s) {
        const std::string key = UserData::Key("Item", s);
        const int n = c.Int(key);
        if (n == 0) continue;
        // Counted before the number is checked, because ItemCount and ItemMax are compared with
        // occupied slots, including those with an invalid or repeated item.
        ++filled;
        if (!ItemSetting::IsValidItem(n)) {
            c.Fail(key + " holds " + std::to_string(n) + ", which is no item");
            continue;
        }
        // The first slot stays in the map: item 5 in slots 2, 4 and 6 gives one sentence for 2 and
        // 4 and another for 2 and 6.
        if (auto [it, fresh] = slotOf.emplace(n, s); !fresh)
            c.Fail(Item(n) + " is in slots " + std::to_string(it->second) + " and " + std::to_string(s));
    }
    if (c.Int("ItemCount") != filled)
        c.Fail("ItemCount is " + std::to_string(c.Int("ItemCount")) + " but " + std::to_string(filled) +
               " slots are filled");
    if (c.Flag("ItemMax") != (filled == GameManager::maxItemCount))
        c.Fail(std::string("ItemMax is ") + (c.Flag("ItemMax") ? "set" : "clear") + " with " + std::to_string(filled) +
               " slots filled");

    // Each item is in the bag exactly while it has arrived and not left.
    const auto& table = ItemLifeTable();
    // Relies on the table being in item order starting at 1, so that item n sits at index n - 1.
    auto arrivedOf = [&](int n) -> const std::string& { return table[static_cast<size_t>(n - 1)].arrived; };
    for (const ItemLife& life : table) {
        const int n = life.itemNumber;
        const bool inBag = slotOf.count(n) > 0;
        if (life.arrived.empty()) {
            if (inBag) c.Fail(Item(n) + " is in the bag, but nothing in the game gives it");
            continue;
        }
        const bool arrived = c.Flag(life.arrived);
        // allLeft starts false for an item without leaving flags; otherwise the loop would leave
        // it true and such an item would seem gone from the start.
        bool anyLeft = false, allLeft = !life.left.empty();
        std::string leftFlag;
        for (const std::string& flag : life.left) {
            const bool set = c.Flag(flag);
            anyLeft = anyLeft || set;
            allLeft = allLeft && set;
            if (set && leftFlag.empty()) leftFlag = flag;
        }
        // An item leaves only with its last flag: with two of three set, anyLeft is true and
        // allLeft false, so it must still be in the bag.
        if (arrived && !allLeft && !inBag)
            c.Fail(life.arrived + " is set and " + Item(n) + " has not left, but it is not in the bag");
        if (allLeft && inBag) c.Fail(leftFlag + " is set, but " + Item(n) + " is still in the bag");
        if (inBag && !arrived) c.Fail(Item(n) + " is in the bag, but " + life.arrived + " is clear");
        if (anyLeft && !arrived) c.Fail(leftFlag + " is set, but " + life.arrived + " is clear");
        // A became of 0 means there is no successor, and it has to be tested first, since
        // arrivedOf(0) would index outside the table.
        if (allLeft && life.became && !c.Flag(arrivedOf(life.became)))
            c.Fail(leftFlag + " is set, but " + Item(n) + " did not become " + Item(life.became) + " (" +
                   arrivedOf(life.became) + " is clear)");
    }

    // The sickle's count follows the grass clumps it cut, which are its leaving flags.
    int cut = 0;
    for (const std::string& clump : table[kSickle - 1].left) cut += c.Flag(clump) ? 1 : 0;
    if (c.Int("useCount") != cut)
        c.Fail("useCount is " + std::to_string(c.Int("useCount")) + " but " + std::to_string(cut) +
               " grass clumps are cut");

    // Facts that only follow others.
    static const std::pair<const char*, const char*> kOnlyAfter[] = {
        {"GameClear", "GetItemBag"},   // the escape door opens only with the treasure
        {"BattleEnd", "UseItemFish"},  // the bear leaves only for the fish
    };
    // The rule runs one way: the earlier flag may be set while the later one is still clear.
    for (const auto& [later, earlier] : kOnlyAfter)
        if (c.Flag(later) && !c.Flag(earlier)) c.Fail(std::string(later) + " is set, but " + earlier + " is clear");
    return c.problems;
}

namespace {

bool IsProgressFlag(const std::string& key) {
    auto starts = [&](const char* prefix) { return key.rfind(prefix, 0) == 0; };
    // The size test comes first because the subtraction would wrap around for a key shorter than
    // the suffix.
    auto ends = [&](const std::string& suffix) {
        return key.size() >= suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    for (const char* prefix :
         {"GetItem", "UseItem", "OnClick", "ItemSynthesis", "SynthesisItem", "HintSecondOpen_", "AnswerOpen_"})
        if (starts(prefix)) return true;
    for (const char* key2 : {"GameStart", "TutorialFinish", "GameClear", "BattleEnd"})
        if (key == key2) return true;
    return ends("QuestClear");
}

}  // namespace

std::vector<std::string> ProgressKept(const eng::PrefStore& earlier, const eng::PrefStore& now) {
    std::vector<std::string> lost;
    // A key missing from the later store counts as lost and is printed as 0. Flags set only in the
    // later store are new progress and pass.
    for (const std::string& key : earlier.Keys())
        if (IsProgressFlag(key) && earlier.Get(key) == 1 && now.Get(key) != 1)
            lost.push_back(key + " was set and is now " + std::to_string(now.Get(key).value_or(0)));
    return lost;
}
