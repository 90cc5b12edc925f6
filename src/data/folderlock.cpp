#include "data/folderlock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "data/appendjournal.h"

namespace pottiva {

using Clock = std::chrono::steady_clock;

// What this process knows of one folder's lock.
struct FolderLock::Entry {
    // Makes the lock re-entrant for the thread that holds it and keeps the
    // other threads of the process waiting; counts the nesting for us.
    std::recursive_timed_mutex threads;
    // Guarded by `threads`: the locked descriptor and how many guards share it.
    int fd = -1;
    int depth = 0;
};

namespace {

std::mutex g_policyMutex;
std::chrono::milliseconds g_timeout = kDefaultFolderLockWait;
LockWaiter* g_waiter = nullptr;

// Folders are told apart by their identity on disk, so two spellings of one
// folder ("a/../b", a symlink) share one entry and never lock each other out
// within the process.
using FolderKey = std::pair<dev_t, ino_t>;

std::shared_ptr<FolderLock::Entry> EntryFor(const fs::path& folder)
{
    struct stat st { };
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    static std::mutex registryMutex;
    static std::map<FolderKey, std::shared_ptr<FolderLock::Entry>> registry;
    const std::lock_guard guard(registryMutex);
    auto& entry = registry[{st.st_dev, st.st_ino}];
    if (!entry)
        entry = std::make_shared<FolderLock::Entry>();
    return entry;
}

int OpenLockFile(const fs::path& folder, std::string_view name)
{
    // Read-only is enough for flock(), so a folder shared by several users
    // works whoever created the file.
    for (;;) {
        const int fd = ::open((folder / name).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

// Whether the descriptor still is the file of that name: a lock file removed
// and made again by someone else would let two writers in at once.
bool StillNamed(int fd, const fs::path& path)
{
    struct stat held { };
    struct stat named { };
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}

enum class Take { Locked, Busy, Unsupported };

Take TryLock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Take::Locked;
        if (errno == EINTR)
            continue;
        return errno == EWOULDBLOCK ? Take::Busy : Take::Unsupported;
    }
}

}  // namespace

void SetFolderLockWait(std::chrono::milliseconds timeout, LockWaiter* waiter)
{
    const std::lock_guard guard(g_policyMutex);
    g_timeout = timeout;
    g_waiter = waiter;
}

Result<FolderLock> FolderLock::acquire(const fs::path& folder)
{
    std::chrono::milliseconds timeout;
    LockWaiter* waiter;
    {
        const std::lock_guard guard(g_policyMutex);
        timeout = g_timeout;
        waiter = g_waiter;
    }
    const auto deadline = Clock::now() + timeout;

    std::shared_ptr<Entry> entry = EntryFor(folder);
    if (!entry)
        return FolderLock(nullptr);
    if (!entry->threads.try_lock_until(deadline))
        return FileError(std::string(kFolderBusyMessage));
    if (entry->depth > 0) {
        ++entry->depth;
        return FolderLock(std::move(entry));
    }

    const fs::path path = folder / kFolderLockFile;
    bool waiting = false;
    auto stopWaiting = [&] {
        if (waiting && waiter != nullptr)
            waiter->finished();
        waiting = false;
    };
    for (;;) {
        const int fd = OpenLockFile(folder, kFolderLockFile);
        if (fd < 0) {
            stopWaiting();
            entry->threads.unlock();
            return FolderLock(nullptr);
        }
        // Polling rather than a blocking flock(): a blocked call cannot be
        // given a time-out without signals, which a program with windows and
        // threads should not spend on this.
        auto pause = std::chrono::milliseconds(1);
        Take take;
        while ((take = TryLock(fd)) == Take::Busy && Clock::now() < deadline) {
            if (!waiting) {
                waiting = true;
                if (waiter != nullptr)
                    waiter->started();
            }
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - Clock::now()));
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
        if (take == Take::Locked && !StillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        stopWaiting();
        if (take == Take::Locked) {
            entry->fd = fd;
            entry->depth = 1;
            // An append that a kill or a power cut left half done is undone
            // before this writer looks at any file.
            RollBackAppendJournal(folder);
            return FolderLock(std::move(entry));
        }
        ::close(fd);
        entry->threads.unlock();
        if (take == Take::Unsupported)
            return FolderLock(nullptr);
        return FileError(std::string(kFolderBusyMessage));
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_entry(std::move(other.m_entry)) { }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

FolderLock::~FolderLock()
{
    release();
}

void FolderLock::release()
{
    if (!m_entry)
        return;
    if (--m_entry->depth == 0) {
        // Closing the last descriptor of the open file drops the lock.
        ::close(m_entry->fd);
        m_entry->fd = -1;
    }
    m_entry->threads.unlock();
    m_entry.reset();
}

InstanceLock::InstanceLock(const fs::path& folder)
{
    const int fd = OpenLockFile(folder, kInstanceLockFile);
    if (fd < 0)
        return;
    switch (TryLock(fd)) {
    case Take::Locked:
        m_fd = fd;
        m_state = State::Held;
        return;
    case Take::Busy: m_state = State::InUse; break;
    case Take::Unsupported: break;
    }
    ::close(fd);
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

}  // namespace pottiva
