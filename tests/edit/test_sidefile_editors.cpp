/*
 * Drives three side-file editors through their widgets in a test program folder: the dish-type
 * editor (nytyp) over typer.txt, the vocabulary editor (listan) over sok.txt, and the
 * new-ingredients window (frmAdd), which appends ticked words to sok.txt. Each test writes the
 * file into p.pf, opens the window through p.ctx and finds its widgets by object name. It then
 * acts as a user would and checks three things: the file's bytes, the dialogs and beeps recorded
 * in p.d, and whether the window and the cookbook menu are open or enabled. The helpers Items,
 * Select and Add read the list, pick a row and type an entry.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "data/textfile.h"
#include "edit/frmadd.h"
#include "edit/listan.h"
#include "edit/nytyp.h"
#include "program.h"
#include "support/switches.h"

using namespace pottiva;
using test::Child;
using test::Click;

namespace {

// Six CRLF-terminated types in no particular order, so the editor's sorting shows; "Hot dish"
// among them is one the editor refuses to delete, while "Soups" can be deleted.
const std::string kTypes = "Soups\r\nHot dish\r\nImported\r\nAccessories\r\nDesserts\r\nFirst Course\r\n";

// Texts in row order, so a comparison against a literal list also checks the order the window
// sorted them in.
QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Exact, case-sensitive match; with duplicates the first matching row becomes current. A failed
// QVERIFY only returns from this helper, so the calling test goes on.
void Select(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
}

// Focus is set before typing because Enter reaches the default button only once the box has had
// the focus; the box is cleared so each call types its text alone.
void Add(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

class TestSideFileEditors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before every test function, so each one starts under the same check for
    // windows.
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void dishTypesAreEditedInASortedList();
    void dishTypesCancelWritesNothing();
    void dishTypeEditorKeepsTheCookbookMenuOff();
    void dishTypeEditorWithoutItsFile();
    void vocabularyIsEditedInASortedList();
    void vocabularyCancelAndEmptyFile();
    void vocabularyWriteFailureKeepsTheFile();
    void newIngredientsDoneWithNothingChecked();
    void newIngredientsDoneAppendsCheckedWordsInListOrder();
    void newIngredientsClosedAppendsNothing();
};

// Six types in the file, four more added by Enter, and one click with an empty box that adds
// nothing: 6 + 4 = 10 rows.
void TestSideFileEditors::dishTypesAreEditedInASortedList()
{
    Program p;
    p.pf.write("typer.txt", kTypes);
    QVERIFY(p.ctx->open(window::nytyp));
    auto* w = p.ctx->find<nytyp>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Types of recipes"));
    QVERIFY(!p.ctx->cookbookMenuEnabled());
    auto* list = Child<QListWidget>(w, "List1");
    auto* name = Child<QLineEdit>(w, "Text1");
    auto* add = Child<QPushButton>(w, "Command1");
    auto* del = Child<QPushButton>(w, "Command4");
    QCOMPARE(Items(list), (QStringList{"Accessories", "Desserts", "First Course", "Hot dish", "Imported", "Soups"}));

    // Enter adds once the name box has had the focus; the text stays, as typed.
    Add(name, QStringLiteral("apple pies"));
    // Enter acted on Command1 because it is the dialog's default button.
    QVERIFY(add->isDefault());
    QCOMPARE(name->text(), QStringLiteral("apple pies"));
    // "Soups" again and " Soups " with its spaces are both kept as new rows: the editor neither
    // trims nor rejects duplicates.
    Add(name, QStringLiteral("Soups"));
    Add(name, QStringLiteral(" Soups "));
    // Differs from the original "Hot dish" only in case and is added as a separate row.
    Add(name, QStringLiteral("hot dish"));
    name->clear();
    QTest::mouseClick(add, Qt::LeftButton);  // empty: nothing
    QCOMPARE(list->count(), 10);
    QCOMPARE(list->findItems(QStringLiteral("Soups"), Qt::MatchExactly).size(), 2);
    QCOMPARE(list->findItems(QStringLiteral(" Soups "), Qt::MatchExactly).size(), 1);

    // The originals stay; a type that differs from one only in case goes.
    Select(list, QStringLiteral("Hot dish"));
    QTest::mouseClick(del, Qt::LeftButton);
    // Deleting the original "Hot dish" is refused with an error dialog and the list keeps all ten
    // rows.
    QCOMPARE(p.d.last().text, QStringLiteral("Cannot delete the original types."));
    QCOMPARE(p.d.last().title, QStringLiteral("Error"));
    QCOMPARE(list->count(), 10);
    // The lower-case copy is not an original, so deleting it succeeds: 10 - 1 = 9 rows, and
    // exactly one "Hot dish" remains.
    Select(list, QStringLiteral("hot dish"));
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(list->count(), 9);
    QCOMPARE(list->findItems(QStringLiteral("Hot dish"), Qt::MatchExactly).size(), 1);
    // Nothing selected: nothing happens, without a word.
    const auto shown = p.d.shown.size();
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(list->count(), 9);
    QCOMPARE(p.d.shown.size(), shown);
    QCOMPARE(p.d.beeps, 0);

    // Command2 saves and closes.
    QTest::mouseClick(Child<QPushButton>(w, "Command2"), Qt::LeftButton);
    // The saved order is case-insensitive: " Soups " leads because a space sorts before letters,
    // and "apple pies" falls between "Accessories" and "Desserts". Every line, the last included,
    // ends in CRLF.
    QCOMPARE(p.pf.read("typer.txt"), std::string(" Soups \r\nAccessories\r\napple pies\r\nDesserts\r\nFirst Course\r\n"
                                                 "Hot dish\r\nImported\r\nSoups\r\nSoups\r\n"));
    // No typer.txt.new is left beside the saved file.
    QVERIFY(!p.pf.exists("typer.txt.new"));
    // QTRY_VERIFY polls, because the window goes away only after the event loop has run.
    QTRY_VERIFY(p.ctx->find<nytyp>() == nullptr);
    // Closing the editor switches the cookbook menu back on.
    QVERIFY(p.ctx->cookbookMenuEnabled());
}

void TestSideFileEditors::dishTypesCancelWritesNothing()
{
    Program p;
    p.pf.write("typer.txt", kTypes);
    auto* w = p.ctx->show<nytyp>();
    auto* list = Child<QListWidget>(w, "List1");
    Add(Child<QLineEdit>(w, "Text1"), QStringLiteral("Brunch"));
    Select(list, QStringLiteral("Soups"));
    QTest::mouseClick(Child<QPushButton>(w, "Command4"), Qt::LeftButton);
    // Six types, plus "Brunch", minus "Soups", gives six rows again; none of this reaches the
    // file.
    QCOMPARE(list->count(), 6);
    // Command3 closes without saving, so typer.txt still holds kTypes byte for byte.
    QTest::mouseClick(Child<QPushButton>(w, "Command3"), Qt::LeftButton);
    QTRY_VERIFY(p.ctx->find<nytyp>() == nullptr);
    QCOMPARE(p.pf.read("typer.txt"), kTypes);
    QVERIFY(p.ctx->cookbookMenuEnabled());

    // Esc is the cancel button.
    w = p.ctx->show<nytyp>();
    Add(Child<QLineEdit>(w, "Text1"), QStringLiteral("Brunch"));
    // Escape in the name box closes the window just as Command3 does, and the typed "Brunch" is
    // not written.
    QTest::keyClick(Child<QLineEdit>(w, "Text1"), Qt::Key_Escape);
    QTRY_VERIFY(p.ctx->find<nytyp>() == nullptr);
    QCOMPARE(p.pf.read("typer.txt"), kTypes);
}

void TestSideFileEditors::dishTypeEditorKeepsTheCookbookMenuOff()
{
    Program p;
    auto* types = p.ctx->show<nytyp>();
    // A second editor is shown so that activation can move away from the type editor and come
    // back.
    p.ctx->show<listan>();
    // Something else switched the menu on; activating the editor again
    // switches it off.
    p.ctx->setCookbookMenuEnabled(true);
    // Making the type editor's subwindow active must switch the menu off again, whatever switched
    // it on in between.
    p.area.setActiveSubWindow(FrameOf(types));
    QVERIFY(!p.ctx->cookbookMenuEnabled());
    // Minimized and then activated again: the activation restores the subwindow as well as
    // switching the menu off.
    FrameOf(types)->showMinimized();
    p.ctx->setCookbookMenuEnabled(true);
    p.area.activateNextSubWindow();
    p.area.setActiveSubWindow(FrameOf(types));
    QVERIFY(!p.ctx->cookbookMenuEnabled());
    QVERIFY(!FrameOf(types)->isMinimized());
}

void TestSideFileEditors::dishTypeEditorWithoutItsFile()
{
    Program p;
    // Without typer.txt the editor closes itself, shows a message naming the file, does not create
    // it, and leaves the cookbook menu on.
    std::filesystem::remove(p.pf.path() / "typer.txt");
    p.ctx->show<nytyp>();
    QTRY_VERIFY(p.ctx->find<nytyp>() == nullptr);
    QVERIFY(p.d.last().text.contains(QStringLiteral("typer.txt")));
    QVERIFY(!p.pf.exists("typer.txt"));
    QVERIFY(p.ctx->cookbookMenuEnabled());
}

void TestSideFileEditors::vocabularyIsEditedInASortedList()
{
    Program p;
    // Unsorted, mixed-case words; the list below shows them sorted without regard to case ("egg",
    // "Milk", "salt"), and Label3 counts them.
    p.pf.write("sok.txt", "salt\r\nMilk\r\negg\r\n");
    QVERIFY(p.ctx->open(window::listan));
    auto* w = p.ctx->find<listan>();
    QCOMPARE(w->windowTitle(), QStringLiteral("The refrigerator index"));
    auto* list = Child<QListWidget>(w, "List1");
    auto* word = Child<QLineEdit>(w, "Text1");
    auto* count = Child<QLabel>(w, "Label3");
    auto* del = Child<QPushButton>(w, "Command2");
    QCOMPARE(Items(list), (QStringList{"egg", "Milk", "salt"}));
    QCOMPARE(count->text(), QStringLiteral("3"));

    // Enter adds, in lower case, and empties the box; the same word twice
    // is two entries.
    Add(word, QStringLiteral("Carrot"));
    // Unlike the type editor, the vocabulary editor empties the box after an add and stores the
    // word in lower case.
    QCOMPARE(word->text(), QString());
    QCOMPARE(count->text(), QStringLiteral("4"));
    // "CARROT" becomes a second "carrot": duplicates are kept, and the count reaches 5.
    Add(word, QStringLiteral("CARROT"));
    QCOMPARE(Items(list), (QStringList{"carrot", "carrot", "egg", "Milk", "salt"}));
    QCOMPARE(count->text(), QStringLiteral("5"));
    // Command1 with the box empty adds nothing.
    QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);  // empty box
    QCOMPARE(count->text(), QStringLiteral("5"));

    // Delete without a selection beeps; the count follows every deletion.
    QTest::mouseClick(del, Qt::LeftButton);
    // Delete with nothing selected beeps and keeps the count.
    QCOMPARE(p.d.beeps, 1);
    QCOMPARE(count->text(), QStringLiteral("5"));
    Select(list, QStringLiteral("Milk"));
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(count->text(), QStringLiteral("4"));
    // After "Milk" is deleted nothing is current, so the next delete beeps again, the second beep
    // in all.
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(p.d.beeps, 2);
    QCOMPARE(count->text(), QStringLiteral("4"));

    // Command3 saves sorted words, CRLF-terminated, without the deleted "Milk", and closes the
    // window.
    QTest::mouseClick(Child<QPushButton>(w, "Command3"), Qt::LeftButton);
    QCOMPARE(p.pf.read("sok.txt"), std::string("carrot\r\ncarrot\r\negg\r\nsalt\r\n"));
    QTRY_VERIFY(p.ctx->find<listan>() == nullptr);
}

void TestSideFileEditors::vocabularyCancelAndEmptyFile()
{
    Program p;
    // An empty file gives an empty list and a count label of "0".
    p.pf.write("sok.txt", "");
    auto* w = p.ctx->show<listan>();
    QCOMPARE(Child<QListWidget>(w, "List1")->count(), 0);
    QCOMPARE(Child<QLabel>(w, "Label3")->text(), QStringLiteral("0"));
    Add(Child<QLineEdit>(w, "Text1"), QStringLiteral("dill"));
    // Command4 closes without saving: the typed "dill" does not reach the still-empty file.
    QTest::mouseClick(Child<QPushButton>(w, "Command4"), Qt::LeftButton);
    QTRY_VERIFY(p.ctx->find<listan>() == nullptr);
    QCOMPARE(p.pf.read("sok.txt"), std::string());
}

void TestSideFileEditors::vocabularyWriteFailureKeepsTheFile()
{
    Program p;
    p.pf.write("sok.txt", "salt\r\n");
    auto* w = p.ctx->show<listan>();
    Add(Child<QLineEdit>(w, "Text1"), QStringLiteral("dill"));
    // Writes fail while this object is in effect; end() stops that before the file is read back.
    test::DiskFullAfter full(3);
    QTest::mouseClick(Child<QPushButton>(w, "Command3"), Qt::LeftButton);
    full.end();
    // The failed save leaves the old contents, shows an error dialog, and keeps the editor open
    // with its list.
    QCOMPARE(p.pf.read("sok.txt"), std::string("salt\r\n"));
    QCOMPARE(p.d.last().title, QStringLiteral("Error"));
    QVERIFY(p.ctx->find<listan>() != nullptr);
    QVERIFY(Child<QListWidget>(w, "List1")->isVisible());
}

void TestSideFileEditors::newIngredientsDoneWithNothingChecked()
{
    Program p;
    p.pf.write("sok.txt", "salt\r\n");
    // The recipe list is opened first so that its rebuild can be seen through the stub's build
    // counter.
    p.ctx->open(window::recept);
    const int built = stub::recept::built;
    QVERIFY(p.ctx->open(window::frmAdd));
    auto* w = p.ctx->find<frmAdd>();
    QCOMPARE(w->windowTitle(), QStringLiteral("New ingredients?"));
    // Words given after opening are listed sorted, each row unchecked.
    w->addWords({QStringLiteral("onion"), QStringLiteral("leek")});
    auto* list = Child<QListWidget>(w, "List1");
    QCOMPARE(Items(list), (QStringList{"leek", "onion"}));
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);

    // "Done" (Command1) with nothing checked appends nothing, yet the recipe list is still built
    // once more and one recipe window remains once the old one is gone.
    QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
    QCOMPARE(p.pf.read("sok.txt"), std::string("salt\r\n"));
    // The recipe list is built anew.
    QCOMPARE(stub::recept::built, built + 1);
    QVERIFY(p.ctx->window(QStringLiteral("recept")) != nullptr);
    QTRY_VERIFY(p.ctx->find<frmAdd>() == nullptr);
    QTRY_COMPARE(p.area.findChildren<stub::recept*>().size(), 1);
}

void TestSideFileEditors::newIngredientsDoneAppendsCheckedWordsInListOrder()
{
    Program p;
    // The last line has no line break; the append below adds one before the first new word.
    p.pf.write("sok.txt", "salt");
    const int built = stub::recept::built;
    auto* w = p.ctx->show<frmAdd>();
    // A second addWords joins its words to the first, and the duplicate "leek" keeps two rows.
    w->addWords({QStringLiteral("onion"), QStringLiteral("leek"), QStringLiteral("leek")});
    // Words added while the window is open join the others.
    w->addWords({QStringLiteral("apple"), QStringLiteral("chives")});
    auto* list = Child<QListWidget>(w, "List1");
    QCOMPARE(Items(list), (QStringList{"apple", "chives", "leek", "leek", "onion"}));
    // Rows 4, 2, 3, 0 of the sorted list are onion, leek, leek and apple; "chives" in row 1 stays
    // unchecked. They are appended in list order, not in the order they were ticked.
    for (int row : {4, 2, 3, 0})
        list->item(row)->setCheckState(Qt::Checked);
    // Enter is "Done".
    QTest::keyClick(list, Qt::Key_Return);
    // Both "leek" rows are appended: checked duplicates are not merged.
    QCOMPARE(p.pf.read("sok.txt"), std::string("salt\r\napple\r\nleek\r\nleek\r\nonion\r\n"));
    QCOMPARE(stub::recept::built, built + 1);
    QTRY_VERIFY(p.ctx->find<frmAdd>() == nullptr);

    // The vocabulary editor shows them sorted among the others.
    auto* editor = p.ctx->show<listan>();
    // The appended words show up sorted among the old ones in the vocabulary editor.
    QCOMPARE(Items(Child<QListWidget>(editor, "List1")), (QStringList{"apple", "leek", "leek", "onion", "salt"}));
}

void TestSideFileEditors::newIngredientsClosedAppendsNothing()
{
    Program p;
    p.pf.write("sok.txt", "salt\r\n");
    const int built = stub::recept::built;
    auto* w = p.ctx->show<frmAdd>();
    w->addWords({QStringLiteral("onion")});
    Child<QListWidget>(w, "List1")->item(0)->setCheckState(Qt::Checked);
    // Closing the frame is not "Done": nothing is appended and the recipe list is not rebuilt.
    FrameOf(w)->close();
    QTRY_VERIFY(p.ctx->find<frmAdd>() == nullptr);
    QCOMPARE(p.pf.read("sok.txt"), std::string("salt\r\n"));
    QCOMPARE(stub::recept::built, built);
}

QTEST_MAIN(TestSideFileEditors)
#include "test_sidefile_editors.moc"
