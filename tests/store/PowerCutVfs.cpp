/*
 * Counts each change SQLite makes to its files and refuses it from a chosen one on, while
 * recording what would outlive the cut. SQLite calls the functions in Callbacks; those that change
 * a file or the directory first ask spend(), which advances the counter and trips the cut. Two
 * records hold the disk's state: nodes_ maps an inode to the bytes of its last sync, and durable_
 * maps paths to inodes as of the last directory sync, copied from the live map names_. restore()
 * joins the two to rebuild the directory. Connections may run on several threads, so this state is
 * guarded by mutex_.
 */
#include "PowerCutVfs.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace qm::test {

namespace {

// Our part of an open file; the default VFS's own file object follows it in memory.
struct CutFile {
    // Must stay first: SQLite knows the object only as an sqlite3_file and finds the method table
    // through it.
    sqlite3_file base;
    PowerCutVfs* owner;
    std::uint64_t inode;  // 0: a temporary file, not kept across a cut
    bool syncsDirectory;  // a new journal or log: its first sync also syncs the directory
};

// The size of CutFile rounded up to a multiple of 16, so that the object behind it is as well
// aligned as the block itself. A size of 32 stays (32 + 15) / 16 * 16 = 32, while 40 would become
// 48.
constexpr int kRealOffset = (sizeof(CutFile) + 15) / 16 * 16;

// Stays inside the one block SQLite allocates per file, because szOsFile asks for room for both
// objects.
sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
}

CutFile* cutOf(sqlite3_file* file) { return reinterpret_cast<CutFile*>(file); }

bool exists(const char* name) {
    struct stat st {};
    return ::stat(name, &st) == 0;
}

}  // namespace

// The VFS's entry points: each either passes the call to the default VFS or fails it once
// the power is off, and keeps the record of what the disk holds.
struct PowerCutVfs::Callbacks {
    // SQLite hands back only the sqlite3_vfs, so the constructor leaves the owner's address in
    // pAppData.
    static PowerCutVfs& of(sqlite3_vfs* vfs) { return *static_cast<PowerCutVfs*>(vfs->pAppData); }
    static PowerCutVfs& of(sqlite3_file* file) { return *cutOf(file)->owner; }
    static sqlite3_vfs* real(sqlite3_vfs* vfs) { return of(vfs).real_; }

