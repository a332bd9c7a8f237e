// The preference store on an SQLite file: table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
// in WAL mode with synchronous=NORMAL, so an end-of-frame commit appends to the log without waiting
// for the disk, and a crash loses at most the last frames, never half of one.
#include <SDL.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/platform/PrefStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

void Log(const std::string& message) { SDL_Log("%s", message.c_str()); }

class Stmt {
public:
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    Stmt& operator=(Stmt&& other) noexcept {
        std::swap(s_, other.s_);
        return *this;
    }
    ~Stmt() { sqlite3_finalize(s_); }
    sqlite3_stmt* get() const { return s_; }
    sqlite3_stmt** out() { return &s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

// Why opening failed, and whether the file itself is to blame.
enum class OpenFailure { None, Damaged, Busy, Other };

struct OpenError {
    OpenFailure kind = OpenFailure::None;
    std::string reason;
};

OpenFailure Classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OpenFailure::Busy;  // another program holds the file; it is not damaged
    case SQLITE_NOMEM:
        return OpenFailure::Other;
    default:
        return OpenFailure::Damaged;
    }
}

class SqlitePrefStore final : public PrefStore {
public:
    ~SqlitePrefStore() override {
        // Quit without a final end of frame: save what the last frame wrote.
        if (db_ && HasPending()) Commit();
        upsert_ = Stmt();
        deleteAll_ = Stmt();
        begin_ = Stmt();
        commit_ = Stmt();
        rollback_ = Stmt();
        sqlite3_close_v2(db_);
    }

    static std::unique_ptr<SqlitePrefStore> Open(const std::string& file, const SqlitePrefStoreOptions& options,
                                                 OpenError* error) {
        std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(file));
        if (!store->Init(options, error)) return nullptr;
        return store;
    }

    std::optional<int32_t> Get(const std::string& key) const override {
        auto it = values_.find(key);
        return pending_.Overlay(key, it == values_.end() ? std::nullopt : std::optional<int32_t>(it->second));
    }
    void Set(const std::string& key, int32_t value) override { pending_.Set(key, value); }
    void DeleteAll() override { pending_.DeleteAll(); }
    bool HasPending() const override { return !pending_.Empty(); }
    std::vector<std::string> Keys() const override { return pending_.KeysOver(values_); }

    bool Commit() override {
        if (pending_.Empty()) return true;
        std::string failure;
        bool ok = Run(begin_, &failure);
        if (ok && pending_.deleteAll()) ok = Run(deleteAll_, &failure);
        for (auto it = pending_.sets().begin(); ok && it != pending_.sets().end(); ++it) {
            ok = BindKey(upsert_, it->first, &failure) && sqlite3_bind_int(upsert_.get(), 2, it->second) == SQLITE_OK &&
                 Run(upsert_, &failure);
            sqlite3_clear_bindings(upsert_.get());
        }
        if (ok) ok = Run(commit_, &failure);
        if (!ok) {
            // Some errors (full disk, I/O) end the transaction by themselves; others leave it open.
            if (!sqlite3_get_autocommit(db_)) Run(rollback_, nullptr);
            if (failedCommits_++ == 0) {
                Log("Could not save progress to " + file_ + " (" + failure + "); keeping " +
                    std::to_string(pending_.sets().size() + (pending_.deleteAll() ? 1 : 0)) +
                    " changes and retrying every frame");
            }
            return false;
        }
        pending_.ApplyTo(values_);
        pending_.Clear();
        if (failedCommits_ > 0) {
            Log("Saved progress to " + file_ + " again after " + std::to_string(failedCommits_) + " failed attempts");
            failedCommits_ = 0;
        }
        return true;
    }

