#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/appcontext.h"
#include "app/folderuse.h"
#include "app/windows.h"
#include "books/frmwhere.h"
#include "data/folderlock.h"
#include "edit/frmadd.h"
#include "sharing/frmdownload.h"
#include "sharing/frmupload.h"
#include "sharing/ftpworker.h"
#include "support/ftpserver.h"
#include "support/silentserver.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;
using test::SilentServer;
using test::TestFtpServer;
using test::WindowFixture;

namespace {

const std::string kIndex = "<\r\nWelcome\r\nTwo new recipes\r\n>\r\n#!Soups|soups\r\n##Cold|soups/cold\r\n"
                           "# Cakes|cakes\r\n# Gone|gone\r\n/end\r\nnot read\r\n";
const std::string kCold = "Cold soups of the season\r\n/begin\r\nGazpacho|19990312153045\r\n/end\r\n";
const std::string kCakes = "/begin\r\nSponge|20010101120000\r\nEvil|../x\r\n/end\r\n";
const std::string kGazpacho = "[NAMN]\r\nGazpacho\r\n[PORTIONER]\r\n4\r\n[TID]\r\n20\r\n[IND]\r\n6 tomatoes\r\n"
                              "1 zzqcucumber\r\n\r\n2 tbsp salt\r\n[G\xD6RA]\r\nBlend and chill.\r\n[TYP]\r\nSoups\r\n";
const std::string kSponge = "[NAMN]\r\nSponge\r\n[PORTIONER]\r\n8\r\n[TID]\r\n45\r\n[IND]\r\n4 eggs\r\n[G\xD6RA]\r\n"
                            "Whisk and bake.\r\n[TYP]\r\nCakes\r\n";
// The open cookbook ends with the trailing name tag.
const std::string kMine = "[NAMN]\r\nSoup\r\n[PORTIONER]\r\n2\r\n[TID]\r\n10\r\n[IND]\r\n1 l water\r\n[G\xD6RA]\r\n"
                          "Boil.\r\n[TYP]\r\nSoups\r\n[NAMN]\r\n";

// A program folder whose settings point at a real FTP server that serves a
// copy of the project's server folder with these categories added.
struct Kitchen : WindowFixture {
    TestFtpServer server;

    explicit Kitchen(const std::string& book = kMine,
                     const std::string& password = std::string(TestFtpServer::kPassword))
        : WindowFixture(true, "MINE.TXT")
    {
        pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nMine\r\nMINE.TXT\r\n");
        pf.write("MINE.TXT", book);
        pf.write("settings.ini", "ftp_host=127.0.0.1\r\nftp_port=" + std::to_string(server.port())
                                     + "\r\nftp_user=" + server.user() + "\r\nftp_password=" + password + "\r\n");
        server.write("pottiva/network.txt", kIndex);
        server.write("pottiva/soups/cold/netindex.txt", kCold);
        server.write("pottiva/soups/cold/19990312153045.pvx", kGazpacho);
        server.write("pottiva/cakes/netindex.txt", kCakes);
        server.write("pottiva/cakes/20010101120000.pvx", kSponge);
        RegisterSharingWindows(*ctx);
        RegisterBooksWindows(*ctx);
    }
    ~Kitchen() { area.closeAllSubWindows(); }

