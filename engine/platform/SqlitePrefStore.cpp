// The preference store on an SQLite file: table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
// in WAL mode with synchronous=NORMAL, so an end-of-frame commit appends to the log without waiting
// for the disk, and a crash loses at most the last frames, never half of one.
#include <SDL.h>
#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/platform/PrefStore.h"
#include "engine/platform/UserHome.h"

namespace eng {

const char* SaveProblemName(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::None: return "saving works";
        case SaveProblem::DiskFull: return "the disk is full";
        case SaveProblem::ReadOnly: return "the save file or its folder is read-only";
        case SaveProblem::NoFolder: return "the save folder does not exist";
        case SaveProblem::InUse: return "another program is using the save file";
        case SaveProblem::AlreadyRunning: return "the game is already running on this save";
        case SaveProblem::PathTooLong: return "the save file's path is too long for the file system";
        case SaveProblem::NoSaveFolder: return "there is no user folder to keep a save in";
        case SaveProblem::Unreadable: return "the save file cannot be read";
        case SaveProblem::StorageRefused: return "the browser's storage does not keep the save";
        case SaveProblem::DiskError: return "the disk reports an error";
    }
    return "unknown";
}

namespace {

namespace fs = std::filesystem;

void Log(const std::string& message) { SDL_Log("%s", message.c_str()); }

// The log stays small, so the store goes on saving on a nearly full disk: folded back into the file
// every few commits and cut back to this size on disk. The store itself is a few pages.
constexpr int kCheckpointPages = 16;
constexpr int kLogSizeLimitBytes = 64 * 1024;

class Stmt {
public:
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { Reset(); }
    void Reset() {
        sqlite3_finalize(s_);
        s_ = nullptr;
    }
    sqlite3_stmt* get() const { return s_; }
    sqlite3_stmt** out() { return &s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

// Why opening or writing failed, and whether the file itself is to blame.
struct Failure {
    bool damaged = false;
    SaveStatus status;  // when not damaged
    std::string reason;
};

// Only SQLite's own verdict on the bytes means damage; everything else is the disk or the system.
SaveStatus Classify(int rc, int sysErrno, const std::string& detail) {
    SaveStatus s;
    s.detail = detail;
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT) {
        s.problem = SaveProblem::DiskFull;
    } else if (sysErrno == ENAMETOOLONG) {
        s.problem = SaveProblem::PathTooLong;
    } else if (primary == SQLITE_READONLY || primary == SQLITE_PERM || sysErrno == EROFS || sysErrno == EACCES ||
               sysErrno == EPERM) {
        s.problem = SaveProblem::ReadOnly;
    } else if (primary == SQLITE_CANTOPEN && sysErrno == ENOENT) {
        s.problem = SaveProblem::NoFolder;
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        s.problem = SaveProblem::InUse;
    } else {
        s.problem = SaveProblem::DiskError;
    }
    return s;
}

bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

enum class Access { ReadWrite, ReadOnly, Immutable };

// "file:" URI of an absolute path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::string& absolute) {
    std::string uri = "file:";
    for (unsigned char c : absolute) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}

// One SQLite connection to the file, checked to hold our table, with the statements of a commit.
class Connection {
public:
    ~Connection() {
        for (Stmt* stmt : {&upsert_, &deleteAll_, &begin_, &commit_, &rollback_}) stmt->Reset();
        sqlite3_close_v2(db_);
    }

    // Opens and checks the file and reads every row into *values. nullptr on failure (*failure).
    static std::unique_ptr<Connection> Open(const std::string& file, Access access,
                                            const SqlitePrefStoreOptions& options,
                                            std::map<std::string, int32_t>* values, Failure* failure) {
        std::unique_ptr<Connection> c(new Connection());
        if (!c->Init(file, access, options, values, failure)) return nullptr;
        return c;
    }

