// save_check FILE [EARLIER]: whether a save file is sound. SQLite's full integrity check, then the
// game's own rules for saved progress (game/services/SaveCheck); with EARLIER, a save of the same
// game taken before, also that no progress was taken back since. Opens the files read-only; SQLite
// reads a log left beside a file as the game's next start would. Exit 0: sound; 1: a rule is broken
// (each printed); 2: a file cannot be read or fails the integrity check.
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/platform/PrefStore.h"
#include "game/services/SaveCheck.h"

namespace {

namespace fs = std::filesystem;

// The file's rows in a store of their own, or nullptr with the reason printed. *needsWrite is set
// when a read-only connection cannot read it because its log must be replayed first.
std::unique_ptr<eng::PrefStore> LoadWith(const std::string& file, int openFlags, bool* needsWrite) {
    sqlite3* db = nullptr;
    auto fail = [&](const std::string& what) {
        std::cout << file << ": " << what << (db ? std::string(": ") + sqlite3_errmsg(db) : "") << "\n";
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (sqlite3_open_v2(file.c_str(), &db, openFlags, nullptr) != SQLITE_OK) return fail("cannot open");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        // A game killed early can leave a log whose index a reader may not rebuild on its own.
        const int code = sqlite3_extended_errcode(db) & 0xff;
        if ((code == SQLITE_READONLY || code == SQLITE_CANTOPEN) && needsWrite) {
            *needsWrite = true;
            sqlite3_close_v2(db);
            return nullptr;
        }
        return fail("cannot check");
    }
    std::string verdict;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        verdict += (verdict.empty() ? "" : "; ") + std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail("integrity check failed");
    if (verdict != "ok") return fail("integrity check: " + verdict);

    auto store = eng::MakeMemoryPrefStore();
    // No table yet (stopped before the store's first commit) is an empty save, as the game takes it;
    // other tables without ours are not a save at all.
    if (sqlite3_prepare_v2(db, "SELECT count(*), sum(name = 'prefs') FROM sqlite_schema", -1, &stmt, nullptr) !=
            SQLITE_OK ||
        sqlite3_step(stmt) != SQLITE_ROW)
        return fail("cannot read the schema");
    const int objects = sqlite3_column_int(stmt, 0), prefsTables = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    if (prefsTables == 0) {
        sqlite3_close_v2(db);
        if (objects > 0) {
            std::cout << file << ": holds other tables and no prefs table\n";
            return nullptr;
        }
        return store;
    }
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
        return fail("cannot read the prefs table");
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        store->Set(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_int(stmt, 1));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail("cannot read the prefs table");
    sqlite3_close_v2(db);
    store->Commit();
    return store;
}

// Reads the file read-only; a file whose log must be replayed is checked as a copy (file and log) in a
// folder of its own, where SQLite replays it as the game's next start would, leaving the file as it is.
std::unique_ptr<eng::PrefStore> Load(const std::string& file) {
    bool needsWrite = false;
    auto store = LoadWith(file, SQLITE_OPEN_READONLY, &needsWrite);
    if (store || !needsWrite) return store;
    std::string pattern = (fs::temp_directory_path() / "save_check.XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::cout << file << ": cannot check: no folder for a copy\n";
        return nullptr;
    }
    const fs::path dir = pattern, copy = dir / fs::path(file).filename();
    std::error_code ec;
    fs::copy_file(file, copy, ec);
    if (!ec && fs::exists(file + "-wal")) fs::copy_file(file + "-wal", copy.string() + "-wal", ec);
    if (ec)
        std::cout << file << ": cannot copy it to check: " << ec.message() << "\n";
    else
        store = LoadWith(copy.string(), SQLITE_OPEN_READWRITE, nullptr);
    fs::remove_all(dir, ec);
    return store;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: save_check FILE [EARLIER]\n";
        return 2;
    }
    const std::string file = argv[1];
    auto store = Load(file);
    if (!store) return 2;
    std::vector<std::string> problems = SaveCheck(*store);
    if (argc == 3) {
        auto earlier = Load(argv[2]);
        if (!earlier) return 2;
        for (std::string& lost : ProgressKept(*earlier, *store)) problems.push_back(std::move(lost));
    }
    for (const std::string& p : problems) std::cout << file << ": " << p << "\n";
    if (!problems.empty()) return 1;
    std::cout << file << ": sound (" << store->Keys().size() << " keys" << (argc == 3 ? ", no progress lost" : "")
              << ")\n";
    return 0;
}