    frmDownload* openDownload()
    {
        ctx->open(window::frmDownload);
        return ctx->find<frmDownload>();
    }
    QStringList messages(const QString& kind = QStringLiteral("message")) const
    {
        QStringList out;
        for (const auto& s : d.shown) {
            if (s.kind == kind)
                out << s.text;
        }
        return out;
    }
};

QString StatusOf(const QWidget* w)
{
    return Child<QLabel>(Child<QStatusBar>(w, "Status"), "Panels(1)")->text();
}

QTreeWidgetItem* Node(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void DoubleClick(QTreeWidget* view, QTreeWidgetItem* item)
{
    QVERIFY(item != nullptr);
    view->scrollToItem(item);
    const QPoint at = view->visualItemRect(item).center();
    // As the system delivers a double click: a click, then the second press
    // followed by the double-click event.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

FtpWorker* Worker(const QWidget* w)
{
    auto* worker = w->findChild<FtpWorker*>();
    if (worker == nullptr)
        qFatal("the window has no FTP worker");
    return worker;
}

QStringList Rows(QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return out;
}

// The tree drawn, then a category chosen by a double-click and its list filled.
void ChooseCategory(Kitchen& k, frmDownload* w, const QString& category, int rows)
{
    auto* tree = Child<QTreeWidget>(w, "tree");
    QTRY_VERIFY_WITH_TIMEOUT(Node(tree, category) != nullptr, 10000);
    DoubleClick(tree, Node(tree, category));
    auto* list = Child<QTreeWidget>(w, "list");
    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), rows, 10000);
    QTRY_COMPARE(StatusOf(w), QStringLiteral("Ready."));
    Q_UNUSED(k);
}

// Enter on the recipe row opens the destination chooser; its "Download"
// starts the fetch and merge.
void DownloadRow(Kitchen& k, frmDownload* w, int row, bool checkWords = true)
{
    auto* list = Child<QTreeWidget>(w, "list");
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(row));
    QTest::keyClick(list, Qt::Key_Return);
    auto* where = k.ctx->find<frmWhere>();
    QVERIFY(where != nullptr);
    QCOMPARE(Child<QComboBox>(where, "Combo1")->currentText(), QStringLiteral("Mine"));
    Child<QCheckBox>(where, "Check1")->setChecked(checkWords);
    Click(where, "Command1");
}

}  // namespace

class TestNetworkWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::FailOnUnknownWindows(); }
    void opensWithNewsTreeAndFocus();
    void categoryByDoubleClickAndByEnter();
    void secondChoiceBeforeTheFirstArrives();
    void downloadMergesAndOffersWords();
    void downloadWithoutWordCheck();
    void nameQuestionWhileTheNameOccurs();
    void nameQuestionCancelledMergesNothing();
    void hostileStampRefused();
    void missingBookReported();
    void serverErrorThenYesClosesTheSession();
    void wrongPasswordAsksToClose();
    void closeButtonByKeyAndCancelOfAHangingCall();
    void serverDownThenBackByTryAgain();
    void uploadStoresUnderItsStampAndCloses();
    void uploadWithoutConnectionSendsNothing();
    void uploadRefusedKeepsTheFile();
    void uploadServerDownThenBack();
    void uploadWaitsForTheFolderOnTheWindowThread();
};

void TestNetworkWindows::opensWithNewsTreeAndFocus()
{
    Kitchen k;
    k.pf.write("network.txt", "stale");
    frmDownload* w = k.openDownload();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Download recipes"));
    QCOMPARE(Child<QLabel>(w, "Label7")->text(), QStringLiteral("Messages"));
    QCOMPARE(Child<QLabel>(w, "Label1")->text(), QStringLiteral("Directories"));
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("Available recipes"));
    auto* list = Child<QTreeWidget>(w, "list");
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Recipe"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Date / Time"));
    // However narrow the window, the time stamps' heading shows whole.
    FrameOf(w)->resize(500, FrameOf(w)->height());
    const int margins = 2 * list->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
    QHeaderView* header = list->header();
    QTRY_VERIFY(header->sectionSize(1)
                    >= header->fontMetrics().horizontalAdvance(QStringLiteral("Date / Time")) + margins
                && header->sectionViewportPosition(1) + header->sectionSize(1) <= list->viewport()->width());
    for (const char* timer : {"timercheck", "Timer2"})
        QCOMPARE(Child<QTimer>(w, timer)->interval(), 1000);
    QCOMPARE(Child<QTimer>(w, "Timer1")->interval(), 100);

    auto* tree = Child<QTreeWidget>(w, "tree");
    QTRY_VERIFY(tree->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(w, "Label8")->text(), QStringLiteral("Welcome\nTwo new recipes"), 10000);
    QTRY_COMPARE(StatusOf(w), QStringLiteral("Ready."));
    // The root, then the nodes in their places; nothing after "/end".
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Network"));
    QVERIFY(root->isExpanded());
    QStringList below;
    for (int i = 0; i < root->childCount(); ++i)
        below << root->child(i)->text(0);
    QCOMPARE(below, (QStringList{"Soups", "Cakes", "Gone"}));
    QCOMPARE(root->child(0)->childCount(), 1);
    QCOMPARE(root->child(0)->child(0)->text(0), QStringLiteral("Cold"));
    QVERIFY(Node(tree, "not read") == nullptr);
    // The local copy is the one just fetched; nothing was shown.
    QCOMPARE(k.pf.read("network.txt"), kIndex);
    QVERIFY(k.d.shown.isEmpty());

    // The views are named for a screen reader by their headings.
    QCOMPARE(tree->accessibleName(), QStringLiteral("Directories"));
    QCOMPARE(list->accessibleName(), QStringLiteral("Available recipes"));

    // Opening it again brings the one window to the front.
    QCOMPARE(k.openDownload(), w);
    QTest::keyClick(tree, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(k.ctx->find<frmDownload>() == nullptr);
}

