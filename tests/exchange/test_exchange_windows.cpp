/*
 * Runs the import and export windows either through a full Huvud frame or through the Exchange
 * fixture with two books. Covered are cookbook imports, Meal-Master imports with their progress
 * window and cancel, the offer of new ingredients, HTML and Meal-Master export from the recipe
 * view and the search, and imports of other programs' files. Each test queues dialog answers in
 * d.files (and d.filterAnswers) before the action that asks for them. It then checks the dialogs
 * recorded in d.shown, the name offered in a save dialog, and the book files' bytes against
 * fixtures. A cancelled dialog is produced by queueing no file.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/huvud.h"
#include "books/frmwhere.h"
#include "browse/visa.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "edit/frmadd.h"
#include "exchange/mealmaster.h"
#include "exchange/mealmasterimport.h"
#include "exchange/otherimport.h"
#include "find/fridge.h"
#include "find/sok.h"
#include "fixtures.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;
using test::Fixture;
using test::ProgramFolder;
using test::ScriptedDesktop;
using test::WindowFixture;

namespace {

// A record as it stands in a book file: the name tag, then the body bytes book::RecordBodyBytes
// makes for the recipe.
std::string Record(const Recipe& r)
{
    return "[NAMN]\r\n" + book::RecordBodyBytes(r);
}

const Recipe kSoup{"Soup", "4", "45", {"2 dl milk"}, {"Stir."}, "Hot dish"};

// "Köttbullar & mos", as the page fixtures were made from it.
const Recipe kMeatballs{"K\xF6ttbullar & mos",
                        "4",
                        "30",
                        {"2 dl mj\xF6lk", "1 \xE4gg"},
                        {"Blanda & forma <sm\xE5> bullar.", "Stek i sm\xF6r. Servera med \xC5\xC4\xD6-s\xE5s."},
                        "Hot dish"};

// A Meal-Master file of many small recipes, each of them whole.
std::string ManyRecipes(int count)
{
    // Each recipe is whole: header, title "Dish i", a yield, one ingredient, one step and the
    // closing dashes. A large count gives an import that runs over many progress steps.
    std::string mm;
    for (int i = 0; i < count; ++i) {
        mm += "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Dish " + std::to_string(i)
              + "\r\n      Yield: 4 servings\r\n\r\n      1 c  Water\r\n\r\n  Boil.\r\n-----\r\n\r\n";
    }
    return mm;
}

std::size_t Count(const std::string& bytes, const std::string& what)
{
    std::size_t n = 0;
    // Searching resumes after each match, so overlapping matches are not counted: "aaaa" holds
    // "aa" twice.
    for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + what.size()))
        ++n;
    return n;
}

// A program folder with two books, the exchange windows and the browsing
// windows they work with.
struct Exchange : WindowFixture {
    Exchange() : WindowFixture(false, "BOOK.TXT")
    {
        // The catalogue pairs each book's name with its file, one per line; "Import test" is
        // IMP.TXT.
        pf.write("bocker.txt", "Standard\r\nBOOK.TXT\r\nImport test\r\nIMP.TXT\r\n");
        // BOOK.TXT ends with a bare name tag, which the import tests rely on to see how a new
        // record joins the book.
        pf.write("BOOK.TXT", Record(kSoup) + "[NAMN]\r\n");
        pf.write("IMP.TXT", "");
        RegisterExchangeWindows(*ctx);
        RegisterBrowseWindows(*ctx);
        standIn(window::SkrivUt);
        standIn(window::frmAdd);
    }
    // Starts the Meal-Master import as the frame's timer does, into "Import test".
    void importMealMaster(const QString& file)
    {
        // The destination is named as the catalogue lists it, not by file.
        ctx->state().destinationBook = "Import test";
        // Queued before open, because opening the window asks for the file at once.
        d.files.enqueue(file);
        QVERIFY(ctx->open(window::MealMasterImport));
    }
};

void Press(Visa* view, const char* caption)
{
    // The first tool button whose text equals the caption is clicked; if there is none, the test
    // fails and the caption is the message.
    for (QToolButton* b : view->findChildren<QToolButton*>()) {
        if (b->text() == QString::fromLatin1(caption)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    QFAIL(caption);
}

}  // namespace

class TestExchangeWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::FailOnUnknownWindows(); }

    void importExchangeFile();
    void importRefusesWhatIsNotAnExchangeFile();
    void importCookbookByItsKeySkipsWhatTheBookHolds();
    void frameMenusRunBothImports();
    void mealMasterImportRunsToTheEnd();
    void importOffersNewIngredientsOnce();
    void mealMasterImportCancelledMidway();
    void mealMasterImportRefusals();
    void htmlPageOfWhatTheViewShows();
    void mealMasterExportFromTheViewAndTheSearch();
    void otherProgramsInAndTheWholeBookOut();
};

void TestExchangeWindows::importExchangeFile()
{
    Exchange x;
    x.pf.write("in.pvx", Fixture("middle.pvx"));
    const std::string before = x.pf.read("BOOK.TXT");
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("in.pvx")));
    QVERIFY(x.ctx->open(window::ImportCookbook));
    // Two dialogs: the open-file dialog, then the result message.
    QCOMPARE(x.d.shown.size(), 2);
    QCOMPARE(x.d.shown[0].kind, QStringLiteral("openFile"));
    QCOMPARE(x.d.shown[0].title, QStringLiteral("Import recipes"));
    QCOMPARE(x.d.shown[0].text, QStringLiteral("Pottiva (*.pvx);;All files (*.*)"));
    QCOMPARE(x.d.last().kind, QStringLiteral("message"));
    QCOMPARE(x.d.last().text, QStringLiteral("1 recipe imported."));
    QCOMPARE(x.d.last().title, QStringLiteral("Ok"));
    // The book's trailing name tag starts the imported record.
    const std::string pvx = Fixture("middle.pvx");
    // BOOK.TXT already ends with "[NAMN]\r\n" and the fixture starts with it, so only the fixture
    // past those 8 bytes is appended; the book's own tag starts the imported record.
    QCOMPARE(x.pf.read("BOOK.TXT"), before + pvx.substr(std::string("[NAMN]\r\n").size()));

    // A whole cookbook file appends all its records, into a book without the
    // trailing tag.
    x.pf.write("IMP.TXT", Record(kSoup));
    x.ctx->state().currentFile = "IMP.TXT";
    x.pf.write("other.txt", Fixture("book.txt"));
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("other.txt")));
    x.ctx->open(window::ImportCookbook);
    QCOMPARE(x.pf.read("IMP.TXT"), Record(kSoup) + Fixture("book.txt"));
    // d.shown keeps growing: two more dialogs make 4.
    QCOMPARE(x.d.shown.size(), 4);
    QCOMPARE(x.d.last().text, QStringLiteral("3 recipes imported."));

    // Cancelling the dialog writes nothing and says nothing.
    x.ctx->open(window::ImportCookbook);
    QCOMPARE(x.d.shown.size(), 5);
    QCOMPARE(x.pf.read("IMP.TXT"), Record(kSoup) + Fixture("book.txt"));
}

void TestExchangeWindows::importRefusesWhatIsNotAnExchangeFile()
{
    Exchange x;
    const std::string before = x.pf.read("BOOK.TXT");
    struct Case {
        const char* file;
        std::string bytes;
        // An empty text means any message will do, as long as it is not empty.
        QString text;  // empty: any text
        QString title;
    };
    const Case cases[] = {
        {"servings.pvx", "[PORTIONER]\r\n4\r\n", QStringLiteral("Ej en Pottiva-fil"), QStringLiteral("Fel")},
        {"empty.pvx", "", QStringLiteral("Ej en Pottiva-fil"), QStringLiteral("Fel")},
        {"cut.pvx", "[NAMN]\r\nSoup\r\n[PORTIONER]\r\n4\r\n", QString(), QStringLiteral("Fel")},
        {"missing.pvx", std::string(), QString(), QStringLiteral("Error")},
    };
    for (const Case& c : cases) {
        // missing.pvx is never written, so the import meets a file that does not exist; its title
        // differs from the one given to refused contents.
        if (std::string(c.file) != "missing.pvx")
            x.pf.write(c.file, c.bytes);
        // Cleared for each case, so every case must show exactly the file dialog and one message,
        // with BOOK.TXT unchanged.
        x.d.shown.clear();
        x.d.files.enqueue(x.pf.qpath(QString::fromLatin1(c.file)));
        x.ctx->open(window::ImportCookbook);
        QCOMPARE(x.d.shown.size(), 2);
        QCOMPARE(x.d.last().kind, QStringLiteral("message"));
        if (!c.text.isEmpty())
            QCOMPARE(x.d.last().text, c.text);
        QVERIFY(!x.d.last().text.isEmpty());
        QCOMPARE(x.d.last().title, c.title);
        QCOMPARE(x.pf.read("BOOK.TXT"), before);
    }
}

// Ctrl+I four times on one file adds its recipes once; each time the
// message says what was added and what skipped.
void TestExchangeWindows::importCookbookByItsKeySkipsWhatTheBookHolds()
{
    ProgramFolder pf;
    pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
    pf.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
    pf.write("in.txt", Fixture("book.txt"));
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    const std::string before = pf.read("STANDARD.TXT");
    const std::size_t beforeNames = ReadRecipeNames(pf.path(), "STANDARD.TXT")->size();
    std::string once;
    // The key goes to whichever widget has the focus, or else to the frame, as a user's keypress
    // would.
    for (int i = 0; i < 4; ++i) {
        d.shown.clear();
        d.files.enqueue(pf.qpath(QStringLiteral("in.txt")));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &frame, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(d.shown.size(), 2);
        QCOMPARE(d.shown[0].kind, QStringLiteral("openFile"));
        QCOMPARE(d.last().kind, QStringLiteral("message"));
        QCOMPARE(d.last().title, QStringLiteral("Ok"));
        // The first import adds three recipes; every later one adds none and reports the three it
        // skipped.
        QCOMPARE(d.last().text, i == 0 ? QStringLiteral("3 recipes imported.")
                                       : QStringLiteral("0 recipes imported. 3 recipes already in the cookbook "
                                                        "were skipped."));
        // The book as the first import left it; later imports must leave these bytes exactly.
        if (i == 0)
            once = pf.read("STANDARD.TXT");
        QCOMPARE(pf.read("STANDARD.TXT"), once);
    }
    // The import appended: the book's old bytes are still its start, and three more names are
    // listed.
    QCOMPARE(once.substr(0, before.size()), before);
    QCOMPARE(ReadRecipeNames(pf.path(), "STANDARD.TXT")->size(), beforeNames + 3);
}

void TestExchangeWindows::frameMenusRunBothImports()
{
    ProgramFolder pf;
    pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nImport test\r\nIMP.TXT\r\n");
    pf.write("IMP.TXT", "");
    pf.write("two.mmf", Fixture("two-recipes.mmf"));
    pf.write("in.pvx", Fixture("last.pvx"));
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    const std::string standard = pf.read("STANDARD.TXT");

    // "&Import cookbook..." appends to the open cookbook.
    d.files.enqueue(pf.qpath(QStringLiteral("in.pvx")));
    // The file is queued first, because the action asks for it at once.
    frame.action(QStringLiteral("mnuImport"))->trigger();
    QVERIFY(pf.read("STANDARD.TXT").size() > standard.size());
    QCOMPARE(pf.read("STANDARD.TXT").substr(0, standard.size()), standard);

    // "&Import from Meal Master...": the chooser, "Import", the frame's timer,
    // the file dialog and the progress window, into the chosen book.
    frame.action(QStringLiteral("mnuMealMaster"))->trigger();
    // The Meal-Master action first shows the book chooser; Command1 with "Import test" picked goes
    // on to the file dialog.
    auto* where = frame.context().find<frmWhere>();
    QVERIFY(where != nullptr);
    auto* books = Child<QComboBox>(where, "Combo1");
    books->setCurrentIndex(books->findText(QStringLiteral("Import test")));
    d.files.enqueue(pf.qpath(QStringLiteral("two.mmf")));
    Click(where, "Command1");
    // QTRY_COMPARE polls, because the import starts from the frame's timer after the chooser
    // closes.
    QTRY_COMPARE(d.last().text, QStringLiteral("2 recipes imported."));
    QCOMPARE(d.last().title, QStringLiteral("Ok"));
    // The cake's "Categories: Cakes, Desserts" names one of the folder's
    // dish types, so the weekly menu can offer it; the tea's names none.
    std::string expected = Fixture("two-recipes.expected.txt");
    // find returns where "[TYP]\r\n" starts, and those 7 bytes are skipped, so type points at
    // "Imported"; its 8 letters are replaced by "Desserts".
    const std::size_t type = expected.find("[TYP]\r\nImported\r\n") + 7;
    expected.replace(type, 8, "Desserts");
    QCOMPARE(pf.read("IMP.TXT"), expected);
    // When the import ends its window goes away and the cookbook menu is enabled again.
    QTRY_VERIFY(frame.context().window(QStringLiteral("MealMasterImport")) == nullptr);
    QVERIFY(frame.context().cookbookMenuEnabled());

    // The same file again: the book holds both recipes, and the message says so.
    frame.action(QStringLiteral("mnuMealMaster"))->trigger();
    where = frame.context().find<frmWhere>();
    QVERIFY(where != nullptr);
    books = Child<QComboBox>(where, "Combo1");
    books->setCurrentIndex(books->findText(QStringLiteral("Import test")));
    d.files.enqueue(pf.qpath(QStringLiteral("two.mmf")));
    Click(where, "Command1");
    // Both recipes are already in the book: nothing is added, the message counts the two skipped,
    // and IMP.TXT keeps the same bytes.
    QTRY_COMPARE(d.last().text, QStringLiteral("0 recipes imported. 2 recipes already in the cookbook were skipped."));
    QCOMPARE(d.last().title, QStringLiteral("Ok"));
    QCOMPARE(pf.read("IMP.TXT"), expected);
    QTRY_VERIFY(frame.context().window(QStringLiteral("MealMasterImport")) == nullptr);
}

// After an import its new ingredients are offered in one step, each word
// once; the words the user ticks let the fridge recognise the recipe.
void TestExchangeWindows::importOffersNewIngredientsOnce()
{
    ProgramFolder pf;
    pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
    pf.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
    pf.write("STANDARD.TXT", Record(kSoup));
    pf.write("sok.txt", "salt\r\n");
    // Ingredient lines with a case difference, a plural, text after a comma or in parentheses, and
    // a word the vocabulary already holds.
    const Recipe pancakes{"Pancakes", "4",
                          "0",        {"1 cup Milk, warm", "2 Eggs, beaten", "1 tsp salt", "3 eggs (large)"},
                          {"Mix."},   "Imported"};
    pf.write("pancakes.pvx", Record(pancakes));
    pf.write("again.pvx", Record(Recipe{"Crepes", "2", "0", {"1 dl milk", "1 egg, beaten"}, {"Mix."}, "Imported"}));
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    const auto importByKey = [&](const char* file) {
        d.files.enqueue(pf.qpath(QString::fromLatin1(file)));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &frame, Qt::Key_I, Qt::ControlModifier);
    };
    // What the fridge lists with these at home.
    const auto hits = [&](const std::vector<std::string>& atHome) {
        const std::string book = pf.read("STANDARD.TXT");
        // FridgeHits gets the book's bytes, the vocabulary, the words at home and the book's count
        // of name tags.
        return FridgeHits(book, *ReadVocabulary(pf.path()), atHome, CountNameTags(book));
    };

    importByKey("pancakes.pvx");
    QCOMPARE(d.last().text, QStringLiteral("1 recipe imported."));
    auto* add = frame.context().find<frmAdd>();
    QVERIFY(add != nullptr);
    auto* list = Child<QListWidget>(add, "List1");
    // Two words are offered, lower-cased and sorted: "eggs" once for two lines, and not "salt",
    // which the vocabulary holds.
    QCOMPARE(add->words(), (QStringList{"eggs", "milk"}));
    // Both ticked by the keyboard, then "Done".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(add->checkedWords(), (QStringList{"eggs", "milk"}));
    QTest::mouseClick(Child<QPushButton>(add, "Command1"), Qt::LeftButton);
    // Ticked words are appended after the vocabulary's "salt".
    QCOMPARE(pf.read("sok.txt"), std::string("salt\r\neggs\r\nmilk\r\n"));
    QTRY_VERIFY(frame.context().find<frmAdd>() == nullptr);
    // With only salt at home no recipe is listed; with all three, both the soup and the pancakes
    // are.
    QCOMPARE(hits({"salt"}), std::vector<std::string>{});
    QCOMPARE(hits({"eggs", "milk", "salt"}), (std::vector<std::string>{"Soup", "Pancakes"}));

    // No new word: nothing is offered.
    importByKey("again.pvx");
    QCOMPARE(d.last().text, QStringLiteral("1 recipe imported."));
    QVERIFY(frame.context().find<frmAdd>() == nullptr);
    // The check turned off: nothing is offered either.
    frame.context().state().checkNewIngredients = false;
    pf.write("sok.txt", "");
    pf.write("STANDARD.TXT", Record(kSoup));
    importByKey("pancakes.pvx");
    QCOMPARE(d.last().text, QStringLiteral("1 recipe imported."));
    QVERIFY(frame.context().find<frmAdd>() == nullptr);
}

void TestExchangeWindows::mealMasterImportRunsToTheEnd()
{
    Exchange x;
    x.pf.write("two.mmf", Fixture("two-recipes.mmf"));
    x.importMealMaster(x.pf.qpath(QStringLiteral("two.mmf")));
    // The file dialog is the last one recorded while the progress window is up.
    QCOMPARE(x.d.last().kind, QStringLiteral("openFile"));
    QCOMPARE(x.d.last().title, QStringLiteral("Import recipes"));
    QCOMPARE(x.d.last().text, QStringLiteral("Meal Master ASCII (*.*);;All files (*.*)"));
    auto* w = x.ctx->find<gui::MealMasterImport>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Import from Meal Master"));
    QCOMPARE(Child<QLabel>(w, "Label1")->text(), QStringLiteral("Importing recipes into “Import test”..."));
    QCOMPARE(Child<QPushButton>(w, "Command1")->text(), QStringLiteral("Cancel"));
    // Nothing switches the cookbook or starts another import meanwhile.
    QVERIFY(!x.ctx->cookbookMenuEnabled());
    auto* bar = Child<QProgressBar>(w, "ProgressBar1");
    QSignalSpy progress(bar, &QProgressBar::valueChanged);
    const int maximum = bar->maximum();

    // The window closes when the import finishes; the last progress value sent equals the bar's
    // maximum.
    QTRY_VERIFY(x.ctx->find<gui::MealMasterImport>() == nullptr);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first().toInt(), maximum);
    QCOMPARE(x.d.last().kind, QStringLiteral("message"));
    QCOMPARE(x.d.last().text, QStringLiteral("2 recipes imported."));
    QCOMPARE(x.d.last().title, QStringLiteral("Ok"));
    QCOMPARE(x.pf.read("IMP.TXT"), Fixture("two-recipes.expected.txt"));
    QVERIFY(x.ctx->cookbookMenuEnabled());
    // The folder has no vocabulary: every ingredient is new, each offered once.
    QCOMPARE(x.opened, QStringList{QStringLiteral("frmAdd")});
    QCOMPARE(x.ctx->state().ingredientsToOffer, (std::vector<std::string>{"flour", "sugar", "cocoa", "bags", "lemon"}));

    // Ingredients in two columns: the message says what was rearranged.
    x.pf.write("columns.mmf", Fixture("columns.mmf"));
    x.importMealMaster(x.pf.qpath(QStringLiteral("columns.mmf")));
    QTRY_VERIFY(x.ctx->find<gui::MealMasterImport>() == nullptr);
    // Two-column ingredient lines and continuation lines are rearranged, and the message gives the
    // count of each.
    QCOMPARE(x.d.last().text, QStringLiteral("2 recipes imported. Ingredients rearranged: 5 two-column lines split in "
                                             "two, 3 continuation lines joined to the ingredient before."));
    QCOMPARE(x.d.last().title, QStringLiteral("Ok"));
}

void TestExchangeWindows::mealMasterImportCancelledMidway()
{
    Exchange x;
    // Three thousand recipes, so the import cannot finish before the first progress step is seen.
    x.pf.write("many.mmf", ManyRecipes(3000));
    x.importMealMaster(x.pf.qpath(QStringLiteral("many.mmf")));
    auto* w = x.ctx->find<gui::MealMasterImport>();
    QVERIFY(w != nullptr);
    auto* bar = Child<QProgressBar>(w, "ProgressBar1");
    auto* count = Child<QLabel>(w, "Label2");
    QCOMPARE(count->text(), QStringLiteral("0 recipes imported"));

    // The user opens the recipe list while the import runs.
    QVERIFY(x.ctx->open(window::recept));
    // A QPointer turns null when its widget is deleted, which shows the list was replaced rather
    // than kept.
    QPointer<QWidget> list = x.ctx->window(QStringLiteral("recept"));
    QVERIFY(!list.isNull());

    // The window is painted between steps; cancel after the first.
    QSignalSpy progress(bar, &QProgressBar::valueChanged);
    // Waits up to 5000 ms for the first progress signal; the bar then sits between zero and its
    // maximum.
    QVERIFY(progress.wait(5000));
    QVERIFY(bar->value() > 0);
    QVERIFY(bar->value() < bar->maximum());
    QVERIFY(count->text() != QStringLiteral("0 recipes imported"));
    QTest::keyClick(w, Qt::Key_Escape);  // Esc is "Cancel"

    QCOMPARE(x.d.last().kind, QStringLiteral("message"));
    const QString text = x.d.last().text;
    QVERIFY2(text.endsWith(QStringLiteral(" recipes imported. The import was cancelled; the rest of the file was not "
                                          "imported.")),
             qPrintable(text));
    QCOMPARE(x.d.last().title, QStringLiteral("Ok"));
    // The message's first word is the number of recipes written before the cancel.
    const int imported = text.section(QLatin1Char(' '), 0, 0).toInt();
    QVERIFY2(imported > 0 && imported < 3000, qPrintable(text));
    // What was imported stays, every record whole.
    const std::string book = x.pf.read("IMP.TXT");
    // Records stay whole: name tags and "Imported" type lines both equal the count, and the file
    // ends with a type line. The first record's servings are written as " 4 ".
    QCOMPARE(Count(book, "[NAMN]\r\n"), std::size_t(imported));
    QCOMPARE(Count(book, "[TYP]\r\nImported\r\n"), std::size_t(imported));
    QVERIFY(book.ends_with("[TYP]\r\nImported\r\n"));
    QVERIFY(book.starts_with("[NAMN]\r\nDish 0\r\n[PORTIONER]\r\n 4 \r\n"));
    QTRY_VERIFY(x.ctx->find<gui::MealMasterImport>() == nullptr);
    // The recipe list is built anew.
    QTRY_VERIFY(list.isNull());
    QVERIFY(x.ctx->window(QStringLiteral("recept")) != nullptr);
}

void TestExchangeWindows::mealMasterImportRefusals()
{
    Exchange x;
    // A "Title:" line without a Meal-Master header is refused before any progress window opens.
    x.pf.write("letter.txt", "Dear friend,\r\n\r\n      Title: Not a recipe file\r\n");
    x.importMealMaster(x.pf.qpath(QStringLiteral("letter.txt")));
    QCOMPARE(x.d.last().text, QStringLiteral("Sorry, not a Meal Master document!"));
    QCOMPARE(x.d.last().title, QStringLiteral("Error"));
    QVERIFY(x.ctx->find<gui::MealMasterImport>() == nullptr);

    // A destination that the catalogue no longer lists.
    x.pf.write("two.mmf", Fixture("two-recipes.mmf"));
    x.d.shown.clear();
    // "Gone" is not in the catalogue: the file dialog and then an error naming the book, with no
    // import window.
    x.ctx->state().destinationBook = "Gone";
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("two.mmf")));
    x.ctx->open(window::MealMasterImport);
    QCOMPARE(x.d.shown.size(), 2);
    QCOMPARE(x.d.last().title, QStringLiteral("Error"));
    QVERIFY2(x.d.last().text.contains(QStringLiteral("Gone")), qPrintable(x.d.last().text));
    QVERIFY(x.ctx->find<gui::MealMasterImport>() == nullptr);

    // A cancelled dialog: nothing more.
    x.d.shown.clear();
    x.ctx->state().destinationBook = "Import test";
    // No file is queued, so only the file dialog is shown.
    x.ctx->open(window::MealMasterImport);
    QCOMPARE(x.d.shown.size(), 1);
    QVERIFY(x.ctx->find<gui::MealMasterImport>() == nullptr);

    // A file that ends inside a recipe: the whole ones stay and it says so.
    std::string cut = Fixture("two-recipes.mmf");
    // The file ends before "  Steep", which lies inside the second recipe.
    cut.resize(cut.find("  Steep"));
    x.pf.write("cut.mmf", cut);
    x.importMealMaster(x.pf.qpath(QStringLiteral("cut.mmf")));
    QTRY_COMPARE(x.d.last().kind, QStringLiteral("message"));
    QCOMPARE(x.d.last().title, QStringLiteral("Error"));
    // The message starts with the count of whole recipes and comes with an error title and a beep;
    // IMP.TXT holds only the first recipe, and BOOK.TXT is untouched.
    QVERIFY2(x.d.last().text.startsWith(QStringLiteral("1 recipes imported.")), qPrintable(x.d.last().text));
    QVERIFY(x.d.last().beep);
    const std::string expected = Fixture("two-recipes.expected.txt");
    QCOMPARE(x.pf.read("IMP.TXT"), expected.substr(0, expected.find("[NAMN]\r\nLemon tea")));
    QVERIFY(x.pf.read("BOOK.TXT") == Record(kSoup) + "[NAMN]\r\n");
}

void TestExchangeWindows::htmlPageOfWhatTheViewShows()
{
    Exchange x;
    x.pf.write("BOOK.TXT", Record(kSoup) + Record(kMeatballs));
    // Visa::open shows the recipe named in the state.
    x.ctx->state().recipeToShow.name = kMeatballs.name;
    Visa* view = Visa::open(*x.ctx);
    const QString page = x.pf.qpath(QStringLiteral("page.htm"));
    x.d.files.enqueue(page);
    Press(view, "HTML");
    QCOMPARE(x.d.shown.size(), 1);
    QCOMPARE(x.d.last().kind, QStringLiteral("saveFile"));
    QCOMPARE(x.d.last().text, QStringLiteral("HTML-files (*.htm *.html)"));
    // The save dialog offers the view's title label plus ".html"; the page matches its fixture
    // byte for byte.
    QCOMPARE(x.d.offeredName, Child<QLabel>(view, "Label1")->text() + QStringLiteral(".html"));
    QCOMPARE(x.pf.read("page.htm"), Fixture("page.htm"));

    // A name with a wildcard is not taken as a file name: nothing is saved.
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("*.htm*")));
    Press(view, "HTML");
    QCOMPARE(x.d.last().kind, QStringLiteral("message"));
    QVERIFY2(x.d.last().text.contains(QStringLiteral("wildcard")), qPrintable(x.d.last().text));
    QVERIFY(!x.pf.exists("*.htm*"));
    x.d.shown.removeLast();
    x.d.shown.removeLast();

    // The page takes the method box as it stands: here the user typed a
    // method whose last line has no line break.
    auto* method = Child<QPlainTextEdit>(view, "Text2");
    method->setFocus();
    // Ctrl+A selects the method box, so the typing replaces it; no line break follows the last
    // line.
    QTest::keyClick(method, Qt::Key_A, Qt::ControlModifier);
    test::Type(method, QStringLiteral("Blanda & forma <små> bullar."));
    QTest::keyClick(method, Qt::Key_Return);
    test::Type(method, QStringLiteral("Stek i smör."));
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("runon.htm")));
    Press(view, "HTML");
    QCOMPARE(x.pf.read("runon.htm"), Fixture("page-runon.htm"));
    // A successful save adds only its save dialog: 1 + 1 = 2.
    QCOMPARE(x.d.shown.size(), 2);

    // A page that cannot be written is said so.
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("no/such/folder/page.htm")));
    Press(view, "HTML");
    // The save dialog and a message: 2 + 2 = 4.
    QCOMPARE(x.d.shown.size(), 4);
    QCOMPARE(x.d.last().kind, QStringLiteral("message"));
    QVERIFY(!x.d.last().text.isEmpty());
    // Text that a page in Windows-1252 cannot hold is refused, naming it.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral(" \u4e00"));
    QCoreApplication::sendEvent(method, &typed);
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("cjk.htm")));
    Press(view, "HTML");
    QCOMPARE(x.d.last().kind, QStringLiteral("message"));
    QVERIFY2(x.d.last().text.contains(QStringLiteral("\u4e00")), qPrintable(x.d.last().text));
    QVERIFY(!x.pf.exists("cjk.htm"));
    // Cancelling the dialog writes nothing and says nothing.
    const auto shown = x.d.shown.size();
    // No file queued: only the save dialog is added, and the earlier page is left as it was.
    Press(view, "HTML");
    QCOMPARE(x.d.shown.size(), shown + 1);
    QCOMPARE(x.pf.read("page.htm"), Fixture("page.htm"));
}

// The names a Meal-Master file holds, read back by our own import into a
// book of its own.
std::vector<std::string> ReadBack(ProgramFolder& pf, const char* file)
{
    // BACK.TXT is emptied first, so the names are only those this file brings. On failure the
    // error message is returned in parentheses, so a failing comparison shows it.
    pf.write("BACK.TXT", "");
    auto read = ImportMealMaster(pf.path(), "BACK.TXT", pf.path() / file);
    if (!read)
        return {"(" + read.error().message + ")"};
    return *ReadRecipeNames(pf.path(), "BACK.TXT");
}

void TestExchangeWindows::mealMasterExportFromTheViewAndTheSearch()
{
    Exchange x;
    const Recipe cake{"Cake", "8", "60", {"3 dl flour"}, {"Bake."}, "Desserts"};
    x.pf.write("BOOK.TXT", Record(kSoup) + Record(kMeatballs) + Record(cake));
    x.pf.write("typer.txt", "Hot dish\r\nDesserts\r\n");
    // The first filter writes the DOS code page, the second Windows-1252.
    const QString filters = QStringLiteral("Meal-Master, DOS (*.mmf);;Meal-Master, Windows (*.mmf);;All files (*.*)");

    // One recipe from the view, in each code page as the dialog's filter says.
    x.ctx->state().recipeToShow.name = kMeatballs.name;
    Visa* view = Visa::open(*x.ctx);
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("dos.mmf")));
    // No filter answer is queued, so the first filter applies; the later enqueue(1) picks the
    // second.
    Press(view, "Meal-Master");
    QCOMPARE(x.d.shown.size(), 2);
    QCOMPARE(x.d.shown[0].kind, QStringLiteral("saveFile"));
    QCOMPARE(x.d.shown[0].text, filters);
    // The offered name is the recipe's name plus ".mmf".
    QCOMPARE(x.d.offeredName, QStringLiteral("K\u00f6ttbullar & mos.mmf"));
    QCOMPARE(x.d.last().text, QStringLiteral("1 recipe exported."));
    QCOMPARE(x.d.last().title, QStringLiteral("Meal-Master export"));
    x.d.filterAnswers.enqueue(1);
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("windows.mmf")));
    Press(view, "Meal-Master");
    QCOMPARE(x.d.last().text, QStringLiteral("1 recipe exported."));
    // The name's non-ASCII letter is a different byte in each file, and both files read back to
    // the same name.
    QVERIFY(x.pf.read("dos.mmf").find("K\x94ttbullar") != std::string::npos);
    QVERIFY(x.pf.read("windows.mmf").find("K\xF6ttbullar") != std::string::npos);
    for (const char* file : {"dos.mmf", "windows.mmf"})
        QCOMPARE(ReadBack(x.pf, file), std::vector<std::string>{kMeatballs.name});
    // Cancelled, nothing is written or said.
    Press(view, "Meal-Master");
    QCOMPARE(x.d.last().kind, QStringLiteral("saveFile"));

    // The results of a search, "Export..." enabled once there are any.
    auto* search = x.ctx->show<Sok>();
    auto* exportButton = Child<QPushButton>(search, "Command6");
    QCOMPARE(exportButton->text(), QStringLiteral("Export..."));
    // "Export..." stays disabled until a search has hits.
    QVERIFY(!exportButton->isEnabled());
    auto* types = Child<QComboBox>(search, "combo1");
    // Searching by "Hot dish" finds the soup and the meatballs, and both are exported.
    types->setCurrentIndex(types->findText(QStringLiteral("Hot dish")));
    Click(search, "Command2");
    QVERIFY(exportButton->isEnabled());
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("hits.mmf")));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // The offered name is the catalogue name of the searched book.
    QCOMPARE(x.d.offeredName, QStringLiteral("Standard.mmf"));
    QCOMPARE(x.d.last().text, QStringLiteral("2 recipes exported."));
    QCOMPARE(ReadBack(x.pf, "hits.mmf"), (std::vector<std::string>{kMeatballs.name, kSoup.name}));

    // A hit its cookbook no longer holds: said so, and no file.
    x.pf.write("BOOK.TXT", Record(kSoup) + Record(cake));
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("gone.mmf")));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(x.d.last().title, QStringLiteral("Meal-Master export"));
    QVERIFY2(x.d.last().text.contains(QStringLiteral("no longer")), qPrintable(x.d.last().text));
    QVERIFY(!x.pf.exists("gone.mmf"));
}

// Another program's exports through "Import from another program...", the
// destination chooser and the wait window; then the whole cookbook out
// through "Export cookbook as Meal-Master..." and back in.
void TestExchangeWindows::otherProgramsInAndTheWholeBookOut()
{
    ProgramFolder pf;
    pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nImport test\r\nIMP.TXT\r\n");
    pf.write("IMP.TXT", "");
    pf.write("managers.zip", Fixture("other/managers.zip"));
    pf.write("kitchen.mxp", Fixture("other/kitchen.mxp"));
    pf.write("sok.txt", "salt\r\n");
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    const std::string standard = pf.read("STANDARD.TXT");
    // Each import clears the dialog list, queues its file, goes through the chooser to "Import
    // test", and waits for the result message and the end of the wait window.
    const auto import = [&](const char* file) {
        d.shown.clear();
        d.files.enqueue(pf.qpath(QString::fromLatin1(file)));
        frame.action(QStringLiteral("mnuOtherProgram"))->trigger();
        auto* where = frame.context().find<frmWhere>();
        QVERIFY(where != nullptr);
        auto* books = Child<QComboBox>(where, "Combo1");
        books->setCurrentIndex(books->findText(QStringLiteral("Import test")));
        Click(where, "Command1");
        QTRY_COMPARE(d.last().kind, QStringLiteral("message"));
        QCOMPARE(d.last().title, QStringLiteral("Import from another program"));
        QTRY_VERIFY(frame.context().find<gui::OtherProgramImport>() == nullptr);
        QVERIFY(frame.context().cookbookMenuEnabled());
    };

    import("managers.zip");
    QCOMPARE(d.shown.first().kind, QStringLiteral("openFile"));
    QCOMPARE(d.shown.first().text,
             QStringLiteral("MasterCook (*.mxp *.mx2);;RecipeML (*.xml *.recipeml);;Paprika (*.paprikarecipes "
                            "*.paprikarecipe);;Recipe JSON or zip (*.json *.zip);;All files (*.*)"));
    QVERIFY2(d.last().text.startsWith(QStringLiteral("3 recipes imported from the recipe manager export file.")),
             qPrintable(d.last().text));
    // Three recipes from the zip, one name twice: duplicates are not merged.
    QCOMPARE(*ReadRecipeNames(pf.path(), "IMP.TXT"),
             (std::vector<std::string>{"Nextcloud Salad", "Mealie Stew", "Mealie Stew"}));
    // Their ingredients the vocabulary lacks are offered.
    auto* add = frame.context().find<frmAdd>();
    QVERIFY(add != nullptr);
    // Words the vocabulary lacks are offered, "salt" never; the window is closed without adding
    // them.
    QVERIFY2(!add->words().isEmpty() && !add->words().contains(QStringLiteral("salt")),
             qPrintable(add->words().join(QLatin1Char(','))));
    FrameOf(add)->close();

    import("kitchen.mxp");
    QVERIFY2(d.last().text.startsWith(QStringLiteral("2 recipes imported from the MasterCook (text) file.")),
             qPrintable(d.last().text));
    const std::vector<std::string> names = *ReadRecipeNames(pf.path(), "IMP.TXT");
    // Two more recipes make five; the first of them, at index 3, is "Lentil Soup", and
    // STANDARD.TXT is untouched.
    QCOMPARE(names.size(), std::size_t(5));
    QCOMPARE(names[3], std::string("Lentil Soup"));
    QCOMPARE(pf.read("STANDARD.TXT"), standard);

    // A file no reader knows: said so, nothing written.
    pf.write("letter.txt", "Dear friend,\r\n");
    const std::string imported = pf.read("IMP.TXT");
    import("letter.txt");
    // A file no reader knows gets a message in the same title, and IMP.TXT keeps its bytes.
    QCOMPARE(pf.read("IMP.TXT"), imported);
    // The Meal-Master import through the same chooser still asks for its file.
    frame.action(QStringLiteral("mnuMealMaster"))->trigger();
    QVERIFY(frame.context().find<frmWhere>() != nullptr);
    // No file is queued: the chooser's Command1 still leads to the Meal-Master file dialog.
    Click(frame.context().find<frmWhere>(), "Command1");
    QTRY_COMPARE(d.last().title, QStringLiteral("Import recipes"));

    // The whole cookbook out, and read back the same.
    frame.context().state().currentFile = "IMP.TXT";
    d.files.enqueue(pf.qpath(QStringLiteral("book.mmf")));
    frame.action(QStringLiteral("mnuExportMealMaster"))->trigger();
    QCOMPARE(d.offeredName, QStringLiteral("Import test.mmf"));
    QCOMPARE(d.last().text, QStringLiteral("5 recipes exported."));
    // The import writes a title as a sentence ("Lentil soup"), as always.
    std::vector<std::string> titles;
    // Each name as the import writes it back, for example "Lentil Soup" becoming "Lentil soup".
    for (const std::string& name : names)
        titles.push_back(MealMasterName(name));
    QCOMPARE(ReadBack(pf, "book.mmf"), titles);
}

QTEST_MAIN(TestExchangeWindows)
#include "test_exchange_windows.moc"
