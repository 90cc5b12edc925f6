/*
 * Drives the search window (Sok) and the fridge window (kylen) through simulated clicks and keys,
 * on a program folder written by the Find fixture, and compares their lists with what the command
 * line prints for the same folder. Each test builds its own fixture, so the cookbook, dish types
 * and vocabulary always start the same. The fixture's scripted desktop records shown messages,
 * beeps, opened links and file dialogs, and it answers those dialogs from a queue. The helpers at
 * the top read list and combo contents and act as a user does, so each step goes through the
 * widgets' own key and click handling rather than setting their state directly.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <sstream>

#include "app/huvud.h"
#include "app/welcome.h"
#include "browse/visa.h"
#include "cli/cli.h"
#include "data/recipebook.h"
#include "find/fridge.h"
#include "find/kylen.h"
#include "find/recipesearch.h"
#include "find/sok.h"
#include "findfixture.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;
using test::Dish;

namespace {

// These are the names of the search window's index file and the fridge window's work file in the
// program folder; the tests check when each one exists and what it holds.
const char* const kIndexFile = "s\xC3\xB6k.tmp";
const char* const kWorkFile = "s\xC3\xB6kta.txt";

// These times probe the parsing: "1h" still passes a limit of 40, and "45 min" is read as 45. The
// two omelettes differ only in case, and Pancakes is the only dessert.
const std::string kSearchBook = Dish("Omelette", "15", {"2 Eggs", "1 dl milk"})
                                + Dish("Moussaka", "1h", {"1 eggplant", "500 g lamb"})
                                + Dish("Pancakes", "ca 30", {"3 egg", "6 dl Milk"}, "Desserts")
                                + Dish("omelette", "45 min", {"3 eggs", "salt"}) + Dish("Stew", "90", {"800 g beef"});

// The times are left empty, yet the fridge still lists these recipes. The first recipe mixes a
// capitalised vocabulary word with an ingredient outside the vocabulary, and Biff alone needs
// beef, which no search here ticks.
const std::string kFridgeBook = Dish("Soppa", "", {"1 Gul L\xD6K", "2 msk vatten"})
                                + Dish("Pannkaka", "", {"3 egg", "6 dl milk", "1 nypa salt"})
                                + Dish("Biff", "", {"400 g beef", "1 l\xF6k"}) + Dish("Omelett", "", {"3 egg"});

// A program folder with a cookbook, dish types and a vocabulary, and every
// window registered as the program registers them.
struct Find : test::WindowFixture {
    // The types and the vocabulary are written unsorted, and both windows show them sorted.
    // current names the cookbook that the shared state points at, which may be a file that is
    // never written.
    explicit Find(const std::string& book, const std::string& current = "BOOK.TXT") : WindowFixture(true, current)
    {
        pf.write("BOOK.TXT", book);
        pf.write("typer.txt", "Hot dish\r\nDesserts\r\nAccessories\r\nSoups\r\n");
        pf.write("sok.txt", "milk\r\negg\r\nbeef\r\nl\xF6k\r\nlamb\r\nsalt\r\n");
        RegisterWindows(*ctx);
    }
};

QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Gives the texts of the checked rows in list order, not in the order they were ticked.
QStringList Ticked(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    }
    return out;
}

QStringList Items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Returns the first row whose text equals the given text exactly, or null when no row does.
QListWidgetItem* Item(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void ClickRow(QListWidget* list, const QString& text)
{
    QListWidgetItem* item = Item(list, text);
    // On failure this records the test failure and returns from the helper before clicking.
    QVERIFY2(item != nullptr, qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A double click as the mouse sends it: press and release, then the
// second press that arrives as a double click, and its release.
void DoubleClickRow(QListWidget* list, const QString& text)
{
    QListWidgetItem* item = Item(list, text);
    QVERIFY2(item != nullptr, qPrintable(text));
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// Ticks or unticks an entry as a user does without a mouse on the box: the
// row is clicked, then Space toggles its check box.
void Toggle(QListWidget* list, const QString& text)
{
    ClickRow(list, text);
    // Space toggles the check box of the current row, which is the row just clicked.
    QTest::keyClick(list, Qt::Key_Space);
}

// Picks an entry of a drop-down list with the arrow keys.
void Choose(QComboBox* combo, const QString& text)
{
    // Focus comes first so the keys reach the combo. Home goes to the first entry, then Down moves
    // one entry at a time, at most count times, so a missing text ends the loop and fails the
    // compare below.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), text);
}

QString LastTitle(QWidget* window)
{
    return window != nullptr ? window->windowTitle() : QString();
}

// What the command line prints for the same folder.
QStringList Cli(const test::WindowFixture& f, std::vector<std::string> args)
{
    // Points the command line at the fixture's folder and at the cookbook the state names now, so
    // a test that switched cookbooks compares against the new one.
    args.insert(args.begin(), {"--folder", f.pf.path().string(), "--book", f.ctx->state().currentFile});
    std::istringstream in;
    std::ostringstream out, err;
    if (RunCli(args, in, out, err) != 0)
        qWarning("pottiva-cli: %s", err.str().c_str());
    // A failed run only warns and still returns whatever was printed; SkipEmptyParts drops the
    // empty piece after the final newline.
    return QString::fromStdString(out.str()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Counts the paintings of a widget.
class PaintCounter final : public QObject {
public:
    // Parented to the widget, so it goes with it, and it filters that widget's events.
    explicit PaintCounter(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // Returning false lets each paint go on as usual; the filter only counts.
        return false;
    }
};

}  // namespace

class TestFindWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each test function, so this check applies to every test.
    void init() { test::FailOnUnknownWindows(); }

    void searchOpensWithItsIndexAndChoices();
    void searchByTypeTimeAndIngredients();
    void searchByWordsOfAllTypes();
    void searchHoursTableAndClear();
    void searchOpenNeedsASelection();
    void searchIndexIsBuiltAgainOnEachOpening();
    void searchWithoutCookbookOrVocabulary();
    void viewSearchButtonOpensTheSearch();
    void welcomeScreenOpensBoth();

    void fridgeOpensWithTheMenuOff();
    void fridgeFindsWhatCanBeCooked();
    void fridgeNothingTickedKeepsTheResults();
    void fridgeShowsProgressWhileItSearches();
    void fridgeOpenNeedsASelection();
    void fridgeSaveThenOpen();
    void fridgeWithoutCookbookOrVocabulary();
    void listsFollowTheCookbook();
};

void TestFindWindows::searchOpensWithItsIndexAndChoices()
{
    Find f(kSearchBook);
    QVERIFY(f.ctx->open(window::Sok));
    auto* w = f.ctx->find<Sok>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Search recipe"));
    QVERIFY(f.d.shown.isEmpty());
    // The index of this opening, in the program folder.
    QCOMPARE(f.pf.read(kIndexFile), search::IndexBytes(kSearchBook));
    // The index is complete, and no ".new" file is left beside it.
    QVERIFY(!f.pf.exists(std::string(kIndexFile) + ".new"));

    auto* types = Child<QComboBox>(w, "combo1");
    // The combo lists the types sorted after an "(All types)" entry, yet it starts on Accessories,
    // the first real type, rather than on "(All types)".
    QCOMPARE(Items(types), (QStringList{"(All types)", "Accessories", "Desserts", "Hot dish", "Soups"}));
    QCOMPARE(types->currentText(), QStringLiteral("Accessories"));
    QCOMPARE(Child<QLabel>(w, "Label4")->text(), QStringLiteral("Name or words in the recipe:"));
    QVERIFY(Child<QLineEdit>(w, "Text1")->text().isEmpty());
    auto* max = Child<QComboBox>(w, "Combo2");
    // 31 entries run from 0 to 300 in steps of 10, with 50 selected at the start.
    QCOMPARE(max->count(), 31);
    QCOMPARE(max->itemText(0), QStringLiteral("0"));
    QCOMPARE(max->itemText(30), QStringLiteral("300"));
    QCOMPARE(max->currentText(), QStringLiteral("50"));
    auto* ingredients = Child<QListWidget>(w, "List2");
    QCOMPARE(Items(ingredients), (QStringList{"beef", "egg", "lamb", "l\u00F6k", "milk", "salt"}));
    QVERIFY(Ticked(ingredients).isEmpty());
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("0 hits"));
    QCOMPARE(Child<QGroupBox>(w, "Frame3")->title(), QStringLiteral("Options"));
    QCOMPARE(Child<QGroupBox>(w, "Frame2")->title(), QStringLiteral("Results"));
    QCOMPARE(Child<QLabel>(w, "Label1(4)")->text(), QStringLiteral("Search for dishes that are:"));
    QCOMPARE(Child<QLabel>(w, "Label1(2)")->text(), QStringLiteral("Maximum cooking time:"));
    QCOMPARE(Child<QLabel>(w, "Label1(3)")->text(), QStringLiteral("minutes"));
    QCOMPARE(Child<QLabel>(w, "Label3")->text(), QStringLiteral("Dish must contain the ingredient(s):"));
    const std::pair<const char*, const char*> buttons[] = {
        {"Command4", "?"}, {"Command5", "Clear"}, {"Command2", "Search"}, {"Command1", "Open"}, {"Command3", "Close"}};
    for (const auto& [name, caption] : buttons)
        QCOMPARE(Child<QPushButton>(w, name)->text(), QString::fromLatin1(caption));
    QVERIFY(Child<QPushButton>(w, "Command2")->isDefault());
    // Focus lands on the type combo only once pending events have run, hence the polling compare.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(types));

    // Esc is "Close".
    QTest::keyClick(types, Qt::Key_Escape);
    // The window closes after the key press returns, so the check polls until it is gone.
    QTRY_VERIFY(f.ctx->find<Sok>() == nullptr);
}

void TestFindWindows::searchByTypeTimeAndIngredients()
{
    Find f(kSearchBook);
    auto* w = f.ctx->show<Sok>();
    auto* hits = Child<QListWidget>(w, "List1");
    auto* count = Child<QLabel>(w, "Label2");
    auto* ingredients = Child<QListWidget>(w, "List2");

    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
    Click(w, "Command2");
    // 45 min passes 50; the two omelettes are alike ignoring case and keep their order.
    QCOMPARE(Items(hits), (QStringList{"Moussaka", "Omelette", "omelette"}));
    // Stew, at 90, is over 50, and Pancakes is a dessert.
    QCOMPARE(count->text(), QStringLiteral("3 hits"));

    Choose(Child<QComboBox>(w, "Combo2"), QStringLiteral("40"));
    Click(w, "Command2");
    // At 40 the 45-minute omelette drops. Moussaka's "1h" still passes, so it is not read as sixty
    // minutes.
    QCOMPARE(Items(hits), (QStringList{"Moussaka", "Omelette"}));

    // Two ingredients: both must occur. Enter in the list presses "Search".
    Toggle(ingredients, QStringLiteral("egg"));
    Toggle(ingredients, QStringLiteral("milk"));
    QCOMPARE(Ticked(ingredients), (QStringList{"egg", "milk"}));
    QTest::keyClick(ingredients, Qt::Key_Return);
    QCOMPARE(Items(hits), (QStringList{"Omelette"}));
    QCOMPARE(count->text(), QStringLiteral("1 hits"));
    // The same filters given to the command line give the same list.
    QCOMPARE(Items(hits), Cli(f, {"search", "--type", "Hot dish", "--max-time", "40", "--ingredient", "egg",
                                  "--ingredient", "milk"}));

    // "ca 30" counts as no minutes at all; the type is matched exactly.
    Toggle(ingredients, QStringLiteral("egg"));
    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Desserts"));
    Choose(Child<QComboBox>(w, "Combo2"), QStringLiteral("0"));
    Click(w, "Command2");
    // Egg is unticked but milk is still ticked. Pancakes passes because its "6 dl Milk" matches in
    // any case and its time counts as zero against a limit of 0.
    QCOMPARE(Items(hits), (QStringList{"Pancakes"}));
    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Soups"));
    Click(w, "Command2");
    QVERIFY(Items(hits).isEmpty());
    QCOMPARE(count->text(), QStringLiteral("0 hits"));

    // Another cookbook chosen meanwhile: it is indexed and searched.
    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
    Choose(Child<QComboBox>(w, "Combo2"), QStringLiteral("300"));
    Click(w, "Command2");
    QCOMPARE(count->text(), QStringLiteral("1 hits"));
    // Only the shared state changes, not the window, and the very next click uses the new file.
    // Milk is still ticked and both recipes hold it, so both are listed, sorted by name.
    f.pf.write("OTHER.TXT", Dish("Toast", "5", {"1 dl milk"}) + Dish("Tea", "5", {"1 dl milk"}));
    f.ctx->state().currentFile = "OTHER.TXT";
    Click(w, "Command2");
    QCOMPARE(Items(hits), (QStringList{"Tea", "Toast"}));
    QCOMPARE(count->text(), QStringLiteral("2 hits"));
    QVERIFY(f.d.shown.isEmpty());
}

void TestFindWindows::searchByWordsOfAllTypes()
{
    // A dessert whose name and ingredient carry accented letters, to test words that are typed
    // without accents or in capitals.
    Find f(kSearchBook + Dish("Cr\xE8me br\xFBl\xE9\x65", "60", {"5 dl gr\xE4\x64\x64"}, "Desserts"));
    auto* w = f.ctx->show<Sok>();
    auto* hits = Child<QListWidget>(w, "List1");
    auto* count = Child<QLabel>(w, "Label2");
    auto* words = Child<QLineEdit>(w, "Text1");

    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("(All types)"));
    Choose(Child<QComboBox>(w, "Combo2"), QStringLiteral("300"));
    // A word of the name, typed without its accents.
    QTest::mouseClick(words, Qt::LeftButton);
    // Capitals without accents still match the accented name, so both case and accents are folded
    // before comparing.
    test::Type(words, QStringLiteral("BRULEE"));
    Click(w, "Command2");
    QCOMPARE(Items(hits), QStringList{"Cr\u00E8me br\u00FBl\u00E9e"});
    QCOMPARE(count->text(), QStringLiteral("1 hits"));

    // An ingredient, and a word of the method, of every type; Enter in the
    // field searches.
    words->selectAll();
    test::Type(words, QStringLiteral("milk"));
    QTest::keyClick(words, Qt::Key_Return);
    // Omelette's "1 dl milk" and Pancakes' "6 dl Milk" match; the other recipes hold no milk.
    QCOMPARE(Items(hits), (QStringList{"Omelette", "Pancakes"}));
    words->selectAll();
    // Both words must occur. "cook" is in every method, while the capitalised accented word is
    // only in the dessert's ingredient.
    test::Type(words, QStringLiteral("cook GR\u00C4DD"));
    QTest::keyClick(words, Qt::Key_Return);
    QCOMPARE(Items(hits), QStringList{"Cr\u00E8me br\u00FBl\u00E9e"});
    // The command line gets both words as one --words value containing a space, and it finds the
    // same hit.
    QCOMPARE(Items(hits), Cli(f, {"search", "--max-time", "300", "--words", "cook GR\xC3\x84\x44\x44"}));

    // Nothing holds it.
    words->selectAll();
    test::Type(words, QStringLiteral("saffron"));
    Click(w, "Command2");
    QVERIFY(Items(hits).isEmpty());
    QCOMPARE(count->text(), QStringLiteral("0 hits"));

    // The words count with the type, the time and the ticks.
    words->selectAll();
    test::Type(words, QStringLiteral("egg"));
    Choose(Child<QComboBox>(w, "Combo2"), QStringLiteral("40"));
    Click(w, "Command2");
    // Over all types at 40 minutes, "egg" is found inside Moussaka's "eggplant", so words match
    // parts of words. Pancakes counts as zero minutes, while the 45-minute omelette and the
    // 60-minute dessert drop.
    QCOMPARE(Items(hits), (QStringList{"Moussaka", "Omelette", "Pancakes"}));
    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
    Toggle(Child<QListWidget>(w, "List2"), QStringLiteral("milk"));
    Click(w, "Command2");
    // With the type set to hot dishes and milk ticked, Moussaka drops for lacking milk, leaving
    // only Omelette.
    QCOMPARE(Items(hits), QStringList{"Omelette"});

    // A hit opens in the recipe view.
    DoubleClickRow(hits, QStringLiteral("Omelette"));
    // The recipe view's title carries the name of the recipe that was opened.
    QCOMPARE(LastTitle(f.ctx->find<Visa>()), QStringLiteral("Read recipe: Omelette"));
    QVERIFY(f.d.shown.isEmpty());
}

void TestFindWindows::searchHoursTableAndClear()
{
    Find f(kSearchBook);
    auto* w = f.ctx->show<Sok>();
    // The "?" button shows the table of minutes as hours, one line for each step.
    Click(w, "Command4");
    QCOMPARE(f.d.last().title, QStringLiteral("Info"));
    QCOMPARE(f.d.last().text.split(QLatin1Char('\n')),
             (QStringList{"60 min = 1h", "30 min = \u00BD h", "90 min = 1\u00BD h", "120 min = 2 h",
                          "150 min = 2\u00BD h", "180 min = 3 h", "210 min = 3\u00BD h", "240 min = 4 h",
                          "270 min = 4\u00BD h", "300 min = 5 h"}));

    // "Clear" unticks every ingredient; the results stay.
    auto* ingredients = Child<QListWidget>(w, "List2");
    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
    Toggle(ingredients, QStringLiteral("lamb"));
    Toggle(ingredients, QStringLiteral("salt"));
    Click(w, "Command2");
    // Moussaka has lamb but no salt, and the 45-minute omelette has salt but no lamb; the limit is
    // still the default 50.
    QVERIFY(Items(Child<QListWidget>(w, "List1")).isEmpty());
    Toggle(ingredients, QStringLiteral("salt"));
    Click(w, "Command2");
    QCOMPARE(Items(Child<QListWidget>(w, "List1")), QStringList{"Moussaka"});
    Toggle(ingredients, QStringLiteral("beef"));
    Click(w, "Command5");
    QVERIFY(Ticked(ingredients).isEmpty());
    QCOMPARE(Items(Child<QListWidget>(w, "List1")), QStringList{"Moussaka"});
}

void TestFindWindows::searchOpenNeedsASelection()
{
    Find f(kSearchBook);
    auto* w = f.ctx->show<Sok>();
    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
    Click(w, "Command2");
    Click(w, "Command1");
    // Open with no hit selected only beeps, once, and opens nothing.
    QCOMPARE(f.d.beeps, 1);
    QVERIFY(f.ctx->find<Visa>() == nullptr);

    auto* hits = Child<QListWidget>(w, "List1");
    ClickRow(hits, QStringLiteral("omelette"));
    Click(w, "Command1");
    Visa* view = f.ctx->find<Visa>();
    QVERIFY(view != nullptr);
    QCOMPARE(LastTitle(view), QStringLiteral("Read recipe: omelette"));
    // Opening stores the chosen name in the shared state, and the view shows that name as its
    // heading.
    QCOMPARE(f.ctx->state().recipeToShow.name, std::string("omelette"));
    QCOMPARE(Child<QLabel>(view, "Label1")->text(), QStringLiteral("omelette"));
    // The search window stays open behind the view.
    QVERIFY(f.ctx->find<Sok>() == w);

    DoubleClickRow(hits, QStringLiteral("Moussaka"));
    QCOMPARE(LastTitle(f.ctx->find<Visa>()), QStringLiteral("Read recipe: Moussaka"));
    // A double click opens the row it lands on without a prior selection, and it adds no beep.
    QCOMPARE(f.d.beeps, 1);
}

void TestFindWindows::searchIndexIsBuiltAgainOnEachOpening()
{
    Find f(kSearchBook);
    auto* w = f.ctx->show<Sok>();
    auto* hits = Child<QListWidget>(w, "List1");
    // A recipe added after the window opened: indexed before the search.
    const Recipe toast{"Toast", "4", "5", {"1 slice bread"}, {"Toast it."}, "Hot dish"};
    // This writes straight to the file while the window is open.
    QVERIFY(AppendRecipe(f.pf.path(), "BOOK.TXT", toast).ok());
    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
    // The search notices the changed cookbook and indexes it again, so Toast is found and sorted
    // last by name.
    Click(w, "Command2");
    QCOMPARE(Items(hits), (QStringList{"Moussaka", "Omelette", "omelette", "Toast"}));

    // Opened again, the window indexes the cookbook as it is now.
    Click(w, "Command3");
    QTRY_VERIFY(f.ctx->find<Sok>() == nullptr);
    QVERIFY(f.ctx->open(window::Sok));
    w = f.ctx->find<Sok>();
    // The index written on reopening matches the cookbook as it is now, the appended recipe
    // included.
    QCOMPARE(f.pf.read(kIndexFile), search::IndexBytes(f.pf.read("BOOK.TXT")));
    Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
    Click(w, "Command2");
    QCOMPARE(Items(Child<QListWidget>(w, "List1")), (QStringList{"Moussaka", "Omelette", "omelette", "Toast"}));

    // A recipe deleted since the opening: the cookbook is indexed again.
    QVERIFY(DeleteRecipe(f.pf.path(), "BOOK.TXT", "Moussaka").ok());
    Click(w, "Command2");
    // The other three remain, and the count follows.
    QCOMPARE(Items(Child<QListWidget>(w, "List1")), (QStringList{"Omelette", "omelette", "Toast"}));
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("3 hits"));
}

void TestFindWindows::searchWithoutCookbookOrVocabulary()
{
    {
        Find f(kSearchBook, "GONE.TXT");
        auto* w = f.ctx->show<Sok>();
        // The message about the missing cookbook arrives after show returns, hence the polling;
        // the window still opens.
        QTRY_COMPARE(f.d.shown.size(), 1);
        QVERIFY(f.d.last().text.contains(QStringLiteral("\"GONE.TXT\"")));
        QVERIFY(!f.pf.exists(kIndexFile));
        QVERIFY(f.ctx->find<Sok>() == w);
        // Without a cookbook, the vocabulary still fills the six ingredient rows.
        QCOMPARE(Child<QListWidget>(w, "List2")->count(), 6);
        Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
        Click(w, "Command2");
        // Each search tries the cookbook again and names it again while it is still missing,
        // writing no index.
        QCOMPARE(f.d.shown.size(), 2);
        QVERIFY(f.d.last().text.contains(QStringLiteral("\"GONE.TXT\"")));
        QVERIFY(!f.pf.exists(kIndexFile));
        // Once the cookbook is there, the search indexes it.
        f.pf.write("GONE.TXT", Dish("Toast", "5", {"bread"}));
        Click(w, "Command2");
        QCOMPARE(Items(Child<QListWidget>(w, "List1")), QStringList{"Toast"});
        // Once the file exists there is no further message.
        QCOMPARE(f.d.shown.size(), 2);
    }
    {
        Find f(kSearchBook);
        std::filesystem::remove(f.pf.path() / "sok.txt");
        auto* w = f.ctx->show<Sok>();
        QTRY_COMPARE(f.d.shown.size(), 1);
        QVERIFY(f.d.last().text.contains(QStringLiteral("\"sok.txt\"")));
        // Without the vocabulary the ingredient list stays empty, but the search still runs on
        // type and time and finds the three hot dishes within 50 minutes.
        QCOMPARE(Child<QListWidget>(w, "List2")->count(), 0);
        Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
        Click(w, "Command2");
        QCOMPARE(Child<QListWidget>(w, "List1")->count(), 3);
        // The window does not create the vocabulary file.
        QVERIFY(!f.pf.exists("sok.txt"));
    }
}

void TestFindWindows::viewSearchButtonOpensTheSearch()
{
    Find f(kSearchBook);
    f.ctx->state().recipeToShow.name = "Stew";
    QVERIFY(f.ctx->open(window::Visa));
    Visa* view = f.ctx->find<Visa>();
    QVERIFY(view != nullptr);
    // The recipe view's search button is found among its tool buttons by its text.
    for (QToolButton* b : view->findChildren<QToolButton*>()) {
        if (b->text() == QStringLiteral("Search"))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    QVERIFY(f.ctx->find<Sok>() != nullptr);
    // The view closes only after the click has returned, hence the polling.
    QTRY_VERIFY(f.ctx->find<Visa>() == nullptr);
}

void TestFindWindows::welcomeScreenOpensBoth()
{
    // The shipped program folder, as the program starts on it.
    test::ProgramFolder pf;
    test::ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    auto* w = frame.context().find<welcome>();
    QVERIFY(w != nullptr);
    // Image4 opens the search window and Image1 opens the fridge; with the fridge active, the
    // cookbook menu is off.
    QTest::mouseClick(Child<QWidget>(w, "Image4"), Qt::LeftButton);
    QVERIFY(frame.context().find<Sok>() != nullptr);
    QTest::mouseClick(Child<QWidget>(w, "Image1"), Qt::LeftButton);
    QVERIFY(frame.context().find<kylen>() != nullptr);
    QVERIFY(!frame.context().cookbookMenuEnabled());
    QCoreApplication::processEvents();
    // Running pending events first lets any deferred message arrive before the check that none was
    // shown.
    QVERIFY(d.shown.isEmpty());
}

void TestFindWindows::fridgeOpensWithTheMenuOff()
{
    Find f(kFridgeBook);
    QVERIFY(f.ctx->open(window::kylen));
    auto* w = f.ctx->find<kylen>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("The Fridge"));
    QVERIFY(f.d.shown.isEmpty());
    // The cookbook menu is off while the fridge window is active.
    QVERIFY(!f.ctx->cookbookMenuEnabled());
    auto* pantry = Child<QListWidget>(w, "List1");
    QCOMPARE(Items(pantry), (QStringList{"beef", "egg", "lamb", "l\u00F6k", "milk", "salt"}));
    QVERIFY(Ticked(pantry).isEmpty());
    QCOMPARE(Child<QLabel>(w, "Label1")->text(), QStringLiteral("&Mark what you have at home:"));
    const std::pair<const char*, const char*> buttons[] = {{"Command6", "Open another fridge"},
                                                           {"Command7", "Save this fridge"},
                                                           {"Command2", "Delete all"},
                                                           {"Command3", "Search"},
                                                           {"Command9", "&Open"},
                                                           {"Command4", "&Close"},
                                                           {"Command11", "Help"}};
    for (const auto& [name, caption] : buttons)
        QCOMPARE(Child<QPushButton>(w, name)->text(), QString::fromLatin1(caption));
    // Picture2, the panel shown while a search runs, is hidden at first.
    QVERIFY(!Child<QWidget>(w, "Picture2")->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pantry));

    // Something else switched the menu on; coming back switches it off.
    QMdiSubWindow* other = f.area.addSubWindow(new QWidget);
    other->show();
    f.area.setActiveSubWindow(other);
    f.ctx->setCookbookMenuEnabled(true);
    f.area.setActiveSubWindow(FrameOf(w));
    QVERIFY(!f.ctx->cookbookMenuEnabled());

    Click(w, "Command11");
    QCOMPARE(f.d.opened.size(), 1);
    // Help opens the local help page through the desktop rather than showing a message.
    QVERIFY(f.d.opened.first().toLocalFile().endsWith(QStringLiteral("/help/fridge.html")));

    // The work file lives until the window closes.
    Toggle(pantry, QStringLiteral("egg"));
    Click(w, "Command3");
    // The search runs between events, so the test waits for it to end before reading the work
    // file.
    QTRY_VERIFY(!w->searching());
    // The search writes the work file, which holds what FridgeWorkBytes makes of the cookbook.
    QCOMPARE(f.pf.read(kWorkFile), FridgeWorkBytes(kFridgeBook));
    Click(w, "Command4");
    QTRY_VERIFY(f.ctx->find<kylen>() == nullptr);
    QVERIFY(!f.pf.exists(kWorkFile));
    // Closing the fridge turns the cookbook menu back on.
    QVERIFY(f.ctx->cookbookMenuEnabled());
}

void TestFindWindows::fridgeFindsWhatCanBeCooked()
{
    Find f(kFridgeBook);
    auto* w = f.ctx->show<kylen>();
    auto* pantry = Child<QListWidget>(w, "List1");
    auto* results = Child<QListWidget>(w, "List3");

    Toggle(pantry, QStringLiteral("egg"));
    Click(w, "Command3");
    QTRY_VERIFY(!w->searching());
    // Only Omelett needs nothing but egg; Pannkaka also needs milk and salt.
    QCOMPARE(Items(results), QStringList{"Omelett"});

    // "1 Gul LÖK" is lök; "2 msk vatten" is not known and does not count.
    for (const char* more : {"milk", "salt", "l\u00F6k"})
        Toggle(pantry, QString::fromUtf8(more));
    Click(w, "Command3");
    QTRY_VERIFY(!w->searching());
    // Biff is left out because it needs beef. The results are sorted by name, not in cookbook
    // order, and none is selected.
    QCOMPARE(Items(results), (QStringList{"Omelett", "Pannkaka", "Soppa"}));
    QVERIFY(results->selectedItems().isEmpty());
    // At the end the results panel, Picture1, shows again, and the progress panel and bar are
    // hidden.
    QVERIFY(Child<QWidget>(w, "Picture1")->isVisible());
    QVERIFY(!Child<QWidget>(w, "Picture2")->isVisible());
    QVERIFY(!Child<QProgressBar>(w, "ProgressBar1")->isVisible());
    // The command line, given the accented word in capitals, lists the same three recipes.
    QCOMPARE(Items(results),
             Cli(f, {"fridge", "--have", "egg", "--have", "milk", "--have", "salt", "--have", "L\xC3\x96K"}));
    QVERIFY(f.d.shown.isEmpty());
}

void TestFindWindows::fridgeNothingTickedKeepsTheResults()
{
    Find f(kFridgeBook);
    auto* w = f.ctx->show<kylen>();
    auto* pantry = Child<QListWidget>(w, "List1");
    Toggle(pantry, QStringLiteral("egg"));
    Click(w, "Command3");
    QTRY_VERIFY(!w->searching());
    // Removing the work file lets the checks below show that the next click writes none.
    std::filesystem::remove(f.pf.path() / kWorkFile);

    Click(w, "Command2");
    QVERIFY(Ticked(pantry).isEmpty());
    Click(w, "Command3");
    // With nothing ticked the search never starts: searching() is false with no waiting, the old
    // results stay and no work file appears.
    QVERIFY(!w->searching());
    QCOMPARE(Items(Child<QListWidget>(w, "List3")), QStringList{"Omelett"});
    QVERIFY(!Child<QWidget>(w, "Picture2")->isVisible());
    QVERIFY(Child<QWidget>(w, "Picture1")->isVisible());
    QVERIFY(!f.pf.exists(kWorkFile));
}

void TestFindWindows::fridgeShowsProgressWhileItSearches()
{
    // Enough recipes for a search of several slices.
    std::string book;
    // Each of these also needs milk, salt and another vocabulary word besides egg, so with only
    // egg ticked the last recipe is the single hit, found after every earlier record is read.
    for (int i = 0; i < 100000; ++i)
        book += Dish("Dish " + std::to_string(i), "", {"3 egg", "1 dl milk", "2 l\xF6k", "1 nypa salt", "4 dl water"});
    book += Dish("Last", "", {"1 egg"});
    Find f(book);
    auto* w = f.ctx->show<kylen>();
    auto* panel = Child<QWidget>(w, "Picture2");
    auto* bar = Child<QProgressBar>(w, "ProgressBar1");
    auto* status = Child<QLabel>(w, "Label3");
    // Attached before the search, so every repaint of the status label while it runs is counted.
    PaintCounter paints(status);
    QSignalSpy moved(bar, &QProgressBar::valueChanged);

    Toggle(Child<QListWidget>(w, "List1"), QStringLiteral("egg"));
    Click(w, "Command3");
    // The search goes on between events: the panel covers the window.
    QVERIFY(w->searching());
    // Right after the click the search is still running, so the progress panel and bar are up and
    // the results panel is hidden.
    QVERIFY(panel->isVisible());
    QVERIFY(bar->isVisible());
    QVERIFY(!Child<QWidget>(w, "Picture1")->isVisible());
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("Searching ..."));
    QCOMPARE(status->text(), QStringLiteral("I have found 0 recipes..."));
    // The search button is disabled while a search runs and is enabled again when it ends.
    QVERIFY(!Child<QPushButton>(w, "Command3")->isEnabled());
    // The timeout is long because 100001 recipes are read slice by slice.
    QTRY_VERIFY_WITH_TIMEOUT(!w->searching(), 60000);

    QCOMPARE(Items(Child<QListWidget>(w, "List3")), QStringList{"Last"});
    QVERIFY(!panel->isVisible());
    // Painted while it ran, but far from once a record.
    QVERIFY2(paints.count >= 2, qPrintable(QString::number(paints.count)));
    QVERIFY2(paints.count < 1000, qPrintable(QString::number(paints.count)));
    // The bar moved at least twice, so progress is reported along the way and not only at the end.
    QVERIFY(moved.count() >= 2);
    QVERIFY(Child<QPushButton>(w, "Command3")->isEnabled());
}

void TestFindWindows::fridgeOpenNeedsASelection()
{
    Find f(kFridgeBook);
    auto* w = f.ctx->show<kylen>();
    Toggle(Child<QListWidget>(w, "List1"), QStringLiteral("egg"));
    Click(w, "Command3");
    QTRY_VERIFY(!w->searching());

    // No selection: nothing at all, not even a beep.
    Click(w, "Command9");
    QVERIFY(f.ctx->find<Visa>() == nullptr);
    // Unlike the search window, the fridge does not beep when Open has nothing selected.
    QCOMPARE(f.d.beeps, 0);

    // Esc presses "&Open".
    auto* results = Child<QListWidget>(w, "List3");
    ClickRow(results, QStringLiteral("Omelett"));
    QTest::keyClick(results, Qt::Key_Escape);
    QCOMPARE(LastTitle(f.ctx->find<Visa>()), QStringLiteral("Read recipe: Omelett"));
    QCOMPARE(f.ctx->state().recipeToShow.name, std::string("Omelett"));
    // The view is closed so that the double click below has to open it again.
    f.ctx->close(window::Visa);
    DoubleClickRow(results, QStringLiteral("Omelett"));
    QCOMPARE(LastTitle(f.ctx->find<Visa>()), QStringLiteral("Read recipe: Omelett"));
    // The fridge window stays open behind the view.
    QVERIFY(f.ctx->find<kylen>() == w);
}

void TestFindWindows::fridgeSaveThenOpen()
{
    Find f(kFridgeBook);
    auto* w = f.ctx->show<kylen>();
    auto* pantry = Child<QListWidget>(w, "List1");
    Toggle(pantry, QStringLiteral("l\u00F6k"));
    Toggle(pantry, QStringLiteral("egg"));
    const QString filter = QStringLiteral("Kylsk\u00E5p-filer (*.kyl);;Alla filer (*.*)");

    // The queued path answers the next file dialog. With the queue empty, a dialog counts as
    // cancelled, as used below.
    f.d.files.enqueue(f.pf.qpath(QStringLiteral("home.kyl")));
    Click(w, "Command7");
    QCOMPARE(f.d.last().kind, QStringLiteral("saveFile"));
    QCOMPARE(f.d.last().title, QStringLiteral("Spara kylsk\u00E5p"));
    QCOMPARE(f.d.last().text, filter);
    // The ticked entries are saved in list order, not tick order, one per line with CRLF ends,
    // including after the last. The accented word keeps the same bytes as in the vocabulary file,
    // and no ".new" file remains.
    QCOMPARE(f.pf.read("home.kyl"), std::string("egg\r\nl\xF6k\r\n"));
    QVERIFY(!f.pf.exists("home.kyl.new"));

    // Cancelled dialogs change nothing.
    Click(w, "Command7");
    // Delete all unticks every entry, and the cancelled open that follows leaves it that way.
    Click(w, "Command2");
    QVERIFY(Ticked(pantry).isEmpty());
    Click(w, "Command6");
    QVERIFY(Ticked(pantry).isEmpty());

    f.d.files.enqueue(f.pf.qpath(QStringLiteral("home.kyl")));
    Click(w, "Command6");
    QCOMPARE(f.d.last().kind, QStringLiteral("openFile"));
    QCOMPARE(f.d.last().title, QStringLiteral("\u00D6ppna tidigare kylsk\u00E5p"));
    QCOMPARE(f.d.last().text, filter);
    // Loading ticks exactly the saved entries.
    QCOMPARE(Ticked(pantry), (QStringList{"egg", "l\u00F6k"}));
    // The cursor is on the first entry, which stays unticked.
    QCOMPARE(pantry->currentRow(), 0);
    QVERIFY(pantry->isVisible());

    // Written by hand in capitals: loaded all the same; unnamed entries go.
    f.pf.write("hand.kyl", "MILK\r\nBEEF\r\nPEPPER");
    // The last line has no line end and still loads, and the ticks from home.kyl are replaced
    // rather than added to.
    f.d.files.enqueue(f.pf.qpath(QStringLiteral("hand.kyl")));
    Click(w, "Command6");
    QCOMPARE(Ticked(pantry), (QStringList{"beef", "milk"}));

    // Nothing ticked saves an empty file, which unticks everything.
    Click(w, "Command2");
    f.d.files.enqueue(f.pf.qpath(QStringLiteral("empty.kyl")));
    Click(w, "Command7");
    // The file is empty, not even a line end.
    QCOMPARE(f.pf.read("empty.kyl"), std::string());
    Toggle(pantry, QStringLiteral("salt"));
    f.d.files.enqueue(f.pf.qpath(QStringLiteral("empty.kyl")));
    Click(w, "Command6");
    // Loading the empty file clears the salt ticked just before.
    QVERIFY(Ticked(pantry).isEmpty());
    QVERIFY(pantry->isVisible());

    // A file that cannot be written or read is named; the ticks stay.
    const auto shown = f.d.shown.size();
    Toggle(pantry, QStringLiteral("salt"));
    f.d.files.enqueue(f.pf.qpath(QStringLiteral("no folder/x.kyl")));
    Click(w, "Command7");
    // Saving into a missing folder shows two messages, the last one naming the file.
    QCOMPARE(f.d.shown.size(), shown + 2);
    QVERIFY(f.d.last().text.contains(QStringLiteral("x.kyl")));
    f.d.files.enqueue(f.pf.qpath(QStringLiteral("gone.kyl")));
    Click(w, "Command6");
    QVERIFY(f.d.last().text.contains(QStringLiteral("gone.kyl")));
    // Neither failure changed the ticks.
    QCOMPARE(Ticked(pantry), QStringList{"salt"});
}

void TestFindWindows::fridgeWithoutCookbookOrVocabulary()
{
    {
        Find f(kFridgeBook, "GONE.TXT");
        auto* w = f.ctx->show<kylen>();
        // The missing cookbook is reported once the window shows, and the window stays open.
        QTRY_COMPARE(f.d.shown.size(), 1);
        QVERIFY(f.d.last().text.contains(QStringLiteral("\"GONE.TXT\"")));
        QVERIFY(f.ctx->find<kylen>() == w);
        auto* pantry = Child<QListWidget>(w, "List1");
        Toggle(pantry, QStringLiteral("egg"));
        Click(w, "Command3");
        QTRY_VERIFY(!w->searching());
        // The search ends at once with a second message; no work file is written, the results
        // panel is back and the search button is enabled again.
        QCOMPARE(f.d.shown.size(), 2);
        QVERIFY(f.d.last().text.contains(QStringLiteral("\"GONE.TXT\"")));
        QVERIFY(!f.pf.exists(kWorkFile));
        QVERIFY(Child<QWidget>(w, "Picture1")->isVisible());
        QVERIFY(Child<QPushButton>(w, "Command3")->isEnabled());
        // The search does not create the missing cookbook.
        QVERIFY(!f.pf.exists("GONE.TXT"));
    }
    {
        Find f(kFridgeBook);
        std::filesystem::remove(f.pf.path() / "sok.txt");
        auto* w = f.ctx->show<kylen>();
        QTRY_COMPARE(f.d.shown.size(), 1);
        QVERIFY(f.d.last().text.contains(QStringLiteral("\"sok.txt\"")));
        // Without the vocabulary nothing can be ticked, and the search does not start, creating
        // neither file.
        QCOMPARE(Child<QListWidget>(w, "List1")->count(), 0);
        Click(w, "Command3");
        QVERIFY(!w->searching());
        QVERIFY(!f.pf.exists("sok.txt"));
        QVERIFY(!f.pf.exists(kWorkFile));
    }
}

// Another program changes the cookbook under the finding windows: a hit
// that has gone is said so and opens nothing, and the lists show what the
// cookbook holds now.
void TestFindWindows::listsFollowTheCookbook()
{
    {
        Find f(kSearchBook);
        auto* w = f.ctx->show<Sok>();
        Choose(Child<QComboBox>(w, "combo1"), QStringLiteral("Hot dish"));
        Click(w, "Command2");
        auto* hits = Child<QListWidget>(w, "List1");
        QCOMPARE(Items(hits), (QStringList{"Moussaka", "Omelette", "omelette"}));
        // Moussaka deleted, Omelette made a dessert, Toast added.
        f.pf.write("BOOK.TXT", Dish("Omelette", "15", {"2 Eggs"}, "Desserts") + Dish("omelette", "45 min", {"salt"})
                                   + Dish("Toast", "5", {"1 slice bread"}));
        // The list still shows the old results when Moussaka is opened.
        ClickRow(hits, QStringLiteral("Moussaka"));
        Click(w, "Command1");
        // The message names both the recipe and the cookbook, and no view opens.
        QCOMPARE(f.d.last().text, QStringLiteral("The recipe \"Moussaka\" is no longer in the cookbook BOOK.TXT."));
        QVERIFY(f.ctx->find<Visa>() == nullptr);
        // The list is redone with the same filters on the current cookbook. Omelette is now a
        // dessert and drops, the salt-only omelette stays under 50, and Toast joins; the count
        // follows.
        QCOMPARE(Items(hits), (QStringList{"omelette", "Toast"}));
        QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("2 hits"));
    }
    {
        Find f(kFridgeBook);
        auto* w = f.ctx->show<kylen>();
        for (const char* have : {"egg", "milk", "salt"})
            Toggle(Child<QListWidget>(w, "List1"), QString::fromLatin1(have));
        Click(w, "Command3");
        QTRY_VERIFY(!w->searching());
        auto* results = Child<QListWidget>(w, "List3");
        QCOMPARE(Items(results), (QStringList{"Omelett", "Pannkaka"}));
        // The cookbook now holds only Omelett.
        f.pf.write("BOOK.TXT", Dish("Omelett", "", {"3 egg"}));
        ClickRow(results, QStringLiteral("Pannkaka"));
        Click(w, "Command9");
        QCOMPARE(f.d.last().text, QStringLiteral("The recipe \"Pannkaka\" is no longer in the cookbook BOOK.TXT."));
        QVERIFY(f.ctx->find<Visa>() == nullptr);
        // The results are redone with the same ticks on the current cookbook, so only Omelett
        // remains.
        QCOMPARE(Items(results), QStringList{"Omelett"});
    }
}

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(TestFindWindows)
#include "test_find_windows.moc"