void TestNetworkWindows::categoryByDoubleClickAndByEnter()
{
    Kitchen k;
    frmDownload* w = k.openDownload();
    ChooseCategory(k, w, "Cold", 1);
    auto* list = Child<QTreeWidget>(w, "list");
    QCOMPARE(Rows(list), (QStringList{"Gazpacho|1999-03-12  15:30:45"}));
    // The category file is read and gone.
    QVERIFY(!k.pf.exists("netindex.txt"));

    // A double-click on the root does nothing.
    auto* tree = Child<QTreeWidget>(w, "tree");
    DoubleClick(tree, tree->topLevelItem(0));
    QVERIFY(!Worker(w)->busy());
    QCOMPARE(list->topLevelItemCount(), 1);

    // Enter on a category acts as the double-click; a stamp that is none is
    // shown as it is.
    tree->setFocus();
    tree->setCurrentItem(Node(tree, "Cakes"));
    QTest::keyClick(tree, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(Rows(list), (QStringList{"Sponge|2001-01-01  12:00:00", "Evil|../x"}), 10000);
    QVERIFY(k.d.shown.isEmpty());
}

void TestNetworkWindows::secondChoiceBeforeTheFirstArrives()
{
    Kitchen k;
    frmDownload* w = k.openDownload();
    auto* tree = Child<QTreeWidget>(w, "tree");
    QTRY_VERIFY_WITH_TIMEOUT(Node(tree, "Cakes") != nullptr, 10000);
    DoubleClick(tree, Node(tree, "Cold"));
    DoubleClick(tree, Node(tree, "Cakes"));
    auto* list = Child<QTreeWidget>(w, "list");
    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 2, 10000);
    // Both fetches have ended and the list check has stopped: nothing more
    // can come.
    QTRY_VERIFY(!Worker(w)->busy());
    QVERIFY(!Child<QTimer>(w, "Timer2")->isActive());
    QCOMPARE(Rows(list), (QStringList{"Sponge|2001-01-01  12:00:00", "Evil|../x"}));
    QVERIFY(!k.pf.exists("netindex.txt"));
}

void TestNetworkWindows::downloadMergesAndOffersWords()
{
    Kitchen k;
    frmDownload* w = k.openDownload();
    ChooseCategory(k, w, "Cold", 1);
    DownloadRow(k, w, 0);

    QTRY_VERIFY_WITH_TIMEOUT(k.messages().contains("Download successful!"), 10000);
    QCOMPARE(k.d.last().title, QStringLiteral("Download"));
    // No second "[NAMN]" after the book's trailing tag; the recipe as it came.
    QCOMPARE(k.pf.read("MINE.TXT"), kMine + kGazpacho.substr(std::string("[NAMN]\r\n").size()));
    auto* add = k.ctx->find<frmAdd>();
    QVERIFY(add != nullptr);
    // Only the word the vocabulary lacks; the empty line offers nothing.
    QCOMPARE(add->words(), (QStringList{"zzqcucumber"}));
    // The fetched file is gone; the status says the fetch ended.
    QVERIFY(!k.pf.exists("19990312153045.pvx"));
    QCOMPARE(StatusOf(w), QStringLiteral("Done."));
    QVERIFY(k.messages("input").isEmpty());
}

void TestNetworkWindows::downloadWithoutWordCheck()
{
    Kitchen k;
    frmDownload* w = k.openDownload();
    ChooseCategory(k, w, "Cakes", 2);
    DownloadRow(k, w, 0, false);
    QTRY_VERIFY_WITH_TIMEOUT(k.messages().contains("Download successful!"), 10000);
    QCOMPARE(k.pf.read("MINE.TXT"), kMine + kSponge.substr(std::string("[NAMN]\r\n").size()));
    // The offer still opens, empty.
    auto* add = k.ctx->find<frmAdd>();
    QVERIFY(add != nullptr);
    QVERIFY(add->words().isEmpty());
}

