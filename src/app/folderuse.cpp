#include "app/folderuse.h"

#include <QApplication>
#include <QCursor>

namespace pottiva {

void BusyPointer::started()
{
    // The window system takes the pointer at once; no event loop is needed,
    // and running one here could start another write while this one waits.
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

void BusyPointer::finished()
{
    QApplication::restoreOverrideCursor();
}

QString FolderInUseQuestion()
{
    return QStringLiteral("This program folder is already in use by another running Pottiva.\n\n"
                          "Both can work on it: each change waits until the other program has written its "
                          "own. Do you want to go on? Choose No to quit.");
}

bool MayRunOnFolder(const InstanceLock& instance, Desktop& desktop)
{
    if (instance.state() != InstanceLock::State::InUse)
        return true;
    return desktop.question(nullptr, FolderInUseQuestion(), QStringLiteral("Pottiva"), Desktop::Icon::Question);
}

}  // namespace pottiva
