#pragma once
// The preference store: a persistent map from text keys to 32-bit signed integers.
// Writes are buffered and reach the backing store together at the end of a frame (Commit), so a
// frame's changes are saved all or not at all. Single-threaded: the main thread owns the store.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Why progress cannot be saved right now. Only a file SQLite calls "not a database" or "corrupt" is
// damaged (and moved aside when opened); everything here leaves the file as it is.
enum class SaveProblem {
    None,
    DiskFull,        // no room left on the disk; saving resumes once there is
    ReadOnly,        // the file, its folder or the disk may not be written
    NoFolder,        // the save file's folder does not exist
    InUse,           // another program holds the file
    AlreadyRunning,  // another copy of the game plays on this save: this one never writes to it
    PathTooLong,     // the save file's path is too long for the file system
    NoSaveFolder,    // no user folder to keep a save in: progress lives in memory only
    Unreadable,      // the file cannot be read (or is damaged and cannot be moved aside): never written to
    StorageRefused,  // the platform's own storage does not keep the save (a browser's private window, its quota)
    DiskError,       // any other input/output error
};
struct SaveStatus {
    SaveProblem problem = SaveProblem::None;
    std::string detail;  // the system's or SQLite's own words, for the log
    bool operator==(const SaveStatus&) const = default;
};
const char* SaveProblemName(SaveProblem problem);

class PrefStore {  // key -> 32-bit signed integer
public:
    virtual ~PrefStore() = default;
    virtual std::optional<int32_t> Get(const std::string& key) const = 0;  // sees pending writes
    virtual void Set(const std::string& key, int32_t value) = 0;           // buffered until Commit
    virtual void DeleteAll() = 0;                                          // buffered too, ordered with Sets
    // End of frame: all writes since the last commit in ONE transaction. False on failure (e.g. disk
    // full): logged, kept pending, retried by the next Commit.
    virtual bool Commit() = 0;
    virtual bool HasPending() const = 0;
    virtual std::vector<std::string> Keys() const = 0;  // sorted; for tests and tools
    // Whether the last commit (before any, the opening) could write; None while saving works.
    virtual SaveStatus Status() const { return {}; }
};

// The writes of one frame, folded: a DeleteAll drops the Sets before it, a later Set of a key
// replaces an earlier one. Applying deleteAll first and then sets reproduces the call order.
class PendingPrefWrites {
public:
    void Set(const std::string& key, int32_t value) { sets_[key] = value; }
    void DeleteAll() {
        sets_.clear();
        deleteAll_ = true;
    }
    bool Empty() const { return !deleteAll_ && sets_.empty(); }
    void Clear() {
        sets_.clear();
        deleteAll_ = false;
    }
    bool deleteAll() const { return deleteAll_; }
    const std::map<std::string, int32_t>& sets() const { return sets_; }

    // The value `key` will have after these writes, given its committed value.
    std::optional<int32_t> Overlay(const std::string& key, std::optional<int32_t> committed) const;
    void ApplyTo(std::map<std::string, int32_t>& committed) const;
    std::vector<std::string> KeysOver(const std::map<std::string, int32_t>& committed) const;

private:
    std::map<std::string, int32_t> sets_;
    bool deleteAll_ = false;
};

// Kept in memory only; Commit always succeeds. For tests, and for a game with nowhere to save
// (`status` then says why, for the player).
std::unique_ptr<PrefStore> MakeMemoryPrefStore(SaveStatus status = {});

struct SqlitePrefStoreOptions {
    // How long a commit waits for another connection's write lock before it fails (and is retried
    // next frame). Kept short: the wait stalls the frame.
    int busyTimeoutMs = 50;
    // The file alone holds every commit (a rollback journal, gone at each commit's end) instead of
    // a write-ahead log beside it: for a file system that is copied to storage file by file (the
    // web page's), where a log and its file copied at different moments would not agree.
    bool rollbackJournal = false;
    // Upper bound on the file's size in database pages; 0 keeps SQLite's own limit. A commit that
    // would grow past it fails as on a full disk.
    int64_t maxPageCount = 0;
    // The SQLite VFS to open the file with (nullptr: the system's). Tests put a small disk here.
    const char* vfs = nullptr;
    // Another game holds the save (see SaveLock.h): the file is only read, never written nor moved
    // aside, and Status() says AlreadyRunning.
    bool heldElsewhere = false;
};

// Opens (creating) the SQLite store; never nullptr.
// - A damaged file (SQLite: not a database, or corrupt; or not our table) is moved aside to
//   "<file>.damaged-<n>" with the log files it had, and a fresh store created; *notice then gets a
//   one-line message naming both files (also logged). Damage that cannot be moved aside is left alone:
//   the store plays on in memory and never writes (Status: Unreadable).
// - Any other failure (full disk, read-only file, folder or disk, missing folder, I/O error) is not
//   damage: the file is read read-only where it can be, its progress kept, and every commit tries to
//   write again; Status() says why it cannot. A file that cannot be read at all is never written.
// - A path that is a folder, or a link to nothing, is never touched (Status: Unreadable).
// `notice` may be null; it is cleared when there is nothing to report.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& file, std::string* notice);
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& file, std::string* notice,
                                               const SqlitePrefStoreOptions& options);

// Empty when `file` may be used as a save file (a file, or nothing yet); otherwise why not (it is a
// folder, a link to nothing, or something else that is not a file).
std::string CheckPrefsPath(const std::string& file);

// "prefs.sqlite" in the user's data folder for this organisation and application (made when missing).
// Empty, with the reason in *why, when there is no user folder to keep it in (never the working
// folder).
std::string DefaultPrefsFile(const std::string& organisation, const std::string& application,
                             std::string* why = nullptr);

}  // namespace eng
