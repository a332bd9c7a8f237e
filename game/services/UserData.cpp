/*
 * Keeps saved integers, flags and counters under string keys in one preference store, and resets a
 * few values that live outside it. Reads and writes go through Store(), so the named getters and
 * setters only choose a key and a default. SetStore has to come before the first of them: what was
 * written to the in-memory fallback is not carried over.
 */
#include "game/services/UserData.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <set>

#include <SDL.h>

#include "engine/platform/PrefStore.h"

namespace {

// Not owned: nothing here deletes it, so it must outlive its use or be set back to null, which
// selects the fallback.
eng::PrefStore* g_store = nullptr;

eng::PrefStore& Fallback() {
    static std::unique_ptr<eng::PrefStore> memory = eng::MakeMemoryPrefStore();
    return *memory;
}

}  // namespace

void UserData::SetStore(eng::PrefStore* store) { g_store = store; }

eng::PrefStore* UserData::Store() { return g_store ? g_store : &Fallback(); }

// No separator is added: "Item" with 12 and "Item1" with 2 both give "Item12" before the suffix.
std::string UserData::Key(const std::string& prefix, int n, const std::string& suffix) {
    return prefix + std::to_string(n) + suffix;
}

bool UserData::GetFlag(const std::string& progress) {
    const int value = GetInt(progress);
    if (value != 0 && value != 1) {
        // An edited or damaged store: the flag reads clear. Said once per key, as flags are read often.
        static std::set<std::string> reported;
        if (reported.insert(progress).second)
            SDL_Log("save key %s holds %d, which is no flag value: read as clear", progress.c_str(), value);
    }
    return value == 1;
}

void UserData::SetFlag(const std::string& progress, bool flag) { SetInt(progress, flag ? 1 : 0); }

int UserData::GetInt(const std::string& name) { return GetIntDefault(name, 0); }

int UserData::GetIntDefault(const std::string& name, int defaultValue) {
    return Store()->Get(name).value_or(defaultValue);
}

void UserData::SetInt(const std::string& name, int number) { Store()->Set(name, number); }

void UserData::AddInt(const std::string& name, int delta) {
    // Summed in 64 bits and clamped, so 2147483647 plus 1 stays 2147483647 instead of overflowing.
    const int64_t sum = static_cast<int64_t>(GetInt(name)) + delta;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    SetInt(name, static_cast<int>(sum < lo ? lo : sum > hi ? hi : sum));
}

// The default serves only an absent key; a stored 2 reads false, without the log line GetFlag
// writes.
bool UserData::GetBool(const std::string& key, bool defalutValue) {
    const auto value = Store()->Get(key);
    return value ? *value == 1 : defalutValue;
}

void UserData::SetBool(const std::string& key, bool value) { SetFlag(key, value); }

int UserData::GetItemNumber(int itemBagNumber) { return GetInt(Key("Item", itemBagNumber)); }

void UserData::SetItemNumber(int itemBagNumber, int itemNumber) { SetInt(Key("Item", itemBagNumber), itemNumber); }

int UserData::GetPlayCount() { return GetInt("PlayCount"); }

void UserData::SetPlayCount() { AddInt("PlayCount", 1); }

bool UserData::IsGetNoReviewPopup() { return GetFlag("GetNoReviewPopup"); }

void UserData::SetGetNoReviewPopup(bool flag) { SetFlag("GetNoReviewPopup", flag); }

int UserData::GetQuestAnswer(const std::string& keyPrefix, int number) { return GetInt(Key(keyPrefix, number)); }

void UserData::SetQuestAnswer(const std::string& keyPrefix, int number, int value) {
    SetInt(Key(keyPrefix, number), value);
}

void UserData::DeleteAll() { Store()->DeleteAll(); }

// Leaves the store untouched, as DeleteAll leaves these values.
void UserData::ResetRuntimeValues() {
    nowRoomNumber = 0;
    selectedItem = 0;
    isDetail = false;
    isDetail2 = false;
    showPopup = false;
    isAnimation.Clear();
}
