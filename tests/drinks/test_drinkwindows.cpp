/*
 * Tests the drink windows through the user's own actions: the list with its glass filter menu, the
 * recipe card with its picture and printing, the edit window, and the new-drink window. The Drinks
 * fixture puts a drink file in a program folder, gives the context a filter menu of its own, and
 * registers the windows. The scripted desktop records beeps and messages and gives back queued
 * answers and printer results. Helpers read list rows, click filter captions, list the card's
 * paragraphs and formats, compare pictures with their files, and read printed PDFs back with
 * pdftotext.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "app/huvud.h"
#include "app/qtdesktop.h"
#include "app/twips.h"
#include "app/welcome.h"
#include "drinks/drinkar.h"
#include "drinks/editdrink.h"
#include "drinks/nydrink.h"
#include "drinks/visadrink.h"
#include "support/realprinting.h"
#include "support/syncreplace.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;
using test::WindowFixture;

namespace {

// Builds a well-formed record. Each block passed in must already end its lines with CRLF.
std::string Record(std::string_view name, std::string_view ingredients, std::string_view method, std::string_view glass)
{
    std::string r = "[NAMN]\r\n" + std::string(name) + "\r\n";
    r += ingredients;
    r += "[G\xD6RA]\r\n";
    r += method;
    r += "[GLAS]\r\n" + std::string(glass) + "\r\n";
    return r;
}

const std::string kPilsner = Record("Pilsner", "33 cl lager\r\n", "Pour slowly.\r\n", "Beer");
const std::string kClaret = Record("claret cup", "1 bottle claret\r\n", "Mix.\r\n", "Wine");
const std::string kEspresso = Record("Espresso martini", "", "Shake hard.\r\n\r\nStrain.\r\n", "Coffeecup");
const std::string kIrish = Record("Irish coffee", "coffee\r\n", "Pour.\r\n", "Coffecup");
const std::string kSoda = Record("Angostura soda", "soda\r\n", "Build.\r\n", "(Inget)");
// Five drinks whose glasses are spelt in the different ways: "Coffeecup" for the card, "Coffecup"
// for the menu, and "(Inget)".
const std::string kDrinks = kPilsner + kClaret + kEspresso + kIrish + kSoda;
// The list sorts without regard to case, so "claret cup" comes second.
const QStringList kAllSorted{"Angostura soda", "claret cup", "Espresso martini", "Irish coffee", "Pilsner"};

// A program folder with the shipped pictures and a drink file, and a
// context whose frame menu "&Filter" is a menu of the test's own.
struct Drinks : WindowFixture {
    // Stands in for the frame's "&Filter" menu, and the list window fills it.
    QMenu filter;

    // The file is written before the windows are registered, so the first list already reads it.
    explicit Drinks(const std::string& drinks = kDrinks)
    {
        pf.write("drinkar.txt", drinks);
        // The menu is handed over before any drinks window can ask for it.
        ctx->setFilterMenu(&filter);
        RegisterDrinksWindows(*ctx);
    }
    // Closes every window while the fixture's folder and menu still exist.
    ~Drinks() { area.closeAllSubWindows(); }

    drinkar* openList()
    {
        ctx->open(window::drinkar);
        auto* w = ctx->find<drinkar>();
        // A missing window stops the whole run, since every later step would use it.
        if (w == nullptr)
            qFatal("the drinks window did not open");
        return w;
    }
    // Full path of a file in the program folder, used to load expected pictures.
    QString file(const char* name) const { return pf.qpath(QString::fromLatin1(name)); }
};

// Row texts in the order shown.
QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList Selected(const QListWidget* list)
{
    QStringList out;
    for (const auto* item : list->selectedItems())
        out << item->text();
    return out;
}

void SelectRow(QListWidget* list, const QString& text)
{
    // The row is clicked at its centre, as a user would do, and not set through the model.
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    // Exactly that row must be selected. A failed check here returns from this helper only, and
    // the test goes on.
    QCOMPARE(Selected(list), QStringList{text});
}

// Pops the filter menu up from its button and clicks one of its items.
void ChooseFilter(drinkar* w, const QString& caption)
{
    Click(w, "Command7");
    QMenu* menu = w->filterMenu();
    QTRY_VERIFY(menu->isVisible());
    // Without a break, the last action with this caption wins.
    QAction* item = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == caption)
            item = a;
    }
    QVERIFY2(item != nullptr, qPrintable(caption));
    // The click goes to the action's own rectangle in the open pop-up.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
    // The offscreen platform leaves the activation with the closed pop-up.
    w->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}

// One entry per text block, empty paragraphs included.
QStringList Paragraphs(const QTextDocument* doc)
{
    QStringList out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// Gives the format of the first fragment of the first paragraph with this exact text, or a default
// format if no paragraph matches.
QTextCharFormat FormatOf(const QTextDocument* doc, const QString& paragraph)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.text() == paragraph)
            return b.begin().fragment().charFormat();
    }
    return {};
}

// The file's image is converted to the shown image's format first, so only the pixels are
// compared. A null pixmap never matches.
bool SamePicture(const QPixmap& shown, const QString& file)
{
    return !shown.isNull() && shown.toImage() == QImage(file).convertToFormat(shown.toImage().format());
}

// Types characters that have no key of their own, as an input method does.
void Type(QWidget* box, const QString& text)
{
    // Each character is sent as text with no key code, so characters that no key produces get
    // through.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Runs pdftotext, writing the text to standard output.
QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // If the tool fails or takes more than 20 seconds, a marker comes back, and every check for a
    // word then fails and prints it.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Where the first word `word` starts on the first page, in points from the
// paper's left edge; -1 when it is not there.
double WordLeft(const QString& pdf, const QString& word)
{
    // With -bbox the tool prints each word as an element with its left edge in xMin.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return -1;
    const QString page = QString::fromUtf8(p.readAllStandardOutput());
    // The word is escaped so that dots and other signs in it match themselves.
    const QRegularExpression at(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word)
                                + QStringLiteral("</word>"));
    const auto m = at.match(page);
    // Only the first match is used.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

}  // namespace

// A Qt test class: each private slot is one test, and the _data slots give the rows for the slot
// of the same name.
class TestDrinkWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test, so a window that is not expected fails the test that opened it.
    void init() { test::FailOnUnknownWindows(); }
    void listsSortedWithItsCount();
    void filterMenuNarrowsTheListAfterItCloses();
    void closingTheWindowClearsTheFilter();
    void theFrameOwnsTheFilterAndTheWelcomeScreenOpensTheList();
    void openAndEditNeedASelection();
    void deleteAsksAndLeavesTheMarker();
    void deleteOfADrinkGoneMeanwhile();
    void missingDrinkFileIsExplained();
    void drinkFileReplacedByASyncEngine();
    void cardParagraphsWithoutIngredients();
    void cardParagraphsFontsAndIndents();
    void cardGlassPicture_data();
    void cardGlassPicture();
    void cardOfADamagedOrVanishedDrink();
    void printedCardReadBackFromPdf();
    void cardPrintsWithOnePressOrAfterAPreview();
    void editWindowPreselectsTheGlass_data();
    void editWindowPreselectsTheGlass();
    void editWindowRefusesAndCancels();
    void newDrinkNeedsANameAndListsEveryDrink();
    void newDrinkSpecialCharacters();
    void newDrinkRefusesWhatWouldBreakTheFile();
};

// The list opens sorted, with nothing selected and the count beside it. The buttons stand in a
// fixed order from top to bottom, and opening the list again raises the same window.
void TestDrinkWindows::listsSortedWithItsCount()
{
    Drinks p;
    drinkar* w = p.openList();
    QCOMPARE(w->windowTitle(), QStringLiteral("Drinks"));
    auto* list = Child<QListWidget>(w, "List1");
    QCOMPARE(Items(list), kAllSorted);
    QVERIFY(Selected(list).isEmpty());
    QCOMPARE(Child<QLabel>(w, "Label1")->text(), QStringLiteral("Number of drinks:"));
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("5"));
    QCOMPARE(Child<QPushButton>(w, "Command7")->text(), QStringLiteral("Filter OFF"));
    QCOMPARE(list->font().family(), QStringLiteral("Arial"));
    QVERIFY(list->font().italic());
    QVERIFY(Child<QLabel>(w, "GVBox1")->isVisible());
    QVERIFY(list->hasFocus());
    // The buttons' names do not follow their order on screen, so the order is listed here.
    const QStringList captions{"Open", "Add drink", "Delete", "Edit", "Filter OFF", "Close"};
    const char* names[] = {"Command1", "Command2", "Command5", "Command3", "Command7", "Command4"};
    int top = -1;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = Child<QPushButton>(w, names[i]);
        QCOMPARE(b->text(), captions[i]);
        // Each button must stand lower than the one before it.
        QVERIFY(b->y() > top);
        top = b->y();
    }
    // Opening it again brings the same window forward.
    QVERIFY(p.ctx->open(window::drinkar));
    // A second open adds no window.
    QCOMPARE(p.area.subWindowList().size(), 1);
    Click(w, "Command4");
    // The window closes later, so the check waits for it.
    QTRY_VERIFY(p.ctx->find<drinkar>() == nullptr);
}

// The filter menu holds "No filter", a separator and the fifteen menu captions. Ticks build up
// until a caption is unticked. The list is refilled from a timer once the menu has closed.
void TestDrinkWindows::filterMenuNarrowsTheListAfterItCloses()
{
    Drinks p;
    drinkar* w = p.openList();
    auto* list = Child<QListWidget>(w, "List1");
    auto* button = Child<QPushButton>(w, "Command7");
    auto* count = Child<QLabel>(w, "Label2");

    // The menu: "No filter", a line, the fifteen glasses of the filter.
    QStringList texts;
    // A separator has no text, so it is written as "-".
    for (QAction* a : p.filter.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, (QStringList{"&No filter", "-", "(Unknown)", "Beer", "Brandy", "Champagne", "Cocktail", "Coffecup",
                                 "Collins", "Cordial", "Highball", "Oldfashioned", "Pousse", "Punch", "Shot", "Sour",
                                 "Wine"}));

    // It pops up at the button's left edge, below it.
    Click(w, "Command7");
    QTRY_VERIFY(p.filter.isVisible());
    // The pop-up lines up with the button's left edge on screen.
    QCOMPARE(p.filter.pos().x(), button->mapToGlobal(QPoint(0, 0)).x());
    // Esc closes the menu and chooses nothing.
    QTest::keyClick(&p.filter, Qt::Key_Escape);
    QTRY_VERIFY(!p.filter.isVisible());

    ChooseFilter(w, QStringLiteral("Beer"));
    // The button text changes at once.
    QCOMPARE(button->text(), QStringLiteral("Filter ON"));
    // The refill waits for its timer.
    QCOMPARE(list->count(), 5);
    QTRY_COMPARE(Items(list), QStringList{"Pilsner"});
    QCOMPARE(count->text(), QStringLiteral("1"));

    ChooseFilter(w, QStringLiteral("Wine"));
    // Wine is ticked as well as Beer, so both show. Ticking a glass also unticks "No filter".
    QTRY_COMPARE(Items(list), (QStringList{"claret cup", "Pilsner"}));
    QCOMPARE(count->text(), QStringLiteral("2"));
    QVERIFY(!p.filter.findChild<QAction*>(QStringLiteral("mnuNoFilter"))->isChecked());

    // Unchecking both leaves nothing, and the filter stays on.
    ChooseFilter(w, QStringLiteral("Beer"));
    ChooseFilter(w, QStringLiteral("Wine"));
    // Choosing a ticked glass unticks it. With both unticked, nothing passes, yet the filter stays
    // on.
    QTRY_COMPARE(list->count(), 0);
    QCOMPARE(count->text(), QStringLiteral("0"));
    QCOMPARE(button->text(), QStringLiteral("Filter ON"));

    // "Coffecup" lists the drink spelt so, never the "Coffeecup" one;
    // "(Unknown)" is not "(Inget)".
    ChooseFilter(w, QStringLiteral("Coffecup"));
    ChooseFilter(w, QStringLiteral("(Unknown)"));
    // Espresso martini, spelt "Coffeecup", and Angostura soda, "(Inget)", match neither ticked
    // caption.
    QTRY_COMPARE(Items(list), QStringList{"Irish coffee"});

    ChooseFilter(w, QStringLiteral("&No filter"));
    QCOMPARE(button->text(), QStringLiteral("Filter OFF"));
    QTRY_COMPARE(Items(list), kAllSorted);
    QVERIFY(p.filter.findChild<QAction*>(QStringLiteral("mnuNoFilter"))->isChecked());
    // "No filter" unticks all fifteen glasses, named glas(0) to glas(14).
    for (int i = 0; i < 15; ++i)
        QVERIFY(!p.filter.findChild<QAction*>(QStringLiteral("glas(%1)").arg(i))->isChecked());

    // "No filter" chosen again stays checked; the keyboard works the menu too.
    ChooseFilter(w, QStringLiteral("&No filter"));
    QVERIFY(p.filter.findChild<QAction*>(QStringLiteral("mnuNoFilter"))->isChecked());
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QTRY_VERIFY(p.filter.isVisible());
    // The separator is skipped, so three steps down land on Beer.
    for (int i = 0; i < 3; ++i)  // "No filter", "(Unknown)", "Beer"
        QTest::keyClick(&p.filter, Qt::Key_Down);
    QTest::keyClick(&p.filter, Qt::Key_Return);
    QTRY_COMPARE(Items(list), QStringList{"Pilsner"});
}

// Closing the list resets the menu, so the next list opens with the filter off.
void TestDrinkWindows::closingTheWindowClearsTheFilter()
{
    Drinks p;
    drinkar* w = p.openList();
    ChooseFilter(w, QStringLiteral("Wine"));
    QTRY_COMPARE(Items(Child<QListWidget>(w, "List1")), QStringList{"claret cup"});
    // Esc on the list closes the window.
    QTest::keyClick(Child<QListWidget>(w, "List1"), Qt::Key_Escape);
    QTRY_VERIFY(p.ctx->find<drinkar>() == nullptr);
    // The menu is reset when the window closes, not when it opens again.
    QVERIFY(p.filter.findChild<QAction*>(QStringLiteral("mnuNoFilter"))->isChecked());
    QVERIFY(!p.filter.findChild<QAction*>(QStringLiteral("glas(14)"))->isChecked());

    // The new window is full at once, with no wait for the timer.
    w = p.openList();
    QCOMPARE(Items(Child<QListWidget>(w, "List1")), kAllSorted);
    QCOMPARE(Child<QPushButton>(w, "Command7")->text(), QStringLiteral("Filter OFF"));
}

// In the real frame, the filter menu belongs to the frame and its menu entry stays hidden. The
// list window uses that menu, and the welcome screen's picture opens the list.
void TestDrinkWindows::theFrameOwnsTheFilterAndTheWelcomeScreenOpensTheList()
{
    test::ProgramFolder pf;
    pf.write("drinkar.txt", kDrinks);
    test::ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QMenu* menu = frame.context().filterMenu();
    // The frame's menu bar never shows the filter menu; it is only popped up from the list's
    // button.
    QVERIFY(!menu->menuAction()->isVisible());
    // Seventeen actions: "No filter", the separator, and fifteen glasses.
    QCOMPARE(menu->actions().size(), 17);
    QVERIFY(frame.action(QStringLiteral("mnuNoFilter"))->isChecked());
    QCOMPARE(frame.action(QStringLiteral("glas(5)"))->text(), QStringLiteral("Coffecup"));

    auto* area = frame.context().find<welcome>()->findChild<QWidget*>(QStringLiteral("Image2"));
    QCOMPARE(area->toolTip(), QStringLiteral("View available drinks"));
    // Clicking the welcome picture opens the drinks list.
    QTest::mouseClick(area, Qt::LeftButton);
    auto* w = frame.context().find<drinkar>();
    QVERIFY(w != nullptr);
    // The list uses the frame's menu, not one of its own.
    QCOMPARE(w->filterMenu(), menu);
    ChooseFilter(w, QStringLiteral("Beer"));
    QTRY_COMPARE(Items(Child<QListWidget>(w, "List1")), QStringList{"Pilsner"});
    // Using the filter does not show the menu entry.
    QVERIFY(!menu->menuAction()->isVisible());
}

// Open and Edit with nothing selected only beep. A double-click or Enter opens the card, and an
// open card is raised as it is, even for another drink.
void TestDrinkWindows::openAndEditNeedASelection()
{
    Drinks p;
    drinkar* w = p.openList();
    auto* list = Child<QListWidget>(w, "List1");
    // Each of the two clicks with no selection gives one beep, with no message and no window.
    Click(w, "Command1");
    Click(w, "Command3");
    QCOMPARE(p.d.beeps, 2);
    QVERIFY(p.d.shown.isEmpty());
    QCOMPARE(p.area.subWindowList().size(), 1);

    // A double-click opens the card of the drink under the pointer.
    // A user's double-click: a click, a press, then the double-click event.
    const QPoint at =
        list->visualItemRect(list->findItems(QStringLiteral("Pilsner"), Qt::MatchExactly).first()).center();
    // A real double-click sends a click, a press and the double-click, so the view sees the row
    // selected before the double-click arrives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    auto* card = p.ctx->find<VisaDrink>();
    QVERIFY(card != nullptr);
    QCOMPARE(card->windowTitle(), QStringLiteral("View drink recipe"));
    QVERIFY(Paragraphs(Child<QTextEdit>(card, "text1")->document()).contains(QStringLiteral("Pilsner")));

    // "Open" on another drink brings the open card forward unchanged.
    SelectRow(list, QStringLiteral("claret cup"));
    Click(w, "Command1");
    // The card is the same window, and it still shows Pilsner.
    QCOMPARE(p.ctx->find<VisaDrink>(), card);
    QVERIFY(!Paragraphs(Child<QTextEdit>(card, "text1")->document()).contains(QStringLiteral("claret cup")));
    Click(card, "Command2");
    QTRY_VERIFY(p.ctx->find<VisaDrink>() == nullptr);

    // Enter on the list opens the selected drink.
    list->setFocus();
    // The card was closed above, so Enter opens a new one for the selected drink.
    QTest::keyClick(list, Qt::Key_Return);
    card = p.ctx->find<VisaDrink>();
    QVERIFY(card != nullptr);
    QVERIFY(Paragraphs(Child<QTextEdit>(card, "text1")->document()).contains(QStringLiteral("claret cup")));

    Click(w, "Command3");
    auto* edit = p.ctx->find<editdrink>();
    QVERIFY(edit != nullptr);
    QCOMPARE(Child<QLabel>(edit, "Label1")->text(), QStringLiteral("claret cup"));
    // Edit with a selection opens the edit window for that drink and does not beep.
    QCOMPARE(p.d.beeps, 2);
}

// Delete without a selection gives an error and a beep. With one, it asks first, and a yes removes
// the record while its tag stays behind.
void TestDrinkWindows::deleteAsksAndLeavesTheMarker()
{
    Drinks p(kPilsner + kClaret);
    drinkar* w = p.openList();
    auto* list = Child<QListWidget>(w, "List1");

    // With nothing selected, Delete gives an error message and a beep.
    Click(w, "Command5");
    QCOMPARE(p.d.last().text, QStringLiteral("Please select a drink to delete"));
    QCOMPARE(p.d.last().title, QStringLiteral("Error"));
    QCOMPARE(p.d.beeps, 1);

    SelectRow(list, QStringLiteral("claret cup"));
    Click(w, "Command5");
    QCOMPARE(p.d.last().kind, QStringLiteral("question"));
    QCOMPARE(p.d.last().text, QStringLiteral("This will delete the drink \u00b4claret cup\u00b4. Are you sure?"));
    QCOMPARE(p.d.last().title, QStringLiteral("Ta bort claret cup"));
    // No yes was queued for the question, and the file is unchanged.
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner + kClaret);

    // A yes is queued, so the next question is answered yes.
    p.d.answers.enqueue(true);
    Click(w, "Command5");
    // claret cup was the last record, so its "[NAMN]" line stays as a lone tag, and the rewrite
    // leaves no scratch file.
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner + "[NAMN]\r\n");
    QVERIFY(!p.pf.exists("drinkar.tmp"));
    // The last drink's tag stays behind, and the one drink left is selected.
    QCOMPARE(Items(list), QStringList{"Pilsner"});
    // The file now ends in a lone tag, which selects the first drink listed.
    QCOMPARE(Selected(list), QStringList{"Pilsner"});
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("1"));
}

// A delete of a drink already gone from the file only tells the user, and the list is refilled
// from the file.
void TestDrinkWindows::deleteOfADrinkGoneMeanwhile()
{
    Drinks p(kPilsner + kClaret + kSoda);
    drinkar* w = p.openList();
    SelectRow(Child<QListWidget>(w, "List1"), QStringLiteral("claret cup"));
    // Another program changed the file behind the list.
    p.pf.write("drinkar.txt", kPilsner + kSoda);
    // The yes is queued for the question, which Delete asks before it finds the record gone.
    p.d.answers.enqueue(true);
    Click(w, "Command5");
    QVERIFY(p.d.last().text.contains(QStringLiteral("claret cup")));
    QCOMPARE(p.d.last().kind, QStringLiteral("message"));
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner + kSoda);
    // The list now shows what the file holds.
    QCOMPARE(Items(Child<QListWidget>(w, "List1")), (QStringList{"Angostura soda", "Pilsner"}));
}

// A missing drink file gives one message naming it, leaves an empty list open, and does not create
// the file. Adding a drink then starts the file.
void TestDrinkWindows::missingDrinkFileIsExplained()
{
    Drinks p;
    std::filesystem::remove(p.pf.path() / "drinkar.txt");
    drinkar* w = p.openList();
    // The message comes later, so the check waits for it.
    QTRY_COMPARE(p.d.shown.size(), 1);
    QVERIFY(p.d.last().text.contains(QStringLiteral("drinkar.txt")));
    QCOMPARE(Child<QListWidget>(w, "List1")->count(), 0);
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("0"));
    QVERIFY(p.ctx->find<drinkar>() != nullptr);
    // Opening the list does not create the file.
    QVERIFY(!p.pf.exists("drinkar.txt"));

    // A new drink starts the file.
    Click(w, "Command2");
    auto* add = p.ctx->find<nydrink>();
    QVERIFY(add != nullptr);
    QTest::keyClicks(Child<QLineEdit>(add, "Text1"), QStringLiteral("Water"));
    Click(add, "Command1");
    // With all boxes left empty, the record has one empty line per block and the glass
    // "(Unknown)", and it is the only record.
    QCOMPARE(p.pf.read("drinkar.txt"), Record("Water", "\r\n", "\r\n", "(Unknown)"));
    QCOMPARE(Items(Child<QListWidget>(w, "List1")), QStringList{"Water"});
}

// Another machine's drinks carried in by a sync engine show when the user
// comes back, the selected drink still selected; the file missing for a
// moment between a delete and a create says nothing and empties nothing.
void TestDrinkWindows::drinkFileReplacedByASyncEngine()
{
    // The list is refilled when the user comes back to the program. A file missing for a moment
    // changes nothing, while a new file brings new drinks and keeps the selection only if that
    // drink is still there.
    Drinks p;
    drinkar* w = p.openList();
    auto* list = Child<QListWidget>(w, "List1");
    SelectRow(list, QStringLiteral("Irish coffee"));

    // The file is missing only for a moment and is back when the user returns, so the list stays
    // as it was.
    test::RemoveForAMoment(p.pf, "drinkar.txt");
    QVERIFY(test::ComeBack(p.area));
    QCOMPARE(Items(list), kAllSorted);
    QCOMPARE(Selected(list), QStringList{"Irish coffee"});

    const std::string bellini = Record("Bellini", "peach\r\n", "Stir.\r\n", "Champagne");
    // Bellini is added to the file behind the list.
    p.pf.write("drinkar.txt", kDrinks + bellini);
    QVERIFY(test::ComeBack(p.area));
    // The count grows to six, and the sorted list still begins with Angostura soda.
    QTRY_COMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("6"));
    QCOMPARE(Items(list).first(), QStringLiteral("Angostura soda"));
    QVERIFY(Items(list).contains(QStringLiteral("Bellini")));
    QCOMPARE(Selected(list), QStringList{"Irish coffee"});

    // The new file has no Irish coffee, so the selection is cleared.
    test::ReplaceAsSyncDoes(p.pf, "drinkar.txt", kPilsner + bellini);
    QVERIFY(test::ComeBack(p.area));
    QTRY_COMPARE(Items(list), (QStringList{"Bellini", "Pilsner"}));
    // None of these changes shows a message.
    QVERIFY(Selected(list).isEmpty());
    QVERIFY(p.d.shown.isEmpty());
}

// The card has four empty paragraphs, the name, then one empty paragraph before and after the
// ingredients. With no ingredients, two empty paragraphs stand between the name and the method.
// Each method line is a paragraph, then two empty ones, the footer and the address from the
// settings.
void TestDrinkWindows::cardParagraphsWithoutIngredients()
{
    Drinks p;
    drinkar* w = p.openList();
    SelectRow(Child<QListWidget>(w, "List1"), QStringLiteral("Espresso martini"));
    Click(w, "Command1");
    auto* card = p.ctx->find<VisaDrink>();
    QVERIFY(card != nullptr);
    // The address comes from the settings, so the expected text follows whatever they hold.
    const QString address = QString::fromStdString(p.ctx->state().settings.drinkCardAddress);
    // Two empty paragraphs between the name and the first instruction; the
    // empty instruction line is an empty paragraph.
    QCOMPARE(Paragraphs(Child<QTextEdit>(card, "text1")->document()),
             (QStringList{"", "", "", "", "Espresso martini", "", "", "Shake hard.", "", "Strain.", "", "",
                          "Pottiva - your digital cookbook", "Please visit us at " + address}));
}

// Checks the card's paragraphs, the margin of each, the font and colour of each kind of line, and
// where the caret and focus go.
void TestDrinkWindows::cardParagraphsFontsAndIndents()
{
    Drinks p;
    drinkar* w = p.openList();
    SelectRow(Child<QListWidget>(w, "List1"), QStringLiteral("Pilsner"));
    Click(w, "Command1");
    auto* card = p.ctx->find<VisaDrink>();
    auto* text = Child<QTextEdit>(card, "text1");
    const QTextDocument* doc = text->document();
    // With ingredients, a single empty paragraph stands on each side of them.
    QCOMPARE(Paragraphs(doc),
             (QStringList{"", "", "", "", "Pilsner", "", "33 cl lager", "", "Pour slowly.", "", "",
                          "Pottiva - your digital cookbook",
                          "Please visit us at " + QString::fromStdString(p.ctx->state().settings.drinkCardAddress)}));
    // The index counts paragraphs, so the first four empty ones can be told apart from the rest.
    int index = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++index) {
        // The first four paragraphs have no margin; all later ones have Px(1500) on both sides.
        const qreal indent = index < 4 ? 0 : Px(1500);
        QCOMPARE(b.blockFormat().leftMargin(), indent);
        QCOMPARE(b.blockFormat().rightMargin(), indent);
    }
    struct Run {
        const char* text;
        qreal points;
        bool bold;
        QColor colour;
    };
    // Name 24 point in navy, ingredients 10 point bold, method 11 point, footer 8 point; every one
    // uses the same font family.
    const Run runs[] = {
        {"Pilsner", 24, false, QColor(0, 0, 128)},
        {"33 cl lager", 10, true, Qt::black},
        {"Pour slowly.", 11, false, Qt::black},
        {"Pottiva - your digital cookbook", 8, false, Qt::black},
    };
    for (const Run& r : runs) {
        // Each run is found by the text of its paragraph, so every text must appear only once on
        // the card.
        const QTextCharFormat f = FormatOf(doc, QString::fromLatin1(r.text));
        QCOMPARE(f.fontFamilies().toStringList(), QStringList{"Arial"});
        QCOMPARE(f.fontPointSize(), r.points);
        QCOMPARE(f.fontWeight() == QFont::Bold, r.bold);
        QCOMPARE(f.foreground().color(), r.colour);
    }
    // The card stands over the waiting box, the caret at its start, and
    // "Close" has the focus.
    QCOMPARE(text->geometry(), Child<QWidget>(card, "Picture1")->geometry());
    // The caret starts at the top of the card.
    QCOMPARE(text->textCursor().position(), 0);
    QVERIFY(Child<QPushButton>(card, "Command2")->hasFocus());
    // Esc on Close closes the card.
    QTest::keyClick(Child<QPushButton>(card, "Command2"), Qt::Key_Escape);
    QTRY_VERIFY(p.ctx->find<VisaDrink>() == nullptr);
}

// The card finds pictures by its own spelling. "Coffeecup" shows Coffecup.bmp, while "Coffecup",
// which the edit and new windows write, shows nothing. "(Inget)" shows inget.bmp, and "(Unknown)"
// shows nothing.
void TestDrinkWindows::cardGlassPicture_data()
{
    QTest::addColumn<QString>("glass");
    QTest::addColumn<QString>("picture");  // empty: none
    QTest::newRow("Beer") << "Beer"
                          << "Beer.bmp";
    QTest::newRow("Coffeecup, the card's spelling") << "Coffeecup"
                                                    << "Coffecup.bmp";
    QTest::newRow("(Inget)") << "(Inget)"
                             << "inget.bmp";
    QTest::newRow("Champagne") << "Champagne"
                               << "Champ.bmp";
    QTest::newRow("Coffecup, as the windows write it") << "Coffecup"
                                                       << "";
    QTest::newRow("(Unknown)") << "(Unknown)"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

// Each row gives a file with one drink of that glass and checks the card's picture and hidden
// label.
void TestDrinkWindows::cardGlassPicture()
{
    QFETCH(QString, glass);
    QFETCH(QString, picture);
    // Toddy is the only drink, so the card shows just that glass.
    Drinks p(Record("Toddy", "rum\r\n", "Heat.\r\n", glass.toStdString()));
    drinkar* w = p.openList();
    SelectRow(Child<QListWidget>(w, "List1"), QStringLiteral("Toddy"));
    Click(w, "Command1");
    auto* card = p.ctx->find<VisaDrink>();
    auto* image = Child<QLabel>(card, "image1");
    QCOMPARE(image->toolTip(), QStringLiteral("It is suggested that you should use this glass!"));
    QCOMPARE(image->accessibleName(), image->toolTip());
    // A glass the card does not know shows no picture and leaves the label empty.
    if (picture.isEmpty()) {
        QVERIFY(image->pixmap().isNull());
        QCOMPARE(Child<QLabel>(card, "Label3")->text(), QString());
    } else {
        QVERIFY(SamePicture(image->pixmap(), p.file(picture.toLatin1().constData())));
        QCOMPARE(Child<QLabel>(card, "Label3")->text(), glass);
    }
    // The glass label holds the glass text but is never shown.
    QVERIFY(!Child<QLabel>(card, "Label3")->isVisible());
}

// A damaged drink still opens with what it holds, plus one message. A drink removed behind the
// list gives a message naming it, and its card closes.
void TestDrinkWindows::cardOfADamagedOrVanishedDrink()
{
    // A record cut short before its "[GLAS]": the card shows what it holds
    // and says what is wrong.
    Drinks p("[NAMN]\r\nHalf\r\ngin\r\n[G\xD6RA]\r\nStir.\r\n" + kPilsner);
    // Half has no "[GLAS]" and ends at Pilsner's tag.
    drinkar* w = p.openList();
    auto* list = Child<QListWidget>(w, "List1");
    // Both drinks are listed, Half included.
    QCOMPARE(Items(list), (QStringList{"Half", "Pilsner"}));
    SelectRow(list, QStringLiteral("Half"));
    Click(w, "Command1");
    auto* card = p.ctx->find<VisaDrink>();
    // The message about the damage comes after the card opens.
    QTRY_COMPARE(p.d.shown.size(), 1);
    QVERIFY(p.d.last().text.contains(QStringLiteral("[GLAS]")));
    QVERIFY(Paragraphs(Child<QTextEdit>(card, "text1")->document()).contains(QStringLiteral("Stir.")));
    // The damaged record stops at Pilsner's tag, so none of Pilsner shows on Half's card.
    QVERIFY(!Paragraphs(Child<QTextEdit>(card, "text1")->document()).contains(QStringLiteral("Pilsner")));
    QVERIFY(p.ctx->find<VisaDrink>() != nullptr);
    Click(card, "Command2");
    QTRY_VERIFY(p.ctx->find<VisaDrink>() == nullptr);

    // A drink gone from the file behind the list: a message, and the card closes.
    p.pf.write("drinkar.txt", kPilsner);
    // Half is still selected, though it is gone from the file.
    Click(w, "Command1");
    QTRY_COMPARE(p.d.shown.size(), 2);
    QVERIFY(p.d.last().text.contains(QStringLiteral("Half")));
    // The card opens, finds nothing, and closes itself; the file is not written.
    QTRY_VERIFY(p.ctx->find<VisaDrink>() == nullptr);
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner);
}

// Prints the card to PDF files through the scripted desktop. It covers a cancelled dialog, the
// whole card, a path that cannot be written, and a keyboard selection that prints alone at the
// card's indent.
void TestDrinkWindows::printedCardReadBackFromPdf()
{
    Drinks p;
    drinkar* w = p.openList();
    SelectRow(Child<QListWidget>(w, "List1"), QStringLiteral("Pilsner"));
    Click(w, "Command1");
    auto* card = p.ctx->find<VisaDrink>();
    auto* text = Child<QTextEdit>(card, "text1");

    // Cancelled: nothing printed.
    const QString cancelled = p.pf.qpath(QStringLiteral("cancelled.pdf"));
    // The scripted printer writes to this path when its answer is yes.
    p.d.printerOutput = cancelled;
    // A no answers the printer dialog as cancelled.
    p.d.printerAnswers.enqueue(false);
    Click(card, "Command1");
    QCOMPARE(p.d.last().kind, QStringLiteral("printer"));
    // The dialog was shown, but no file was written.
    QVERIFY(!QFileInfo::exists(cancelled));

    // The whole card.
    const QString whole = p.pf.qpath(QStringLiteral("whole.pdf"));
    p.d.printerOutput = whole;
    p.d.printerAnswers.enqueue(true);
    Click(card, "Command1");
    // The whole card's text, read back to check its lines.
    const QString all = PdfText(whole);
    for (const char* expected : {"Pilsner", "33 cl lager", "Pour slowly.", "Pottiva - your digital cookbook"})
        QVERIFY2(all.contains(QString::fromLatin1(expected)), qPrintable(all));

    // A printout that cannot be written says so.
    p.d.printerOutput = p.pf.qpath(QStringLiteral("no such folder/card.pdf"));
    // The folder in this path does not exist, so writing fails and the user is told.
    p.d.printerAnswers.enqueue(true);
    Click(card, "Command1");
    QCOMPARE(p.d.last().text, QStringLiteral("The drink card could not be printed."));

    // The ingredient line, selected with the keyboard: only that is printed.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(text->viewport()->width() / 2, 5));
    // Ctrl+Home puts the caret on paragraph 0.
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    // Paragraphs 0 to 3 are empty, 4 is the name and 5 is empty, so six steps down reach paragraph
    // 6, the ingredient.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Home);
    // Shift+End selects to the end of the line from its start.
    QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("33 cl lager"));
    const QString part = p.pf.qpath(QStringLiteral("selection.pdf"));
    p.d.printerOutput = part;
    p.d.printerAnswers.enqueue(true);
    Click(card, "Command1");
    const QString selected = PdfText(part);
    QVERIFY2(selected.contains(QStringLiteral("33 cl lager")), qPrintable(selected));
    QVERIFY2(!selected.contains(QStringLiteral("Pilsner")), qPrintable(selected));
    QVERIFY2(!selected.contains(QStringLiteral("Pottiva")), qPrintable(selected));
    // The selected line keeps the card's indent on paper.
    const double onCard = WordLeft(whole, QStringLiteral("33"));
    // The ingredient must be found on the whole card's page.
    QVERIFY(onCard > 0);
    // The selected line starts within half a point of where it starts in the whole printout.
    QVERIFY2(qAbs(WordLeft(part, QStringLiteral("33")) - onCard) < 0.5,
             qPrintable(QString::number(WordLeft(part, QStringLiteral("33"))) + QStringLiteral(" vs ")
                        + QString::number(onCard)));
}

// The real printer dialog: one press of its "Print" writes the card; its
// "Print preview" shows the card, which Esc closes without printing and the
// preview's own print button prints.
void TestDrinkWindows::cardPrintsWithOnePressOrAfterAPreview()
{
    // Prints with the real printer dialog. One "Print" press writes the card; "Print preview"
    // shows it, and the preview either closes without printing or prints.
    Drinks p;
    QtDesktop real;
    // Printing goes through the real desktop, while messages still go to the scripted one.
    p.d.printing = &real;
    drinkar* w = p.openList();
    SelectRow(Child<QListWidget>(w, "List1"), QStringLiteral("Pilsner"));
    Click(w, "Command1");
    auto* card = p.ctx->find<VisaDrink>();
    QVERIFY(card != nullptr);

    const QString once = p.pf.qpath(QStringLiteral("one press.pdf"));
    bool pressed = false;
    // The dialog is set to print to this file, and the flag is set once "Print" was pressed.
    test::PrintToFileWith(once, QStringLiteral("Print"), &pressed);
    Click(card, "Command1");
    QVERIFY(pressed);
    QVERIFY2(PdfText(once).contains(QStringLiteral("33 cl lager")), qPrintable(PdfText(once)));

    const QString looked = p.pf.qpath(QStringLiteral("looked.pdf"));
    bool shown = false;
    // This time the dialog's preview button is pressed.
    test::PrintToFileWith(looked, QStringLiteral("Print preview"));
    // The preview is closed without printing, and the flag shows it was opened.
    test::AnswerPreview(false, &shown);
    Click(card, "Command1");
    QVERIFY(shown);
    QVERIFY(!QFileInfo::exists(looked));
    // The second run prints from the preview.
    test::PrintToFileWith(looked, QStringLiteral("Print preview"));
    // This preview prints, and the file must then hold the method line.
    test::AnswerPreview(true, &shown);
    Click(card, "Command1");
    QVERIFY(shown);
    QVERIFY2(PdfText(looked).contains(QStringLiteral("Pour slowly.")), qPrintable(PdfText(looked)));
    // The last thing the desktop recorded was the preview.
    QCOMPARE(p.d.last().kind, QStringLiteral("preview"));
    // No dialog or preview is left open.
    QVERIFY(!real.boxUp());
}

// The edit window picks the glass by its own spelling. "Coffeecup" picks Coffecup and writes
// "Coffecup". A glass it does not know picks nothing, shows inget.bmp and writes an empty glass
// line.
void TestDrinkWindows::editWindowPreselectsTheGlass_data()
{
    QTest::addColumn<QString>("glass");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("written");  // the glass line after "Ok"
    QTest::newRow("Brandy") << "Brandy" << 2 << "Brandy.bmp"
                            << "Brandy";
    // A "Coffeecup" record is written back after Ok in the menu's spelling.
    QTest::newRow("Coffeecup chooses Coffecup") << "Coffeecup" << 5 << "Coffecup.bmp"
                                                << "Coffecup";
    QTest::newRow("(Unknown)") << "(Unknown)" << 0 << "inget.bmp"
                               << "(Unknown)";
    QTest::newRow("Wine") << "Wine" << 14 << "Wine.bmp"
                          << "Wine";
    // "Coffecup" is the menu's spelling, yet the edit window does not know it.
    QTest::newRow("Coffecup: none") << "Coffecup" << -1 << "inget.bmp"
                                    << "";
    // "(Inget)" is not in the edit window's list either.
    QTest::newRow("(Inget): none") << "(Inget)" << -1 << "inget.bmp"
                                   << "";
    QTest::newRow("empty: none") << "" << -1 << "inget.bmp"
                                 << "";
}

// Opens the edit window for a row's glass and checks the choice, the picture, the boxes, the focus
// and the title font. It then saves with Ok and compares the file.
void TestDrinkWindows::editWindowPreselectsTheGlass()
{
    QFETCH(QString, glass);
    QFETCH(int, chosen);
    QFETCH(QString, picture);
    QFETCH(QString, written);
    // The method has an empty line between its steps, so the box must keep it.
    const std::string toddy = Record("Toddy", "4 cl rum\r\nhoney\r\n", "Heat.\r\n\r\nServe.\r\n", glass.toStdString());
    Drinks p(toddy + kPilsner);
    drinkar* w = p.openList();
    SelectRow(Child<QListWidget>(w, "List1"), QStringLiteral("Toddy"));
    Click(w, "Command3");
    auto* edit = p.ctx->find<editdrink>();
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->windowTitle(), QStringLiteral("Edit drink"));
    auto* combo = Child<QComboBox>(edit, "Combo1");
    // Fifteen glasses, the same set as in the filter menu.
    QCOMPARE(combo->count(), 15);
    QCOMPARE(combo->currentIndex(), chosen);
    QVERIFY(SamePicture(Child<QLabel>(edit, "Image1")->pixmap(), p.file(picture.toLatin1().constData())));
    // The boxes show lines joined by "\n", with no line end after the last.
    QCOMPARE(Child<QPlainTextEdit>(edit, "Text1")->toPlainText(), QStringLiteral("4 cl rum\nhoney"));
    QCOMPARE(Child<QPlainTextEdit>(edit, "Text2")->toPlainText(), QStringLiteral("Heat.\n\nServe."));
    QVERIFY(Child<QPlainTextEdit>(edit, "Text1")->hasFocus());
    QFont title = Child<QLabel>(edit, "Label1")->font();
    QCOMPARE(title.family(), QStringLiteral("Times New Roman"));
    QVERIFY(title.bold() && title.italic());

    // Ok without changes rewrites only the glass line, and Pilsner after it stays as it was.
    Click(edit, "Command1");
    QTRY_VERIFY(p.ctx->find<editdrink>() == nullptr);
    QCOMPARE(p.pf.read("drinkar.txt"),
             Record("Toddy", "4 cl rum\r\nhoney\r\n", "Heat.\r\n\r\nServe.\r\n", written.toStdString()) + kPilsner);
}

// The edit window refuses a tag line and a character the file cannot hold, with a beep and no
// write. Esc cancels. A saved edit of the last record leaves nothing after it, and a drink gone
// from the file closes the window with a message.
void TestDrinkWindows::editWindowRefusesAndCancels()
{
    Drinks p(kPilsner + kClaret);
    drinkar* w = p.openList();
    SelectRow(Child<QListWidget>(w, "List1"), QStringLiteral("claret cup"));
    Click(w, "Command3");
    auto* edit = p.ctx->find<editdrink>();
    auto* ingredients = Child<QPlainTextEdit>(edit, "Text1");
    auto* combo = Child<QComboBox>(edit, "Combo1");

    // Choosing a glass shows its picture.
    combo->setFocus();
    // Champagne is the first glass that starts with C.
    QTest::keyClick(combo, Qt::Key_C);  // "Champagne"
    QCOMPARE(combo->currentText(), QStringLiteral("Champagne"));
    // Choosing a glass changes the picture at once.
    QVERIFY(SamePicture(Child<QLabel>(edit, "Image1")->pixmap(), p.file("Champ.bmp")));

    // A tag line and a character the file cannot hold are refused.
    ingredients->setFocus();
    // Ctrl+End then Return starts a new line after the last ingredient.
    QTest::keyClick(ingredients, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(ingredients, Qt::Key_Return);
    QTest::keyClicks(ingredients, QStringLiteral("[NAMN]"));
    Click(edit, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("[NAMN]")));
    // "Ω" has no key, so it is typed as text.
    Type(ingredients, QStringLiteral(" \u03a9"));
    Click(edit, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("\u03a9")));
    // One beep for each refusal; the window stays open and the file is untouched.
    QCOMPARE(p.d.beeps, 2);
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner + kClaret);
    QVERIFY(p.ctx->find<editdrink>() != nullptr);

    // Esc is "Avbryt": nothing written.
    QCOMPARE(Child<QPushButton>(edit, "Command2")->text(), QStringLiteral("Avbryt"));
    // Esc cancels even with changes typed.
    QTest::keyClick(ingredients, Qt::Key_Escape);
    QTRY_VERIFY(p.ctx->find<editdrink>() == nullptr);
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner + kClaret);

    // Edited: the last record is written at the end, nothing after it.
    Click(w, "Command3");
    // Edit reopens for claret cup, which is still selected.
    edit = p.ctx->find<editdrink>();
    Child<QPlainTextEdit>(edit, "Text2")->setFocus();
    // The method box gets the focus with its caret at the start, so the typed text goes in front
    // of "Mix.".
    QTest::keyClicks(Child<QPlainTextEdit>(edit, "Text2"), QStringLiteral("Chill. "));
    Click(edit, "Command1");
    QTRY_VERIFY(p.ctx->find<editdrink>() == nullptr);
    // claret cup is the last record, and it is rewritten at the end with nothing after it.
    QCOMPARE(p.pf.read("drinkar.txt"),
             kPilsner + Record("claret cup", "1 bottle claret\r\n", "Chill. Mix.\r\n", "Wine"));

    // A drink gone meanwhile: the edit window says so and closes.
    p.pf.write("drinkar.txt", kPilsner);
    // The edit window opens, finds claret cup gone, says so, and closes.
    Click(w, "Command3");
    QTRY_VERIFY(p.d.last().text.contains(QStringLiteral("claret cup")));
    QTRY_VERIFY(p.ctx->find<editdrink>() == nullptr);
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner);
}

// The new window refuses an empty name and keeps what was typed. A saved drink takes the lone
// trailing tag, and afterwards the list shows every drink even though the button still says the
// filter is on. Cancel and Esc write nothing.
void TestDrinkWindows::newDrinkNeedsANameAndListsEveryDrink()
{
    // The file ends in a lone tag, which the new record must use.
    Drinks p(kPilsner + kClaret + "[NAMN]\r\n");
    drinkar* w = p.openList();
    auto* list = Child<QListWidget>(w, "List1");
    // The filter shows only Pilsner before the add.
    ChooseFilter(w, QStringLiteral("Beer"));
    QTRY_COMPARE(Items(list), QStringList{"Pilsner"});

    Click(w, "Command2");
    auto* add = p.ctx->find<nydrink>();
    QVERIFY(add != nullptr);
    QCOMPARE(add->windowTitle(), QStringLiteral("Add drink"));
    auto* name = Child<QLineEdit>(add, "Text1");
    QVERIFY(name->hasFocus());
    auto* combo = Child<QComboBox>(add, "Combo1");
    QCOMPARE(combo->currentText(), QStringLiteral("(Unknown)"));
    QVERIFY(SamePicture(Child<QLabel>(add, "Image1")->pixmap(), p.file("inget.bmp")));
    // Px converts the window's height, minus 405, to pixels; the row of special-character buttons
    // is hidden at this height.
    QCOMPARE(add->height(), Px(nydrink::kHeight - 405));

    // No name: "Fel", and the window keeps what was typed.
    auto* ingredients = Child<QPlainTextEdit>(add, "Text2");
    // Ingredients are typed first, to show that the refusal keeps them.
    ingredients->setFocus();
    QTest::keyClicks(ingredients, QStringLiteral("5 cl tequila"));
    QTest::keyClick(ingredients, Qt::Key_Return);
    QTest::keyClicks(ingredients, QStringLiteral("lime"));
    // Ok with no name is refused with a message and a beep.
    Click(add, "Command1");
    QCOMPARE(p.d.last().text, QStringLiteral("Du m\u00e5ste d\u00f6pa drinken till n\u00e5got innan Du sparar"));
    QCOMPARE(p.d.last().title, QStringLiteral("Fel"));
    QCOMPARE(p.d.beeps, 1);
    // Nothing is written for a refused save.
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner + kClaret + "[NAMN]\r\n");

    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Margarita"));
    auto* method = Child<QPlainTextEdit>(add, "Text3");
    method->setFocus();
    QTest::keyClicks(method, QStringLiteral("Shake."));
    combo->setFocus();
    // Typing "so" jumps past Shot to Sour.
    QTest::keyClicks(combo, QStringLiteral("so"));
    QCOMPARE(combo->currentText(), QStringLiteral("Sour"));
    QVERIFY(SamePicture(Child<QLabel>(add, "Image1")->pixmap(), p.file("Sour.bmp")));
    Click(add, "Command1");
    // A good save closes the window.
    QTRY_VERIFY(p.ctx->find<nydrink>() == nullptr);
    // The lone tag is the new record's.
    QCOMPARE(p.pf.read("drinkar.txt"),
             kPilsner + kClaret
                 + "[NAMN]\r\nMargarita\r\n5 cl tequila\r\nlime\r\n[G\xD6RA]\r\nShake.\r\n[GLAS]\r\nSour\r\n");
    // Every drink is listed now, though the button still says the filter is on.
    QCOMPARE(Items(list), (QStringList{"claret cup", "Margarita", "Pilsner"}));
    // The count agrees with the full list.
    QCOMPARE(Child<QLabel>(w, "Label2")->text(), QStringLiteral("3"));
    QCOMPARE(Child<QPushButton>(w, "Command7")->text(), QStringLiteral("Filter ON"));

    // Cancel, and Esc, write nothing.
    const std::string saved = p.pf.read("drinkar.txt");
    // A second new drink is named and then cancelled with the button.
    Click(w, "Command2");
    add = p.ctx->find<nydrink>();
    QTest::keyClicks(Child<QLineEdit>(add, "Text1"), QStringLiteral("Daiquiri"));
    Click(add, "Command2");
    QTRY_VERIFY(p.ctx->find<nydrink>() == nullptr);
    Click(w, "Command2");
    add = p.ctx->find<nydrink>();
    QTest::keyClicks(Child<QLineEdit>(add, "Text1"), QStringLiteral("Daiquiri"));
    QTest::keyClick(Child<QLineEdit>(add, "Text1"), Qt::Key_Escape);
    QTRY_VERIFY(p.ctx->find<nydrink>() == nullptr);
    // Neither way of leaving wrote anything.
    QCOMPARE(p.pf.read("drinkar.txt"), saved);
}

// The five special-character buttons sit in a row hidden below the window. They type only into the
// block box that had the focus last, at its caret, and they never type into the name.
void TestDrinkWindows::newDrinkSpecialCharacters()
{
    Drinks p;
    drinkar* w = p.openList();
    Click(w, "Command2");
    auto* add = p.ctx->find<nydrink>();
    auto* name = Child<QLineEdit>(add, "Text1");
    auto* ingredients = Child<QPlainTextEdit>(add, "Text2");
    auto* method = Child<QPlainTextEdit>(add, "Text3");
    // The captions of the five buttons, Command6 to Command10, in order.
    const QStringList captions{"\u00b0", "\u00bc", "\u00bd", "\u00be", "\u00b1"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(Child<QPushButton>(add, qPrintable(QStringLiteral("Command%1").arg(6 + i)))->text(), captions[i]);
    // At first the button row lies outside the window.
    QVERIFY(!add->rect().contains(Child<QWidget>(add, "Command6")->geometry()));
    // The name box is the first target.
    QCOMPARE(p.ctx->state().insertTarget, InsertTarget::DrinkName);

    // Before a block box has had the focus: a message, and the buttons type nothing.
    QTest::keyClicks(name, QStringLiteral("Sling"));
    // Command3 shows the row only once a block box has had the focus; before that it gives an
    // error.
    Click(add, "Command3");
    QCOMPARE(p.d.last().text, QStringLiteral("First enter one of the two textboxes."));
    QCOMPARE(p.d.last().title, QStringLiteral("Error"));
    // A special-character button types nothing into the name.
    Click(add, "Command8");
    QCOMPARE(name->text(), QStringLiteral("Sling"));

    // The ingredients box: the row shows, the focus goes back, a button
    // types at the caret.
    QTest::mouseClick(ingredients->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Clicking the ingredients box makes it the target.
    QCOMPARE(p.ctx->state().insertTarget, InsertTarget::DrinkIngredients);
    QTest::keyClicks(ingredients, QStringLiteral("1 cup"));
    // Home then Right puts the caret after "1".
    QTest::keyClick(ingredients, Qt::Key_Home);
    QTest::keyClick(ingredients, Qt::Key_Right);
    Click(add, "Command3");
    // Command3 makes the window taller, so the row fits and the focus goes back to the
    // ingredients.
    QCOMPARE(add->height(), Px(nydrink::kHeightWithInsertRow - 405));
    for (const char* b : {"Command6", "Command10"})
        QVERIFY2(add->rect().contains(Child<QWidget>(add, b)->geometry()), b);
    // The focus is back in the ingredients box.
    QVERIFY(ingredients->hasFocus());
    Click(add, "Command8");
    // The character goes in at the caret, and the caret moves past it, so the next one follows it.
    QCOMPARE(ingredients->toPlainText(), QStringLiteral("1\u00bd cup"));
    Click(add, "Command10");
    QCOMPARE(ingredients->toPlainText(), QStringLiteral("1\u00bd\u00b1 cup"));

    // The instructions box, then the name box again: that one takes none.
    method->setFocus();
    // The method box becomes the target when it gets the focus.
    Click(add, "Command6");
    QCOMPARE(method->toPlainText(), QStringLiteral("\u00b0"));
    name->setFocus();
    Click(add, "Command7");
    // Once the name has the focus, the button types into neither box.
    QCOMPARE(name->text(), QStringLiteral("Sling"));
    QCOMPARE(method->toPlainText(), QStringLiteral("\u00b0"));

    // Saved with no glass chosen, so "(Unknown)" is written.
    Click(add, "Command1");
    QTRY_VERIFY(p.ctx->find<nydrink>() == nullptr);
    // Each special character is stored as one byte in the file.
    QVERIFY(p.pf.read("drinkar.txt")
                .ends_with("[NAMN]\r\nSling\r\n1\xBD\xB1 cup\r\n[G\xD6RA]\r\n\xB0\r\n[GLAS]\r\n(Unknown)\r\n"));
}

// The new window refuses a tag as the name, a character the file cannot hold, and a tag as a
// method line. Each refusal beeps, and the window stays open with the file untouched.
void TestDrinkWindows::newDrinkRefusesWhatWouldBreakTheFile()
{
    Drinks p(kPilsner);
    drinkar* w = p.openList();
    Click(w, "Command2");
    auto* add = p.ctx->find<nydrink>();
    auto* name = Child<QLineEdit>(add, "Text1");
    auto* method = Child<QPlainTextEdit>(add, "Text3");
    // A tag as the name is refused.
    QTest::keyClicks(name, QStringLiteral("[GLAS]"));
    Click(add, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("[GLAS]")));
    name->clear();
    // "≈" has no key, so it is typed as text.
    Type(name, QStringLiteral("Sea \u2248 breeze"));
    Click(add, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("\u2248")));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Sea breeze"));
    method->setFocus();
    QTest::keyClicks(method, QStringLiteral("Build."));
    QTest::keyClick(method, Qt::Key_Return);
    // The tag is typed on a line of its own after "Build.".
    QTest::keyClicks(method, QStringLiteral("[G\u00d6RA]"));
    Click(add, "Command1");
    QVERIFY(p.d.last().text.contains(QStringLiteral("[G\u00d6RA]")));
    // Three refusals, three beeps.
    QCOMPARE(p.d.beeps, 3);
    QCOMPARE(p.pf.read("drinkar.txt"), kPilsner);
    QVERIFY(p.ctx->find<nydrink>() != nullptr);
}

// Builds the program's main function, which runs every test slot.
QTEST_MAIN(TestDrinkWindows)
#include "test_drinkwindows.moc"