    // The frame's writes in one transaction. False with *failure on any error (rolled back).
    bool Write(const PendingPrefWrites& pending, Failure* failure) {
        bool ok = Run(begin_, failure);
        if (ok && pending.deleteAll()) ok = Run(deleteAll_, failure);
        for (auto it = pending.sets().begin(); ok && it != pending.sets().end(); ++it) {
            ok = BindKey(it->first, failure) && sqlite3_bind_int(upsert_.get(), 2, it->second) == SQLITE_OK &&
                 Run(upsert_, failure);
            sqlite3_clear_bindings(upsert_.get());
        }
        if (ok) ok = Run(commit_, failure);
        // Some errors (full disk, I/O) end the transaction by themselves; others leave it open.
        if (!ok && !sqlite3_get_autocommit(db_)) Run(rollback_, nullptr);
        return ok;
    }

private:
    Connection() = default;

    bool Fail(Failure* failure, int rc) {
        failure->reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        failure->damaged = IsDamage(rc);
        failure->status = Classify(rc, db_ ? sqlite3_system_errno(db_) : 0, failure->reason);
        return false;
    }
    static bool Damaged(Failure* failure, std::string reason) {
        failure->damaged = true;
        failure->reason = std::move(reason);
        return false;
    }

    int Prepare(const char* sql, Stmt* stmt) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt->out(), nullptr);
    }

    // One row of text from a PRAGMA that answers with one (quick_check, journal_mode).
    int PragmaText(const char* sql, std::string* first, int* rows) {
        Stmt stmt;
        int rc = Prepare(sql, &stmt);
        if (rc != SQLITE_OK) return rc;
        *rows = 0;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            if ((*rows)++ == 0) {
                const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
                *first = text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    bool Init(const std::string& file, Access access, const SqlitePrefStoreOptions& options,
              std::map<std::string, int32_t>* values, Failure* failure) {
        // An absolute path never reads as a "file:" URI; the read-only fallbacks build their own.
        std::error_code ec;
        const std::string absolute = fs::absolute(file, ec).string();
        std::string name = ec ? file : absolute;
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (access != Access::ReadWrite) {
            flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = FileUri(name) + (access == Access::Immutable ? "?immutable=1" : "");
        }
        if (const sqlite3_vfs* vfs = sqlite3_vfs_find(options.vfs); vfs && absolute.size() >= size_t(vfs->mxPathname)) {
            failure->reason = "the path is longer than the " + std::to_string(vfs->mxPathname) + " bytes SQLite takes";
            failure->status = {SaveProblem::PathTooLong, failure->reason};
            return false;
        }
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, options.vfs);
        if (rc != SQLITE_OK) {
            Fail(failure, rc);
            // SQLite tries a file it may not create once more for reading, which then is not there:
            // the folder is read-only, not missing.
            std::error_code folderError;
            const fs::path folder = fs::path(ec ? file : absolute).parent_path();
            if (failure->status.problem == SaveProblem::NoFolder && fs::is_directory(folder, folderError)) {
                failure->status.problem = SaveProblem::ReadOnly;
            }
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        // SQLite quietly falls back to reading a file it may not write; that is no writer.
        if (access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
            failure->reason = "the file or its disk is read-only";
            failure->status = {SaveProblem::ReadOnly, failure->reason};
            return false;
        }
        sqlite3_busy_timeout(db_, options.busyTimeoutMs);
        // Until the file is known to be ours, closing must neither fold its log into it nor delete the
        // log: a damaged file is moved aside as it was found.
        SetKeepLogOnClose(true);

        std::string check;
        int rows = 0;
        if ((rc = PragmaText("PRAGMA quick_check", &check, &rows)) != SQLITE_OK) return Fail(failure, rc);
        if (rows != 1 || check != "ok") return Damaged(failure, "integrity check: " + check);

        bool hasTable = false;
        if (!CheckSchema(failure, &hasTable)) return false;
        values->clear();
        if (hasTable && !LoadValues(values, failure)) return false;
        if (access != Access::ReadWrite) return true;

        std::string mode;
        const char* const want = options.rollbackJournal ? "delete" : "wal";
        if ((rc = PragmaText(options.rollbackJournal ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL", &mode,
                             &rows)) != SQLITE_OK)
            return Fail(failure, rc);
        if (mode != want) {
            failure->status = {SaveProblem::DiskError,
                               std::string("cannot use journal mode ") + want + " (journal mode " + mode + ")"};
            failure->reason = failure->status.detail;
            return false;
        }
        const std::string setup =
            options.rollbackJournal
                ? std::string("PRAGMA synchronous=NORMAL;")
                : "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                      "; PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimitBytes) + ";";
        if ((rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return Fail(failure, rc);
        if (options.maxPageCount > 0) {
            std::string pages;
            std::string sql = "PRAGMA max_page_count=" + std::to_string(options.maxPageCount);
            if ((rc = PragmaText(sql.c_str(), &pages, &rows)) != SQLITE_OK) return Fail(failure, rc);
        }
        if (!hasTable) {
            rc = sqlite3_exec(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr, nullptr,
                              nullptr);
            if (rc != SQLITE_OK) return Fail(failure, rc);
        }
        if ((rc = Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          &upsert_)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM prefs", &deleteAll_)) != SQLITE_OK ||
            (rc = Prepare("BEGIN IMMEDIATE", &begin_)) != SQLITE_OK ||
            (rc = Prepare("COMMIT", &commit_)) != SQLITE_OK || (rc = Prepare("ROLLBACK", &rollback_)) != SQLITE_OK) {
            return Fail(failure, rc);
        }
        SetKeepLogOnClose(false);
        return true;
    }

    void SetKeepLogOnClose(bool keep) {
        int persist = keep ? 1 : 0;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
    }

    // The file must hold exactly our table, or nothing at all (a new or empty file).
    bool CheckSchema(Failure* failure, bool* hasTable) {
        Stmt objects;
        int rc = Prepare("SELECT count(*) FROM sqlite_schema", &objects);
        if (rc != SQLITE_OK) return Fail(failure, rc);
        if ((rc = sqlite3_step(objects.get())) != SQLITE_ROW) return Fail(failure, rc);
        const int64_t objectCount = sqlite3_column_int64(objects.get(), 0);

        struct Column {
            const char* name;
            const char* type;
            int notNull;
            int pk;
        };
        static constexpr Column kExpected[] = {{"key", "TEXT", 0, 1}, {"value", "INTEGER", 1, 0}};
        Stmt info;
        if ((rc = Prepare("PRAGMA table_info(prefs)", &info)) != SQLITE_OK) return Fail(failure, rc);
        size_t count = 0;
        bool shapeOk = true;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            if (count < std::size(kExpected)) {
                const Column& want = kExpected[count];
                auto text = [&](int col) {
                    const unsigned char* t = sqlite3_column_text(info.get(), col);
                    return std::string(t ? reinterpret_cast<const char*>(t) : "");
                };
                shapeOk = shapeOk && text(1) == want.name && sqlite3_stricmp(text(2).c_str(), want.type) == 0 &&
                          sqlite3_column_int(info.get(), 3) == want.notNull &&
                          sqlite3_column_int(info.get(), 5) == want.pk;
            }
            ++count;
        }
        if (rc != SQLITE_DONE) return Fail(failure, rc);
        if (count == 0) {
            if (objectCount > 0) return Damaged(failure, "holds other tables and no prefs table");
            *hasTable = false;
            return true;
        }
        // Columns after ours (a later version's) are left alone; rows keep them as they are.
        if (!shapeOk || count < std::size(kExpected)) return Damaged(failure, "prefs table has the wrong columns");
        *hasTable = true;
        return true;
    }

    bool LoadValues(std::map<std::string, int32_t>* values, Failure* failure) {
        Stmt select;
        int rc = Prepare("SELECT key, value FROM prefs", &select);
        if (rc != SQLITE_OK) return Fail(failure, rc);
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            // A row this game cannot use reads as absent, as an unknown value does; the file and every
            // other row are sound. The row stays in the file until the key is written again.
            const bool textKey = sqlite3_column_type(s, 0) == SQLITE_TEXT;
            std::string key;
            if (textKey) {
                key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                           static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            }
            const int64_t value = sqlite3_column_int64(s, 1);
            if (!textKey || sqlite3_column_type(s, 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
                const unsigned char* shown = sqlite3_column_text(s, 1);
                Log("Saved value of " + (textKey ? "key " + key : std::string("a key that is not text")) + " (" +
                    (shown ? reinterpret_cast<const char*>(shown) : "NULL") +
                    ") is not a 32-bit whole number: it reads as not saved");
                continue;
            }
            (*values)[std::move(key)] = static_cast<int32_t>(value);
        }
        return rc == SQLITE_DONE || Fail(failure, rc);
    }

    bool BindKey(const std::string& key, Failure* failure) {
        if (key.size() > static_cast<size_t>(INT_MAX)) {
            failure->status = {SaveProblem::DiskError, "key too long"};
            failure->reason = failure->status.detail;
            return false;
        }
        // The key outlives the step, so SQLite need not copy it.
        const int rc = sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return rc == SQLITE_OK || Fail(failure, rc);
    }

    bool Run(const Stmt& stmt, Failure* failure) {
        const int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_DONE && failure) Fail(failure, rc);
        sqlite3_reset(stmt.get());
        return rc == SQLITE_DONE;
    }

    sqlite3* db_ = nullptr;
    Stmt upsert_, deleteAll_, begin_, commit_, rollback_;
};

