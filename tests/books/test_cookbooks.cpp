/*
 * Qt tests of the cookbook windows. Valj lists the catalogue and uses, deletes or adds books.
 * nybok takes a new book's title and file name. frmWhere picks the destination book for an import
 * or a download, and the Huvud frame's menus open these windows. Books writes bocker.txt as title
 * and file line pairs, creates each listed file and pottiva.ini, then registers the windows on an
 * AppContext. Each test drives named child widgets and checks the files on disk, the context's
 * state and ScriptedDesktop's record of messages, questions and beeps.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/appcontext.h"
#include "app/huvud.h"
#include "app/windows.h"
#include "books/frmbackup.h"
#include "books/frmwhere.h"
#include "books/nybok.h"
#include "books/valj.h"
#include "support/syncreplace.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;
using test::ProgramFolder;
using test::ScriptedDesktop;
using test::WindowFixture;

namespace {

// The titles are out of order and mixed in case. This separates Valj's sorted, case-blind list
// from frmWhere's combo, which keeps the file's order.
const std::string kThree = "beta\r\nB.TXT\r\nAlpha\r\nA.TXT\r\ngamma\r\nG.TXT\r\n";

// A program folder with a catalogue and its books, and a context on it.
struct Books : WindowFixture {
    explicit Books(const std::string& catalogue, const std::string& current = "A.TXT") : WindowFixture(false, current)
    {
        pf.write("bocker.txt", catalogue);
        pf.write("pottiva.ini", current + "\r\n1\r\n");
        // Every book the catalogue lists exists, with a recipe to tell it by.
        std::size_t pos = 0;
        // The catalogue alternates title and file lines, so the odd lines are file names. Each
        // step moves past one CRLF, which means every line, including the last, must end in CRLF.
        for (int line = 0; pos < catalogue.size(); ++line) {
            const std::size_t end = catalogue.find("\r\n", pos);
            if (line % 2 == 1)
                pf.write(catalogue.substr(pos, end - pos), "[NAMN]\r\nSoup\r\n");
            pos = end + 2;
        }
        RegisterBooksWindows(*ctx);
    }
};

QStringList Items(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList Items(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList Selected(QListWidget* list)
{
    QStringList out;
    for (auto* item : list->selectedItems())
        out << item->text();
    return out;
}

// Clicks the item's centre so selection goes through the view's mouse handling. QVERIFY fails the
// test if no row has exactly that text.
void SelectRow(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

}  // namespace

class TestCookbooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void listsSortedAndCurrentSelected_data();
    void listsSortedAndCurrentSelected();
    void useChoosesTheBook();
    void doubleClickChoosesTheBook();
    void deleteRefusalsInTheirOrder_data();
    void deleteRefusalsInTheirOrder();
    void deleteTheOtherBookThenOneMustRemain();
    void deleteMiddleOfThree();
    void newBookDefaultsForTwoBooks();
    void newBookWithExistingFileThenAdded();
    void newBookFileNameRefused_data();
    void newBookFileNameRefused();
    void destinationImportForm();
    void destinationDownloadFormAndCancel();
    void frameMenusOpenTheWindows();
    void catalogueReplacedByASyncEngine();
};

void TestCookbooks::listsSortedAndCurrentSelected_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("chooserSelects");
    QTest::addColumn<QString>("destinationSelects");
    QTest::newRow("listed") << "B.TXT"
                            << "beta"
                            << "beta";
    // No entry carries the open file: the last name of each list.
    QTest::newRow("unlisted") << "X.TXT"
                              << "Zebra"
                              << "Zebra";
    // A.TXT is the first catalogue entry and also first after sorting, so the position in the file
    // and in the sorted list agree.
    QTest::newRow("first in file") << "A.TXT"
                                   << "Alpha"
                                   << "Alpha";
}

void TestCookbooks::listsSortedAndCurrentSelected()
{
    QFETCH(QString, current);
    QFETCH(QString, chooserSelects);
    QFETCH(QString, destinationSelects);
    // Appending Zebra makes it the last entry both sorted and in file order. That is the row
    // chosen when the current file is unlisted.
    Books b(kThree + "Zebra\r\nZ.TXT\r\n", current.toStdString());
    auto* v = b.ctx->show<Valj>();
    QCOMPARE(v->windowTitle(), QStringLiteral("Cookbooks"));
    auto* list = Child<QListWidget>(v, "List1");
    QCOMPARE(Items(list), (QStringList{"Alpha", "beta", "gamma", "Zebra"}));
    QCOMPARE(Selected(list), QStringList{chooserSelects});
    QCOMPARE(Child<QLabel>(v, "Label1")->text(), QStringLiteral("Available books:"));

    auto* w = b.ctx->show<frmWhere>();
    auto* combo = Child<QComboBox>(w, "Combo1");
    // The combo keeps catalogue order, unlike the sorted list above.
    QCOMPARE(Items(combo), (QStringList{"beta", "Alpha", "gamma", "Zebra"}));
    QCOMPARE(combo->currentText(), destinationSelects);
    // Opening either window must show no message, question or beep.
    QVERIFY(b.d.shown.isEmpty());
}

void TestCookbooks::useChoosesTheBook()
{
    Books b(kThree, "A.TXT");
    auto* v = b.ctx->show<Valj>();
    auto* list = Child<QListWidget>(v, "List1");

    // Nothing selected: the "Fel" message, and the window stays.
    list->clearSelection();
    Click(v, "Command1");
    QCOMPARE(b.d.shown.size(), 1);
    QCOMPARE(b.d.last().text, QStringLiteral("Du måste först välja en bok som Du ska öppna"));
    QCOMPARE(b.d.last().title, QStringLiteral("Fel"));
    QVERIFY(b.d.last().beep);
    // A refused Use leaves pottiva.ini as it was.
    QCOMPARE(b.pf.read("pottiva.ini"), std::string("A.TXT\r\n1\r\n"));

    SelectRow(list, QStringLiteral("gamma"));
    Click(v, "Command1");
    // Use sets the context's current file and rewrites only the first line of pottiva.ini.
    QCOMPARE(b.ctx->state().currentFile, std::string("G.TXT"));
    // The tips flag stays as the file has it.
    QCOMPARE(b.pf.read("pottiva.ini"), std::string("G.TXT\r\n1\r\n"));
    // The window may close only after pending events run, so the test polls.
    QTRY_VERIFY(b.ctx->find<Valj>() == nullptr);
    QCOMPARE(b.d.shown.size(), 1);
    // Writing the settings leaves no pottiva.ini.new behind.
    QVERIFY(!b.pf.exists("pottiva.ini.new"));
}

void TestCookbooks::doubleClickChoosesTheBook()
{
    Books b(kThree, "A.TXT");
    // The flag is 0 here, so the test shows Use keeps whatever value the file holds.
    b.pf.write("pottiva.ini", "A.TXT\r\n0\r\n");
    auto* v = b.ctx->show<Valj>();
    auto* list = Child<QListWidget>(v, "List1");
    const auto beta = list->findItems(QStringLiteral("beta"), Qt::MatchExactly).first();
    const QPoint at = list->visualItemRect(beta).center();
    // As the system delivers a double click: a click, then the second press
    // followed by the double-click event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(b.ctx->state().currentFile, std::string("B.TXT"));
    QCOMPARE(b.pf.read("pottiva.ini"), std::string("B.TXT\r\n0\r\n"));
    QTRY_VERIFY(b.ctx->find<Valj>() == nullptr);

    // Enter is "&Use" too.
    v = b.ctx->show<Valj>();
    list = Child<QListWidget>(v, "List1");
    SelectRow(list, QStringLiteral("Alpha"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(b.ctx->state().currentFile, std::string("A.TXT"));
    QTRY_VERIFY(b.ctx->find<Valj>() == nullptr);

    // Enter on the focused "&Delete" is "&Delete" (its question, answered
    // No), not "&Use".
    v = b.ctx->show<Valj>();
    list = Child<QListWidget>(v, "List1");
    SelectRow(list, QStringLiteral("gamma"));
    auto* del = Child<QPushButton>(v, "Command2");
    del->setFocus();
    // The queued No answers the delete question. The unchanged current file and the still-open
    // window show that Use did not run.
    b.d.answers.enqueue(false);
    QTest::keyClick(del, Qt::Key_Return);
    QCOMPARE(b.ctx->state().currentFile, std::string("A.TXT"));
    QCOMPARE(b.d.last().kind, QStringLiteral("question"));
    QVERIFY(b.ctx->find<Valj>() != nullptr);
}

void TestCookbooks::deleteRefusalsInTheirOrder_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // A lone book is refused with "One cookbook must remain." even when titled Standard. That
    // check comes before the standard-book check.
    QTest::newRow("only the standard book") << "Standard\r\nSTANDARD.TXT\r\n"
                                            << "Standard"
                                            << "One cookbook must remain."
                                            << "Error";
    QTest::newRow("only one other book") << "Mine\r\nMINE.TXT\r\n"
                                         << "Mine"
                                         << "One cookbook must remain."
                                         << "Error";
    // "standard" in any case is refused as the standard book, with the "Fel" wording and title.
    QTest::newRow("STANDARD in capitals") << "STANDARD\r\nS.TXT\r\nMine\r\nMINE.TXT\r\n"
                                          << "STANDARD"
                                          << "Du får inte ta bort standardboken."
                                          << "Fel";
    QTest::newRow("standard in lower case") << "Mine\r\nMINE.TXT\r\nstandard\r\nS.TXT\r\n"
                                            << "standard"
                                            << "Du får inte ta bort standardboken."
                                            << "Fel";
    // Not the standard book: asked about, and No keeps everything.
    QTest::newRow("Standard book is no standard book") << "Standard book\r\nS.TXT\r\nMine\r\nMINE.TXT\r\n"
                                                       << "Standard book"
                                                       << "Are you sure you want to delete this cookbook?"
                                                       << "Remove Standard book";
}

void TestCookbooks::deleteRefusalsInTheirOrder()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, select);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Books b(catalogue.toStdString(), "MINE.TXT");
    const std::string before = b.pf.read("bocker.txt");
    auto* v = b.ctx->show<Valj>();
    auto* list = Child<QListWidget>(v, "List1");
    SelectRow(list, select);
    Click(v, "Command2");
    // Every branch shows exactly one message or question and beeps once.
    QCOMPARE(b.d.shown.size(), 1);
    QCOMPARE(b.d.last().text, text);
    QCOMPARE(b.d.last().title, title);
    // A beep before every refusal and before the question.
    QCOMPARE(b.d.beeps, 1);
    QCOMPARE(b.pf.read("bocker.txt"), before);
    // The row count is half the catalogue's lines, so no row was removed.
    QCOMPARE(list->count(), catalogue.count(QStringLiteral("\r\n")) / 2);
    // "Command5" stays enabled here. After a completed delete nothing is selected and it is
    // disabled.
    QVERIFY(Child<QPushButton>(v, "Command5")->isEnabled());
    QVERIFY(b.ctx->find<Valj>() != nullptr);
}

void TestCookbooks::deleteTheOtherBookThenOneMustRemain()
{
    Books b("Standard\r\nSTANDARD.TXT\r\nMine\r\nMINE.TXT\r\n", "STANDARD.TXT");
    auto* v = b.ctx->show<Valj>();
    auto* list = Child<QListWidget>(v, "List1");
    SelectRow(list, QStringLiteral("Mine"));
    b.d.answers.enqueue(true);
    Click(v, "Command2");
    QCOMPARE(Items(list), QStringList{"Standard"});
    QVERIFY(!b.pf.exists("MINE.TXT"));

    // With one book left the refusal comes before any question, so no answer is queued.
    SelectRow(list, QStringLiteral("Standard"));
    Click(v, "Command2");
    QCOMPARE(b.d.last().text, QStringLiteral("One cookbook must remain."));
    QCOMPARE(b.d.last().title, QStringLiteral("Error"));
    QCOMPARE(b.pf.read("bocker.txt"), std::string("Standard\r\nSTANDARD.TXT\r\n"));
}

void TestCookbooks::deleteMiddleOfThree()
{
    Books b("First\r\nBOOK1.TXT\r\nMiddle\r\nBOOK2.TXT\r\nLast\r\nBOOK3.TXT\r\n", "BOOK2.TXT");
    auto* v = b.ctx->show<Valj>();
    auto* list = Child<QListWidget>(v, "List1");
    QCOMPARE(Selected(list), QStringList{"Middle"});
    b.d.answers.enqueue(true);
    Click(v, "Command2");

    // The question and then a follow-up message, with a single beep before the question.
    QCOMPARE(b.d.shown.size(), 2);
    QCOMPARE(b.d.shown[0].kind, QStringLiteral("question"));
    QCOMPARE(b.d.shown[0].title, QStringLiteral("Remove Middle"));
    QCOMPARE(b.d.shown[0].icon, Desktop::Icon::Question);
    QCOMPARE(b.d.shown[1].text, QStringLiteral("Now select a new cookbook to open."));
    QCOMPARE(b.d.shown[1].title, QString());  // the program's own title
    QCOMPARE(b.d.beeps, 1);

    // The catalogue loses both lines of the entry, and the book file is deleted.
    QCOMPARE(b.pf.read("bocker.txt"), std::string("First\r\nBOOK1.TXT\r\nLast\r\nBOOK3.TXT\r\n"));
    QVERIFY(!b.pf.exists("BOOK2.TXT"));
    QVERIFY(b.pf.exists("BOOK1.TXT") && b.pf.exists("BOOK3.TXT"));
    QVERIFY(!b.pf.exists("bocker.new"));
    // The open book is gone, but it stays the open book until another is chosen.
    QCOMPARE(b.ctx->state().currentFile, std::string("BOOK2.TXT"));

    QCOMPARE(Items(list), (QStringList{"First", "Last"}));
    QVERIFY(Selected(list).isEmpty());
    QVERIFY(!Child<QPushButton>(v, "Command5")->isEnabled());
    QVERIFY(b.ctx->find<Valj>() != nullptr);

    // "&Delete" with nothing selected deletes nothing and asks nothing.
    Click(v, "Command2");
    QCOMPARE(b.d.shown.size(), 2);
    QCOMPARE(b.pf.read("bocker.txt"), std::string("First\r\nBOOK1.TXT\r\nLast\r\nBOOK3.TXT\r\n"));
    QCOMPARE(list->count(), 2);
}

void TestCookbooks::newBookDefaultsForTwoBooks()
{
    Books b("Standard\r\nSTANDARD.TXT\r\nMine\r\nMINE.TXT\r\n");
    auto* v = b.ctx->show<Valj>();
    Click(v, "Command3");
    auto* n = b.ctx->find<nybok>();
    QVERIFY(n != nullptr);
    QCOMPARE(n->windowTitle(), QStringLiteral("New book"));
    auto* title = Child<QLineEdit>(n, "Text1");
    auto* file = Child<QLineEdit>(n, "Text2");
    // With two books the defaults are BOOK3.TXT and "New book 2"; with three they become BOOK4.TXT
    // and "New book 3".
    QCOMPARE(file->text(), QStringLiteral("BOOK3.TXT"));
    QCOMPARE(title->text(), QStringLiteral("New book 2"));
    QCOMPARE(n->focusWidget(), title);
    QCOMPARE(title->selectedText(), title->text());
    QCOMPARE(file->maxLength(), 12);
    QCOMPARE(Child<QLabel>(n, "Label1(0)")->text(), QStringLiteral("Title of book:"));
    QCOMPARE(Child<QLabel>(n, "Label1(1)")->text(), QStringLiteral("Filename:"));

    // Esc is "Cancel": nothing is added.
    QTest::keyClick(title, Qt::Key_Escape);
    QTRY_VERIFY(b.ctx->find<nybok>() == nullptr);
    QCOMPARE(b.pf.read("bocker.txt"), std::string("Standard\r\nSTANDARD.TXT\r\nMine\r\nMINE.TXT\r\n"));
}

void TestCookbooks::newBookWithExistingFileThenAdded()
{
    Books b(kThree, "A.TXT");
    // BOOK4.TXT exists without a catalogue entry, so the default file name collides with it.
    b.pf.write("BOOK4.TXT", "not listed, but there");
    auto* v = b.ctx->show<Valj>();
    auto* list = Child<QListWidget>(v, "List1");
    Click(v, "Command3");
    auto* n = b.ctx->find<nybok>();
    auto* title = Child<QLineEdit>(n, "Text1");
    auto* file = Child<QLineEdit>(n, "Text2");
    QCOMPARE(file->text(), QStringLiteral("BOOK4.TXT"));
    QCOMPARE(title->text(), QStringLiteral("New book 3"));

    // The default title is fully selected, so typing replaces it.
    QTest::keyClicks(title, QStringLiteral("Desserts"));
    Click(n, "Command1");
    QCOMPARE(b.d.shown.size(), 1);
    QCOMPARE(b.d.last().text, QStringLiteral("This file already exists."));
    QCOMPARE(b.d.last().title, QStringLiteral("Error"));
    QVERIFY(b.d.last().beep);
    // After the refusal the file field has focus with its text selected, ready to be typed over.
    QCOMPARE(n->focusWidget(), file);
    QCOMPARE(file->selectedText(), QStringLiteral("BOOK4.TXT"));
    QCOMPARE(b.pf.read("bocker.txt"), kThree);
    QCOMPARE(b.pf.read("BOOK4.TXT"), std::string("not listed, but there"));
    QVERIFY(b.ctx->find<nybok>() != nullptr);

    // Typing replaces the selected name; the field takes twelve characters.
    QTest::keyClicks(file, QStringLiteral("DESSERTS.TXTXYZ"));
    // Fifteen typed characters are cut to twelve by the length limit, giving DESSERTS.TXT.
    QCOMPARE(file->text(), QStringLiteral("DESSERTS.TXT"));
    Click(n, "Command1");
    QTRY_VERIFY(b.ctx->find<nybok>() == nullptr);
    // The entry is appended to the catalogue and the book is created as an empty file.
    QCOMPARE(b.pf.read("bocker.txt"), kThree + "Desserts\r\nDESSERTS.TXT\r\n");
    QVERIFY(b.pf.exists("DESSERTS.TXT"));
    QCOMPARE(b.pf.read("DESSERTS.TXT"), std::string());
    // The new book is listed but not opened, and nothing is selected.
    QCOMPARE(Items(list), (QStringList{"Alpha", "beta", "Desserts", "gamma"}));
    QVERIFY(Selected(list).isEmpty());
    QCOMPARE(b.ctx->state().currentFile, std::string("A.TXT"));
    // Use with nothing selected gives the "Fel" refusal again and keeps the window open.
    Click(v, "Command1");
    QCOMPARE(b.d.last().title, QStringLiteral("Fel"));
    QVERIFY(b.ctx->find<Valj>() != nullptr);
}

void TestCookbooks::newBookFileNameRefused_data()
{
    QTest::addColumn<QString>("name");
    // Each name must be refused with an error other than the one about an existing file. The cases
    // are an empty name, a step out of the folder, a colon, a trailing dot, and a character
    // outside Windows-1252.
    QTest::newRow("empty") << "";
    QTest::newRow("folder") << "../OUT.TXT";
    QTest::newRow("colon") << "A:B.TXT";
    QTest::newRow("trailing dot") << "BOOK.";
    QTest::newRow("not Windows-1252") << "BOOK\u0416.TXT";
}

void TestCookbooks::newBookFileNameRefused()
{
    QFETCH(QString, name);
    Books b(kThree);
    auto* v = b.ctx->show<Valj>();
    Click(v, "Command3");
    auto* n = b.ctx->find<nybok>();
    auto* file = Child<QLineEdit>(n, "Text2");
    file->setText(name);
    Click(n, "Command1");
    QCOMPARE(b.d.shown.size(), 1);
    QCOMPARE(b.d.last().title, QStringLiteral("Error"));
    QVERIFY(!b.d.last().text.isEmpty());
    QVERIFY(b.d.last().text != QStringLiteral("This file already exists."));
    QCOMPARE(n->focusWidget(), file);
    QCOMPARE(b.pf.read("bocker.txt"), kThree);
    QVERIFY(b.ctx->find<nybok>() != nullptr);
    // Nothing new in the program folder (nor next to it).
    QCOMPARE(QDir(b.pf.qpath()).entryList(QDir::Files).size(), 5);
    QVERIFY(!QFileInfo::exists(b.pf.qpath(QStringLiteral("../OUT.TXT"))));
}

void TestCookbooks::destinationImportForm()
{
    Books b(kThree, "B.TXT");
    // The flag is set beforehand because the import form shows the box unchecked and disabled, yet
    // must leave this state as it was.
    b.ctx->state().checkNewIngredients = true;
    QSignalSpy imports(b.ctx.get(), &AppContext::importRequested);
    bool downloadStarted = false;
    // The opener is replaced so a download start is recorded instead of run.
    b.ctx->registerOpener(window::DownloadStart, [&downloadStarted] { downloadStarted = true; });

    QVERIFY(b.ctx->open(window::frmWhereImport));
    auto* w = b.ctx->find<frmWhere>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Add recipe"));
    auto* check = Child<QCheckBox>(w, "Check1");
    QVERIFY(!check->isChecked());
    QVERIFY(!check->isEnabled());
    QCOMPARE(Child<QPushButton>(w, "Command1")->text(), QStringLiteral("Import"));
    auto* combo = Child<QComboBox>(w, "Combo1");
    QCOMPARE(combo->currentText(), QStringLiteral("beta"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("gamma")));

    // Return in the combo acts as Import. It emits one importRequested and stores the chosen title
    // as destinationBook.
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(imports.count(), 1);
    QCOMPARE(b.ctx->state().destinationBook, std::string("gamma"));
    QVERIFY(b.ctx->state().checkNewIngredients);
    QVERIFY(!downloadStarted);
    QTRY_VERIFY(b.ctx->find<frmWhere>() == nullptr);
}

void TestCookbooks::destinationDownloadFormAndCancel()
{
    Books b(kThree, "B.TXT");
    QSignalSpy imports(b.ctx.get(), &AppContext::importRequested);
    int downloads = 0;
    b.ctx->registerOpener(window::DownloadStart, [&downloads] { ++downloads; });

    // Cancel: nothing starts and the values keep what they held.
    b.ctx->state().destinationBook = "before";
    QVERIFY(b.ctx->open(window::frmWhereDownload));
    auto* w = b.ctx->find<frmWhere>();
    // Escape in the combo cancels the form.
    QTest::keyClick(Child<QComboBox>(w, "Combo1"), Qt::Key_Escape);
    QTRY_VERIFY(b.ctx->find<frmWhere>() == nullptr);
    QCOMPARE(b.ctx->state().destinationBook, std::string("before"));
    QCOMPARE(downloads, 0);

    b.ctx->open(window::frmWhereDownload);
    w = b.ctx->find<frmWhere>();
    auto* check = Child<QCheckBox>(w, "Check1");
    QVERIFY(check->isChecked());
    QVERIFY(check->isEnabled());
    QCOMPARE(check->text(), QStringLiteral("Check for new ingredients"));
    QCOMPARE(Child<QPushButton>(w, "Command1")->text(), QStringLiteral("Download"));
    // Clicking six pixels in hits the box and unchecks it. Download then stores false in
    // checkNewIngredients.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    auto* combo = Child<QComboBox>(w, "Combo1");
    combo->setCurrentIndex(combo->findText(QStringLiteral("Alpha")));
    Click(w, "Command1");
    QCOMPARE(downloads, 1);
    // The download form starts the download opener and never emits importRequested.
    QCOMPARE(imports.count(), 0);
    QCOMPARE(b.ctx->state().destinationBook, std::string("Alpha"));
    QVERIFY(!b.ctx->state().checkNewIngredients);
    QTRY_VERIFY(b.ctx->find<frmWhere>() == nullptr);
}

void TestCookbooks::frameMenusOpenTheWindows()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    struct Case {
        const char* action;
        const char* window;
    };
    // Each action must leave a window of the named kind in the context, looked up by name.
    for (const Case c :
         {Case{"mnuCookbooks", "Valj"}, Case{"mnuBackup", "frmBackup"}, Case{"mnuMealMaster", "frmWhere"}}) {
        frame.action(QString::fromLatin1(c.action))->trigger();
        QVERIFY2(frame.context().window(QString::fromLatin1(c.window)) != nullptr, c.window);
    }
    // The import menu opens the destination chooser in its import form.
    auto* w = frame.context().find<frmWhere>();
    QCOMPARE(Child<QPushButton>(w, "Command1")->text(), QStringLiteral("Import"));
    // "Import" starts the frame's one-shot import timer.
    Click(w, "Command1");
    QVERIFY(frame.importTimer()->isActive());
    // A 10 ms single-shot interval.
    QCOMPARE(frame.importTimer()->interval(), 10);
    QVERIFY(frame.importTimer()->isSingleShot());
    // No other title was chosen in the combo, so "Standard" is stored as the destination.
    QCOMPARE(frame.context().state().destinationBook, std::string("Standard"));
}

// A cookbook started on another machine, its catalogue carried in by a sync
// engine, joins the list when the user comes back, the selected book still
// selected; the catalogue missing for a moment says nothing and empties
// nothing.
void TestCookbooks::catalogueReplacedByASyncEngine()
{
    Books b(kThree);
    auto* v = b.ctx->show<Valj>();
    auto* list = Child<QListWidget>(v, "List1");
    SelectRow(list, QStringLiteral("gamma"));

    // The list keeps its three books and the selection after the catalogue is briefly missing.
    test::RemoveForAMoment(b.pf, "bocker.txt");
    QVERIFY(test::ComeBack(b.area));
    QCOMPARE(Items(list), (QStringList{"Alpha", "beta", "gamma"}));
    QCOMPARE(Selected(list), QStringList{"gamma"});

    // The new book's file is written before the catalogue that names it arrives.
    b.pf.write("D.TXT", "[NAMN]\r\nStew\r\n");
    test::ReplaceAsSyncDoes(b.pf, "bocker.txt", kThree + "delta\r\nD.TXT\r\n");
    QVERIFY(test::ComeBack(b.area));
    // QTRY_COMPARE is used because the list may reload after the check would otherwise run.
    QTRY_COMPARE(Items(list), (QStringList{"Alpha", "beta", "delta", "gamma"}));
    QCOMPARE(Selected(list), QStringList{"gamma"});
    QVERIFY(b.d.shown.isEmpty());

    // The new book is there to be used.
    SelectRow(list, QStringLiteral("delta"));
    Click(v, "Command1");
    QCOMPARE(b.ctx->state().currentFile, std::string("D.TXT"));
}

QTEST_MAIN(TestCookbooks)
#include "test_cookbooks.moc"
