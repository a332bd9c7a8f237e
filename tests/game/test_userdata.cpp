/*
 * Checks how typed game values map to keys and 32-bit integers in a preference store, and which
 * values stay out of it. UserData keeps static state, so a store has to be attached before values
 * are written and detached before it is destroyed. Most tests write through UserData and then read
 * the store directly, or the other way round, so a mistake shared by a setter and its getter still
 * shows. The last test does the same across a close and reopen of a real database file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/platform/PrefStore.h"
#include "game/services/UserData.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty in-memory store of its own, so the order in which tests run doesn't
// matter. The run-time values are static and would otherwise carry over from one test to the next,
// hence the reset at both ends.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = eng::MakeMemoryPrefStore();
        UserData::SetStore(store_.get());
        UserData::ResetRuntimeValues();
    }
    void TearDown() override {
        // UserData is handed only a raw pointer, while the fixture owns the store and frees it
        // after TearDown. Detaching here keeps the static pointer from outliving the store.
        UserData::SetStore(nullptr);
        UserData::ResetRuntimeValues();
    }
    // Copies the whole store into a map, so that a comparison also catches keys that should not be
    // there. Calling value() without a check relies on Keys() listing only keys that Get can find.
    std::map<std::string, int32_t> Saved() const {
        std::map<std::string, int32_t> out;
        for (const auto& key : store_->Keys()) out[key] = store_->Get(key).value();
        return out;
    }

    std::unique_ptr<eng::PrefStore> store_;
};

TEST_F(UserDataTest, AFreshStoreReadsAsANewGameWithSoundOn) {
    for (const char* flag : {"GameStart", "TutorialFinish", "IsHint", "GameClear", "ItemMax", "GetItemBag",
                             "DoorQuestClear", "Twetter", "GetItemHandkerchief"}) {
        EXPECT_FALSE(UserData::GetFlag(flag)) << flag;
    }
    for (const char* counter : {"ItemCount", "PausedCount", "showHintCount", "useCount"}) {
        EXPECT_EQ(UserData::GetInt(counter), 0) << counter;
    }
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(UserData::GetItemNumber(slot), 0) << slot;
    for (int i = 1; i <= 4; ++i) {
        for (const char* prefix :
             {"WindowBottomQuestNumber", "DoorQuestNumber", "ShelfDoorQuestNumber", "MouseBoxQuestNumber"})
            EXPECT_EQ(UserData::GetQuestAnswer(prefix, i), 0) << prefix << i;
    }
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(UserData::GetQuestAnswer("StandQuestAnswer", i), 0);
    EXPECT_EQ(UserData::GetPlayCount(), 0);
    EXPECT_FALSE(UserData::IsGetNoReviewPopup());
    // The fallback of 1 makes a missing sound setting mean on; a plain GetInt would read the
    // missing key as 0.
    EXPECT_EQ(UserData::GetIntDefault("Sound_enable", 1), 1);
    EXPECT_TRUE(store_->Keys().empty()) << "reading writes nothing";
}

// A flag is true only when the stored number is exactly 1, unlike the C++ rule that any non-zero
// value is true. A stored 2, for example, reads as false from GetFlag, and also from GetBool with
// a default of true, because the key is present.
TEST_F(UserDataTest, AFlagIsSetOnlyByAStoredOne) {
    struct Case {
        std::optional<int32_t> stored;
        bool flag;
    };
    const Case cases[] = {{std::nullopt, false}, {0, false},         {1, true},         {2, false},
                          {-1, false},           {INT32_MAX, false}, {INT32_MIN, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        store_->DeleteAll();
        if (c.stored) store_->Set("UseItemRod", *c.stored);
        EXPECT_EQ(UserData::GetFlag("UseItemRod"), c.flag);
        EXPECT_EQ(UserData::GetBool("UseItemRod", false), c.flag);
        EXPECT_EQ(UserData::GetBool("UseItemRod", true), c.stored ? c.flag : true) << "default only when absent";
        // These two reads take no default, so the absent case is written as 0 here; the
        // fresh-store test covers them with the key really missing.
        store_->Set("GetNoReviewPopup", c.stored.value_or(0));
        store_->Set("StandQuestAnswer7", c.stored.value_or(0));
        EXPECT_EQ(UserData::IsGetNoReviewPopup(), c.flag);
        EXPECT_EQ(UserData::GetQuestAnswer("StandQuestAnswer", 7) == 1, c.flag) << "a tool-box panel is on";
    }
}

// Clearing writes a 0 and does not remove the key, even for a flag that was never set, such as
// IsHint here. The difference matters to GetBool, whose default would come back if the key were
// gone.
TEST_F(UserDataTest, ClearingAFlagStoresZero) {
    UserData::SetFlag("GameOverContinue", true);
    EXPECT_EQ(Saved(), (std::map<std::string, int32_t>{{"GameOverContinue", 1}}));
    UserData::SetFlag("GameOverContinue", false);
    UserData::SetFlag("IsHint", false);
    UserData::SetBool("pause", false);
    EXPECT_EQ(Saved(), (std::map<std::string, int32_t>{{"GameOverContinue", 0}, {"IsHint", 0}, {"pause", 0}}));
    EXPECT_FALSE(UserData::GetFlag("GameOverContinue"));
    EXPECT_FALSE(UserData::GetBool("IsHint", true)) << "a cleared flag is present, so the default does not apply";
}

TEST_F(UserDataTest, EachAccessorWritesItsOwnKey) {
    // One row per accessor: the exact key expected in the store, the call that writes it, the
    // integer that must be stored, and the matching read.
    struct Case {
        const char* key;
        std::function<void()> write;
        int32_t value;
        std::function<int()> read;
    };
    const Case cases[] = {
        {"Item3", [] { UserData::SetItemNumber(3, 27); }, 27, [] { return UserData::GetItemNumber(3); }},
        {"Item6", [] { UserData::SetItemNumber(6, 1); }, 1, [] { return UserData::GetItemNumber(6); }},
        {"WindowBottomQuestNumber1", [] { UserData::SetQuestAnswer("WindowBottomQuestNumber", 1, 9); }, 9,
         [] { return UserData::GetQuestAnswer("WindowBottomQuestNumber", 1); }},
        {"DoorQuestNumber4", [] { UserData::SetQuestAnswer("DoorQuestNumber", 4, 3); }, 3,
         [] { return UserData::GetQuestAnswer("DoorQuestNumber", 4); }},
        {"ShelfDoorQuestNumber2", [] { UserData::SetQuestAnswer("ShelfDoorQuestNumber", 2, 5); }, 5,
         [] { return UserData::GetQuestAnswer("ShelfDoorQuestNumber", 2); }},
        {"MouseBoxQuestNumber3", [] { UserData::SetQuestAnswer("MouseBoxQuestNumber", 3, 8); }, 8,
         [] { return UserData::GetQuestAnswer("MouseBoxQuestNumber", 3); }},
        {"StandQuestAnswer16", [] { UserData::SetQuestAnswer("StandQuestAnswer", 16, 1); }, 1,
         [] { return UserData::GetQuestAnswer("StandQuestAnswer", 16); }},
        {"StandQuestAnswer1", [] { UserData::SetQuestAnswer("StandQuestAnswer", 1, 0); }, 0,
         [] { return UserData::GetQuestAnswer("StandQuestAnswer", 1); }},
        {"GetNoReviewPopup", [] { UserData::SetGetNoReviewPopup(true); }, 1,
         [] { return int(UserData::IsGetNoReviewPopup()); }},
        {"PlayCount", [] { UserData::SetPlayCount(); }, 1, [] { return UserData::GetPlayCount(); }},
        {"ItemCount", [] { UserData::SetInt("ItemCount", 6); }, 6, [] { return UserData::GetInt("ItemCount"); }},
        {"SynthesisItemBrush", [] { UserData::SetFlag("SynthesisItemBrush", true); }, 1,
         [] { return int(UserData::GetFlag("SynthesisItemBrush")); }},
        {"Sound_enable", [] { UserData::SetInt("Sound_enable", 0); }, 0,
         [] { return UserData::GetIntDefault("Sound_enable", 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptying the store first lets the whole-map comparison prove that a write touches one
        // key and no other. The PlayCount row needs it too: SetPlayCount takes no value but adds
        // one, so it gives 1 only from an empty store.
        store_->DeleteAll();
        c.write();
        EXPECT_EQ(Saved(), (std::map<std::string, int32_t>{{c.key, c.value}}));
        EXPECT_EQ(c.read(), c.value);
    }
}

// The number follows the prefix without padding or separator, and an optional suffix comes after
// it: "ItemSynthesis", 18 and "Get" give "ItemSynthesis18Get". Saved games are found by these
// strings, so a change of format would lose them.
TEST_F(UserDataTest, NumberedKeysAppendTheDecimalNumber) {
    EXPECT_EQ(UserData::Key("Item", 3), "Item3");
    EXPECT_EQ(UserData::Key("UseItemSickle", 2), "UseItemSickle2");
    EXPECT_EQ(UserData::Key("HintSecondOpen_", 12), "HintSecondOpen_12");
    EXPECT_EQ(UserData::Key("AnswerOpen_", 17), "AnswerOpen_17");
    EXPECT_EQ(UserData::Key("ItemSynthesis", 18, "Get"), "ItemSynthesis18Get");
    EXPECT_EQ(UserData::Key("StandQuestAnswer", 10), "StandQuestAnswer10");
    EXPECT_EQ(UserData::Key("", 0), "0");
}

TEST_F(UserDataTest, AnEraseThenTheTitleScreenCountsFromOne) {
    UserData::SetPlayCount();
    UserData::SetPlayCount();
    UserData::SetInt("Sound_enable", 0);
    UserData::SetGetNoReviewPopup(true);
    UserData::SetItemNumber(1, 5);
    ASSERT_TRUE(store_->Commit());
    EXPECT_EQ(UserData::GetPlayCount(), 2);

    // The erase shows in reads at once, before any Commit, even though the values were already
    // committed.
    UserData::DeleteAll();
    EXPECT_EQ(UserData::GetPlayCount(), 0);
    EXPECT_EQ(UserData::GetIntDefault("Sound_enable", 1), 1) << "the erase removes the sound setting too";
    EXPECT_FALSE(UserData::IsGetNoReviewPopup());
    EXPECT_EQ(UserData::GetItemNumber(1), 0);
    UserData::SetPlayCount();  // the next title screen, before the frame ends
    // The erase and the new count go into the same commit. The count must survive the erase that
    // came before it, and none of the older committed keys may return, which leaves PlayCount at 1
    // alone.
    ASSERT_TRUE(store_->Commit());
    EXPECT_EQ(Saved(), (std::map<std::string, int32_t>{{"PlayCount", 1}}));
}

// Sums are clamped to the 32-bit range instead of wrapping: INT32_MAX - 1 plus 5 gives INT32_MAX.
// Operands of opposite sign cannot overflow, so INT32_MAX plus INT32_MIN must be exactly -1. An
// absent key counts as 0.
TEST_F(UserDataTest, AddingStopsAtTheIntegerLimits) {
    struct Case {
        std::optional<int32_t> start;
        int delta;
        int32_t result;
    };
    const Case cases[] = {
        {std::nullopt, 1, 1},          {std::nullopt, -1, -1},     {41, 1, 42},
        {INT32_MAX - 1, 5, INT32_MAX}, {INT32_MAX, 1, INT32_MAX},  {INT32_MIN + 1, -5, INT32_MIN},
        {INT32_MIN, -1, INT32_MIN},    {INT32_MAX, INT32_MIN, -1}, {INT32_MIN, INT32_MAX, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.start ? std::to_string(*c.start) : "absent") + " + " + std::to_string(c.delta));
        store_->DeleteAll();
        if (c.start) store_->Set("PausedCount", *c.start);
        UserData::AddInt("PausedCount", c.delta);
        EXPECT_EQ(store_->Get("PausedCount"), c.result);
    }
    // The play counter has the same ceiling; wrapping would turn it negative.
    store_->Set("PlayCount", INT32_MAX);
    UserData::SetPlayCount();
    EXPECT_EQ(UserData::GetPlayCount(), INT32_MAX);
}

TEST_F(UserDataTest, RunTimeValuesAreNeverSaved) {
    UserData::nowRoomNumber = 5;
    UserData::selectedItem = 12;
    UserData::isDetail = true;
    UserData::isDetail2 = true;
    UserData::showPopup = true;
    // The hold is never released by its owner, so the reset below has to drop it by itself.
    UserData::isAnimation.Hold(this);
    EXPECT_TRUE(store_->Keys().empty());
    UserData::ResetRuntimeValues();
    EXPECT_EQ(UserData::nowRoomNumber, 0);
    EXPECT_EQ(UserData::selectedItem, 0);
    EXPECT_FALSE(UserData::isDetail || UserData::isDetail2 || UserData::showPopup || UserData::isAnimation);
}

// Detaching does not leave UserData without a store: Store() then returns another one, which takes
// reads and writes while the detached store stays untouched.
TEST_F(UserDataTest, WithoutAStoreValuesLiveInMemory) {
    UserData::SetStore(nullptr);
    ASSERT_NE(UserData::Store(), nullptr);
    EXPECT_NE(UserData::Store(), store_.get());
    UserData::SetFlag("GameStart", true);
    EXPECT_TRUE(UserData::GetFlag("GameStart"));
    EXPECT_FALSE(store_->Get("GameStart").has_value());
    UserData::DeleteAll();
    UserData::Store()->Commit();
    EXPECT_TRUE(UserData::Store()->Keys().empty());
}

// Does not use the fixture, so it attaches and detaches its stores by hand. Both halves run in one
// process, with the reset standing in for the restart.
TEST(UserDataRestart, ARestartInRoomFiveBeginsWithTheSavedBagAndNoRoom) {
    // mkdtemp replaces the six X characters in place and creates the directory, so it needs the
    // writable buffer of a string, and dir holds the real path afterwards.
    std::string dir = (fs::temp_directory_path() / "userdata-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string file = dir + "/prefs.sqlite";
    std::string notice;
    {
        auto store = eng::OpenSqlitePrefStore(file, &notice);
        ASSERT_NE(store, nullptr);
        UserData::SetStore(store.get());
        UserData::nowRoomNumber = 5;
        UserData::selectedItem = 2;
        UserData::SetItemNumber(1, 2);
        UserData::SetItemNumber(2, 6);
        UserData::SetInt("ItemCount", 2);
        UserData::SetFlag("GetItemRod", true);
        UserData::SetQuestAnswer("DoorQuestNumber", 1, 4);
        ASSERT_TRUE(store->Commit());
        // Detached before the block ends, because the end of the block destroys the store. The
        // file is then closed before it is opened a second time.
        UserData::SetStore(nullptr);
    }
    // Static values outlive the first store; without this reset nowRoomNumber would still be 5
    // below.
    UserData::ResetRuntimeValues();  // a new process

    auto store = eng::OpenSqlitePrefStore(file, &notice);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(notice, "");
    UserData::SetStore(store.get());
    EXPECT_EQ(UserData::nowRoomNumber, 0) << "the game screen places a new start in room 1";
    EXPECT_EQ(UserData::selectedItem, 0);
    EXPECT_EQ(UserData::GetItemNumber(1), 2);
    EXPECT_EQ(UserData::GetItemNumber(2), 6);
    EXPECT_EQ(UserData::GetItemNumber(3), 0);
    EXPECT_EQ(UserData::GetInt("ItemCount"), 2);
    EXPECT_TRUE(UserData::GetFlag("GetItemRod"));
    EXPECT_EQ(UserData::GetQuestAnswer("DoorQuestNumber", 1), 4);
    // The list is in key order, not in the order of writing: "Item1" comes before "ItemCount"
    // because digits sort before letters. It also shows that the room and the selected item were
    // not saved, and that reading slot 3 created no key.
    EXPECT_EQ(store->Keys(),
              (std::vector<std::string>{"DoorQuestNumber1", "GetItemRod", "Item1", "Item2", "ItemCount"}));
    UserData::SetStore(nullptr);
    // The database is closed before its directory is deleted.
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