class SqlitePrefStore final : public PrefStore {
public:
    // mayWrite false: the file could not be read, so nothing this run makes may replace it.
    SqlitePrefStore(std::string file, SqlitePrefStoreOptions options, std::unique_ptr<Connection> writer,
                    std::map<std::string, int32_t> values, SaveStatus status, bool mayWrite)
        : file_(std::move(file)),
          options_(options),
          writer_(std::move(writer)),
          values_(std::move(values)),
          status_(std::move(status)),
          mayWrite_(mayWrite) {}

    ~SqlitePrefStore() override {
        // Quit without a final end of frame: save what the last frame wrote.
        if (HasPending()) Commit();
    }

    std::optional<int32_t> Get(const std::string& key) const override {
        auto it = values_.find(key);
        return pending_.Overlay(key, it == values_.end() ? std::nullopt : std::optional<int32_t>(it->second));
    }
    void Set(const std::string& key, int32_t value) override { pending_.Set(key, value); }
    void DeleteAll() override { pending_.DeleteAll(); }
    bool HasPending() const override { return !pending_.Empty(); }
    std::vector<std::string> Keys() const override { return pending_.KeysOver(values_); }
    SaveStatus Status() const override { return status_; }

    bool Commit() override {
        if (pending_.Empty()) return true;
        if (!mayWrite_) {
            // Nothing will ever be written: the game plays on in memory (and the window may sleep).
            pending_.ApplyTo(values_);
            pending_.Clear();
            return false;
        }
        Failure failure;
        if (!writer_ && !Reconnect(&failure)) return Failed(failure);
        if (!writer_->Write(pending_, &failure)) return Failed(failure);
        pending_.ApplyTo(values_);
        pending_.Clear();
        if (failedCommits_ > 0) {
            Log("Saved progress to " + file_ + " again after " + std::to_string(failedCommits_) + " failed attempts");
            failedCommits_ = 0;
        }
        status_ = {};
        return true;
    }

private:
    // The file could not be written when it was opened: try again, with the same checks.
    bool Reconnect(Failure* failure) {
        std::map<std::string, int32_t> onDisk;
        auto writer = Connection::Open(file_, Access::ReadWrite, options_, &onDisk, failure);
        if (!writer) {
            if (failure->damaged) {
                // Never write over a file that turned out damaged; it stays as it is.
                failure->status = {SaveProblem::Unreadable, failure->reason};
                mayWrite_ = false;
            }
            return false;
        }
        writer_ = std::move(writer);
        values_ = std::move(onDisk);
        return true;
    }