void TestNetworkWindows::nameQuestionWhileTheNameOccurs()
{
    // The name occurs inside another recipe's line, and the first answer
    // occurs too.
    const std::string book = "[NAMN]\r\nSoup\r\n[PORTIONER]\r\n2\r\n[TID]\r\n10\r\n[IND]\r\n1 Gazpacho base\r\n"
                             "[G\xD6RA]\r\nBoil.\r\n[TYP]\r\nSoups\r\n";
    Kitchen k(book);
    k.d.inputs.enqueue(QStringLiteral("Soup"));
    k.d.inputs.enqueue(QStringLiteral("Gazpacho d\u00E9lice"));
    frmDownload* w = k.openDownload();
    ChooseCategory(k, w, "Cold", 1);
    DownloadRow(k, w, 0);

    QTRY_VERIFY_WITH_TIMEOUT(k.messages().contains("Download successful!"), 10000);
    const QStringList asked = k.messages("input");
    QCOMPARE(asked, (QStringList(2, "This receipe already exists. Please specify another name.")));
    for (const auto& s : k.d.shown) {
        if (s.kind == QLatin1String("input"))
            QCOMPARE(s.title, QStringLiteral("Download"));
    }
    // A book that does not end with the tag gets the record with its own.
    QCOMPARE(k.pf.read("MINE.TXT"), book + "[NAMN]\r\nGazpacho d\xE9lice\r\n"
                                        + kGazpacho.substr(std::string("[NAMN]\r\nGazpacho\r\n").size()));
}

void TestNetworkWindows::nameQuestionCancelledMergesNothing()
{
    Kitchen k(kMine + "Gazpacho\r\n[PORTIONER]\r\n1\r\n[TID]\r\n1\r\n[IND]\r\n[G\xD6RA]\r\n[TYP]\r\nSoups\r\n");
    const std::string before = k.pf.read("MINE.TXT");
    frmDownload* w = k.openDownload();
    ChooseCategory(k, w, "Cold", 1);
    DownloadRow(k, w, 0);
    // Cancel, not an endless question.
    QTRY_COMPARE_WITH_TIMEOUT(k.messages("input").size(), 1, 10000);
    QTRY_COMPARE(StatusOf(w), QStringLiteral("Ready."));
    QCOMPARE(k.pf.read("MINE.TXT"), before);
    QVERIFY(!k.messages().contains("Download successful!"));
    QVERIFY(k.ctx->find<frmAdd>() == nullptr);
    QVERIFY(!k.pf.exists("19990312153045.pvx"));
}

void TestNetworkWindows::hostileStampRefused()
{
    Kitchen k;
    const QStringList filesBefore = QDir(k.pf.qpath()).entryList(QDir::Files);
    frmDownload* w = k.openDownload();
    ChooseCategory(k, w, "Cakes", 2);
    DownloadRow(k, w, 1);

    QTRY_VERIFY_WITH_TIMEOUT(!k.d.shown.isEmpty(), 10000);
    QTRY_COMPARE(StatusOf(w), QStringLiteral("The recipe could not be downloaded."));
    QCOMPARE(k.d.shown.size(), 1);
    QCOMPARE(k.d.last().title, QStringLiteral("Download"));
    QVERIFY(k.d.last().text.contains(QStringLiteral("../x")));
    QCOMPARE(k.pf.read("MINE.TXT"), kMine);
    QVERIFY(k.ctx->find<frmAdd>() == nullptr);
    // Nothing new here or next to the folder ("network.txt" was fetched
    // before).
    QStringList filesAfter = QDir(k.pf.qpath()).entryList(QDir::Files);
    filesAfter.removeAll(QStringLiteral("network.txt"));
    QCOMPARE(filesAfter, filesBefore);
    QVERIFY(!QFileInfo::exists(k.pf.qpath(QStringLiteral("../x.pvx"))));
}

void TestNetworkWindows::missingBookReported()
{
    Kitchen k;
    frmDownload* w = k.openDownload();
    ChooseCategory(k, w, "Cold", 1);
    DownloadRow(k, w, 0);
    // The chosen book leaves the catalogue while the chooser was open.
    // (The chooser has set it by now; the merge runs on the timer.)
    k.pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(!k.d.shown.isEmpty(), 10000);
    QVERIFY(k.d.last().text.contains(QStringLiteral("\"Mine\"")));
    QCOMPARE(k.pf.read("MINE.TXT"), kMine);
    QVERIFY(!k.pf.exists("19990312153045.pvx"));
    QVERIFY(k.ctx->find<frmAdd>() == nullptr);
}

