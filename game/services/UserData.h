#pragma once
// The game's only gate to its saved progress, plus the run-time values that live only while the
// process runs. A flag is set when its stored value is exactly 1; a key never written reads as 0.
// Writes go to the preference store at once and reach the disk at the end of the frame.
#include <cstdint>
#include <set>
#include <string>

namespace eng {
class PrefStore;
}

// A guard held while anyone holds it. Each holder takes and gives back its own hold, so one
// holder's end (an animation completed, a view destroyed) never frees the game while another's
// animation still runs.
class HolderCount {
public:
    void Hold(const void* holder) { holders_.insert(holder); }
    void Release(const void* holder) { holders_.erase(holder); }
    // Every hold: the screen that took them is gone.
    void Clear() { holders_.clear(); }
    bool HeldBy(const void* holder) const { return holders_.count(holder) > 0; }
    size_t Holders() const { return holders_.size(); }
    explicit operator bool() const { return !holders_.empty(); }

private:
    std::set<const void*> holders_;
};

class UserData {
public:
    UserData() = delete;

    // The store is owned by the caller; nullptr (the default) uses a store kept in memory only.
    static void SetStore(eng::PrefStore* store);
    static eng::PrefStore* Store();

    // prefix + n in decimal + suffix: Key("Item", 3) is "Item3",
    // Key("ItemSynthesis", 18, "Get") is "ItemSynthesis18Get".
    static std::string Key(const std::string& prefix, int n, const std::string& suffix = "");

    static bool GetFlag(const std::string& progress);
    static void SetFlag(const std::string& progress, bool flag);
    static int GetInt(const std::string& name);
    static int GetIntDefault(const std::string& name, int defaultValue);
    static void SetInt(const std::string& name, int number);
    // Adds and stays at the 32-bit limits instead of wrapping.
    static void AddInt(const std::string& name, int delta);
    static bool GetBool(const std::string& key, bool defalutValue);  // the parameter as the game names it
    static void SetBool(const std::string& key, bool value);

    static int GetItemNumber(int itemBagNumber);
    static void SetItemNumber(int itemBagNumber, int itemNumber);

    static int GetPlayCount();
    static void SetPlayCount();  // one more opening of the title screen
    static bool IsGetNoReviewPopup();
    static void SetGetNoReviewPopup(bool flag);

    // A lock's saved code, one value per panel under its own key prefix: keyPrefix + number
    // ("WindowBottomQuestNumber" + 1 .. 4, "DoorQuestNumber", "ShelfDoorQuestNumber",
    // "MouseBoxQuestNumber"; the tool box's on/off panels "StandQuestAnswer" + 1 .. 16 hold 1 or 0).
    static int GetQuestAnswer(const std::string& keyPrefix, int number);
    static void SetQuestAnswer(const std::string& keyPrefix, int number, int value);

    // Erases every saved key, "Sound_enable" and "PlayCount" included.
    static void DeleteAll();

    // Back to the values of a new process; the saved keys are untouched.
    static void ResetRuntimeValues();

    // Run-time values, never saved.
    static inline int nowRoomNumber = 0;  // 1 to 8
    static inline int selectedItem = 0;   // item number, 0 for none
    static inline bool isDetail = false;
    static inline bool isDetail2 = false;
    static inline bool showPopup = false;
    // Held by every scripted animation running: while any runs, the arrows, the hint button, the
    // bag and the taps that wait for animations are shut.
    static inline HolderCount isAnimation;
};
