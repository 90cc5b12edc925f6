#pragma once

#include <QString>

#include "app/desktop.h"
#include "data/folderlock.h"

namespace pottiva {

// How long the program waits for another Pottiva to finish writing to the
// folder before it says the folder is busy: short, as a user sits waiting.
inline constexpr std::chrono::milliseconds kProgramFolderLockWait{2000};

// Shows the busy pointer while a write waits for the folder lock.
class BusyPointer : public LockWaiter {
public:
    void started() override;
    void finished() override;
};

// The question a second program on the same folder asks.
QString FolderInUseQuestion();

// Whether this program may run on: true when it holds the folder, when
// nothing can be known, or when the user chose to go on beside the other
// running Pottiva. False means quit.
bool MayRunOnFolder(const InstanceLock& instance, Desktop& desktop);

}  // namespace pottiva
