/*
 * Drives the backup window through its widgets: the two file boxes, the destination list, the
 * drive list, the folder tree, and the Ok, Cancel and Restore buttons. The Backup fixture opens a
 * context whose cookbook is BOOK2.TXT and whose floppy folder is a temporary folder; the scripted
 * desktop d records every message shown and answers the questions from a queue. Each test opens
 * frmBackup through the context, clicks or types as a user would, and then checks the messages,
 * the files in each folder, and whether the window closed.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QMdiArea>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "app/appcontext.h"
#include "app/windows.h"
#include "books/frmbackup.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;
using test::ProgramFolder;
using test::ScriptedDesktop;
using test::WindowFixture;

namespace {

// The copies are compared byte for byte with these two texts.
const std::string kBook = "[NAMN]\r\nPancakes\r\n[PORTIONER]\r\n4\r\n";
const std::string kDrinks = "Mojito\r\n[GLAS]\r\nhighball\r\n";

// A program folder with the open cookbook and the drink file, a floppy
// folder and another destination.
struct Floppy {
    // Floppy is a base class listed before WindowFixture. Bases are built in the order they are
    // declared, so the floppy folder already exists when the WindowFixture constructor runs the
    // lambda that reads its path.
    QTemporaryDir floppy;
};

struct Backup : Floppy, WindowFixture {
    QTemporaryDir other;

    Backup()
        : WindowFixture(false, "BOOK2.TXT",
                        [this](AppState& s) { s.settings.floppyFolder = floppy.path().toStdString(); })
    {
        pf.write("BOOK2.TXT", kBook);
        pf.write("drinkar.txt", kDrinks);
        // Registers the openers that ctx->open uses for frmBackup.
        RegisterBooksWindows(*ctx);
    }
    frmBackup* open()
    {
        // open gives null when no window of this type is found afterwards.
        ctx->open(window::frmBackup);
        return ctx->find<frmBackup>();
    }
};

// Sets a file's time an hour before or after another's.
void SetTime(const QString& path, const QString& like, int hours)
{
    QFile f(path);
    // The file must be opened before its time can be set. A failing QVERIFY here only returns from
    // this function.
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Example: hours = -1 dates the file one hour before like; hours = 1 dates it one hour after.
    QVERIFY(f.setFileTime(QFileInfo(like).lastModified().addSecs(hours * 3600), QFileDevice::FileModificationTime));
}

// A click on the box itself.
void Toggle(QCheckBox* box)
{
    // The click lands 6 pixels from the left edge, halfway down.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    // The marker makes a missing file compare unequal to any expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Files(const QTemporaryDir& dir)
{
    // Hidden names are included so that scratch files starting with a dot are seen; the names are
    // sorted by name.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Picks "Other destination...", the folder's drive and the folder itself,
// as the user would in the lists.
void ChooseFolder(frmBackup* w, const QString& folder)
{
    auto* where = Child<QComboBox>(w, "Combo1");
    where->setCurrentIndex(where->findText(QStringLiteral("Other destination...")));
    auto* drives = Child<QComboBox>(w, "Drive1");
    // Each drive list item holds its root path as data, and the folder's root is looked up there.
    const int drive = drives->findData(QStorageInfo(folder).rootPath());
    QVERIFY(drive >= 0);
    drives->setCurrentIndex(drive);
    auto* dirs = Child<QTreeView>(w, "Dir1");
    auto* model = qobject_cast<QFileSystemModel*>(dirs->model());
    dirs->setCurrentIndex(model->index(folder));
    // The window's chosen folder must now be the folder that was picked in the tree.
    QCOMPARE(w->chosenFolder(), folder);
}

}  // namespace

class TestBackupWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test.
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void opensWithBothBoxesAndDriveA();
    void okOnlyWhileABoxIsChecked();
    void backupToTheFloppyFolder();
    void missingFloppyFolderFails();
    void backupToAnotherFolderOverwrites();
    void failingCopyStopsBeforeTheNext();
    void restoreAfterAsking();
    void restoreOverANewerFileAsksAgain();
    void restoreWithoutABackupSaysSo();
};

void TestBackupWindow::opensWithBothBoxesAndDriveA()
{
    Backup b;
    auto* w = b.open();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Backup"));
    QCOMPARE(Child<QGroupBox>(w, "Frame1")->title(), QStringLiteral("Options"));
    QCOMPARE(Child<QGroupBox>(w, "Frame2")->title(), QStringLiteral("Destination"));
    QVERIFY(Child<QCheckBox>(w, "Check1")->isChecked());
    QVERIFY(Child<QCheckBox>(w, "Check2")->isChecked());
    auto* where = Child<QComboBox>(w, "Combo1");
    QCOMPARE(where->count(), 2);
    QCOMPARE(where->itemText(0), QStringLiteral("Drive A:"));
    QCOMPARE(where->itemText(1), QStringLiteral("Other destination..."));
    QCOMPARE(where->currentIndex(), 0);

    auto* drives = Child<QComboBox>(w, "Drive1");
    auto* dirs = Child<QTreeView>(w, "Dir1");
    // The drive list holds the mounted file systems, the program's own chosen.
    QVERIFY(drives->count() >= 1);
    // Before anything is picked, the drive list and the chosen folder point at the program folder.
    QCOMPARE(drives->currentData().toString(), QStorageInfo(b.pf.qpath()).rootPath());
    QCOMPARE(w->chosenFolder(), b.pf.qpath());

    // The loop runs twice to check that switching back to the first destination greys out and
    // disables the lists again each time.
    const QColor grey(200, 200, 200);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(!drives->isEnabled());
        QVERIFY(!dirs->isEnabled());
        QCOMPARE(dirs->palette().color(QPalette::Disabled, QPalette::Text), grey);
        QCOMPARE(dirs->palette().color(QPalette::Active, QPalette::Text), grey);

        where->setCurrentIndex(1);
        QVERIFY(drives->isEnabled());
        QVERIFY(dirs->isEnabled());
        QCOMPARE(dirs->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
        where->setCurrentIndex(0);
    }
}

void TestBackupWindow::okOnlyWhileABoxIsChecked()
{
    Backup b;
    auto* w = b.open();
    auto* recipes = Child<QCheckBox>(w, "Check1");
    auto* drinks = Child<QCheckBox>(w, "Check2");
    auto* ok = Child<QPushButton>(w, "Command1");
    // Sequence: both boxes on; recipes off leaves drinks on (enabled); drinks off leaves none
    // (disabled); drinks on again (enabled); drinks off and recipes on (enabled).
    QVERIFY(ok->isEnabled());
    Toggle(recipes);
    QVERIFY(ok->isEnabled());
    Toggle(drinks);
    QVERIFY(!ok->isEnabled());
    Toggle(drinks);
    QVERIFY(ok->isEnabled());
    Toggle(drinks);
    Toggle(recipes);
    QVERIFY(ok->isEnabled());
}

void TestBackupWindow::backupToTheFloppyFolder()
{
    Backup b;
    auto* w = b.open();
    // Enter on the focused "Cancel" is "Cancel": nothing is copied.
    auto* cancel = Child<QPushButton>(w, "Command2");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    QVERIFY(b.d.shown.isEmpty());
    QVERIFY(Files(b.floppy).isEmpty());
    // The window closes through a deferred deletion, so the check retries until it is gone.
    QTRY_VERIFY(b.ctx->find<frmBackup>() == nullptr);
    w = b.open();
    // Elsewhere Enter is "Ok".
    QTest::keyClick(Child<QComboBox>(w, "Combo1"), Qt::Key_Return);
    QCOMPARE(b.d.shown.size(), 1);
    QCOMPARE(b.d.last().text, QStringLiteral("Backup successful."));
    QCOMPARE(b.d.last().title, QStringLiteral("Ok!"));
    QCOMPARE(Files(b.floppy), (QStringList{"BOOK2.TXT", "drinkar.txt"}));
    QCOMPARE(Read(b.floppy.filePath(QStringLiteral("BOOK2.TXT"))), QByteArray::fromStdString(kBook));
    QCOMPARE(Read(b.floppy.filePath(QStringLiteral("drinkar.txt"))), QByteArray::fromStdString(kDrinks));
    QTRY_VERIFY(b.ctx->find<frmBackup>() == nullptr);
}

void TestBackupWindow::missingFloppyFolderFails()
{
    Backup b;
    // The floppy folder is set to a folder that does not exist.
    b.ctx->state().settings.floppyFolder = b.floppy.filePath(QStringLiteral("no disk")).toStdString();
    auto* w = b.open();
    QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
    QCOMPARE(b.d.shown.size(), 1);
    // The message is exactly two lines: the heading, then the path followed by ": " and the
    // reason.
    const QStringList said = b.d.last().text.split(QLatin1Char('\n'));
    QCOMPARE(said.first(), QStringLiteral("Backup failed."));
    QCOMPARE(said.size(), 2);
    QVERIFY2(said[1].startsWith(b.floppy.filePath(QStringLiteral("no disk")) + QStringLiteral(": ")),
             qPrintable(said[1]));
    QCOMPARE(b.d.last().title, QStringLiteral("Error"));
    QVERIFY(Files(b.floppy).isEmpty());
    // The window stays so the user can retry: no close is pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(b.ctx->find<frmBackup>() != nullptr);

    // Cancel closes it without copying.
    QTest::keyClick(Child<QComboBox>(w, "Combo1"), Qt::Key_Escape);
    QTRY_VERIFY(b.ctx->find<frmBackup>() == nullptr);
    QCOMPARE(b.d.shown.size(), 1);
}

void TestBackupWindow::backupToAnotherFolderOverwrites()
{
    Backup b;
    // The old copy is longer than the new file, to prove it is overwritten completely.
    QFile old(b.other.filePath(QStringLiteral("drinkar.txt")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older copy of the drinks, longer than the new one\r\n");
    old.close();

    auto* w = b.open();
    ChooseFolder(w, b.other.path());
    // Unchecking Check1 leaves only the drinks selected.
    Toggle(Child<QCheckBox>(w, "Check1"));  // drinks only
    QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
    QCOMPARE(b.d.last().text, QStringLiteral("Backup successful."));
    QCOMPARE(Files(b.other), QStringList{"drinkar.txt"});
    QCOMPARE(Read(b.other.filePath(QStringLiteral("drinkar.txt"))), QByteArray::fromStdString(kDrinks));
    // Only the chosen folder receives the copy.
    QVERIFY(Files(b.floppy).isEmpty());
}

void TestBackupWindow::failingCopyStopsBeforeTheNext()
{
    Backup b;
    // A folder where the cookbook's copy should go: that copy cannot be made.
    QVERIFY(QDir(b.other.path()).mkdir(QStringLiteral("BOOK2.TXT")));
    auto* w = b.open();
    ChooseFolder(w, b.other.path());
    QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
    QVERIFY(b.d.last().text.startsWith(QStringLiteral("Backup failed.\n")));
    QCOMPARE(Files(b.other), QStringList{"BOOK2.TXT"});
    QVERIFY(QFileInfo(b.other.filePath(QStringLiteral("BOOK2.TXT"))).isDir());
    QVERIFY(b.ctx->find<frmBackup>() != nullptr);
}

void TestBackupWindow::restoreAfterAsking()
{
    Backup b;
    // Makes the backup that is later restored, in the floppy folder, the default destination.
    QTest::mouseClick(Child<QPushButton>(b.open(), "Command1"), Qt::LeftButton);
    QCOMPARE(Files(b.floppy), (QStringList{"BOOK2.TXT", "drinkar.txt"}));
    QTRY_VERIFY(b.ctx->find<frmBackup>() == nullptr);
    // Since then the drinks were lost and the cookbook damaged, an hour
    // before the backup by its time.
    b.pf.write("BOOK2.TXT", "damaged");
    // The damaged cookbook is an hour older than its backup, so only the confirm question is
    // asked.
    SetTime(b.pf.qpath(QStringLiteral("BOOK2.TXT")), b.floppy.filePath(QStringLiteral("BOOK2.TXT")), -1);
    QVERIFY(QFile::remove(b.pf.qpath(QStringLiteral("drinkar.txt"))));
    b.d.shown.clear();

    auto* w = b.open();
    auto* restore = Child<QPushButton>(w, "Command3");
    QCOMPARE(restore->text(), QStringLiteral("Restore..."));
    // Like "Ok", it needs a box checked.
    Toggle(Child<QCheckBox>(w, "Check1"));
    Toggle(Child<QCheckBox>(w, "Check2"));
    QVERIFY(!restore->isEnabled());
    Toggle(Child<QCheckBox>(w, "Check1"));
    Toggle(Child<QCheckBox>(w, "Check2"));
    QVERIFY(restore->isEnabled());

    // No: nothing is copied.
    b.d.answers << false;
    QTest::mouseClick(restore, Qt::LeftButton);
    QCOMPARE(b.d.shown.size(), 1);
    QCOMPARE(b.d.last().kind, QStringLiteral("question"));
    QVERIFY2(b.d.last().text.contains(QStringLiteral("\"BOOK2.TXT\" and \"drinkar.txt\"")),
             qPrintable(b.d.last().text));
    // The question names both files and the folder they come from.
    QVERIFY(b.d.last().text.contains(b.floppy.path()));
    QCOMPARE(b.pf.read("BOOK2.TXT"), std::string("damaged"));
    QVERIFY(!b.pf.exists("drinkar.txt"));

    b.d.answers << true;
    QTest::mouseClick(restore, Qt::LeftButton);
    // Three messages in all: the declined question, then the accepted question and the success
    // message.
    QCOMPARE(b.d.shown.size(), 3);
    QCOMPARE(b.d.last().text, QStringLiteral("Restore successful."));
    QCOMPARE(b.d.last().title, QStringLiteral("Ok!"));
    QCOMPARE(b.pf.read("BOOK2.TXT"), kBook);
    QCOMPARE(b.pf.read("drinkar.txt"), kDrinks);
    QTRY_VERIFY(b.ctx->find<frmBackup>() == nullptr);
}

void TestBackupWindow::restoreOverANewerFileAsksAgain()
{
    Backup b;
    auto* w = b.open();
    ChooseFolder(w, b.other.path());
    QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
    QTRY_VERIFY(b.ctx->find<frmBackup>() == nullptr);
    // The cookbook got a recipe after the backup was made.
    const std::string grown = kBook + "[NAMN]\r\nWaffles\r\n";
    b.pf.write("BOOK2.TXT", grown);
    // The grown cookbook is dated an hour after its backup.
    SetTime(b.pf.qpath(QStringLiteral("BOOK2.TXT")), b.other.filePath(QStringLiteral("BOOK2.TXT")), 1);
    b.d.shown.clear();

    w = b.open();
    ChooseFolder(w, b.other.path());
    Toggle(Child<QCheckBox>(w, "Check2"));  // the cookbook only
    // Yes to the confirm question, No to the newer-file question: two messages are shown and the
    // cookbook keeps its grown content.
    b.d.answers << true << false;
    QTest::mouseClick(Child<QPushButton>(w, "Command3"), Qt::LeftButton);
    QCOMPARE(b.d.shown.size(), 2);
    QCOMPARE(b.d.last().kind, QStringLiteral("question"));
    QVERIFY2(b.d.last().text.startsWith(QStringLiteral("\"BOOK2.TXT\" in the program folder is newer than its backup")),
             qPrintable(b.d.last().text));
    QCOMPARE(b.pf.read("BOOK2.TXT"), grown);

    // Answered Yes twice, the newer cookbook is replaced. The drinks still match because only the
    // cookbook was restored.
    b.d.answers << true << true;
    QTest::mouseClick(Child<QPushButton>(w, "Command3"), Qt::LeftButton);
    QCOMPARE(b.d.last().text, QStringLiteral("Restore successful."));
    QCOMPARE(b.pf.read("BOOK2.TXT"), kBook);
    QCOMPARE(b.pf.read("drinkar.txt"), kDrinks);
}

void TestBackupWindow::restoreWithoutABackupSaysSo()
{
    Backup b;
    auto* w = b.open();
    ChooseFolder(w, b.other.path());
    // Two answers are queued, yet only the error message is shown: the missing backup is reported
    // before any question is asked.
    b.d.answers << true << true;
    QTest::mouseClick(Child<QPushButton>(w, "Command3"), Qt::LeftButton);
    QCOMPARE(b.d.shown.size(), 1);
    const QStringList said = b.d.last().text.split(QLatin1Char('\n'));
    QCOMPARE(said.first(), QStringLiteral("Restore failed."));
    QVERIFY2(said.value(1).contains(QStringLiteral("no backup of \"BOOK2.TXT\"")), qPrintable(b.d.last().text));
    QCOMPARE(b.d.last().title, QStringLiteral("Error"));
    QCOMPARE(b.pf.read("BOOK2.TXT"), kBook);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After a failed restore the window stays open.
    QVERIFY(b.ctx->find<frmBackup>() != nullptr);
}

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestBackupWindow)
#include "test_backupwindow.moc"