    // Asks nothing about the power: files must still close after a cut, since restore() needs them
    // closed.
    static int close(sqlite3_file* file) {
        sqlite3_file* r = realOf(file);
        return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    }
    // A read only checks the power and does not count as a change, so reads never shift the moment
    // of a cut.
    static int read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
        if (of(file).cut()) return SQLITE_IOERR_READ;
        sqlite3_file* r = realOf(file);
        return r->pMethods->xRead(r, into, amount, offset);
    }
    // Goes to the real file at once, where later reads find it, but the recorded contents stay as
    // they were until sync() copies them.
    static int write(sqlite3_file* file, const void* from, int amount, sqlite3_int64 offset) {
        if (!of(file).spend()) return SQLITE_IOERR_WRITE;
        sqlite3_file* r = realOf(file);
        return r->pMethods->xWrite(r, from, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        if (!of(file).spend()) return SQLITE_IOERR_TRUNCATE;
        sqlite3_file* r = realOf(file);
        return r->pMethods->xTruncate(r, size);
    }
    static int sync(sqlite3_file* file, int) {
        PowerCutVfs& vfs = of(file);
        if (!vfs.spend()) return SQLITE_IOERR_FSYNC;
        CutFile* cut = cutOf(file);
        // The change is already counted, but a temporary file has no record to update.
        if (cut->inode == 0) return SQLITE_OK;
        // The real file need not reach the disk: what the disk would keep is kept here.
        sqlite3_file* r = realOf(file);
        sqlite3_int64 size = 0;
        // A failure here or in the read below leaves the previous durable contents in place.
        if (int rc = r->pMethods->xFileSize(r, &size); rc != SQLITE_OK) return rc;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (size > 0) {
            if (int rc = r->pMethods->xRead(r, bytes.data(), static_cast<int>(size), 0); rc != SQLITE_OK) return rc;
        }
        // Taken only now because spend() locks the same mutex, which is not recursive.
        std::lock_guard lock(vfs.mutex_);
        vfs.nodes_[cut->inode].durable = std::move(bytes);
        if (cut->syncsDirectory) {
            cut->syncsDirectory = false;
            // Copies the whole directory, so other creations and deletions still pending become
            // durable along with this file's name.
            vfs.durable_ = vfs.names_;
        }
        return SQLITE_OK;
    }
    static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
        if (of(file).cut()) return SQLITE_IOERR_FSTAT;
        sqlite3_file* r = realOf(file);
        return r->pMethods->xFileSize(r, size);
    }
    // From here to unfetch() the calls go straight to the default VFS, with the power on or off,
    // and count as no change.
    static int lock(sqlite3_file* file, int level) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xLock(r, level);
    }
    static int unlock(sqlite3_file* file, int level) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xUnlock(r, level);
    }
    static int checkReserved(sqlite3_file* file, int* out) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xCheckReservedLock(r, out);
    }
    static int fileControl(sqlite3_file* file, int op, void* arg) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xFileControl(r, op, arg);
    }
    static int sectorSize(sqlite3_file* file) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xSectorSize(r);
    }
    static int deviceCharacteristics(sqlite3_file* file) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xDeviceCharacteristics(r);
    }
    static int shmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xShmMap(r, page, size, extend, out);
    }
    static int shmLock(sqlite3_file* file, int offset, int n, int flags) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xShmLock(r, offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* file) {
        sqlite3_file* r = realOf(file);
        r->pMethods->xShmBarrier(r);
    }
    static int shmUnmap(sqlite3_file* file, int deleteFlag) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xShmUnmap(r, deleteFlag);
    }
    static int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xFetch(r, offset, amount, out);
    }
    static int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* at) {
        sqlite3_file* r = realOf(file);
        return r->pMethods->xUnfetch(r, offset, at);
    }

    // Fills the table up to what `version` promises and leaves the rest null: the shared memory
    // methods belong to version 2, the fetch pair to version 3. Without the former SQLite cannot
    // share a WAL index.
    static constexpr sqlite3_io_methods methods(int version) {
        return {version,
                close,
                read,
                write,
                truncate,
                sync,
                fileSize,
                lock,
                unlock,
                checkReserved,
                fileControl,
                sectorSize,
                deviceCharacteristics,
                version >= 2 ? shmMap : nullptr,
                version >= 2 ? shmLock : nullptr,
                version >= 2 ? shmBarrier : nullptr,
                version >= 2 ? shmUnmap : nullptr,
                version >= 3 ? fetch : nullptr,
                version >= 3 ? unfetch : nullptr};
    }
    // Defined after the struct, because methods() cannot be evaluated at compile time until the
    // struct is complete. They are static because each open file keeps a pointer to one.
    static const sqlite3_io_methods withSharedMemory;
    static const sqlite3_io_methods withoutSharedMemory;

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        PowerCutVfs& self = of(vfs);
        CutFile* cut = cutOf(file);
        // Null until the open has succeeded: SQLite calls xClose even after a failed open if it
        // finds a method table here.
        cut->base.pMethods = nullptr;
        cut->owner = &self;
        cut->inode = 0;
        cut->syncsDirectory = false;
        sqlite3_file* r = realOf(file);
        r->pMethods = nullptr;
        if (self.cut()) return SQLITE_CANTOPEN;
        // Has to be worked out before the real open, after which the file exists either way.
        const bool creates = name != nullptr && (flags & SQLITE_OPEN_CREATE) != 0 && !exists(name);
        // Only a creation costs a change; opening a file that is there is free.
        if (creates && !self.spend()) return SQLITE_CANTOPEN;
        const int rc = self.real_->xOpen(self.real_, name, r, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (name != nullptr) {
            cut->inode = self.inodeOf(name, creates);
            // A new main database is not in this list, so its own syncs save its bytes but not its
            // name. The name lasts once a directory sync follows, for instance from the first sync
            // of its new journal.
            cut->syncsDirectory =
                creates && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL)) != 0;
        }
        cut->base.pMethods = self.sharedMemory_ ? &withSharedMemory : &withoutSharedMemory;
        return SQLITE_OK;
    }
    // Without `syncDir` the name leaves names_ but stays in durable_, so a cut brings the file
    // back with its last synced bytes. The node is kept for that reason.
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        PowerCutVfs& self = of(vfs);
        if (!self.spend()) return SQLITE_IOERR_DELETE;
        // Passes 0 because durability is decided by durable_ alone; a real directory sync would
        // only cost time.
        const int rc = self.real_->xDelete(self.real_, name, 0);
        std::lock_guard lock(self.mutex_);
        self.names_.erase(name);
        if (syncDir) self.durable_ = self.names_;
        return rc;
    }
    static int access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        if (of(vfs).cut()) return SQLITE_IOERR_ACCESS;
        return real(vfs)->xAccess(real(vfs), name, flags, out);
    }
    // Paths, libraries, random bytes and time touch no recorded file, so these work after a cut
    // too.
    static int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
        return real(vfs)->xFullPathname(real(vfs), name, size, out);
    }
    static void* dlOpen(sqlite3_vfs* vfs, const char* name) { return real(vfs)->xDlOpen(real(vfs), name); }
    static void dlError(sqlite3_vfs* vfs, int size, char* out) { real(vfs)->xDlError(real(vfs), size, out); }
    static void (*dlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
        return real(vfs)->xDlSym(real(vfs), handle, symbol);
    }
    static void dlClose(sqlite3_vfs* vfs, void* handle) { real(vfs)->xDlClose(real(vfs), handle); }
    static int randomness(sqlite3_vfs* vfs, int size, char* out) {
        return real(vfs)->xRandomness(real(vfs), size, out);
    }
    static int sleep(sqlite3_vfs* vfs, int micros) { return real(vfs)->xSleep(real(vfs), micros); }
    static int currentTime(sqlite3_vfs* vfs, double* out) { return real(vfs)->xCurrentTime(real(vfs), out); }
    static int lastError(sqlite3_vfs* vfs, int size, char* out) {
        return real(vfs)->xGetLastError(real(vfs), size, out);
    }
    static int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
        return real(vfs)->xCurrentTimeInt64(real(vfs), out);
    }
};