    bool Failed(const Failure& failure) {
        status_ = failure.status;
        if (failedCommits_++ == 0) {
            Log("Could not save progress to " + file_ + " (" + failure.reason + "); keeping " +
                std::to_string(pending_.sets().size() + (pending_.deleteAll() ? 1 : 0)) +
                " changes and retrying every frame");
        }
        return false;
    }

    std::string file_;
    SqlitePrefStoreOptions options_;
    std::unique_ptr<Connection> writer_;     // nullptr while the file cannot be written
    std::map<std::string, int32_t> values_;  // the committed rows; reads never touch the file
    PendingPrefWrites pending_;
    SaveStatus status_;
    bool mayWrite_;
    int failedCommits_ = 0;
};

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves the file and its log files to "<file>.damaged-<n>" (n the first free number), so the damaged
// copy keeps its log beside it and the fresh store starts without one.
bool MoveAside(const std::string& file, std::string* moved, std::string* why) {
    for (int n = 1; n < 10000; ++n) {
        std::string target = file + ".damaged-" + std::to_string(n);
        bool taken = Exists(target);
        for (const char* companion : kCompanions) taken = taken || Exists(target + companion);
        if (taken) continue;
        std::error_code ec;
        fs::rename(file, target, ec);
        if (ec) {
            *why = ec.message();
            return false;
        }
        for (const char* companion : kCompanions) {
            if (!Exists(file + companion)) continue;
            fs::rename(file + companion, target + companion, ec);
            if (ec) fs::remove(file + companion, ec);
        }
        *moved = std::move(target);
        return true;
    }
    *why = "no free name";
    return false;
}

