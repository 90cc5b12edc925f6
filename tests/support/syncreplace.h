#pragma once

// What a file-sync engine does to a file under a running program, and the
// user coming back to the program afterwards.

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <string>

#include "support/programfolder.h"

namespace pottiva::test {

// Another machine's version of a file put in place as Syncthing puts it: written
// in full beside it under a temporary name, then renamed over it.
inline void ReplaceAsSyncDoes(const ProgramFolder& pf, const std::string& name, const std::string& bytes)
{
    const std::string scratch = ".syncthing." + name + ".tmp";
    pf.write(scratch, bytes);
    std::filesystem::rename(pf.path() / scratch, pf.path() / name);
}

// The first half of a replace by delete and create: the file gone for a
// moment.
inline void RemoveForAMoment(const ProgramFolder& pf, const std::string& name)
{
    std::filesystem::remove(pf.path() / name);
}

// The user goes to another program and comes back to `frame`; returns once
// the windows have had their look at their files.
inline bool ComeBack(QWidget& frame)
{
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    if (!QTest::qWaitForWindowActive(&elsewhere))
        return false;
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame))
        return false;
    // The windows look from the event loop, soon after the activation.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

}  // namespace pottiva::test
