#include <QProcess>
#include <QTest>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "app/folderuse.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"

using namespace pottiva;
using test::ProgramFolder;
using test::ScriptedDesktop;

namespace {

// Whether the process holds a flock() on the file, as the kernel lists it,
// looked at without taking the lock (a probe that took it for a moment
// could make the starting program believe it is the second).
bool HoldsFlock(qint64 pid, const std::filesystem::path& file)
{
    struct stat st { };
    if (::stat(file.c_str(), &st) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(st.st_ino);
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, owner, where;
        fields >> number >> kind >> mode >> access >> owner >> where;
        if (kind == "FLOCK" && owner == std::to_string(pid) && where.size() > inode.size()
            && where.compare(where.size() - inode.size(), inode.size(), inode) == 0)
            return true;
    }
    return false;
}

}  // namespace

class TestFolderUse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondProgramOnAFolderAsksAndNoQuits();
};

// A real Pottiva runs on the folder; a second program there is told so and
// quits on No, goes on on Yes. Once the first is killed its lock is stale:
// the next program starts without a question.
void TestFolderUse::secondProgramOnAFolderAsksAndNoQuits()
{
    ProgramFolder pf;
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(POTTIVA_EXE), {QStringLiteral("--folder"), pf.qpath()});
    QVERIFY(first.waitForStarted(10000));
    const auto lockFile = pf.path() / std::string(kInstanceLockFile);
    QTRY_VERIFY_WITH_TIMEOUT(HoldsFlock(first.processId(), lockFile), 30000);

    ScriptedDesktop d;
    d.answers << false << true;
    {
        const InstanceLock second(pf.path());
        QCOMPARE(second.state(), InstanceLock::State::InUse);
        QVERIFY(!MayRunOnFolder(second, d));
        QCOMPARE(d.shown.size(), 1);
        QCOMPARE(d.last().kind, QStringLiteral("question"));
        QCOMPARE(d.last().text, FolderInUseQuestion());
        QVERIFY(d.last().text.contains(QStringLiteral("already in use by another running Pottiva")));
        QCOMPARE(d.last().title, QStringLiteral("Pottiva"));
        QVERIFY(MayRunOnFolder(second, d));
        QCOMPARE(d.shown.size(), 2);
    }
    QVERIFY(first.state() == QProcess::Running);

    first.kill();
    QVERIFY(first.waitForFinished(10000));
    const InstanceLock next(pf.path());
    QCOMPARE(next.state(), InstanceLock::State::Held);
    QVERIFY(MayRunOnFolder(next, d));
    QCOMPARE(d.shown.size(), 2);
}

QTEST_MAIN(TestFolderUse)
#include "test_folderuse.moc"
