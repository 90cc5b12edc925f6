#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The lock files in the program folder. No data file carries these names,
// and their contents mean nothing: only the kernel's lock on them counts.
inline constexpr std::string_view kFolderLockFile = ".pottiva.lock";
inline constexpr std::string_view kInstanceLockFile = ".pottiva-instance.lock";

inline constexpr std::string_view kFolderBusyMessage = "The program folder is busy: another Pottiva is writing to it.";

// How long a writer waits for another process to finish with the folder.
// The command line keeps this; the program waits less.
inline constexpr std::chrono::milliseconds kDefaultFolderLockWait{5000};

// Hears when a writer has to wait for the folder lock, so the program can
// show a busy pointer without the logic knowing about windows. Called on the
// waiting thread; `finished` follows every `started`, whether the lock came
// or the wait timed out.
class LockWaiter {
public:
    virtual ~LockWaiter() = default;
    virtual void started() = 0;
    virtual void finished() = 0;
};

// Process-wide: how long the next lock attempts wait, and who hears of the
// wait (none when null). The waiter must outlive its use.
void SetFolderLockWait(std::chrono::milliseconds timeout, LockWaiter* waiter = nullptr);

// One writer at a time in a program folder: an exclusive flock() on
// kFolderLockFile, held by every read-modify-write and every append of a
// program-folder file from before it reads until after it has written, so
// two processes never interleave. The second waits up to the set time-out
// and then fails with kFolderBusyMessage, having written nothing.
//
// Within one process the lock is re-entrant on the thread that holds it (an
// operation that calls another locks the folder once); other threads of the
// process wait as another process would.
//
// The kernel drops a flock() when the last descriptor of its open file goes,
// which includes the death of the process: a crash never leaves the folder
// locked, and the lock file that stays behind is harmless. The descriptor is
// close-on-exec, so a program started meanwhile (the text editor) never
// inherits the lock.
class [[nodiscard]] FolderLock {
public:
    // FileError with kFolderBusyMessage when the wait times out. A folder that
    // cannot hold the lock file (missing, read-only) or a file system without
    // flock() gives a guard that holds nothing: the operation then goes on
    // and meets the folder's own refusal, as it did before locks existed.
    static Result<FolderLock> acquire(const fs::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // False for the guard that holds nothing (see acquire).
    bool held() const { return m_entry != nullptr; }

    struct Entry;

private:
    explicit FolderLock(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) { }
    void release();

    std::shared_ptr<Entry> m_entry;
};

// Changes one record of a data file in place. The folder is locked from the
// read to the rename, so no append lands in the old copy alone. `read` gives
// the file (a Result of bytes or of a MappedFile); `change` finds the record
// in it and gives the new file (Result of Pieces or of bytes), or the Error
// that says the record is not there; the new file replaces `file` through
// `scratch` (see WriteFileAtomic).
template <class Read, class Change>
Result<void> RewriteLocked(const fs::path& folder, const fs::path& file, const fs::path& scratch, Read read,
                           Change change)
{
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    auto bytes = read();
    if (!bytes)
        return bytes.error();
    auto changed = change(*bytes);
    if (!changed)
        return changed.error();
    return WriteFileAtomic(file, *changed, scratch);
}

// Held by a running program for its whole life, so a second program started
// on the same folder can tell that one is running. Taking it never waits. As
// with FolderLock, the kernel lets go when the program ends in any way, so
// the lock of a crashed program is stale by itself.
class InstanceLock {
public:
    enum class State {
        Held,  // this program is the one running on the folder
        InUse,  // another running program holds the folder
        Unavailable,  // the folder cannot hold the lock file; nothing is known
    };

    explicit InstanceLock(const fs::path& folder);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    State state() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

}  // namespace pottiva