private:
    explicit SqlitePrefStore(std::string file) : file_(std::move(file)) {}

    bool Fail(OpenError* error, int rc) {
        error->kind = Classify(rc);
        error->reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return false;
    }
    static bool Damaged(OpenError* error, std::string reason) {
        error->kind = OpenFailure::Damaged;
        error->reason = std::move(reason);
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

    bool Init(const SqlitePrefStoreOptions& options, OpenError* error) {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(error, rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, options.busyTimeoutMs);
        // Until the file is known to be ours, closing must neither fold its log into it nor delete the
        // log: a damaged file is moved aside as it was found.
        SetKeepLogOnClose(true);

        std::string check;
        int rows = 0;
        if ((rc = PragmaText("PRAGMA quick_check", &check, &rows)) != SQLITE_OK) return Fail(error, rc);
        if (rows != 1 || check != "ok") return Damaged(error, "integrity check: " + check);

        bool hasTable = false;
        if (!CheckSchema(error, &hasTable)) return false;

        std::string mode;
        if ((rc = PragmaText("PRAGMA journal_mode=WAL", &mode, &rows)) != SQLITE_OK) return Fail(error, rc);
        if (mode != "wal") return Damaged(error, "cannot use a write-ahead log (journal mode " + mode + ")");
        if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return Fail(error, rc);
        }
        if (options.maxPageCount > 0) {
            std::string pages;
            std::string sql = "PRAGMA max_page_count=" + std::to_string(options.maxPageCount);
            if ((rc = PragmaText(sql.c_str(), &pages, &rows)) != SQLITE_OK) return Fail(error, rc);
        }
        if (!hasTable) {
            rc = sqlite3_exec(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                              nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(error, rc);
        }
        if (!LoadValues(error)) return false;

        if ((rc = Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          &upsert_)) != SQLITE_OK ||
            (rc = Prepare("DELETE FROM prefs", &deleteAll_)) != SQLITE_OK ||
            (rc = Prepare("BEGIN IMMEDIATE", &begin_)) != SQLITE_OK ||
            (rc = Prepare("COMMIT", &commit_)) != SQLITE_OK ||
            (rc = Prepare("ROLLBACK", &rollback_)) != SQLITE_OK) {
            return Fail(error, rc);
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
    bool CheckSchema(OpenError* error, bool* hasTable) {
        Stmt objects;
        int rc = Prepare("SELECT count(*) FROM sqlite_schema", &objects);
        if (rc != SQLITE_OK) return Fail(error, rc);
        if ((rc = sqlite3_step(objects.get())) != SQLITE_ROW) return Fail(error, rc);
        const int64_t objectCount = sqlite3_column_int64(objects.get(), 0);

        struct Column {
            const char* name;
            const char* type;
            int notNull;
            int pk;
        };
        static constexpr Column kExpected[] = {{"key", "TEXT", 0, 1}, {"value", "INTEGER", 1, 0}};
        Stmt info;
        if ((rc = Prepare("PRAGMA table_info(prefs)", &info)) != SQLITE_OK) return Fail(error, rc);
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
        if (rc != SQLITE_DONE) return Fail(error, rc);
        if (count == 0) {
            if (objectCount > 0) return Damaged(error, "holds other tables and no prefs table");
            *hasTable = false;
            return true;
        }
        if (!shapeOk || count != std::size(kExpected)) return Damaged(error, "prefs table has the wrong columns");
        *hasTable = true;
        return true;
    }

    bool LoadValues(OpenError* error) {
        Stmt select;
        int rc = Prepare("SELECT key, value FROM prefs", &select);
        if (rc != SQLITE_OK) return Fail(error, rc);
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return Damaged(error, "a key is not text");
            const int64_t value = sqlite3_column_int64(s, 1);
            if (sqlite3_column_type(s, 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
                return Damaged(error, "a value is not a 32-bit integer");
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            values_[std::move(key)] = static_cast<int32_t>(value);
        }
        return rc == SQLITE_DONE || Fail(error, rc);
    }

    bool BindKey(const Stmt& stmt, const std::string& key, std::string* failure) {
        if (key.size() > static_cast<size_t>(INT_MAX)) {
            *failure = "key too long";
            return false;
        }
        // The key outlives the step, so SQLite need not copy it.
        if (sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) != SQLITE_OK) {
            *failure = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

    bool Run(const Stmt& stmt, std::string* failure) {
        const int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_DONE && failure) *failure = sqlite3_errmsg(db_);
        sqlite3_reset(stmt.get());
        return rc == SQLITE_DONE;
    }

    std::string file_;
    sqlite3* db_ = nullptr;
    Stmt upsert_, deleteAll_, begin_, commit_, rollback_;
    std::map<std::string, int32_t> values_;  // the committed rows; reads never touch the file
    PendingPrefWrites pending_;
    int failedCommits_ = 0;
};

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Moves the file and its log files to "<file>.damaged-<n>" (n the first free number), so the damaged
// copy keeps its log beside it and the fresh store starts without one.
bool MoveAside(const std::string& file, std::string* moved, std::string* why) {
    static const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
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

}  // namespace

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

    const bool existed = Exists(file);
    OpenError error;
    if (auto store = SqlitePrefStore::Open(file, options, &error)) return store;

    if (error.kind == OpenFailure::Busy) {
        report("Saved data " + file + " is in use by another program (" + error.reason + "); it was left as it is");
        return nullptr;
    }
    if (!existed || error.kind != OpenFailure::Damaged) {
        report("Cannot create saved data " + file + " (" + error.reason + ")");
        return nullptr;
    }
    std::string moved, why;
    if (!MoveAside(file, &moved, &why)) {
        report("Saved data " + file + " is damaged (" + error.reason + ") and could not be moved aside (" + why + ")");
        return nullptr;
    }
    OpenError fresh;
    auto store = SqlitePrefStore::Open(file, options, &fresh);
    if (!store) {
        report("Saved data " + file + " was damaged (" + error.reason + ") and moved to " + moved +
               ", but a fresh one cannot be created (" + fresh.reason + ")");
        return nullptr;
    }
    report("Saved data " + file + " was damaged (" + error.reason + "); it was moved to " + moved +
           " and the game starts fresh");
    return store;
}

std::string DefaultPrefsFile() {
    char* folder = SDL_GetPrefPath("escape-studio", "escape");
    if (!folder) {
        Log(std::string("No user data folder (") + SDL_GetError() + "); saving to prefs.sqlite in the working folder");
        return "prefs.sqlite";
    }
    std::string file = std::string(folder) + "prefs.sqlite";
    SDL_free(folder);
    return file;
}

}  // namespace eng