void TestNetworkWindows::serverErrorThenYesClosesTheSession()
{
    Kitchen k;
    frmDownload* w = k.openDownload();
    auto* tree = Child<QTreeWidget>(w, "tree");
    QTRY_VERIFY_WITH_TIMEOUT(Node(tree, "Gone") != nullptr, 10000);
    // The folder is not on the server: the change of folder and the fetch
    // each report the server's reply, then ask. No, then Yes.
    k.d.answers.enqueue(false);
    k.d.answers.enqueue(true);
    DoubleClick(tree, Node(tree, "Gone"));
    QTRY_COMPARE_WITH_TIMEOUT(k.messages("question").size(), 2, 10000);
    const QStringList texts = k.d.texts();
    QCOMPARE(texts.size(), 4);
    QVERIFY2(texts[0].startsWith("rcd Extd Err: 550 "), qPrintable(texts[0]));
    QVERIFY2(texts[1].startsWith("rcd Err: 12003\r\nClose Connection and Session?"), qPrintable(texts[1]));
    QVERIFY2(texts[2].startsWith("FtpGetFile Extd Err: 550 "), qPrintable(texts[2]));
    QCOMPARE(texts[3], QStringLiteral("FtpGetFile Err: 12003\r\nClose Connection and Session?"));
    for (const auto& s : k.d.shown)
        QCOMPARE(s.title, QStringLiteral("Pottiva"));

    // The session is closed: the next fetch says so and fetches nothing.
    DoubleClick(tree, Node(tree, "Cold"));
    QTRY_COMPARE_WITH_TIMEOUT(k.d.texts().size(), 5, 10000);
    QCOMPARE(k.d.last().text, QStringLiteral("Not in session"));
    QCOMPARE(k.d.last().title, QStringLiteral("Pottiva"));
    QTRY_VERIFY(!Worker(w)->busy());
    QVERIFY(!k.pf.exists("netindex.txt"));
    QCOMPARE(Child<QTreeWidget>(w, "list")->topLevelItemCount(), 0);
    // The window says so and waits no more.
    QCOMPARE(StatusOf(w), QStringLiteral("Could not read the recipes of this category."));
    QVERIFY(!Child<QTimer>(w, "Timer2")->isActive());
    QVERIFY(Child<QToolButton>(w, "Toolbar1(2)")->isVisible());
}

void TestNetworkWindows::wrongPasswordAsksToClose()
{
    Kitchen k(kMine, "not-the-password");
    k.d.answers.enqueue(true);
    frmDownload* w = k.openDownload();
    QTRY_COMPARE_WITH_TIMEOUT(StatusOf(w), QStringLiteral("Could not connect to the server."), 10000);
    QTRY_VERIFY(!Worker(w)->busy());
    // Reported once; no index is asked of a session that is not there.
    const QStringList texts = k.d.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].startsWith("InternetConnect Extd Err: 530 "), qPrintable(texts[0]));
    QVERIFY2(texts[1].startsWith("InternetConnect Err: "), qPrintable(texts[1]));
    QVERIFY(texts[1].endsWith("\r\nClose Connection and Session?"));
    QCOMPARE(k.d.shown[1].kind, QStringLiteral("question"));
    for (const QString& t : texts)
        QVERIFY(!t.contains("not-the-password"));
    QVERIFY(Child<QLabel>(w, "Label8")->text().startsWith("The recipe server could not be reached."));
    QVERIFY(!Child<QTimer>(w, "timercheck")->isActive());
    QVERIFY(!k.pf.exists("network.txt"));
}

