/*
 * Drives the new-recipe and edit-recipe windows through a Program fixture: each test writes
 * cookbook files into the fixture's folder, shows a window, clicks buttons by object name and then
 * compares the exact bytes of BOOK.TXT, bilder.txt or sok.txt and the entries recorded in p.d. A
 * record is the sequence [NAMN], [PORTIONER], [TID], [IND], method tag and [TYP], each tag and
 * line ending in "\r\n". Every test builds its own Program, so no window or file carries over
 * between tests. Windows close after the click that closes them, so disappearance is awaited with
 * QTRY_VERIFY. Answers and chosen files are queued in p.d before the click that asks for them.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/folderuse.h"
#include "app/twips.h"
#include "books/valj.h"
#include "browse/recept.h"
#include "browse/visa.h"
#include "data/recipebook.h"
#include "data/textfile.h"
#include "edit/frmadd.h"
#include "edit/nyttrecept.h"
#include "edit/redigerarecept.h"
#include "program.h"
#include "support/switches.h"

using namespace pottiva;
using test::Child;
using test::Click;

namespace {

// Six types in file order; tests rely on index 1 being "Hot dish", 4 "Desserts" and 5, the last,
// "First Course".
const std::string kTypes = "Soups\r\nHot dish\r\nImported\r\nAccessories\r\nDesserts\r\nFirst Course\r\n";

// Three records as the program writes them, with what a text box could
// change on the way: an empty line, a no-break space (0xA0), trailing
// spaces, a tab, a character of the upper half (0xBD) and a method that ends
// with an empty line.
const std::string kAlpha =
    "[NAMN]\r\nAlpha soup\r\n[PORTIONER]\r\n4\r\n[TID]\r\n30\r\n[IND]\r\n2 dl milk\r\n\r\n1\xA0tsk salt \r\n"
    "[G\xD6RA]\r\nBoil.\r\n\r\nServe \xBD hot.\r\n[TYP]\r\nSoups\r\n";
// Empty servings, time and ingredients, so empty lines between tags must survive a rewrite.
const std::string kBeta =
    "[NAMN]\r\nBeta stew\r\n[PORTIONER]\r\n\r\n[TID]\r\n\r\n[IND]\r\n\r\n[G\xD6RA]\r\nStew it.\r\n[TYP]\r\nHot dish\r\n";
// An ingredient line starting with a tab, and a method whose last line is empty.
const std::string kGamma =
    "[NAMN]\r\nGamma cake\r\n[PORTIONER]\r\n8\r\n[TID]\r\n60\r\n[IND]\r\n3 eggs\r\n\t100 g sugar\r\n[G\xD6RA]\r\n"
    "Bake.\r\n\r\n[TYP]\r\nDesserts\r\n";
// Three records, so an edit can be tried on the first, a middle and the last record.
const std::string kBook = kAlpha + kBeta + kGamma;

// Whether a control can be seen inside its window as the window is sized.
bool InSight(const QWidget* window, const char* name)
{
    // Geometry is in the window's coordinates; the control counts as in sight only when it lies
    // wholly within the window's rect.
    const QWidget* c = Child<QWidget>(window, name);
    return window->rect().contains(c->geometry());
}

}  // namespace

class TestRecipeWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before every test function, including each data row.
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void newRecipeOpensEmpty();
    void saveAppendsTheRecordAndOffersNewWords();
    void saveWithoutNameOrWithBadInput();
    void saveThatCannotBeWrittenChangesNothing();
    void saveIntoABusyFolderWaitsThenSaysSo();
    void servingsKeys_data();
    void servingsKeys();
    void insertTarget();
    void resetCancelHelp();
    void pictureQuestion_data();
    void pictureQuestion();
    void editWithoutChangesKeepsTheFile_data();
    void editWithoutChangesKeepsTheFile();
    void editWritesTheChangesInPlace();
    void editRefusesWhatWouldBreakTheRecord();
    void editOfARecipeThatIsGone();
    void editPicture();
    void theRoadOfANewRecipe();
    void windowsWriteToTheBookTheyWereOpenedOn();
    void secondRecipeOfANameIsAskedFor();
    void nameOfTheEditedRecipeIsReadOnly();
};

void TestRecipeWindows::newRecipeOpensEmpty()
{
    Program p;
    p.pf.write("typer.txt", kTypes);
    // Goes through the registered opener for the window id, unlike show.
    QVERIFY(p.ctx->open(window::NyttRecept));
    auto* w = p.ctx->find<NyttRecept>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("New recipe"));
    // The cookbook menu stays off while a new recipe is being entered.
    QVERIFY(!p.ctx->cookbookMenuEnabled());
    // No close button: the window closes through "Save" and "Cancel".
    QVERIFY(!(FrameOf(w)->windowFlags() & Qt::WindowCloseButtonHint));

    auto* types = Child<QComboBox>(w, "Combo1");
    QStringList items;
    for (int i = 0; i < types->count(); ++i)
        items << types->itemText(i);
    // The list keeps the order of typer.txt, unsorted, and starts on its first entry.
    QCOMPARE(items, (QStringList{"Soups", "Hot dish", "Imported", "Accessories", "Desserts", "First Course"}));
    QCOMPARE(types->currentIndex(), 0);
    QCOMPARE(Child<QTabBar>(w, "TabStrip1")->currentIndex(), 0);
    QVERIFY(Child<QPlainTextEdit>(w, "t4")->isVisible());
    QVERIFY(!Child<QPlainTextEdit>(w, "t5")->isVisible());
    QStringList specials;
    for (int i = 6; i <= 10; ++i)
        specials << Child<QPushButton>(w, QStringLiteral("Command%1").arg(i).toLatin1().constData())->text();
    QCOMPARE(specials, (QStringList{"\u00b0", "\u00bc", "\u00bd", "\u00be", "\u00b1"}));
    // The insert row starts below the window's edge; insertTarget shows it brought into sight by
    // "Insert...".
    QVERIFY(!InSight(w, "Label2"));
    QVERIFY(InSight(w, "Command1"));
    // Four pixels of slack between the frame's height and the window's height converted from
    // twips.
    QVERIFY(qAbs(FrameOf(w)->height() - Px(NyttRecept::kHeight)) <= 4);
    QCOMPARE(Child<QLineEdit>(w, "t1")->font().family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(Child<QLineEdit>(w, "t1")->font().bold());

    // The tabs switch the boxes and hand the focus on.
    Child<QTabBar>(w, "TabStrip1")->setCurrentIndex(1);
    QVERIFY(Child<QPlainTextEdit>(w, "t5")->isVisible());
    QVERIFY(!Child<QPlainTextEdit>(w, "t4")->isVisible());
    QVERIFY(Child<QPlainTextEdit>(w, "t5")->hasFocus());
    Child<QTabBar>(w, "TabStrip1")->setCurrentIndex(0);
    QVERIFY(Child<QPlainTextEdit>(w, "t4")->hasFocus());

    // Activated again, it switches the menu off again.
    p.ctx->open(window::recept);
    p.ctx->setCookbookMenuEnabled(true);
    p.area.setActiveSubWindow(FrameOf(w));
    QVERIFY(!p.ctx->cookbookMenuEnabled());
}

void TestRecipeWindows::saveAppendsTheRecordAndOffersNewWords()
{
    Program p;
    p.pf.write("typer.txt", kTypes);
    p.pf.write("BOOK.TXT", kAlpha);
    // Vocabulary in mixed case: "Milk" and "flour" must match "Milk" and "FLOUR" in the recipe
    // below.
    p.pf.write("sok.txt", "Milk\r\nflour\r\n");
    // Taken before the save, to show the picture list is untouched when the question is answered
    // No.
    const std::string pictures = p.pf.read("bilder.txt");
    auto* w = p.ctx->show<NyttRecept>();
    QTest::keyClicks(Child<QLineEdit>(w, "t1"), QStringLiteral("Rhubarb pie"));
    QTest::keyClicks(Child<QLineEdit>(w, "t2"), QStringLiteral("6"));
    QTest::keyClicks(Child<QLineEdit>(w, "t3"), QStringLiteral("45"));
    // Index 4 of kTypes is "Desserts", the type expected in the record.
    Child<QComboBox>(w, "Combo1")->setCurrentIndex(4);
    Child<QPlainTextEdit>(w, "t4")->setPlainText(
        QStringLiteral("2 dl Milk\n3 eggs (large)\n\n1 Rhubarb\n300 g rhubarb\n1 dl FLOUR\n"));
    Child<QPlainTextEdit>(w, "t5")->setPlainText(QStringLiteral("Mix.\nBake \u00bd hour."));
    Click(w, "Command1");

    // The final "\n" of the ingredients gives an empty line before the method tag, and the half
    // sign typed as Unicode is stored as one byte.
    QCOMPARE(
        p.pf.read("BOOK.TXT"),
        kAlpha
            + "[NAMN]\r\nRhubarb pie\r\n[PORTIONER]\r\n6\r\n[TID]\r\n45\r\n[IND]\r\n2 dl Milk\r\n3 eggs (large)\r\n"
              "\r\n1 Rhubarb\r\n300 g rhubarb\r\n1 dl FLOUR\r\n\r\n[G\xD6RA]\r\nMix.\r\nBake \xBD hour.\r\n[TYP]\r\n"
              "Desserts\r\n");
    // With no answer queued, the picture question gets No.
    QCOMPARE(p.d.shown.first().kind, QStringLiteral("question"));
    QCOMPARE(p.d.shown.first().text, QStringLiteral("Is there a picture on the dish available?"));
    QCOMPARE(p.d.shown.first().title, QStringLiteral("Picture"));
    QCOMPARE(p.pf.read("bilder.txt"), pictures);  // answered No
    QVERIFY(!p.pf.exists("ind.tmp"));

    // The new-ingredients window offers what the vocabulary lacks, in its
    // sorted list, and the new recipe window is gone. The remark "(large)"
    // is no ingredient: eggs is.
    auto* add = p.ctx->find<frmAdd>();
    QVERIFY(add != nullptr);
    // Matching is case-blind, words come out in lower case and a word on two lines ("1 Rhubarb",
    // "300 g rhubarb") is offered twice.
    QCOMPARE(add->words(), (QStringList{"eggs", "rhubarb", "rhubarb"}));
    QTRY_VERIFY(p.ctx->find<NyttRecept>() == nullptr);
    // The menu comes back once no cookbook window is left open.
    QVERIFY(p.ctx->cookbookMenuEnabled());

    // A second recipe of the same name (the user says Yes to keeping it)
    // is a record of its own; with no new word the new-ingredients window
    // still opens, empty.
    Click(add, "Command1");
    QTRY_VERIFY(p.ctx->find<frmAdd>() == nullptr);
    const std::string before = p.pf.read("BOOK.TXT");
    w = p.ctx->show<NyttRecept>();
    QTest::keyClicks(Child<QLineEdit>(w, "t1"), QStringLiteral("Alpha soup"));
    // This Yes answers the duplicate-name question; the picture question that follows finds the
    // queue empty and gets No.
    p.d.answers.enqueue(true);
    Click(w, "Command1");
    // Untouched fields give empty lines, and the type is the list's first entry, "Soups".
    QCOMPARE(
        p.pf.read("BOOK.TXT"),
        before
            + "[NAMN]\r\nAlpha soup\r\n[PORTIONER]\r\n\r\n[TID]\r\n\r\n[IND]\r\n\r\n[G\xD6RA]\r\n\r\n[TYP]\r\nSoups\r\n");
    QVERIFY(p.ctx->find<frmAdd>() != nullptr);
    // The window opens even with an empty list.
    QVERIFY(p.ctx->find<frmAdd>()->words().isEmpty());
}

void TestRecipeWindows::saveWithoutNameOrWithBadInput()
{
    Program p;
    p.pf.write("BOOK.TXT", kAlpha);
    auto* w = p.ctx->show<NyttRecept>();
    auto* ingredients = Child<QPlainTextEdit>(w, "t4");
    ingredients->setPlainText(QStringLiteral("2 eggs"));
    Click(w, "Command1");
    // A name is required before anything else is checked.
    QCOMPARE(p.d.last().text, QStringLiteral("You must enter a name for the recipe!"));
    // An empty title lets the dialog use the program's own.
    QCOMPARE(p.d.last().title, QString());  // the program's own title

    // A tag typed as an ingredient line would end the block early.
    QTest::keyClicks(Child<QLineEdit>(w, "t1"), QStringLiteral("Eggs"));
    // A line that is exactly a record tag is refused, and the message names both the tag and the
    // field.
    ingredients->setPlainText(QStringLiteral("2 eggs\n[TYP]\nsalt"));
    Click(w, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("[TYP]")));
    QVERIFY(p.d.last().text.contains(QStringLiteral("ingredients")));

    // A character the cookbook cannot store is named, with its field.
    ingredients->setPlainText(QStringLiteral("2 eggs"));
    // The arrow has no single-byte form, so the save is refused with a message that starts with
    // the field's label.
    Child<QLineEdit>(w, "t3")->setText(QStringLiteral("20 \u2192 30"));
    Click(w, "Command1");
    QVERIFY(p.d.last().text.startsWith(QStringLiteral("Cooking time")));
    QVERIFY(p.d.last().text.contains(QStringLiteral("\u2192")));

    // After three refusals nothing is written and the window keeps what was typed.
    QCOMPARE(p.pf.read("BOOK.TXT"), kAlpha);
    QVERIFY(p.ctx->find<NyttRecept>() != nullptr);
    QCOMPARE(Child<QLineEdit>(w, "t1")->text(), QStringLiteral("Eggs"));
    QCOMPARE(ingredients->toPlainText(), QStringLiteral("2 eggs"));
    QCOMPARE(p.ctx->find<frmAdd>(), nullptr);
    // Only plain messages were shown: no question, so no picture prompt was reached.
    for (const auto& s : p.d.shown)
        QVERIFY(s.kind == QStringLiteral("message"));
}

void TestRecipeWindows::saveThatCannotBeWrittenChangesNothing()
{
    Program p;
    p.pf.write("BOOK.TXT", kAlpha);
    auto* w = p.ctx->show<NyttRecept>();
    QTest::keyClicks(Child<QLineEdit>(w, "t1"), QStringLiteral("Eggs"));
    // The asserts require a failing write to leave BOOK.TXT byte for byte as it was, with exactly
    // one dialog titled "Error" and the window still open.
    test::DiskFullAfter full(10);
    Click(w, "Command1");
    full.end();
    QCOMPARE(p.pf.read("BOOK.TXT"), kAlpha);
    QCOMPARE(p.d.shown.size(), 1);
    QCOMPARE(p.d.last().title, QStringLiteral("Error"));
    QVERIFY(p.ctx->find<NyttRecept>() != nullptr);
    QCOMPARE(p.ctx->find<frmAdd>(), nullptr);
}

// Another Pottiva writing to the folder: the save waits under a busy
// pointer, then says the folder is busy and writes nothing.
void TestRecipeWindows::saveIntoABusyFolderWaitsThenSaysSo()
{
    // Records the override cursor each time the busy pointer starts, to prove it is the busy shape
    // while the save waits.
    struct Probe final : BusyPointer {
        QList<Qt::CursorShape> seen;
        void started() override
        {
            BusyPointer::started();
            const QCursor* c = QGuiApplication::overrideCursor();
            seen.append(c != nullptr ? c->shape() : Qt::ArrowCursor);
        }
    } probe;
    Program p;
    p.pf.write("BOOK.TXT", kAlpha);
    auto* w = p.ctx->show<NyttRecept>();
    QTest::keyClicks(Child<QLineEdit>(w, "t1"), QStringLiteral("Eggs"));

    // O_CREAT makes sure the lock file exists; the exclusive flock on this descriptor makes the
    // folder look busy to the save.
    const int other = ::open((p.pf.path() / std::string(kFolderLockFile)).c_str(), O_RDONLY | O_CREAT, 0644);
    QCOMPARE(::flock(other, LOCK_EX), 0);
    // The wait is set to 300 ms and reported to the probe.
    test::LockWait wait(std::chrono::milliseconds(300), &probe);
    Click(w, "Command1");
    wait.end();
    ::close(other);

    // One busy phase, and the override cursor is gone again afterwards.
    QCOMPARE(probe.seen, QList<Qt::CursorShape>{Qt::BusyCursor});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(p.d.shown.size(), 1);
    QCOMPARE(p.d.last().text, QStringLiteral("The program folder is busy: another Pottiva is writing to it."));
    // The busy folder leaves the cookbook unchanged, the window open and no new-ingredients
    // window.
    QCOMPARE(p.pf.read("BOOK.TXT"), kAlpha);
    QVERIFY(p.ctx->find<NyttRecept>() != nullptr);
    QCOMPARE(p.ctx->find<frmAdd>(), nullptr);
}

void TestRecipeWindows::servingsKeys_data()
{
    // "cleared": a beep, then the field is emptied later; "complains": a message is shown as well.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("complains");
    // As the rows show, "@" (64) passes, "A" (65) to "Ö" (214) beep silently, "×" (215) to "ö"
    // (246) also complain, and "÷" (247) passes.
    QTest::newRow("a") << QStringLiteral("a") << true << false;
    QTest::newRow("Z") << QStringLiteral("Z") << true << false;
    QTest::newRow("A, the first code") << QStringLiteral("A") << true << false;
    QTest::newRow("\u00d6 (214), the last silent one") << QStringLiteral("\u00d6") << true << false;
    QTest::newRow("\u00bd (189)") << QStringLiteral("\u00bd") << true << false;
    QTest::newRow("\u00d7 (215), the first complaint") << QStringLiteral("\u00d7") << true << true;
    QTest::newRow("\u00e9 (233)") << QStringLiteral("\u00e9") << true << true;
    QTest::newRow("\u00f6 (246)") << QStringLiteral("\u00f6") << true << true;
    QTest::newRow("\u00f7 (247)") << QStringLiteral("\u00f7") << false << false;
    QTest::newRow("digit") << QStringLiteral("4") << false << false;
    QTest::newRow("minus") << QStringLiteral("-") << false << false;
    QTest::newRow("@ (64)") << QStringLiteral("@") << false << false;
    QTest::newRow("space") << QStringLiteral(" ") << false << false;
}

void TestRecipeWindows::servingsKeys()
{
    QFETCH(QString, typed);
    QFETCH(bool, cleared);
    QFETCH(bool, complains);
    Program p;
    auto* w = p.ctx->show<NyttRecept>();
    auto* servings = Child<QLineEdit>(w, "t2");
    servings->setFocus();
    QTest::keyClicks(servings, QStringLiteral("12"));
    // Key_unknown with text delivers the character as typed text, whatever key would produce it.
    QTest::sendKeyEvent(QTest::Click, servings, Qt::Key_unknown, typed, Qt::NoModifier);
    // The character goes in; a rejected one empties the whole field later.
    QCOMPARE(servings->text(), QStringLiteral("12") + typed);
    QCOMPARE(p.d.beeps, cleared ? 1 : 0);
    QCOMPARE(p.d.shown.size(), complains ? 1 : 0);
    if (complains) {
        QCOMPARE(p.d.last().text, QStringLiteral("Endast siffror, tack!"));
        QCOMPARE(p.d.last().title, QStringLiteral("Fel"));
    }
    if (cleared) {
        // The clear happens after the event, so the test polls for it.
        QTRY_COMPARE(servings->text(), QString());
    } else {
        // Nothing is set to empty the field later.
        QVERIFY(!Child<QTimer>(w, "Timer1")->isActive());
        QCOMPARE(servings->text(), QStringLiteral("12") + typed);
    }
    // Keys that type no character pass.
    QTest::keyClick(servings, Qt::Key_Backspace);
    QTest::keyClick(servings, Qt::Key_Delete);
    QCOMPARE(p.d.beeps, cleared ? 1 : 0);

    // The same character composed by an input method (a dead key, compose)
    // arrives without a key press and is judged the same.
    servings->clear();
    p.d.shown.clear();
    p.d.beeps = 0;
    QTest::keyClicks(servings, QStringLiteral("3"));
    // A commit string with no key press goes through the input-method path, which must apply the
    // same rules.
    QInputMethodEvent composed;
    composed.setCommitString(typed);
    QCoreApplication::sendEvent(servings, &composed);
    QCOMPARE(servings->text(), QStringLiteral("3") + typed);
    QCOMPARE(p.d.beeps, cleared ? 1 : 0);
    QCOMPARE(p.d.shown.size(), complains ? 1 : 0);
    if (cleared)
        QTRY_COMPARE(servings->text(), QString());
}

void TestRecipeWindows::insertTarget()
{
    Program p;
    auto* w = p.ctx->show<NyttRecept>();
    auto* name = Child<QLineEdit>(w, "t1");
    auto* ingredients = Child<QPlainTextEdit>(w, "t4");
    auto* method = Child<QPlainTextEdit>(w, "t5");
    const QString noBox = QStringLiteral("First enter one of the two textboxes.");

    // Before any box had the focus, and after a one-line box had it, the
    // characters have nowhere to go.
    Click(w, "Command5");
    QCOMPARE(p.d.last().text, noBox);
    QCOMPARE(p.d.last().title, QStringLiteral("Error"));
    name->setFocus();
    // A one-line box such as the name does not become a target, so the second click gives the same
    // message.
    Click(w, "Command5");
    QCOMPARE(p.d.shown.size(), 2);
    QVERIFY(!InSight(w, "Command6"));
    Click(w, "Command8");
    // With no target a character button changes nothing.
    QCOMPARE(name->text(), QString());

    // The ingredients box: "Insert..." reveals the row and gives the focus
    // back; a character button types at the caret.
    ingredients->setPlainText(QStringLiteral("1 cup"));
    ingredients->setFocus();
    QTextCursor caret = ingredients->textCursor();
    // Caret after "1", so the half sign lands as "1½ cup".
    caret.setPosition(1);
    ingredients->setTextCursor(caret);
    // Focusing the ingredients box makes it the target.
    QCOMPARE(p.ctx->state().insertTarget, InsertTarget::Ingredients);
    Click(w, "Command5");
    QCOMPARE(p.d.shown.size(), 2);
    for (const char* b : {"Label2", "Command6", "Command10"})
        QVERIFY2(InSight(w, b), b);
    // The frame grows with it, to the taller outer height.
    QVERIFY(qAbs(FrameOf(w)->height() - Px(NyttRecept::kHeightWithInsertRow)) <= 4);
    QVERIFY(ingredients->hasFocus());
    Click(w, "Command8");
    QCOMPARE(ingredients->toPlainText(), QStringLiteral("1\u00bd cup"));
    // The buttons and the dish type list leave the target as it is.
    Child<QComboBox>(w, "Combo1")->setFocus();
    Click(w, "Command10");
    QCOMPARE(ingredients->toPlainText(), QStringLiteral("1\u00bd\u00b1 cup"));

    // The method box, reached through its tab.
    Child<QTabBar>(w, "TabStrip1")->setCurrentIndex(1);
    // Showing the method tab makes the method box the target.
    QCOMPARE(p.ctx->state().insertTarget, InsertTarget::Method);
    Click(w, "Command6");
    QCOMPARE(method->toPlainText(), QStringLiteral("\u00b0"));

    // Servings and cooking time take none.
    Child<QLineEdit>(w, "t3")->setFocus();
    // Focusing the cooking time sets a Time target, into which no button types.
    QCOMPARE(p.ctx->state().insertTarget, InsertTarget::Time);
    Click(w, "Command7");
    // Neither the method box nor the time box changes.
    QCOMPARE(method->toPlainText(), QStringLiteral("\u00b0"));
    QCOMPARE(Child<QLineEdit>(w, "t3")->text(), QString());
}

void TestRecipeWindows::resetCancelHelp()
{
    Program p;
    p.pf.write("BOOK.TXT", kAlpha);
    auto* w = p.ctx->show<NyttRecept>();
    for (const char* box : {"t1", "t2", "t3"})
        Child<QLineEdit>(w, box)->setText(QStringLiteral("x"));
    for (const char* box : {"t4", "t5"})
        Child<QPlainTextEdit>(w, box)->setPlainText(QStringLiteral("x\ny"));
    Child<QComboBox>(w, "Combo1")->setCurrentIndex(2);
    // "Reset" empties all five text boxes but keeps the chosen type.
    Click(w, "Command3");
    for (const char* box : {"t1", "t2", "t3"})
        QCOMPARE(Child<QLineEdit>(w, box)->text(), QString());
    for (const char* box : {"t4", "t5"})
        QCOMPARE(Child<QPlainTextEdit>(w, box)->toPlainText(), QString());
    QCOMPARE(Child<QComboBox>(w, "Combo1")->currentIndex(), 2);

    Click(w, "Command4");
    // The help page opens through p.d, not in a window.
    QCOMPARE(p.d.opened.size(), 1);
    QVERIFY(p.d.opened.first().toLocalFile().endsWith(QStringLiteral("help/newrecipe.html")));

    Child<QLineEdit>(w, "t1")->setText(QStringLiteral("Not kept"));
    // "Cancel" closes without writing, even with a name typed.
    Click(w, "Command2");
    QTRY_VERIFY(p.ctx->find<NyttRecept>() == nullptr);
    QCOMPARE(p.pf.read("BOOK.TXT"), kAlpha);
    QVERIFY(p.ctx->cookbookMenuEnabled());
    QCOMPARE(p.ctx->find<frmAdd>(), nullptr);
}

void TestRecipeWindows::pictureQuestion_data()
{
    // "yes" answers the picture question, "chooses" queues a file for the dialog, "registered"
    // says whether bilder.txt gains an entry.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("chooses");
    QTest::addColumn<bool>("registered");
    QTest::newRow("yes with a file") << true << true << true;
    // Yes with a cancelled dialog still registers the name, with an empty path line.
    QTest::newRow("yes, dialog cancelled") << true << false << true;
    QTest::newRow("no") << false << false << false;
}

void TestRecipeWindows::pictureQuestion()
{
    QFETCH(bool, yes);
    QFETCH(bool, chooses);
    QFETCH(bool, registered);
    Program p;
    p.pf.write("BOOK.TXT", "");
    p.pf.write("bilder.txt", "Alpha soup\r\n/pictures/alpha.gif\r\n");
    const QString picture = p.pf.qpath(QStringLiteral("boken.gif"));
    // The picture answer is queued first, so it goes to the only question asked.
    p.d.answers.enqueue(yes);
    if (chooses)
        p.d.files.enqueue(picture);
    auto* w = p.ctx->show<NyttRecept>();
    Child<QLineEdit>(w, "t1")->setText(QStringLiteral("Pancakes"));
    Click(w, "Command1");

    std::string expected = "Alpha soup\r\n/pictures/alpha.gif\r\n";
    if (registered)
        expected += "Pancakes\r\n" + (chooses ? picture.toStdString() : std::string()) + "\r\n";
    QCOMPARE(p.pf.read("bilder.txt"), expected);
    if (yes) {
        // The file dialog comes right after the question, at index 1.
        QCOMPARE(p.d.shown.at(1).kind, QStringLiteral("openFile"));
        QCOMPARE(p.d.shown.at(1).title, QStringLiteral("V\u00e4lj bild f\u00f6r recept"));
        // The formats the picture window shows.
        for (const char* type : {"*.gif", "*.bmp", "*.png", "*.jpg", "*.jpeg"})
            QVERIFY2(p.d.shown.at(1).text.contains(QLatin1String(type)), type);
    } else {
        QCOMPARE(p.d.shown.size(), 1);
    }
    // The new-ingredients window opens whatever the picture answer was.
    QVERIFY(p.ctx->find<frmAdd>() != nullptr);
}

void TestRecipeWindows::editWithoutChangesKeepsTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << QStringLiteral("Alpha soup");
    QTest::newRow("middle") << QStringLiteral("Beta stew");
    QTest::newRow("last") << QStringLiteral("Gamma cake");
}

void TestRecipeWindows::editWithoutChangesKeepsTheFile()
{
    QFETCH(QString, name);
    Program p;
    p.pf.write("typer.txt", kTypes);
    p.pf.write("BOOK.TXT", kBook);
    // The recipe view is open first, to show that opening the editor closes it.
    p.ctx->open(window::Visa);
    p.ctx->state().recipeToEdit.name = name.toStdString();
    QVERIFY(p.ctx->open(window::RedigeraRecept));
    auto* w = p.ctx->find<RedigeraRecept>();
    QVERIFY(w->loaded());
    QCOMPARE(w->windowTitle(), QStringLiteral("Redigera receptet ") + name);
    QCOMPARE(p.ctx->window(QStringLiteral("Visa")), nullptr);
    QVERIFY(!p.ctx->cookbookMenuEnabled());
    auto* t1 = Child<QLineEdit>(w, "t1");
    QCOMPARE(t1->text(), name);
    // The name is shown but cannot be typed into.
    QVERIFY(t1->isReadOnly());
    Click(w, "Command1");
    // An unchanged record is written back byte for byte, wherever it stands in the book.
    QCOMPARE(p.pf.read("BOOK.TXT"), kBook);
    QTRY_VERIFY(p.ctx->find<RedigeraRecept>() == nullptr);
    QVERIFY(p.ctx->cookbookMenuEnabled());
    // No dialog at all: no picture question when editing.
    QVERIFY(p.d.shown.isEmpty());
}

void TestRecipeWindows::editWritesTheChangesInPlace()
{
    Program p;
    p.pf.write("typer.txt", kTypes);
    p.pf.write("BOOK.TXT", kBook);
    p.ctx->state().recipeToEdit.name = "Alpha soup";
    auto* w = p.ctx->show<RedigeraRecept>();
    QCOMPARE(Child<QLineEdit>(w, "t2")->text(), QStringLiteral("4"));
    QCOMPARE(Child<QLineEdit>(w, "t3")->text(), QStringLiteral("30"));
    // (The plain text shows a no-break space as a space.)
    QCOMPARE(Child<QPlainTextEdit>(w, "t4")->toPlainText(), QStringLiteral("2 dl milk\n\n1 tsk salt "));
    QCOMPARE(Child<QPlainTextEdit>(w, "t5")->toPlainText(), QStringLiteral("Boil.\n\nServe \u00bd hot."));
    QCOMPARE(Child<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Soups"));
    QCOMPARE(Child<QComboBox>(w, "Combo1")->count(), 6);
    // The window opens with the focus on its first field that can change.
    QTRY_VERIFY(Child<QLineEdit>(w, "t2")->hasFocus());

    // A final line break gives an empty line before "[GÖRA]".
    Child<QLineEdit>(w, "t2")->setText(QStringLiteral("6"));
    // The trailing "\n" becomes the empty line before the method tag in the expected record.
    Child<QPlainTextEdit>(w, "t4")->setPlainText(QStringLiteral("3 dl milk\n"));
    // Index 1 is "Hot dish".
    Child<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    // The editor's help button opens recipes.html rather than the new-recipe page.
    Click(w, "Command4");
    QVERIFY(p.d.opened.first().toLocalFile().endsWith(QStringLiteral("help/recipes.html")));
    Click(w, "Command1");
    // Only the Alpha record is rewritten; Beta and Gamma follow it unchanged.
    QCOMPARE(p.pf.read("BOOK.TXT"),
             "[NAMN]\r\nAlpha soup\r\n[PORTIONER]\r\n6\r\n[TID]\r\n30\r\n[IND]\r\n3 dl milk\r\n\r\n"
             "[G\xD6RA]\r\nBoil.\r\n\r\nServe \xBD hot.\r\n[TYP]\r\nHot dish\r\n"
                 + kBeta + kGamma);
    QTRY_VERIFY(p.ctx->find<RedigeraRecept>() == nullptr);

    // A type that the list lacks: the last entry is chosen, and saved.
    p.pf.write("BOOK.TXT", kAlpha
                               + "[NAMN]\r\nDelta\r\n[PORTIONER]\r\n\r\n[TID]\r\n\r\n[IND]\r\n\r\n[G\xD6RA]\r\n\r\n"
                                 "[TYP]\r\nBrunch\r\n");
    p.ctx->state().recipeToEdit.name = "Delta";
    w = p.ctx->show<RedigeraRecept>();
    // "Brunch" is not in typer.txt, so the list falls back to its last entry, index 5, and saving
    // writes "First Course".
    QCOMPARE(Child<QComboBox>(w, "Combo1")->currentIndex(), 5);
    Click(w, "Command1");
    QCOMPARE(p.pf.read("BOOK.TXT"), kAlpha
                                        + "[NAMN]\r\nDelta\r\n[PORTIONER]\r\n\r\n[TID]\r\n\r\n[IND]\r\n\r\n"
                                          "[G\xD6RA]\r\n\r\n[TYP]\r\nFirst Course\r\n");
}

void TestRecipeWindows::editRefusesWhatWouldBreakTheRecord()
{
    Program p;
    p.pf.write("BOOK.TXT", kBook);
    p.ctx->state().recipeToEdit.name = "Beta stew";
    auto* w = p.ctx->show<RedigeraRecept>();
    auto* method = Child<QPlainTextEdit>(w, "t5");
    // A tag line inside the method is refused, the message naming the tag.
    method->setPlainText(QStringLiteral("Stew it.\n[NAMN]\nLonger."));
    Click(w, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("[NAMN]")));
    QCOMPARE(p.d.last().title, QStringLiteral("Error"));
    // A tag in servings is refused, the message naming that field.
    Child<QLineEdit>(w, "t2")->setText(QStringLiteral("[TID]"));
    method->setPlainText(QStringLiteral("Stew it."));
    Click(w, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("servings")));
    // A character with no single-byte form is refused and named.
    Child<QLineEdit>(w, "t2")->setText(QStringLiteral("\u4e09"));
    Click(w, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("\u4e09")));
    // Three refusals, three messages; the book and the typed value stay.
    QCOMPARE(p.d.shown.size(), 3);
    QCOMPARE(p.pf.read("BOOK.TXT"), kBook);
    QVERIFY(p.ctx->find<RedigeraRecept>() != nullptr);
    QCOMPARE(Child<QLineEdit>(w, "t2")->text(), QStringLiteral("\u4e09"));

    // A write that fails leaves the cookbook whole.
    Child<QLineEdit>(w, "t2")->setText(QStringLiteral("2"));
    // A failed write leaves the cookbook whole and adds a fourth dialog while the editor stays
    // open.
    test::DiskFullAfter full(20);
    Click(w, "Command1");
    full.end();
    QCOMPARE(p.d.shown.size(), 4);
    QCOMPARE(p.pf.read("BOOK.TXT"), kBook);
    QVERIFY(p.ctx->find<RedigeraRecept>() != nullptr);

    // "Cancel" writes nothing.
    Click(w, "Command2");
    QTRY_VERIFY(p.ctx->find<RedigeraRecept>() == nullptr);
    QCOMPARE(p.pf.read("BOOK.TXT"), kBook);
}

void TestRecipeWindows::editOfARecipeThatIsGone()
{
    Program p;
    p.pf.write("BOOK.TXT", kBook);
    p.ctx->state().recipeToEdit.name = "Omelette";
    // A name the book lacks: the window reports it did not load and closes itself.
    auto* w = p.ctx->show<RedigeraRecept>();
    QVERIFY(!w->loaded());
    QTRY_VERIFY(p.ctx->find<RedigeraRecept>() == nullptr);
    QCOMPARE(p.d.shown.size(), 1);
    // The message names the recipe and the book file.
    QVERIFY(p.d.last().text.contains(QStringLiteral("Omelette")));
    QVERIFY(p.d.last().text.contains(QStringLiteral("BOOK.TXT")));
    QCOMPARE(p.pf.read("BOOK.TXT"), kBook);
    QVERIFY(p.ctx->cookbookMenuEnabled());
}

void TestRecipeWindows::editPicture()
{
    Program p;
    p.pf.write("BOOK.TXT", kBook);
    const std::string others = "Other\r\n/pictures/other.gif\r\n";
    p.pf.write("bilder.txt", others + "Beta stew\r\n/pictures/old.gif\r\nLast\r\n/pictures/last.gif\r\n");
    const QString picture = p.pf.qpath(QStringLiteral("boken.gif"));

    // An entry: its path line changes, every other line stays. A cancelled
    // dialog keeps the registered path.
    p.ctx->state().recipeToEdit.name = "Beta stew";
    auto* w = p.ctx->show<RedigeraRecept>();
    // With no file queued the dialog is cancelled and the registered path stays.
    Click(w, "Command3");
    QCOMPARE(p.d.last().kind, QStringLiteral("openFile"));
    QCOMPARE(p.d.last().title, QStringLiteral("V\u00e4lj bild f\u00f6r recept"));
    for (const char* type : {"*.gif", "*.bmp", "*.png", "*.jpg", "*.jpeg"})
        QVERIFY2(p.d.last().text.contains(QLatin1String(type)), type);
    QCOMPARE(p.pf.read("bilder.txt"), others + "Beta stew\r\n/pictures/old.gif\r\nLast\r\n/pictures/last.gif\r\n");
    p.d.files.enqueue(picture);
    // A chosen file replaces only the path line after the recipe's name.
    Click(w, "Command3");
    const std::string replaced =
        others + "Beta stew\r\n" + picture.toStdString() + "\r\nLast\r\n/pictures/last.gif\r\n";
    QCOMPARE(p.pf.read("bilder.txt"), replaced);
    Click(w, "Command2");
    QTRY_VERIFY(p.ctx->find<RedigeraRecept>() == nullptr);

    // No entry: one is appended, empty after a cancel.
    p.ctx->state().recipeToEdit.name = "Gamma cake";
    w = p.ctx->show<RedigeraRecept>();
    // A recipe with no entry gets one appended, with an empty path after a cancel.
    Click(w, "Command3");
    QCOMPARE(p.pf.read("bilder.txt"), replaced + "Gamma cake\r\n\r\n");
    // The next name is set before closing, so the editor shown afterwards loads "Alpha soup".
    p.ctx->state().recipeToEdit.name = "Alpha soup";
    Click(w, "Command2");
    QTRY_VERIFY(p.ctx->find<RedigeraRecept>() == nullptr);
    w = p.ctx->show<RedigeraRecept>();
    p.d.files.enqueue(picture);
    Click(w, "Command3");
    // Alpha soup gets an entry appended after Gamma cake's, with the chosen path.
    QCOMPARE(p.pf.read("bilder.txt"), replaced + "Gamma cake\r\n\r\nAlpha soup\r\n" + picture.toStdString() + "\r\n");
    // Picture changes never touch the cookbook.
    QCOMPARE(p.pf.read("BOOK.TXT"), kBook);
}

void TestRecipeWindows::theRoadOfANewRecipe()
{
    // Real windows, so the list, the view and the editor interact as in the program.
    Program p(true);
    p.pf.write("BOOK.TXT", kAlpha);
    p.pf.write("sok.txt", "milk\r\n");
    QVERIFY(p.ctx->open(window::recept));
    QPointer<recept> list = p.ctx->find<recept>();
    QVERIFY(list);
    QTest::mouseClick(Child<QToolButton>(list, "Command2"), Qt::LeftButton);
    auto* w = p.ctx->find<NyttRecept>();
    QVERIFY(w != nullptr);
    Child<QLineEdit>(w, "t1")->setText(QStringLiteral("Cabbage rolls"));
    Child<QPlainTextEdit>(w, "t4")->setPlainText(QStringLiteral("1 Cabbage\n2 dl Milk"));
    Click(w, "Command1");
    auto* add = p.ctx->find<frmAdd>();
    QVERIFY(add != nullptr);
    // "milk" is in sok.txt, so only "cabbage" is offered, in lower case.
    QCOMPARE(add->words(), QStringList{"cabbage"});
    // The list is still open: the menu stays off.
    QTRY_VERIFY(p.ctx->find<NyttRecept>() == nullptr);
    // The list is still open, so the menu stays off.
    QVERIFY(!p.ctx->cookbookMenuEnabled());
    Child<QListWidget>(add, "List1")->item(0)->setCheckState(Qt::Checked);
    Click(add, "Command1");
    // A checked word is appended to sok.txt in lower case.
    QCOMPARE(p.pf.read("sok.txt"), std::string("milk\r\ncabbage\r\n"));

    // The list is built anew from the cookbook and shows the new recipe.
    QTRY_VERIFY(list.isNull());
    QVERIFY(p.ctx->find<recept>() != nullptr);
    QVERIFY(p.ctx->find<recept>()->listEntries().contains(QStringLiteral("Cabbage rolls")));
    QVERIFY(!p.ctx->cookbookMenuEnabled());

    // The recipe view's "Edit": the view goes, the editor loads the recipe.
    p.ctx->state().recipeToShow.name = "Cabbage rolls";
    QVERIFY(p.ctx->open(window::Visa));
    // The view's toolbar action with this name is its "Edit".
    auto* edit = p.ctx->find<Visa>()->findChild<QAction*>(QStringLiteral("Toolbar1(2)"));
    QVERIFY(edit != nullptr);
    edit->trigger();
    auto* editor = p.ctx->find<RedigeraRecept>();
    QVERIFY(editor != nullptr);
    QVERIFY(editor->loaded());
    QCOMPARE(Child<QPlainTextEdit>(editor, "t4")->toPlainText(), QStringLiteral("1 Cabbage\n2 dl Milk"));
    QTRY_VERIFY(p.ctx->find<Visa>() == nullptr);
    // The view closes the list after opening the editor; the menu stays off
    // under the editor.
    QTRY_VERIFY(p.ctx->find<recept>() == nullptr);
    QVERIFY(!p.ctx->cookbookMenuEnabled());
}

QTEST_MAIN(TestRecipeWindows)
// Another cookbook chosen in the chooser while the recipe windows are open:
// Save still writes to the book each window was opened on.
void TestRecipeWindows::windowsWriteToTheBookTheyWereOpenedOn()
{
    // Both windows are opened while pottiva.ini names BOOK.TXT as the current book.
    Program p(true);
    p.pf.write("typer.txt", kTypes);
    p.pf.write("bocker.txt", "Book A\r\nBOOK.TXT\r\nBook B\r\nB.TXT\r\n");
    p.pf.write("pottiva.ini", "BOOK.TXT\r\n0\r\n");
    p.pf.write("BOOK.TXT", kAlpha);
    const std::string other = "[NAMN]\r\nAlpha soup\r\n[PORTIONER]\r\n2\r\n[TID]\r\n5\r\n[IND]\r\n\r\n"
                              "[G\xD6RA]\r\nHeat.\r\n[TYP]\r\nSoups\r\n";
    p.pf.write("B.TXT", other);

    p.ctx->state().recipeToEdit.name = "Alpha soup";
    auto* edit = p.ctx->show<RedigeraRecept>();
    auto* fresh = p.ctx->show<NyttRecept>();
    QTest::keyClicks(Child<QLineEdit>(fresh, "t1"), QStringLiteral("Beet salad"));

    // The user picks "Book B" in the chooser and presses "&Use".
    QVERIFY(p.ctx->open(window::Valj));
    auto* chooser = p.ctx->find<Valj>();
    auto* books = Child<QListWidget>(chooser, "List1");
    const auto b = books->findItems(QStringLiteral("Book B"), Qt::MatchExactly);
    QVERIFY(!b.isEmpty());
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, books->visualItemRect(b.first()).center());
    Click(chooser, "Command1");
    // The chooser has switched the current book to B.TXT.
    QCOMPARE(p.ctx->state().currentFile, std::string("B.TXT"));

    // The "0" is typed after the loaded "30", giving "300" in the saved record.
    QTest::keyClicks(Child<QLineEdit>(edit, "t3"), QStringLiteral("0"));
    Click(edit, "Command1");
    Click(fresh, "Command1");
    // B.TXT keeps its bytes; both saves went into BOOK.TXT.
    QCOMPARE(p.pf.read("B.TXT"), other);
    const std::string book = p.pf.read("BOOK.TXT");
    QVERIFY(book.find("[TID]\r\n300\r\n") != std::string::npos);
    QVERIFY(book.find("Beet salad") != std::string::npos);

    // A book that has gone since the window opened: said, nothing written.
    p.ctx->state().currentFile = "BOOK.TXT";
    p.ctx->state().recipeToEdit.name = "Alpha soup";
    QTRY_VERIFY(p.ctx->find<RedigeraRecept>() == nullptr);
    edit = p.ctx->show<RedigeraRecept>();
    // The book is removed while the window is open.
    std::filesystem::remove(p.pf.path() / "BOOK.TXT");
    p.d.shown.clear();
    Click(edit, "Command1");
    // The save does not create the book again.
    QVERIFY(!p.pf.exists("BOOK.TXT"));
    QVERIFY(!p.d.shown.isEmpty());
    QVERIFY(p.d.last().text.contains(QStringLiteral("no longer in the program folder")));
}

// A name the cookbook already holds: kept when the user says so, after a
// question whose default is No.
void TestRecipeWindows::secondRecipeOfANameIsAskedFor()
{
    Program p;
    p.pf.write("typer.txt", kTypes);
    p.pf.write("BOOK.TXT", kBook);
    auto* w = p.ctx->show<NyttRecept>();
    QTest::keyClicks(Child<QLineEdit>(w, "t1"), QStringLiteral("Beta stew"));
    QTest::keyClicks(Child<QPlainTextEdit>(w, "t4"), QStringLiteral("1 kg beef"));
    // The first click only asks; the question's answer is No with the queue empty, so nothing is
    // written and the window stays.
    Click(w, "Command1");
    QCOMPARE(p.d.shown.size(), 1);
    QCOMPARE(p.d.last().kind, QStringLiteral("question"));
    QCOMPARE(p.d.last().text,
             QStringLiteral("A recipe named \"Beta stew\" already exists. Save another one with the same name?"));
    QCOMPARE(p.pf.read("BOOK.TXT"), kBook);
    QVERIFY(p.ctx->find<NyttRecept>() == w);

    // Yes keeps the second record; the picture question then finds the queue empty and gets No.
    p.d.answers.enqueue(true);  // then No to the picture
    Click(w, "Command1");
    const std::string added = p.pf.read("BOOK.TXT");
    // The original book is left unchanged at the start, with the new record after it.
    QCOMPARE(added.substr(0, kBook.size()), kBook);
    // Index 1 reads the second "Beta stew"; the original has no ingredients, so "1 kg beef" can
    // only come from the new record.
    QCOMPARE(ReadRecipe(p.pf.path(), "BOOK.TXT", "Beta stew", 1)->ingredients, std::vector<std::string>{"1 kg beef"});
    QTRY_VERIFY(p.ctx->find<NyttRecept>() == nullptr);
}

// The name cannot be changed and does not look as if it could: a click
// and typing change neither it nor the servings.
void TestRecipeWindows::nameOfTheEditedRecipeIsReadOnly()
{
    Program p;
    p.pf.write("BOOK.TXT", kBook);
    p.ctx->state().recipeToEdit.name = "Gamma cake";
    auto* w = p.ctx->show<RedigeraRecept>();
    auto* name = Child<QLineEdit>(w, "t1");
    auto* servings = Child<QLineEdit>(w, "t2");
    // The servings field gets the focus when the window opens.
    QTRY_VERIFY(servings->hasFocus());
    QCOMPARE(name->geometry(), PxRect(120, 360, 7335 - 240, 435));
    QTest::mouseClick(name, Qt::LeftButton);
    // The keys go to whichever widget has the focus after the click; the asserts require both the
    // name and the servings to stay as loaded.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(name->text(), QStringLiteral("Gamma cake"));
    QCOMPARE(servings->text(), QStringLiteral("8"));
    // Drawn on the window's ground, where a field to type into is white.
    const QImage shot = w->grab().toImage();
    // A point 4 px inside the field's bottom-right corner, clear of its border.
    const QPoint inName = name->geometry().bottomRight() - QPoint(4, 4);
    const QPoint inServings = servings->geometry().bottomRight() - QPoint(4, 4);
    // The name field is painted in the window's colour, and the servings field differs from it.
    QCOMPARE(shot.pixelColor(inName), w->palette().color(QPalette::Window));
    QVERIFY(shot.pixelColor(inServings) != shot.pixelColor(inName));
}

#include "test_recipe_windows.moc"