const sqlite3_io_methods PowerCutVfs::Callbacks::withSharedMemory = methods(3);
const sqlite3_io_methods PowerCutVfs::Callbacks::withoutSharedMemory = methods(1);

// The default is looked up before registration; afterwards the lookup would find this VFS and
// calls would go round in a circle.
PowerCutVfs::PowerCutVfs(bool sharedMemory) : real_(sqlite3_vfs_find(nullptr)), sharedMemory_(sharedMemory) {
    if (real_ == nullptr) throw std::runtime_error("no default SQLite VFS");
    // Version 2 covers xCurrentTimeInt64; the system call hooks of version 3 stay null.
    vfs_.iVersion = 2;
    vfs_.szOsFile = kRealOffset + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = kName;
    vfs_.pAppData = this;
    vfs_.xOpen = Callbacks::open;
    vfs_.xDelete = Callbacks::remove;
    vfs_.xAccess = Callbacks::access;
    vfs_.xFullPathname = Callbacks::fullPathname;
    vfs_.xDlOpen = Callbacks::dlOpen;
    vfs_.xDlError = Callbacks::dlError;
    vfs_.xDlSym = Callbacks::dlSym;
    vfs_.xDlClose = Callbacks::dlClose;
    vfs_.xRandomness = Callbacks::randomness;
    vfs_.xSleep = Callbacks::sleep;
    vfs_.xCurrentTime = Callbacks::currentTime;
    vfs_.xGetLastError = Callbacks::lastError;
    vfs_.xCurrentTimeInt64 = Callbacks::currentTimeInt64;
    // The 1 makes it the default, so code that opens a database without naming a VFS comes through
    // here.
    sqlite3_vfs_register(&vfs_, 1);
}

// SQLite holds a pointer to vfs_, a member, so connections opened through it must be closed before
// this runs.
PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

// With 10 changes made and a `count` of 3, cutAt_ is 13: changes 11 and 12 go through and 13 is
// refused.
void PowerCutVfs::cutAfter(std::uint64_t count) {
    std::lock_guard lock(mutex_);
    cutAt_ = changes_ + count;
}

bool PowerCutVfs::cut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

std::uint64_t PowerCutVfs::changes() const {
    std::lock_guard lock(mutex_);
    return changes_;
}

// The change that trips the cut is counted though refused; later ones are refused uncounted.
bool PowerCutVfs::spend() {
    std::lock_guard lock(mutex_);
    if (cut_) return false;
    ++changes_;
    // At or past the mark, so a `count` of 0 acts like 1 and refuses the next change.
    if (cutAt_ && changes_ >= *cutAt_) {
        cut_ = true;
        return false;
    }
    return true;
}

std::uint64_t PowerCutVfs::inodeOf(const std::string& name, bool create) {
    std::lock_guard lock(mutex_);
    // A created file takes a new inode even under a known name: its predecessor may still be in
    // durable_ and must keep its own bytes.
    if (!create) {
        if (auto it = names_.find(name); it != names_.end()) return it->second;
    }
    const std::uint64_t inode = nextInode_++;
    if (!create) {
        // There before this VFS saw it: the disk holds it as it is.
        std::ifstream in(name, std::ios::binary);
        nodes_[inode].durable.assign(std::istreambuf_iterator<char>(in), {});
        durable_[name] = inode;
    }
    names_[name] = inode;
    return inode;
}

// Leaves the files themselves alone, and keeps changes_ and nextInode_ running so that no inode is
// used twice.
void PowerCutVfs::forget() {
    std::lock_guard lock(mutex_);
    nodes_.clear();
    names_.clear();
    durable_.clear();
    cut_ = false;
    cutAt_.reset();
}

void PowerCutVfs::restore(const std::filesystem::path& dir) {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> kept;
    // Gathered before the maps are cleared. A name made durable before its file was ever synced
    // has no node yet, and comes back as an empty file.
    for (const auto& [name, inode] : durable_) kept[name] = nodes_[inode].durable;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Compares path text, so `dir` must be spelled as in the names SQLite passed to open().
        // The shared memory file never passes through open(), so it is not kept.
        if (kept.count(entry.path().string()) == 0) std::filesystem::remove(entry.path());
    }
    nodes_.clear();
    names_.clear();
    durable_.clear();
    for (const auto& [name, bytes] : kept) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot restore " + name);
        // What was just written counts as synced, in name and contents, so a second cut starts
        // from this state.
        const std::uint64_t inode = nextInode_++;
        nodes_[inode].durable = bytes;
        names_[name] = durable_[name] = inode;
    }
    cut_ = false;
    cutAt_.reset();
}

}  // namespace qm::test