void TestNetworkWindows::closeButtonByKeyAndCancelOfAHangingCall()
{
    // A server that takes the connection and never greets: the connect hangs
    // until the window is closed.
    SilentServer silent;
    QVERIFY(silent.port() > 0);

    Kitchen k;
    k.pf.write("settings.ini", "ftp_host=127.0.0.1\r\nftp_port=" + std::to_string(silent.port()) + "\r\n");
    frmDownload* w = k.openDownload();
    QTRY_COMPARE(StatusOf(w), QStringLiteral("Connecting to network..."));
    QTRY_VERIFY(silent.hasCaller());
    // The window still answers while the call hangs.
    auto* tree = Child<QTreeWidget>(w, "tree");
    QVERIFY(tree->hasFocus());
    QCOMPARE(w->cursor().shape(), Qt::BusyCursor);

    auto* close = Child<QToolButton>(w, "Toolbar1(1)");
    QCOMPARE(close->text(), QStringLiteral("  Close  "));
    QCOMPARE(close->focusPolicy(), Qt::StrongFocus);
    close->setFocus();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(close, Qt::Key_Return);
    QTRY_VERIFY(k.ctx->find<frmDownload>() == nullptr);
    QVERIFY2(clock.elapsed() < 5000, "closing waited for the hanging call");
    QVERIFY(k.d.shown.isEmpty());

    // Space on the button closes too.
    w = k.openDownload();
    auto* again = Child<QToolButton>(w, "Toolbar1(1)");
    again->setFocus();
    QTest::keyClick(again, Qt::Key_Space);
    QTRY_VERIFY(k.ctx->find<frmDownload>() == nullptr);
}

// The server is down when the window opens, comes back, goes down while a
// category is asked for and comes back again: each failure says so and
// stops waiting, and "Try again" connects anew and draws the tree.
void TestNetworkWindows::serverDownThenBackByTryAgain()
{
    Kitchen k;
    k.server.goDown();
    k.d.answers.enqueue(true);  // Yes, close the session: its server is forgotten
    frmDownload* w = k.openDownload();
    auto* tryAgain = Child<QToolButton>(w, "Toolbar1(2)");
    QVERIFY(!tryAgain->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(StatusOf(w), QStringLiteral("Could not connect to the server."), 10000);
    QTRY_VERIFY(!Worker(w)->busy());
    QCOMPARE(k.d.texts(), QStringList{"InternetConnect Err: 12029\r\nClose Connection and Session?"});
    auto* news = Child<QLabel>(w, "Label8");
    QCOMPARE(news->text(), QStringLiteral("The recipe server could not be reached. Press \"Try again\" to connect "
                                          "once more, or \"Close\"."));
    QVERIFY(!Child<QTimer>(w, "timercheck")->isActive());
    QTRY_VERIFY(tryAgain->isVisible());
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);

    k.server.comeBack();
    QTest::mouseClick(tryAgain, Qt::LeftButton);
    auto* tree = Child<QTreeWidget>(w, "tree");
    QTRY_COMPARE_WITH_TIMEOUT(news->text(), QStringLiteral("Welcome\nTwo new recipes"), 10000);
    QTRY_COMPARE(StatusOf(w), QStringLiteral("Ready."));
    QVERIFY(!tryAgain->isVisible());
    QCOMPARE(tree->topLevelItem(0)->childCount(), 3);
    QCOMPARE(k.d.texts().size(), 1);

    // Down while the window is open: the category's fetch fails.
    k.server.goDown();
    DoubleClick(tree, Node(tree, "Cakes"));
    QTRY_COMPARE_WITH_TIMEOUT(StatusOf(w), QStringLiteral("Could not read the recipes of this category."), 10000);
    QTRY_VERIFY(!Worker(w)->busy());
    QVERIFY(!Child<QTimer>(w, "Timer2")->isActive());
    QTRY_VERIFY(tryAgain->isVisible());
    QVERIFY(k.d.texts().size() > 1);

    // Back: the tree is drawn once, not twice, and the category answers.
    k.server.comeBack();
    tryAgain->setFocus();
    QTest::keyClick(tryAgain, Qt::Key_Space);
    QTRY_COMPARE_WITH_TIMEOUT(StatusOf(w), QStringLiteral("Ready."), 10000);
    QTRY_VERIFY(Node(tree, "Cakes") != nullptr);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 3);
    ChooseCategory(k, w, "Cakes", 2);
}

