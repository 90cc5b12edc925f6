#pragma once

#include <chrono>

#include "data/folderlock.h"
#include "data/textfile.h"

namespace pottiva::test {

// Process-wide switches of the logic, set for one stretch of a test and set
// back when it ends or when a failed check leaves the test early, so the
// next test never inherits them.

// Every write fails as on a full disk after `bytes` more bytes.
class DiskFullAfter {
public:
    explicit DiskFullAfter(long long bytes) { SimulateDiskFullAfterForTesting(bytes); }
    ~DiskFullAfter() { end(); }
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;
    void end() { SimulateDiskFullAfterForTesting(-1); }
};

// Writers wait this long for the folder lock, telling `waiter`.
class LockWait {
public:
    explicit LockWait(std::chrono::milliseconds timeout, LockWaiter* waiter = nullptr)
    {
        SetFolderLockWait(timeout, waiter);
    }
    ~LockWait() { end(); }
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;
    void end() { SetFolderLockWait(kDefaultFolderLockWait); }
};

}  // namespace pottiva::test
