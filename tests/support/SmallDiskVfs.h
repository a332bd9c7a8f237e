/*
 * Wraps each file handle of the system VFS in one that keeps a ledger of bytes per path. Reads,
 * locks and syncs pass straight through, while writes and growth of the shared-memory index must
 * first fit in the ledger. Truncating, deleting and removing the index give bytes back. One
 * instance serves the process, so the quota and ledger span all connections that name this VFS
 * when they open.
 */
#pragma once
// An SQLite VFS over the system's that gives every file opened through it a shared byte quota: a
// small disk that fills up, in any test process, without mounting anything. A write past the quota
// fails as on a full disk (SQLITE_FULL, errno ENOSPC); the shared-memory index counts too.
#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>

class SmallDiskVfs {
public:
    static constexpr const char* kName = "small-disk";

    // Registered once per process (not as the default).
    static SmallDiskVfs& Get() {
        // SQLite keeps pointers to vfs_ and methods_ after registration, so the object must stay
        // at one address for as long as databases are used.
        static SmallDiskVfs disk;
        return disk;
    }
    // Bytes every file together may take; negative: no limit.
    void SetQuota(int64_t bytes) { quota_ = bytes; }
    // Sets the headroom from the present use: with 8192 bytes tracked, SetFree(4096) gives a quota
    // of 12288. SetFree(0) still lets existing bytes be overwritten.
    void SetFree(int64_t bytes) { quota_ = Used() + bytes; }
    int64_t Used() const {
        int64_t used = 0;
        for (const auto& entry : sizes_) used += entry.second;
        return used;
    }
    void Forget() {
        sizes_.clear();
        quota_ = -1;
    }

private:
    // base must stay first, because SQLite sees only a sqlite3_file pointer, which the callbacks
    // cast back to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        std::string path;
    };

    SmallDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starts from a copy, so entries not replaced below remain the system's own.
        vfs_ = *real_;
        vfs_.zName = kName;
        vfs_.pAppData = this;
        // SQLite allocates this many bytes per handle: our File, then the system's handle right
        // behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        vfs_.pNext = nullptr;
        methods_ = {};
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
            // SQLite releases the handle as raw memory, so the string must be destroyed by hand.
            reinterpret_cast<File*>(f)->path.~basic_string();
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        methods_.xWrite = &Write;
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            int rc = Real(f)->pMethods->xTruncate(Real(f), size);
            if (rc == SQLITE_OK) {
                // Lowers the entry only after a successful truncate: going from 12288 to 4096
                // bytes frees 8192.
                int64_t& tracked = Get().sizes_[Path(f)];
                if (size < tracked) tracked = size;
            }
            return rc;
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
        methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        methods_.xShmMap = &ShmMap;
        methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            int rc = Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
            if (deleteFlag) Get().sizes_.erase(Path(f) + "-shm");
            return rc;
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
        sqlite3_vfs_register(&vfs_, 0);
    }

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const std::string& Path(sqlite3_file* f) { return reinterpret_cast<File*>(f)->path; }

    // Charges only growth past the file's tracked end. With a quota of 10000, 8192 bytes used and
    // a file tracked at 4096, a write ending at 8192 would make 12288 and is refused, leaving the
    // tracked size as it was.
    bool Fits(const std::string& path, int64_t end) {
        int64_t& tracked = sizes_[path];
        if (end <= tracked) return true;
        if (quota_ >= 0 && Used() + (end - tracked) > quota_) return false;
        tracked = end;
        return true;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        SmallDiskVfs& self = *static_cast<SmallDiskVfs*>(vfs->pAppData);
        File* file = reinterpret_cast<File*>(f);
        // Stays null until the open succeeds, since SQLite calls xClose on any handle whose
        // pMethods is set.
        file->base.pMethods = nullptr;
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        new (&file->path) std::string(name ? name : "");
        int rc = self.real_->xOpen(self.real_, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK) {
            file->path.~basic_string();
            return rc;
        }
        file->base.pMethods = &self.methods_;
        sqlite3_int64 size = 0;
        if (file->real->pMethods->xFileSize(file->real, &size) == SQLITE_OK) {
            int64_t& tracked = self.sizes_[file->path];
            // Bytes already on disk count without a quota check. Opening the same path again does
            // not count them twice.
            if (size > tracked) tracked = size;
        }
        return SQLITE_OK;
    }

    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        SmallDiskVfs& self = *static_cast<SmallDiskVfs*>(vfs->pAppData);
        self.sizes_.erase(name);
        return self.real_->xDelete(self.real_, name, syncDir);
    }

    static int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
        if (!Get().Fits(Path(f), offset + amount)) {
            errno = ENOSPC;
            return SQLITE_FULL;
        }
        return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
    }

    static int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
        // Pages count from zero, so page 1 of 32768 bytes needs 65536. Without extend nothing may
        // grow, so the quota is not asked.
        if (extend && !Get().Fits(Path(f) + "-shm", static_cast<int64_t>(page + 1) * pageSize)) {
            errno = ENOSPC;
            return SQLITE_IOERR_SHMSIZE;
        }
        return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    // Tracked end of each file in bytes, shared by all handles on the same path.
    std::map<std::string, int64_t> sizes_;
    int64_t quota_ = -1;
};