void TestNetworkWindows::uploadStoresUnderItsStampAndCloses()
{
    Kitchen k;
    k.pf.write("network.txt", "left by the download window");
    k.ctx->state().recipeToSend.name = "Soup";
    QVERIFY(k.ctx->open(window::frmUpload));
    auto* w = k.ctx->find<frmUpload>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Upload recipe"));

    QTRY_VERIFY_WITH_TIMEOUT(k.ctx->find<frmUpload>() == nullptr, 10000);
    QCOMPARE(k.d.texts(), QStringList{"Thank you! Your recipe will be online within 24 hours."});
    QCOMPARE(k.d.last().title, QStringLiteral("OK!"));
    std::vector<std::filesystem::path> uploaded;
    for (const auto& e : std::filesystem::directory_iterator(k.server / "pottiva/upload")) {
        if (e.path().filename() != ".gitkeep")
            uploaded.push_back(e.path());
    }
    QCOMPARE(uploaded.size(), std::size_t(1));
    const QString name = QString::fromStdString(uploaded[0].filename().string());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}\\.pvx$")).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(k.server.read("pottiva/upload/" + name.toStdString()),
             kMine.substr(0, kMine.size() - std::string("[NAMN]\r\n").size()));
    // Neither the sent file nor the index copy stays here.
    QVERIFY(!k.pf.exists(name.toStdString()));
    QVERIFY(!k.pf.exists("network.txt"));
}

void TestNetworkWindows::uploadWithoutConnectionSendsNothing()
{
    Kitchen k(kMine, "not-the-password");
    k.ctx->state().recipeToSend.name = "Soup";
    k.ctx->open(window::frmUpload);
    auto* w = k.ctx->find<frmUpload>();
    QTRY_COMPARE_WITH_TIMEOUT(k.messages("question").size(), 1, 10000);
    QTRY_VERIFY(!Worker(w)->busy());
    // Reported once, then quiet: nothing written, nothing sent, still open.
    QCOMPARE(k.ctx->find<frmUpload>(), w);
    QCOMPARE(k.d.texts().size(), 2);
    const QStringList files = QDir(k.pf.qpath()).entryList({QStringLiteral("*.pvx")}, QDir::Files);
    QVERIFY(files.isEmpty());
    // It says so, claims nothing, and offers another try or Cancel.
    QCOMPARE(StatusOf(w), QStringLiteral("Could not connect to the server."));
    QCOMPARE(Child<QLabel>(w, "Picture1")->text(), QStringLiteral("Your recipe has not been sent."));
    QVERIFY(Child<QPushButton>(w, "Command1")->isVisible());
    Click(w, "Command2");
    QTRY_VERIFY(k.ctx->find<frmUpload>() == nullptr);
    QCOMPARE(k.d.texts().size(), 2);
}

