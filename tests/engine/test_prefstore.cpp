/*
 * Checks the preference store through its public interface, then looks at the resulting files with
 * a separate SQLite connection, so the store is not its own only witness. A store collects the
 * Sets and DeleteAlls of a frame in memory, and Commit writes them as one unit; a failed Commit
 * normally keeps them for a later try. The first tests run the same contract against the memory
 * and the SQLite store. The later ones prepare a folder, file or disk in a given state, open a
 * store on it, and check its contents, its Status, its notice and what is left on disk. Helpers
 * below make temporary folders, damage files, limit disk space and switch to another user.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SmallDiskVfs.h"
#include "engine/platform/PrefStore.h"
#include "engine/platform/UserHome.h"

namespace fs = std::filesystem;
using eng::PrefStore;

namespace {

// mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable string and is
// itself the result. The caller owns the folder and removes it. A failure is recorded, but the
// function still returns the unusable path.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
}

// A file that cannot be opened reads as no bytes at all, so callers that must tell missing from
// empty ask fs::exists first.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is flushed and closed when the function returns, so
// a store opened next sees the complete bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A second, independent connection that looks at the file as SQLite itself sees it.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // sqlite3_open creates a missing file when something is first written, so the damage cases
        // can use this class to build databases from nothing.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // Waits up to a second for a lock held by a store under test instead of failing at once.
        sqlite3_busy_timeout(db_, 1000);
    }
    // Statements are finalized where they are used, so the close finds none open. Closing also
    // rolls back a transaction that Exec began and left open.
    ~RawDb() { sqlite3_close(db_); }
    void Exec(const std::string& sql) {
        char* err = nullptr;
        // sqlite3_exec runs a whole string of statements separated by semicolons; the table setups
        // below depend on that to create and fill a table in one call.
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
            << (err ? err : "") << " in " << sql;
        sqlite3_free(err);
    }
    // Every row of a query, columns joined by '|'.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (c) row += '|';
                // The text is fetched before its length, because sqlite3_column_bytes then counts
                // the bytes of exactly that text form. A null pointer means SQL NULL and is shown
                // as the word NULL, which the row with a null key needs.
                const unsigned char* t = sqlite3_column_text(s, c);
                row += t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, c)) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(s);
        return rows;
    }
    // Meant for tables with text keys and 32-bit values: sqlite3_column_int would cut a larger
    // number down. Tests with odd rows use Rows instead.
    std::map<std::string, int32_t> Prefs() {
        std::map<std::string, int32_t> out;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &s, nullptr), SQLITE_OK);
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Taking the length from SQLite, rather than stopping at the first NUL byte, keeps a
            // key such as "nul\0inside" whole.
            out[std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0))] =
                sqlite3_column_int(s, 1);
        }
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Reads a store the way the game does, pending writes included, and checks that Keys and Get
// agree: a listed key without a value is a failure.
std::map<std::string, int32_t> Contents(const PrefStore& store) {
    std::map<std::string, int32_t> out;
    for (const auto& key : store.Keys()) {
        auto value = store.Get(key);
        // This check is what tells a missing value from a stored INT32_MIN, since the fallback on
        // the next line is a value one test really saves.
        EXPECT_TRUE(value.has_value()) << key;
        out[key] = value.value_or(INT32_MIN);
    }
    return out;
}

// ---- Behaviour both stores share -------------------------------------------------------------------

enum class Kind { Memory, Sqlite };

// Fixture run once for each store kind, so both have to give the same answers. Only Open and
// Persisted know which kind is under test.
class StoreContract : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        dir_ = MakeTempDir();
        store_ = Open();
        ASSERT_NE(store_, nullptr);
    }
    void TearDown() override {
        // The store goes first: closing it may still commit and needs its file, which the next
        // line deletes.
        store_.reset();
        fs::remove_all(dir_);
    }
    // For SQLite this may be called while store_ is still open, giving a second connection to the
    // same file. The notice check makes any report of damage a failure in these tests.
    std::unique_ptr<PrefStore> Open() {
        if (GetParam() == Kind::Memory) return eng::MakeMemoryPrefStore();
        std::string notice;
        auto store = eng::OpenSqlitePrefStore((dir_ / "prefs.sqlite").string(), &notice);
        EXPECT_EQ(notice, "");
        return store;
    }
    // What a new process would read; the memory store has no file, so its own contents stand in.
    std::map<std::string, int32_t> Persisted() {
        if (GetParam() == Kind::Memory) return Contents(*store_);
        // store_ stays open meanwhile, so the second connection sees only what was committed and
        // none of the pending writes of store_.
        return Contents(*Open());
    }

    fs::path dir_;
    std::unique_ptr<PrefStore> store_;
};

// Follows one frame from an empty store to its commit. Pending writes must be readable at once,
// and the commit must change where the values live but not what Get returns.
TEST_P(StoreContract, ReadsSeePendingWritesUntilAndAfterCommit) {
    EXPECT_FALSE(store_->Get("GameStart").has_value());
    EXPECT_FALSE(store_->HasPending());
    store_->Set("GameStart", 1);
    store_->Set("Item1", 4);
    store_->Set("Item1", 7);  // the last write of a frame wins
    EXPECT_TRUE(store_->HasPending());
    EXPECT_EQ(store_->Get("GameStart"), 1);
    EXPECT_EQ(store_->Get("Item1"), 7);
    // Item1 was set twice but is listed once, and the keys come back sorted.
    EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"GameStart", "Item1"}));

    EXPECT_TRUE(store_->Commit());
    EXPECT_FALSE(store_->HasPending());
    EXPECT_EQ(store_->Get("Item1"), 7);
    EXPECT_TRUE(store_->Commit()) << "a frame without writes commits trivially";
    EXPECT_EQ(Persisted(), (std::map<std::string, int32_t>{{"GameStart", 1}, {"Item1", 7}}));
}

// Committed keys are b and d, pending ones a, c, d and e. The merged list needs a pending key
// before, between and after the committed ones, and d, present in both, must appear once.
TEST_P(StoreContract, KeysMergeCommittedAndPending) {
    store_->Set("b", 1);
    store_->Set("d", 1);
    ASSERT_TRUE(store_->Commit());
    store_->Set("a", 1);
    store_->Set("c", 1);
    store_->Set("d", 2);
    store_->Set("e", 1);
    EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// A frame is a sequence, not a set: DeleteAll removes saved keys and the frame's earlier writes
// but not its later ones. With PlayCount 5 saved, the frame Item3=4, PlayCount=6, erase,
// GameStart=1 leaves only GameStart.
TEST_P(StoreContract, DeleteAllIsOrderedWithTheFramesSets) {
    struct Op {
        const char* key;  // nullptr: DeleteAll
        int32_t value;
    };
    struct Case {
        const char* name;
        std::vector<Op> frame;
        std::map<std::string, int32_t> after;
    };
    const std::map<std::string, int32_t> saved = {{"PlayCount", 5}, {"Sound_enable", 0}, {"Item2", 9}};
    const std::vector<Case> cases = {
        {"erase alone", {{nullptr, 0}}, {}},
        {"erase then count the title screen", {{nullptr, 0}, {"PlayCount", 1}}, {{"PlayCount", 1}}},
        {"writes before the erase are erased",
         {{"Item3", 4}, {"PlayCount", 6}, {nullptr, 0}, {"GameStart", 1}},
         {{"GameStart", 1}}},
        {"two erases in one frame",
         {{"Item3", 4}, {nullptr, 0}, {"Item4", 2}, {nullptr, 0}, {"Item5", 1}},
         {{"Item5", 1}}},
        {"no erase keeps saved keys", {{"Item2", 1}}, {{"PlayCount", 5}, {"Sound_enable", 0}, {"Item2", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the store back to the same three saved keys before each case, whatever the
        // previous case left behind. This is itself a frame with an erase followed by writes.
        store_->DeleteAll();
        for (const auto& [k, v] : saved) store_->Set(k, v);
        ASSERT_TRUE(store_->Commit());

        for (const auto& op : c.frame) op.key ? store_->Set(op.key, op.value) : store_->DeleteAll();
        // The same result is expected from three views: the pending frame laid over the saved
        // keys, the store after its commit, and a fresh reader of the file.
        EXPECT_EQ(Contents(*store_), c.after) << "before the commit";
        ASSERT_TRUE(store_->Commit());
        EXPECT_EQ(Contents(*store_), c.after) << "after the commit";
        EXPECT_EQ(Persisted(), c.after) << "in the file";
    }
}

// Keys are data and must not be read as SQL, as format strings or as C strings. The quotes and
// semicolons would break a statement that had the key pasted into its text.
TEST_P(StoreContract, KeysAndValuesAreStoredVerbatim) {
    // The NUL key is built with its length of 10, since a plain literal would stop after "nul".
    // The two limits check that values keep the full 32-bit range and their sign.
    const std::map<std::string, int32_t> odd = {
        {"'; DROP TABLE prefs; --", 1},
        {"x' OR '1'='1", 2},
        {"semi;colon;", 3},
        {"double\"quote", 4},
        {"", 5},
        {"with space", 6},
        {"%s%n", 7},
        {"アイテム1", 8},
        {std::string("nul\0inside", 10), 9},
        {"min", INT32_MIN},
        {"max", INT32_MAX},
        {"minus", -1},
        {"zero", 0},
    };
    for (const auto& [k, v] : odd) store_->Set(k, v);
    ASSERT_TRUE(store_->Commit());
    EXPECT_EQ(Contents(*store_), odd);
    EXPECT_EQ(Persisted(), odd);
    EXPECT_FALSE(store_->Get("nul").has_value()) << "a key is not cut at a NUL byte";
    if (GetParam() == Kind::Sqlite) {
        // A reader and a writer in the store that both altered a key in matching ways would cancel
        // out, so the file is also read without the store.
        EXPECT_EQ(RawDb(dir_ / "prefs.sqlite").Prefs(), odd);
    }
}

// The lambda supplies the last part of each test's name, which GoogleTest requires to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) { return info.param == Kind::Memory ? "Memory" : "Sqlite"; });

// ---- The SQLite file -------------------------------------------------------------------------------

class SqliteStore : public ::testing::Test {
protected:
    // Only the path is chosen here. The file is not created, so a test can first put its own
    // bytes, folder or link in its place.
    void SetUp() override {
        dir_ = MakeTempDir();
        file_ = dir_ / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::unique_ptr<PrefStore> Open(const eng::SqlitePrefStoreOptions& options = {}) {
        // Preset so that a notice the open left untouched cannot pass for one it wrote.
        notice_ = "unset";
        return eng::OpenSqlitePrefStore(file_.string(), &notice_, options);
    }

    // Open reads file_ at the time of the call, so a test may point it elsewhere first, as the
    // missing-folder and read-only tests do.
    fs::path dir_, file_;
    std::string notice_;
};

TEST_F(SqliteStore, NewFileIsAWalStoreOfTheExpectedShape) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(notice_, "");
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(fs::exists(file_));
    RawDb raw(file_);
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // The columns are name, declared type, not-null flag and position in the primary key.
    // "notnull" is quoted because it is also an SQL keyword. The key shows 0 there: SQLite does
    // not imply NOT NULL for a text primary key, which is how a row with a null key can exist.
    EXPECT_EQ(raw.Rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')"),
              (std::vector<std::string>{"key|TEXT|0|1", "value|INTEGER|1|0"}));
}

// With a rollback journal (the web page's save) the file alone holds every commit: a copy of the
// file taken between frames is a whole save, with no log beside it.
TEST_F(SqliteStore, WithARollbackJournalTheFileAloneHoldsEveryCommit) {
    eng::SqlitePrefStoreOptions options;
    options.rollbackJournal = true;
    auto store = Open(options);
    EXPECT_EQ(notice_, "");
    // Compares the whole status with a default one, not just its problem field.
    EXPECT_EQ(store->Status(), eng::SaveStatus{});
    for (int frame = 1; frame <= 40; ++frame) {
        store->Set("Frame", frame);
        // Cycles through Item1 to Item6, so later frames overwrite rows instead of only adding
        // them: frame 5 writes Item6, frame 6 writes Item1, frame 12 Item1 again.
        store->Set("Item" + std::to_string(frame % 6 + 1), frame);
        ASSERT_TRUE(store->Commit());
        for (const char* companion : {"-wal", "-journal"})
            EXPECT_FALSE(fs::exists(file_.string() + companion)) << companion << " after frame " << frame;
        // Copies are taken after frames 10, 20, 30 and 40 while the store is still open. Under its
        // new name a copy has no journal beside it, so it must be complete by itself.
        if (frame % 10 == 0) {
            const fs::path copy = dir_ / ("copy-" + std::to_string(frame) + ".sqlite");
            fs::copy_file(file_, copy);
            EXPECT_EQ(RawDb(copy).Prefs().at("Frame"), frame);
        }
    }
    // Write-ahead logging is recorded in the database file and would show up in any new
    // connection. The answer "delete", SQLite's ordinary rollback mode, therefore proves the file
    // was not switched over.
    EXPECT_EQ(RawDb(file_).Rows("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    store.reset();
    EXPECT_EQ(Open(options)->Get("Frame"), 40);
}

TEST_F(SqliteStore, AKillBeforeTheCommitLosesTheWholeFrameAndNothingElse) {
    auto game = Open();
    ASSERT_NE(game, nullptr);
    game->Set("GameStart", 1);
    ASSERT_TRUE(game->Commit());

    game->Set("GetItemHandkerchief", 1);
    game->Set("Item1", 1);
    game->Set("ItemCount", 1);
    // Changes a key that is already saved, so a partly written frame would show either as a new
    // key or as GameStart 0.
    game->Set("GameStart", 0);
    // A new process opening the file while this one has not reached the end of its frame sees what a
    // restart after a kill at this moment would see.
    {
        auto afterKill = Open();
        ASSERT_NE(afterKill, nullptr);
        EXPECT_EQ(Contents(*afterKill), (std::map<std::string, int32_t>{{"GameStart", 1}}));
    }
    ASSERT_TRUE(game->Commit());
    auto afterCommit = Open();
    ASSERT_NE(afterCommit, nullptr);
    EXPECT_EQ(
        Contents(*afterCommit),
        (std::map<std::string, int32_t>{{"GameStart", 0}, {"GetItemHandkerchief", 1}, {"Item1", 1}, {"ItemCount", 1}}));
}

// There is no Commit here; destroying the store has to write the frame. The inner block ends the
// store's life before the file is read.
TEST_F(SqliteStore, ClosingSavesWhatTheLastFrameWrote) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->Set("Sound_enable", 0);
    }
    EXPECT_EQ(RawDb(file_).Prefs(), (std::map<std::string, int32_t>{{"Sound_enable", 0}}));
}

TEST_F(SqliteStore, ACommitBlockedByAnotherWriterKeepsTheWritesAndALaterOneSaves) {
    eng::SqlitePrefStoreOptions quick;
    // Two commits below are meant to run into the lock, and a short timeout keeps those waits from
    // slowing the test.
    quick.busyTimeoutMs = 5;
    auto store = Open(quick);
    ASSERT_NE(store, nullptr);
    store->Set("PlayCount", 1);
    ASSERT_TRUE(store->Commit());

    RawDb other(file_);
    // In write-ahead-log mode a writer does not block readers, so the store can still read its
    // saved keys while its commits fail.
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock
    // The blocked frame holds a write, an erase and another write. A store that kept only the
    // final values and forgot the erase would later leave PlayCount in the file.
    store->Set("Item1", 3);
    store->DeleteAll();
    store->Set("Item2", 4);
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->Commit()) << "still locked";
    EXPECT_TRUE(store->HasPending());
    EXPECT_EQ(Contents(*store), (std::map<std::string, int32_t>{{"Item2", 4}}));
    EXPECT_EQ(other.Prefs(), (std::map<std::string, int32_t>{{"PlayCount", 1}}));
    store->Set("Item3", 5);  // the next frame writes more
    other.Exec("ROLLBACK");

    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPending());
    // The successful commit carries the held frame and the new one together: the erase removes
    // PlayCount and Item1 is gone, leaving Item2 and Item3.
    const std::map<std::string, int32_t> expected = {{"Item2", 4}, {"Item3", 5}};
    EXPECT_EQ(other.Prefs(), expected);
    store.reset();
    auto reopened = Open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Contents(*reopened), expected);
}

// Gives SQLite a small page limit, so that a large commit fails midway and has to be undone as a
// whole.
TEST_F(SqliteStore, AFullDiskRollsBackTheWholeFrame) {
    eng::SqlitePrefStoreOptions tiny;
    tiny.maxPageCount = 4;  // schema, table, key index and one page to grow into
    auto store = Open(tiny);
    ASSERT_NE(store, nullptr);
    store->Set("GameStart", 1);
    ASSERT_TRUE(store->Commit());

    // Many keys that fit into the first pages one by one, but not all together.
    for (int i = 0; i < 400; ++i) store->Set("UseItem" + std::string(80, 'x') + std::to_string(i), i);
    // The key text alone is about 36 KB (7 + 80 characters and up to 3 digits, 400 times), and the
    // key index holds it a second time. With pages of 4096 bytes the limit is 16 KB.
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::DiskFull) << store->Status().detail;
    EXPECT_TRUE(store->HasPending());
    // The rollback concerns the file only; the frame's writes stay pending and readable.
    EXPECT_EQ(store->Get("UseItem" + std::string(80, 'x') + "399"), 399);
    EXPECT_EQ(RawDb(file_).Prefs(), (std::map<std::string, int32_t>{{"GameStart", 1}})) << "no partial frame";

    // Another program may still append to the file: the store's limit is its own.
    store.reset();  // the closing commit fails the same way
    EXPECT_EQ(RawDb(file_).Prefs(), (std::map<std::string, int32_t>{{"GameStart", 1}}));
}

// One way of spoiling a save. The function gets the path where the save belongs and creates the
// file there.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool bytesKept;  // the moved file holds exactly what was there (not rewritten by SQLite)
};

// The fixed seed makes each run use the same bytes, so a failure can be repeated. Only the low 8
// bits of each generated number are kept.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// The temporary connection is closed before the function returns, so a following step works on a
// finished file with no lock on it.
void WithRaw(const fs::path& file, const std::string& sql) { RawDb(file).Exec(sql); }

// Covers files SQLite cannot read and sound databases whose tables do not have the expected shape.
// The header case joins SQLite's 16-byte signature, its closing NUL included, with 4080 bytes of
// noise, 4096 in all.
const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }, true},
        {"a text file", [](const fs::path& f) { WriteBytes(f, "PlayCount=3\nSound_enable=1\n"); }, true},
        {"sqlite header then garbage",
         [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3", 16) + RandomBytes(4080, 2)); }, true},
        {"value column of text",
         [](const fs::path& f) { WithRaw(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); }, false},
        {"key not the primary key",
         [](const fs::path& f) { WithRaw(f, "CREATE TABLE prefs(key TEXT, value INTEGER NOT NULL)"); }, false},
        {"wrong columns in a write-ahead-log file",
         [](const fs::path& f) {
             // The closing connection folds the log back in and removes it, leaving one file
             // marked for write-ahead logging. Merely inspecting such a file can create -wal and
             // -shm beside it, and the test insists that none of them end up next to the moved
             // file.
             WithRaw(f, "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)");
         },
         false},
        {"some other program's database",
         [](const fs::path& f) { WithRaw(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); }, false},
        {"cut in half",
         [](const fs::path& f) {
             // The recursive query counts from 1 to 2000 and saves one row per number, enough to
             // spread the table and its index over many pages.
             WithRaw(f,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO prefs SELECT 'HintSecondOpen_' || i, i FROM n");
             // The start of the file, with header and schema, survives, while later pages that the
             // tables refer to are gone. A check of the schema alone would not notice.
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         true},
    };
    return damages;
}

// For each kind of damage the open must succeed with an empty store, tell the user in one line,
// and keep the old file under a new name. The new file must then work like any other.
TEST_F(SqliteStore, ADamagedFileIsMovedAsideAndTheGameStartsFresh) {
    for (const auto& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        // Starts over in an empty folder, because a moved file left by the previous case would
        // push the next one to the name ending in -2.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        damage.make(file_);
        const std::string before = ReadBytes(file_);
        const fs::path moved = file_.string() + ".damaged-1";

        auto store = Open();
        ASSERT_NE(store, nullptr);
        // The space after the path matters: the moved name begins with the same path, so without
        // it the moved name alone would satisfy this check.
        EXPECT_NE(notice_.find(file_.string() + " "), std::string::npos) << notice_;
        EXPECT_NE(notice_.find(moved.string()), std::string::npos) << notice_;
        EXPECT_EQ(notice_.find('\n'), std::string::npos) << "one line";
        ASSERT_TRUE(fs::exists(moved));
        if (damage.bytesKept) {
            EXPECT_EQ(ReadBytes(moved), before);
        }
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(fs::exists(moved.string() + companion)) << companion << " the user never had";
        }
        EXPECT_TRUE(store->Keys().empty());

        store->Set("PlayCount", 1);
        ASSERT_TRUE(store->Commit());
        // Closed before reopening, so that the second open judges the fresh file as a new start of
        // the game would.
        store.reset();
        auto again = Open();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(notice_, "") << "the fresh file is sound";
        EXPECT_EQ(Contents(*again), (std::map<std::string, int32_t>{{"PlayCount", 1}}));
    }
}

// A sound file with a row or a column this game does not expect (a later version's, or an edit) is
// no damage: that row reads as not saved, and every other key, the file and its rows are kept.
TEST_F(SqliteStore, ARowOrColumnItCannotUseIsReadAsAbsentAndEverythingElseKept) {
    // Describes a table by its value column, one extra statement run after the good rows, and the
    // key that statement spoils, if it has one that can be asked for.
    struct Case {
        const char* name;
        const char* table;
        const char* odd;  // inserted beside the good rows
        const char* oddKey;
    };
    // SQLite's column types are preferences, not rules: in an INTEGER column 'many' stays text and
    // 2.5 stays a real number. 5000000000 is a valid 64-bit integer but lies above 2147483647, the
    // largest value a preference can hold.
    const Case cases[] = {
        {"value beyond 32 bits", "value INTEGER NOT NULL", "INSERT INTO prefs VALUES('PlayCount', 5000000000)",
         "PlayCount"},
        {"value that is text", "value INTEGER NOT NULL", "INSERT INTO prefs VALUES('PlayCount', 'many')", "PlayCount"},
        {"value that is a real number", "value INTEGER NOT NULL", "INSERT INTO prefs VALUES('PlayCount', 2.5)",
         "PlayCount"},
        {"null key", "value INTEGER NOT NULL", "INSERT INTO prefs VALUES(NULL, 1)", ""},
        {"key that is a blob", "value INTEGER NOT NULL", "INSERT INTO prefs VALUES(x'00ff', 1)", ""},
        {"extra column", "value INTEGER NOT NULL, stamp INTEGER", "UPDATE prefs SET stamp = 7", ""},
    };
    const std::map<std::string, int32_t> good = {{"GameStart", 1}, {"Item1", 5}, {"ItemCount", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        std::string sql = std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, ") + c.table + ");";
        // The inserts name their columns so that they also fit the table with the extra one, which
        // stays NULL until the odd statement fills it.
        for (const auto& [k, v] : good)
            sql += "INSERT INTO prefs(key, value) VALUES('" + k + "', " + std::to_string(v) + ");";
        WithRaw(file_, sql + c.odd);
        // Selects all columns, so the later comparison also notices a change to the odd row or the
        // extra column.
        const auto rowsBefore = RawDb(file_).Rows("SELECT * FROM prefs ORDER BY key");

        auto store = Open();
        EXPECT_EQ(notice_, "") << "not damaged";
        EXPECT_FALSE(fs::exists(file_.string() + ".damaged-1"));
        EXPECT_EQ(Contents(*store), good);
        if (*c.oddKey) {
            EXPECT_EQ(store->Get(c.oddKey), std::nullopt);
        }
        EXPECT_EQ(store->Status().problem, eng::SaveProblem::None);
        store.reset();
        EXPECT_EQ(RawDb(file_).Rows("SELECT * FROM prefs ORDER BY key"), rowsBefore) << "opening changes no row";

        store = Open();
        store->Set("GetItemRod", 1);
        // Writing the unusable key must replace its row, after which it reads as an ordinary saved
        // value.
        if (*c.oddKey) store->Set(c.oddKey, 3);
        ASSERT_TRUE(store->Commit()) << "the file is written as ever";
        store.reset();
        auto expected = good;
        expected["GetItemRod"] = 1;
        if (*c.oddKey) expected[c.oddKey] = 3;
        EXPECT_EQ(Contents(*Open()), expected);
    }
}

// With the first name taken, the damaged file has to become .damaged-2, leaving the older one as
// it was. Its log moves with it under a matching name, because SQLite finds a log by the
// database's file name.
TEST_F(SqliteStore, MovingAsideTakesTheNextFreeNameAndTheLogFilesAlong) {
    WriteBytes(fs::path(file_.string() + ".damaged-1"), "older");
    WriteBytes(file_, RandomBytes(4096, 3));
    WriteBytes(fs::path(file_.string() + "-wal"), RandomBytes(512, 4));
    // Kept before the open, since the fresh store may create a new log under the original name.
    const std::string wal = ReadBytes(file_.string() + "-wal");

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_NE(notice_.find(file_.string() + ".damaged-2"), std::string::npos) << notice_;
    EXPECT_EQ(ReadBytes(file_.string() + ".damaged-1"), "older");
    EXPECT_EQ(ReadBytes(file_.string() + ".damaged-2-wal"), wal);
    EXPECT_FALSE(fs::exists(file_.string() + ".damaged-2-shm")) << "only the log files it had";
    EXPECT_TRUE(store->Keys().empty());
}

// SQLite treats a file of zero length as a database with nothing in it yet, so it must not be
// reported or renamed.
TEST_F(SqliteStore, AnEmptyFileIsANewStoreNotADamagedOne) {
    WriteBytes(file_, "");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(notice_, "");
    EXPECT_FALSE(fs::exists(file_.string() + ".damaged-1"));
    store->Set("GameStart", 1);
    EXPECT_TRUE(store->Commit());
}

TEST_F(SqliteStore, AMissingFolderIsNotCreatedButSavingStartsOnceItExists) {
    // Points the fixture at a folder that does not exist; Open uses the new path.
    file_ = dir_ / "missing" / "prefs.sqlite";
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(notice_, "") << "nothing was damaged";
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::NoFolder) << store->Status().detail;
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    store->Set("GameStart", 1);
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(store->Get("GameStart"), 1) << "the game plays on with its writes";

    fs::create_directory(dir_ / "missing");
    // The store was opened without a file, so this commit has to open it first. It then saves both
    // the write made before the folder existed and this one.
    store->Set("Item1", 4);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::None);
    EXPECT_EQ(RawDb(file_).Prefs(), (std::map<std::string, int32_t>{{"GameStart", 1}, {"Item1", 4}}));
}

// The store must leave such a path alone instead of moving it aside like a damaged file, since it
// may belong to something else. CheckPrefsPath reports the same condition without opening a store.
TEST_F(SqliteStore, APathThatIsNotASaveFileIsNeverTouched) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Creating a file through a dangling link can create the link's target, and writing through a
    // link to a folder would land in that folder. The listings taken before and after would show
    // either.
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); }},
        {"a link to a folder",
         [](const fs::path& p) {
             fs::create_directory(p.parent_path() / "folder");
             fs::create_directory_symlink(p.parent_path() / "folder", p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.make(file_);
        std::vector<std::string> before;
        // The two listings are compared unsorted, which relies on an untouched folder being walked
        // in the same order twice.
        for (const auto& e : fs::recursive_directory_iterator(dir_)) before.push_back(e.path().string());
        EXPECT_NE(eng::CheckPrefsPath(file_.string()), "");

        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Status().problem, eng::SaveProblem::Unreadable);
        store->Set("GameStart", 1);
        EXPECT_FALSE(store->Commit());
        store.reset();
        std::vector<std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) after.push_back(e.path().string());
        EXPECT_EQ(after, before) << "nothing renamed, created or removed";
    }
    // A path where nothing exists yet is acceptable, because that is the normal first start.
    EXPECT_EQ(eng::CheckPrefsPath((dir_ / "not-yet").string()), "");
}

TEST_F(SqliteStore, AFileNameThatLooksLikeAUriIsJustAName) {
    const fs::path old = fs::current_path();
    // The name must be relative: behind a folder path it would no longer begin with "file:", and
    // SQLite would have no reason to take it for a URI. The working folder belongs to the whole
    // process, so it is put back below, after the store has closed.
    fs::current_path(dir_);
    // Read as a URI this would ask for a memory database with other locking, and nothing would be
    // kept under this name. The file must instead carry the whole string, from "file:" to "#x".
    const std::string odd = "file:odd.sqlite?mode=memory&vfs=unix-none#x";
    {
        std::string notice;
        auto store = eng::OpenSqlitePrefStore(odd, &notice);
        store->Set("PlayCount", 3);
        EXPECT_TRUE(store->Commit());
    }
    fs::current_path(old);
    EXPECT_TRUE(fs::is_regular_file(dir_ / odd));
    EXPECT_EQ(RawDb(dir_ / odd).Prefs(), (std::map<std::string, int32_t>{{"PlayCount", 3}}));
}

// ---- Small, full and read-only disks ------------------------------------------------------------------

const std::map<std::string, int32_t> kProgress = {{"GameStart", 1}, {"TutorialFinish", 1}, {"Item1", 5},
                                                  {"ItemCount", 1}, {"GetItemRod", 1},     {"PlayCount", 12}};

// The store is closed on return, so the progress is committed and no connection stays open. A
// failed assertion leaves only this helper, not the calling test.
void SaveProgress(const fs::path& file, const eng::SqlitePrefStoreOptions& options = {}) {
    std::string notice;
    auto store = eng::OpenSqlitePrefStore(file.string(), &notice, options);
    for (const auto& [k, v] : kProgress) store->Set(k, v);
    ASSERT_TRUE(store->Commit());
}

// Sorted, because directory iteration has no guaranteed order and listings are compared with each
// other.
std::vector<std::string> FolderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder on a disk of a given size: a real tmpfs where this process may mount one, otherwise
// (and always, for the second kind) SQLite files on a byte quota of the same size.
class SmallDisk : public ::testing::TestWithParam<const char*> {
protected:
    // 1,048,576 bytes, used both for the tmpfs size and for the quota.
    static constexpr int64_t kDiskBytes = 1 << 20;

    void SetUp() override {
        dir_ = MakeTempDir();
        tmpfs_ = std::string(GetParam()) == "tmpfs";
        if (tmpfs_) {
            const std::string size = "size=" + std::to_string(kDiskBytes);
            if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, size.c_str()) != 0) {
                // errno is saved at once, since the cleanup that follows may overwrite it before
                // the message is built.
                const int err = errno;
                fs::remove_all(dir_);
                // TearDown still runs after a skip in SetUp; the cleared path tells it that
                // nothing is left to unmount or delete.
                dir_.clear();
                GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(err) << ")";
            }
        } else {
            SmallDiskVfs::Get().Forget();
            SmallDiskVfs::Get().SetQuota(kDiskBytes);
            // This option is what puts the store's files under the quota; a store opened without
            // options_ would use the real disk unhindered.
            options_.vfs = SmallDiskVfs::kName;
        }
        file_ = dir_ / "prefs.sqlite";
    }
    void TearDown() override {
        if (dir_.empty()) return;
        // The unmount has to come before the folder is removed, because a mount point cannot be
        // deleted. MNT_DETACH lets it succeed even if a file on the disk is still open.
        if (tmpfs_)
            umount2(dir_.c_str(), MNT_DETACH);
        else
            SmallDiskVfs::Get().Forget();
        fs::remove_all(dir_);
    }
    // Takes the disk's room but about `bytes`.
    void LeaveFree(int64_t bytes) {
        if (!tmpfs_) {
            SmallDiskVfs::Get().SetFree(bytes);
            return;
        }
        // Writes blocks until the disk refuses one, then gives the requested room back by
        // shortening the filler.
        const int fd = open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        off_t written = 0;
        while (write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) written += 4096;
        // If 200 blocks (819200 bytes) went in and 8192 should stay free, the filler is cut to
        // 811008 bytes. A short final write is not counted and is cut off as well. If fewer bytes
        // were written than should be free, the filler becomes empty.
        ASSERT_EQ(ftruncate(fd, written > bytes ? written - bytes : 0), 0);
        close(fd);
    }
    // Undoes LeaveFree, by deleting the filler or by restoring the full quota.
    void MakeRoom() {
        if (tmpfs_)
            fs::remove(dir_ / "filler");
        else
            SmallDiskVfs::Get().SetQuota(kDiskBytes);
    }
    // A remount changes only the flags of the existing mount at this path, so source and type are
    // left null. On failure errno still holds the reason, which the callers print.
    bool Remount(bool readOnly) {
        return mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }
    // Counts the log and its index along with the database, because growth can show up in any of
    // them.
    int64_t BytesOnDisk() {
        int64_t total = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.is_regular_file()) total += static_cast<int64_t>(e.file_size());
        return total;
    }
    std::unique_ptr<PrefStore> Open() {
        notice_ = "unset";
        return eng::OpenSqlitePrefStore(file_.string(), &notice_, options_);
    }

    bool tmpfs_ = false;
    fs::path dir_, file_;
    eng::SqlitePrefStoreOptions options_;
    std::string notice_;
};

// Shows that the log is folded back into the database again and again; if it only grew, 2000
// commits could fill the small disk.
TEST_P(SmallDisk, SavingGoesOnForThousandsOfCommits) {
    auto store = Open();
    ASSERT_EQ(store->Status().problem, eng::SaveProblem::None) << store->Status().detail;
    // A whole game's worth of keys, three of them changed per save.
    std::vector<std::string> keys;
    for (int i = 0; i < 150; ++i) keys.push_back("UseItemSomethingInRoom" + std::to_string(i));
    int saved = 0;
    int64_t largest = 0;
    for (int commit = 0; commit < 2000; ++commit) {
        // Commit 0 changes keys 0, 53 and 106, commit 1 keys 7, 60 and 113. The step of 7 shares
        // no factor with 150, so over time the writes reach each key.
        for (int k = 0; k < 3; ++k) store->Set(keys[(commit * 7 + k * 53) % keys.size()], commit);
        saved += store->Commit() ? 1 : 0;
        // Measured after each commit to catch the peak, which a look at the end would miss if the
        // log had just shrunk.
        largest = std::max(largest, BytesOnDisk());
    }
    EXPECT_EQ(saved, 2000);
    EXPECT_LT(largest, 256 * 1024) << "the log stays small";
    auto expected = Contents(*store);
    store.reset();
    EXPECT_EQ(Contents(*Open()), expected);
}

// Opening in write-ahead-log mode needs space even for reading. The store must still deliver the
// saved keys, name the full disk as the problem, and not take it for damage.
TEST_P(SmallDisk, AFullDiskAtTheStartKeepsTheProgressAndSavesOnceThereIsRoom) {
    SaveProgress(file_, options_);
    LeaveFree(8 * 1024);  // less than the log's index needs
    auto store = Open();
    EXPECT_EQ(notice_, "") << "nothing was damaged";
    EXPECT_EQ(Contents(*store), kProgress) << "the saved progress is there";
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::DiskFull) << store->Status().detail;
    store->Set("GetItemKey", 1);
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->Commit()) << "still full";
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::DiskFull) << store->Status().detail;
    for (const auto& name : FolderListing(dir_)) EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;

    MakeRoom();
    // No new write is made here: the GetItemKey write that failed twice must still be pending and
    // be saved by this retry.
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::None);
    store.reset();
    auto expected = kProgress;
    expected["GetItemKey"] = 1;
    EXPECT_EQ(Contents(*Open()), expected);
}

TEST_P(SmallDisk, ADiskThatFillsDuringPlayKeepsTheFramesAndSavesThemLater) {
    auto store = Open();
    store->Set("GameStart", 1);
    ASSERT_TRUE(store->Commit());
    LeaveFree(0);
    int failed = 0;
    for (int i = 0; i < 40; ++i) {
        store->Set("Item" + std::to_string(i % 6 + 1), i);
        // New keys of over 200 characters force the file or its log to grow, while the Item keys
        // mostly rewrite rows.
        store->Set("UseItem" + std::string(200, 'x') + std::to_string(i), 1);
        failed += store->Commit() ? 0 : 1;
    }
    // Early commits may still fit into space already allocated, so the test does not say how many
    // fail. The status is read after the last frame, so the disk must still count as full then.
    EXPECT_GT(failed, 0);
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::DiskFull) << store->Status().detail;
    MakeRoom();
    store->Set("GameStart", 1);
    EXPECT_TRUE(store->Commit());
    // The store's own view after the commit is the expectation; the reopened file must match it,
    // frames from the failed commits included.
    auto expected = Contents(*store);
    store.reset();
    EXPECT_EQ(Contents(*Open()), expected);
}

// Only a real disk can be made read-only as a whole.
class RealSmallDisk : public SmallDisk {};

TEST_P(RealSmallDisk, AReadOnlyDiskIsReadAndWrittenAgainOnceItMayBe) {
    // Closes its store before returning. A disk cannot be remounted read-only while a file on it
    // is open for writing.
    SaveProgress(file_);
    const auto listing = FolderListing(dir_);
    ASSERT_TRUE(Remount(true)) << std::strerror(errno);
    auto store = Open();
    EXPECT_EQ(notice_, "");
    EXPECT_EQ(Contents(*store), kProgress);
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::ReadOnly) << store->Status().detail;
    store->Set("GetItemKey", 1);
    EXPECT_FALSE(store->Commit());
    ASSERT_TRUE(Remount(false)) << std::strerror(errno);
    // Compared after the disk is writable again but before the next commit, to show that the
    // read-only phase left no extra file and moved none.
    EXPECT_EQ(FolderListing(dir_), listing);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->Status().problem, eng::SaveProblem::None);
    store.reset();
    auto expected = kProgress;
    expected["GetItemKey"] = 1;
    EXPECT_EQ(Contents(*Open()), expected);
}

INSTANTIATE_TEST_SUITE_P(Disks, SmallDisk, ::testing::Values("tmpfs", "quota"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Disks, RealSmallDisk, ::testing::Values("tmpfs"),
                         [](const auto& info) { return std::string(info.param); });

// Runs `body` as a user the files do not belong to: as root (who may write anything) in a child
// process under the "nobody" account; otherwise right here. False when the body failed.
bool AsAnotherUser(const std::function<void()>& body) {
    // An ordinary user is already bound by the file permissions the test sets. HasFailure covers
    // the whole current test, so an earlier failure also makes this return false.
    if (geteuid() != 0) {
        body();
        return !::testing::Test::HasFailure();
    }
    // Output still buffered at the fork would exist in both processes and be printed twice.
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        body();
        fflush(nullptr);
        // Failures recorded in the child stay in its own memory, so the exit code carries the
        // verdict to the parent. _exit skips the cleanup of objects copied from the parent, hence
        // the explicit flush before it.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal did not exit normally and counts as failed, as does code 3 for a
    // user change that did not work.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two separate obstacles: a file that may not be written in a folder that may, and a folder that
// may not be written. In both the progress must be readable and the problem reported as ReadOnly.
TEST_F(SqliteStore, AReadOnlyFileOrFolderIsReadAndNeverMovedAside) {
    struct Case {
        const char* name;
        bool folderWritable;
    };
    for (const Case c : {Case{"read-only file", true}, Case{"read-only folder", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // The other user needs read and search rights on the folder, or the save could not be
        // reached at all.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // An odd name: the read-only fallback builds a URI from it.
        file_ = dir_ / "セーブ #1 100%?.sqlite";
        SaveProgress(file_);
        const bool root = geteuid() == 0;
        if (root) {
            // The file stays root's and read-only to others; the folder may be given to them.
            if (c.folderWritable) {
                // 65534 is the user AsAnotherUser switches to, so the child may create files here
                // although the save itself belongs to root.
                ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
            }
        } else {
            // As the owner, the process has to take its own write permission away. The file is
            // changed before the folder, while the folder is still open to it.
            fs::permissions(file_, fs::perms::owner_read);
            if (!c.folderWritable) fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        }
        const auto listing = FolderListing(dir_);
        EXPECT_TRUE(AsAnotherUser([&] {
            std::string notice;
            auto store = eng::OpenSqlitePrefStore(file_.string(), &notice);
            EXPECT_EQ(notice, "") << "nothing was damaged";
            EXPECT_EQ(Contents(*store), kProgress) << "the saved progress is there";
            EXPECT_EQ(store->Status().problem, eng::SaveProblem::ReadOnly) << store->Status().detail;
            store->Set("GetItemKey", 1);
            EXPECT_FALSE(store->Commit());
            EXPECT_EQ(store->Get("GetItemKey"), 1) << "the game plays on";
        }));
        // Permissions are given back before the checks, so that the raw connection can open the
        // file and the folder can later be deleted.
        fs::permissions(dir_, fs::perms::owner_all);
        if (!root) fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        auto listingAfter = FolderListing(dir_);
        // Reading a write-ahead-log database may leave its companion files in a writable folder.
        // These are ignored; a renamed save would still show.
        listingAfter.erase(
            std::remove_if(listingAfter.begin(), listingAfter.end(),
                           [](const std::string& n) { return n.ends_with("-wal") || n.ends_with("-shm"); }),
            listingAfter.end());
        EXPECT_EQ(listingAfter, listing) << "nothing moved aside";
        EXPECT_EQ(RawDb(file_).Prefs(), kProgress);
    }
}

// Another game holds the save: its progress is read, the file and its log are never written nor moved
// aside (damaged or not), and what this copy plays stays in memory without keeping the window awake.
TEST_F(SqliteStore, ASaveHeldByAnotherGameIsOnlyRead) {
    eng::SqlitePrefStoreOptions held;
    held.heldElsewhere = true;
    struct Case {
        const char* name;
        std::function<void()> make;
        std::map<std::string, int32_t> read;
    };
    const Case cases[] = {
        {"saved progress, the other game's store open", [&] { SaveProgress(file_); }, kProgress},
        {"no file yet", [] {}, {}},
        {"a damaged file", [&] { WriteBytes(file_, RandomBytes(8192, 3)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.make();
        // The other game, still running, with a frame in its log.
        std::unique_ptr<PrefStore> other;
        // Only the case with saved progress has a second live store. PlayCount is set to the 12 it
        // already has, so the other game is active while the expected contents stay kProgress.
        if (c.read == kProgress) {
            other = Open();
            other->Set("PlayCount", 12);
            ASSERT_TRUE(other->Commit());
        }
        // Names, database bytes and log bytes are recorded while the other store is open, so a
        // write by the held store to either file would be noticed.
        const auto listing = FolderListing(dir_);
        const std::string bytes = fs::exists(file_) ? ReadBytes(file_) : "";
        const std::string log = fs::exists(file_.string() + "-wal") ? ReadBytes(file_.string() + "-wal") : "";

        auto store = Open(held);
        EXPECT_EQ(Contents(*store), c.read);
        EXPECT_EQ(store->Status().problem, eng::SaveProblem::AlreadyRunning) << store->Status().detail;
        store->Set("GetItemKey", 1);
        // The erase hides the other game's progress and this store's earlier GetItemKey, but only
        // in this store's memory.
        store->DeleteAll();
        store->Set("PlayCount", 99);
        EXPECT_FALSE(store->Commit()) << "nothing is saved";
        // Differs from the other failures, where pending writes are kept for another try: here
        // they count as done once they are in memory.
        EXPECT_FALSE(store->HasPending()) << "nothing left to retry: the window may sleep";
        EXPECT_EQ(store->Get("PlayCount"), 99) << "the game plays on";
        EXPECT_EQ(store->Get("GetItemKey"), std::nullopt);
        // Closing normally commits what is left; the comparisons after it show that this store
        // writes nothing even then.
        store.reset();

        EXPECT_EQ(FolderListing(dir_), listing);
        EXPECT_EQ(fs::exists(file_) ? ReadBytes(file_) : "", bytes);
        EXPECT_EQ(fs::exists(file_.string() + "-wal") ? ReadBytes(file_.string() + "-wal") : "", log);
        if (other) {
            EXPECT_EQ(Contents(*other), kProgress);
            other->Set("ItemCount", 2);
            EXPECT_TRUE(other->Commit()) << "the other game saves on";
        }
    }
}

// Where SQLite alone would say "cannot open", the player is told the real reason.
TEST_F(SqliteStore, APathTooLongOrAFolderThatMayNotBeWrittenIsNamedAsSuch) {
    // 307 characters in a single name, more than the 255 bytes common file systems allow for one.
    const std::string longName = std::string(300, 'n') + ".sqlite";
    // Here each name is short and the total is the trouble. Steps of 101 characters end between
    // 600 and 700, past the 512 bytes of SQLite's Unix file layer but well below Linux's own path
    // limit, so the folders can be created.
    std::string deep = dir_.string();
    while (deep.size() < 600) deep += "/" + std::string(100, 'd');
    fs::create_directories(deep);
    for (const std::string& path : {(dir_ / longName).string(), deep + "/prefs.sqlite"}) {
        SCOPED_TRACE(path.size());
        std::string notice;
        auto store = eng::OpenSqlitePrefStore(path, &notice);
        store->Set("PlayCount", 1);
        EXPECT_FALSE(store->Commit());
        EXPECT_EQ(store->Status().problem, eng::SaveProblem::PathTooLong) << store->Status().detail;
    }
    // A folder that exists but may not be written, with no save in it yet.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const fs::path readOnly = dir_ / "read-only";
    fs::create_directory(readOnly);
    // Reading and entering are allowed, writing is not, so the missing save cannot be created. The
    // status must say ReadOnly rather than NoFolder.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(AsAnotherUser([&] {
        // A caller that does not want the notice may pass null.
        auto store = eng::OpenSqlitePrefStore((readOnly / "prefs.sqlite").string(), nullptr);
        EXPECT_EQ(store->Status().problem, eng::SaveProblem::ReadOnly) << store->Status().detail;
    }));
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(readOnly / "prefs.sqlite"));
}

TEST(DefaultPrefsFile, LivesInTheUserDataFolder) {
    const fs::path home = MakeTempDir();
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because changing the environment can invalidate the pointer from getenv. Afterwards
    // old only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string file = eng::DefaultPrefsFile("some-studio", "some-game");
    // Restored before the checks, so that even a failing one leaves the environment as it was for
    // later tests.
    old ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(file, (home / "some-studio" / "some-game" / "prefs.sqlite").string());
    // Unlike opening a store, asking for the default path creates the folders that lead to it.
    EXPECT_TRUE(fs::is_directory(home / "some-studio" / "some-game"));
    fs::remove_all(home);
}

// Without a usable HOME the user's home comes from the password database; without that either there
// is no save file at all (never one in the working folder). Run in a child: it changes the
// environment, and as root it becomes a user whose home does not exist.
TEST(DefaultPrefsFile, WithoutAUsableHomeTheUsersEntryDecidesAndNeverTheWorkingFolder) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        unsetenv("XDG_DATA_HOME");
        // Assertions failing in the child would not reach the parent, so the results are gathered
        // here and returned as the exit code.
        bool ok = true;
        const passwd* me = getpwuid(getuid());
        // HOME is tried unset, empty, relative and absolute but nonexistent; each must lead to the
        // password entry. The cast gives the list one element type, which a bare nullptr would
        // prevent.
        for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home", "/no/such/home"}) {
            home ? setenv("HOME", home, 1) : unsetenv("HOME");
            const std::string expected = me && fs::is_directory(me->pw_dir) ? std::string(me->pw_dir) : "";
            ok = ok && eng::UserHomeFolder() == expected;
        }
        // As a user whose entry names no folder: nowhere to save.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // Looks the user up again after the possible change. me is not used from here on, since
        // getpwuid may reuse the storage it points to.
        const passwd* nobody = getpwuid(getuid());
        if (nobody && fs::is_directory(nobody->pw_dir)) _exit(4);  // cannot be tried as this user
        unsetenv("HOME");
        std::string why;
        const std::string file = eng::DefaultPrefsFile("some-studio", "some-game", &why);
        // The reason matters as much as the empty path, because it is what can be shown to a
        // player whose game has nowhere to save.
        ok = ok && eng::UserHomeFolder().empty() && file.empty() && why.find("no home folder") != std::string::npos;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child cannot skip the test itself, so it exits with 4 and the parent does it. Other
    // codes are 0 for success, 1 for a wrong answer and 3 for a failed change of user.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 4) GTEST_SKIP() << "this user's entry names a folder";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