// Reads the file without writing anything beside it. Without a way to make the log's index (full
// disk, read-only folder) the file alone is read, which holds every commit when no log was left.
bool ReadOnly(const std::string& file, const SqlitePrefStoreOptions& options, bool hadLog,
              std::map<std::string, int32_t>* values, Failure* failure) {
    if (Connection::Open(file, Access::ReadOnly, options, values, failure)) return true;
    std::error_code ec;
    const bool logLeft = hadLog && fs::file_size(file + "-wal", ec) > 0 && !ec;
    if (failure->damaged || logLeft) return false;
    *failure = {};
    return Connection::Open(file, Access::Immutable, options, values, failure) != nullptr;
}

}  // namespace

std::string CheckPrefsPath(const std::string& file) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(file, ec);
    if (!fs::exists(link)) return "";
    const fs::file_status target = fs::status(file, ec);
    if (fs::is_symlink(link) && !fs::exists(target)) return file + " is a link to nothing";
    if (fs::is_directory(target)) return file + " is a folder, not a save file";
    if (!fs::is_regular_file(target)) return file + " is not a regular file";
    return "";
}

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& file, std::string* notice) {
    return OpenSqlitePrefStore(file, notice, SqlitePrefStoreOptions{});
}

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& file, std::string* notice,
                                               const SqlitePrefStoreOptions& options) {
    auto report = [&](std::string text) {
        Log(text);
        if (notice) *notice = std::move(text);
    };
    if (notice) notice->clear();
    // Plays on in memory and never writes: the file is left exactly as it is.
    auto handsOff = [&](SaveProblem problem, const std::string& why) {
        return std::make_unique<SqlitePrefStore>(file, options, nullptr, std::map<std::string, int32_t>{},
                                                 SaveStatus{problem, why}, false);
    };

    if (std::string why = CheckPrefsPath(file); !why.empty()) {
        report("Saved data " + why + "; it was left as it is and progress is not saved");
        return handsOff(SaveProblem::Unreadable, why);
    }
    const bool existed = Exists(file);
    bool hadCompanion[std::size(kCompanions)];
    for (size_t i = 0; i < std::size(kCompanions); ++i) hadCompanion[i] = Exists(file + kCompanions[i]);

    std::map<std::string, int32_t> values;
    Failure failure;
    if (options.heldElsewhere) {
        // The other game's progress as it stands now; whatever this one does stays in memory.
        const std::string why = "another copy of the game holds " + file;
        if (existed && !ReadOnly(file, options, hadCompanion[0], &values, &failure)) {
            Log("Saved data " + file + " cannot be read (" + failure.reason + "); this copy starts a new game");
            values.clear();
        }
        return std::make_unique<SqlitePrefStore>(file, options, nullptr, std::move(values),
                                                 SaveStatus{SaveProblem::AlreadyRunning, why}, false);
    }
    if (auto writer = Connection::Open(file, Access::ReadWrite, options, &values, &failure)) {
        return std::make_unique<SqlitePrefStore>(file, options, std::move(writer), std::move(values), SaveStatus{},
                                                 true);
    }

    if (!failure.damaged) {
        // The disk or the system, not the file: keep the saved progress and keep trying to write.
        const SaveStatus status = failure.status;
        if (status.problem == SaveProblem::InUse) {
            report("Saved data " + file + " is in use by another program (" + failure.reason +
                   "); it was left as it is and progress is not saved");
            return handsOff(SaveProblem::InUse, failure.reason);
        }
        Failure readFailure;
        if (existed && !ReadOnly(file, options, hadCompanion[0], &values, &readFailure)) {
            report("Saved data " + file + " cannot be read (" + readFailure.reason +
                   "); it was left as it is and progress is not saved");
            return handsOff(SaveProblem::Unreadable, readFailure.reason);
        }
        Log("Saved data " + file + " cannot be written (" + failure.reason + "); playing on with " +
            std::to_string(values.size()) + " saved values and retrying at every save");
        return std::make_unique<SqlitePrefStore>(file, options, nullptr, std::move(values), status, true);
    }

    // Damaged. The log files SQLite made while looking were never the user's: they do not go along.
    for (size_t i = 0; i < std::size(kCompanions); ++i) {
        std::error_code ec;
        if (!hadCompanion[i]) fs::remove(file + kCompanions[i], ec);
    }
    if (!existed) {
        report("Cannot create saved data " + file + " (" + failure.reason + ")");
        return handsOff(SaveProblem::Unreadable, failure.reason);
    }
    std::string moved, why;
    if (!MoveAside(file, &moved, &why)) {
        report("Saved data " + file + " is damaged (" + failure.reason + ") and could not be moved aside (" + why +
               "); it was left as it is and progress is not saved");
        return handsOff(SaveProblem::Unreadable, failure.reason);
    }
    Failure fresh;
    values.clear();
    auto writer = Connection::Open(file, Access::ReadWrite, options, &values, &fresh);
    report("Saved data " + file + " was damaged (" + failure.reason + "); it was moved to " + moved +
           " and the game starts fresh");
    if (!writer) {
        Log("A fresh save file " + file + " cannot be made yet (" + fresh.reason + "); retrying at every save");
        return std::make_unique<SqlitePrefStore>(
            file, options, nullptr, std::map<std::string, int32_t>{},
            fresh.damaged ? SaveStatus{SaveProblem::DiskError, fresh.reason} : fresh.status, true);
    }
    return std::make_unique<SqlitePrefStore>(file, options, std::move(writer), std::move(values), SaveStatus{}, true);
}

std::string DefaultPrefsFile(const std::string& organisation, const std::string& application, std::string* why) {
    std::string folder, reason;
#if defined(__linux__) && !defined(__ANDROID__)
    // Found here rather than by SDL, which takes HOME as it stands (unset: no folder; relative: one
    // under the working folder).
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        folder = (fs::path(xdg) / organisation / application).string();
    } else if (const std::string home = UserHomeFolder(); !home.empty()) {
        folder = (fs::path(home) / ".local" / "share" / organisation / application).string();
    } else {
        reason = "no home folder: HOME is unset or no folder, and so is the user's entry in the password database";
    }
    std::error_code ec;
    if (!folder.empty() && (fs::create_directories(folder, ec), ec)) {
        reason = "the user data folder " + folder + " cannot be made (" + ec.message() + ")";
        folder.clear();
    }
    if (!folder.empty()) folder += "/";
#else
    if (char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str())) {
        folder = pref;
        SDL_free(pref);
    } else {
        reason = std::string("no user data folder (") + SDL_GetError() + ")";
    }
#endif
    if (folder.empty()) {
        Log("Progress is not kept: " + reason);
        if (why) *why = reason;
        return "";
    }
    return folder + "prefs.sqlite";
}

}  // namespace eng