void TestNetworkWindows::uploadRefusedKeepsTheFile()
{
    // No upload folder on this server: the change of folder fails and the
    // read-only folder that stays current refuses the file.
    Kitchen k;
    std::filesystem::remove_all(k.server / "pottiva/upload");
    k.ctx->state().recipeToSend.name = "Soup";
    k.ctx->open(window::frmUpload);
    auto* w = k.ctx->find<frmUpload>();
    QTRY_COMPARE_WITH_TIMEOUT(k.messages("question").size(), 2, 10000);
    const QStringList texts = k.d.texts();
    QCOMPARE(texts.size(), 4);
    QVERIFY2(texts[0].startsWith("rcd Extd Err: 550 "), qPrintable(texts[0]));
    QVERIFY2(texts[2].startsWith("FtpPutFile Extd Err: 5"), qPrintable(texts[2]));
    QVERIFY(texts[3].startsWith("FtpPutFile Err: 12003\r\n"));
    QTRY_COMPARE(StatusOf(w), QStringLiteral("The recipe could not be sent."));
    QCOMPARE(Child<QLabel>(w, "Picture1")->text(), QStringLiteral("Your recipe has not been sent."));
    QCOMPARE(k.ctx->find<frmUpload>(), w);
    const QStringList kept = QDir(k.pf.qpath()).entryList({QStringLiteral("*.pvx")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}\\.pvx$")).match(kept[0]).hasMatch());

    // With the folder there, "Upload" sends the kept file under its name.
    std::filesystem::create_directories(k.server / "pottiva/upload");
    Click(w, "Command1");
    QTRY_VERIFY_WITH_TIMEOUT(k.ctx->find<frmUpload>() == nullptr, 10000);
    QCOMPARE(k.d.last().text, QStringLiteral("Thank you! Your recipe will be online within 24 hours."));
    QCOMPARE(k.server.read("pottiva/upload/" + kept[0].toStdString()),
             kMine.substr(0, kMine.size() - std::string("[NAMN]\r\n").size()));
    QVERIFY(QDir(k.pf.qpath()).entryList({QStringLiteral("*.pvx")}, QDir::Files).isEmpty());

    // Ctrl+F4 closes it, as every child window.
    k.ctx->state().recipeToSend.name = "Soup";
    std::filesystem::remove_all(k.server / "pottiva/upload");
    k.ctx->open(window::frmUpload);
    w = k.ctx->find<frmUpload>();
    QTRY_COMPARE_WITH_TIMEOUT(StatusOf(w), QStringLiteral("The recipe could not be sent."), 10000);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : w, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(k.ctx->find<frmUpload>() == nullptr);
}

// The server is down: nothing is written or claimed; once it is back,
// "Upload" sends the recipe and the window thanks and closes.
void TestNetworkWindows::uploadServerDownThenBack()
{
    Kitchen k;
    k.server.goDown();
    k.d.answers.enqueue(true);  // Yes, close the session
    k.ctx->state().recipeToSend.name = "Soup";
    k.ctx->open(window::frmUpload);
    auto* w = k.ctx->find<frmUpload>();
    auto* upload = Child<QPushButton>(w, "Command1");
    QVERIFY(!upload->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(StatusOf(w), QStringLiteral("Could not connect to the server."), 10000);
    QCOMPARE(k.d.texts(), QStringList{"InternetConnect Err: 12029\r\nClose Connection and Session?"});
    QCOMPARE(Child<QLabel>(w, "Picture1")->text(), QStringLiteral("Your recipe has not been sent."));
    QVERIFY(upload->isVisible());
    QCOMPARE(Child<QPushButton>(w, "Command2")->text(), QStringLiteral("Cancel"));
    // The buttons fit in the window.
    QVERIFY(w->rect().contains(upload->geometry()));
    QVERIFY(QDir(k.pf.qpath()).entryList({QStringLiteral("*.pvx")}, QDir::Files).isEmpty());

    k.server.comeBack();
    QTest::mouseClick(upload, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(k.ctx->find<frmUpload>() == nullptr, 10000);
    QCOMPARE(k.d.last().text, QStringLiteral("Thank you! Your recipe will be online within 24 hours."));
    int stored = 0;
    for (const auto& e : std::filesystem::directory_iterator(k.server / "pottiva/upload"))
        stored += e.path().extension() == ".pvx" ? 1 : 0;
    QCOMPARE(stored, 1);
    QVERIFY(QDir(k.pf.qpath()).entryList({QStringLiteral("*.pvx")}, QDir::Files).isEmpty());
}

void TestNetworkWindows::uploadWaitsForTheFolderOnTheWindowThread()
{
    // Another program holds the folder when the exchange file is written;
    // the wait shows the busy pointer, which only the window thread may do.
    struct Probe : BusyPointer {
        int other = -1;
        QList<bool> onWindowThread;
        QList<Qt::CursorShape> pointers;
        void started() override
        {
            BusyPointer::started();
            onWindowThread.append(QThread::currentThread() == QCoreApplication::instance()->thread());
            const QCursor* c = QGuiApplication::overrideCursor();
            pointers.append(c != nullptr ? c->shape() : Qt::ArrowCursor);
            // The other program is done now; the wait ends at its next look.
            ::close(other);
            other = -1;
        }
    } probe;
    Kitchen k;
    probe.other = ::open((k.pf.path() / std::string(kFolderLockFile)).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(probe.other >= 0);
    QCOMPARE(::flock(probe.other, LOCK_EX), 0);
    SetFolderLockWait(std::chrono::seconds(10), &probe);
    const auto restore = qScopeGuard([&] {
        SetFolderLockWait(kDefaultFolderLockWait);
        if (probe.other >= 0)
            ::close(probe.other);
    });

    k.ctx->state().recipeToSend.name = "Soup";
    QVERIFY(k.ctx->open(window::frmUpload));
    QTRY_VERIFY_WITH_TIMEOUT(k.ctx->find<frmUpload>() == nullptr, 10000);
    QCOMPARE(probe.onWindowThread, QList<bool>{true});
    QCOMPARE(probe.pointers, QList<Qt::CursorShape>{Qt::BusyCursor});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(k.d.texts(), QStringList{"Thank you! Your recipe will be online within 24 hours."});
}

QTEST_MAIN(TestNetworkWindows)
#include "test_network_windows.moc"
