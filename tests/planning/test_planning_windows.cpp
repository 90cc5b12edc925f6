/*
 * Drives the weekly menu window (frmMenu) and the print window (SkrivUt) through mouse clicks and
 * keys against a scratch cookbook. It checks their labels, candidate lists, messages and the PDFs
 * they write. The Planning fixture writes the cookbook and an ingredient list into its folder pf
 * and registers the planning and browse windows. Its desktop double d records every dialog shown,
 * answers printer and preview dialogs from queued answers, and notes each help page opened.
 * Printed output is read back through pdftotext, via pdftext.h, so that program must be on the
 * path. Two tests route printing through a real QtDesktop to drive Qt's own printer dialog.
 */
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "app/qtdesktop.h"
#include "app/welcome.h"
#include "browse/visa.h"
#include "data/recipebook.h"
#include "pdftext.h"
#include "planning/frmmenu.h"
#include "planning/skrivut.h"
#include "support/realprinting.h"
#include "support/records.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;
using test::PdfLines;
using test::PdfPages;
using test::PdfWords;

namespace {

using test::Rec;

// Three casual dishes (Stew, Köttbullar, Pie, in this order), a special one
// and a light one.
const std::string kBook = Rec("Stew", "40", "Hot dish", {"2 dl Mj\xF6lk", "1 onion"})
                          + Rec("K\xF6ttbullar", "30", "Hot dish", {"3 msk mj\xF6lkpulver", "500 g mince"})
                          + Rec("Pie", "35", "Hot dish", {"1 onion", "2 dl water"}, {"Bake it.", "Serve."})
                          + Rec("Roast", "120", "Hot dish") + Rec("Salad", "10", "First Course");

// Each test builds its own Planning, so the files written to pf and the answers queued on d last
// for that test only.
struct Planning : test::WindowFixture {
    // The book bytes become BOOK.TXT, the cookbook that the menu and the view read in these tests;
    // tests that need a particular recipe pass their own.
    explicit Planning(const std::string& book = kBook)
    {
        pf.write("BOOK.TXT", book);
        // The menu's ingredient list comes from these CRLF lines. mjölk is lower case so that it
        // matches Köttbullar's "mjölkpulver" but not Stew's "Mjölk". "Egg" with its capital is in
        // no record.
        pf.write("sok.txt", "onion\r\nmj\xF6lk\r\nEgg\r\n");
        // Both sets are registered because a menu dish opens Visa, and Visa's "Print" opens
        // SkrivUt.
        RegisterPlanningWindows(*ctx);
        RegisterBrowseWindows(*ctx);
        for (WindowName name : {window::RedigeraRecept, window::Sok, window::frmUpload, window::HtmlExport})
            standIn(name);
    }
    // The menu, drawing `r` at every search.
    frmMenu* menu(double r = 0)
    {
        // useDraw can only be called once the window exists. Every later search draws r, so r
        // fixes the pick: with the three casual candidates, 0 gives Stew and 0.99 gives index
        // floor(0.99 × 3) = 2, Pie.
        ctx->open(window::frmMenu);
        auto* m = ctx->find<frmMenu>();
        m->useDraw([r] { return r; });
        return m;
    }
    // The print window as the recipe view's "Print" opens it.
    SkrivUt* printFromView(const std::string& name)
    {
        // Visa reads recipeToShow when it opens, so the name must be set before open.
        ctx->state().recipeToShow.name = name;
        Visa* view = Visa::open(*ctx);
        PressTool(view, "Print");
        return ctx->find<SkrivUt>();
    }
    static void PressTool(QWidget* view, const char* caption)
    {
        // The view's tool buttons are matched by caption. QFAIL records the failure but returns
        // only from PressTool, not from the calling test.
        for (QToolButton* b : view->findChildren<QToolButton*>()) {
            if (b->text() == QString::fromLatin1(caption)) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        QFAIL(caption);
    }
    // The next print goes to a PDF file of the folder, with the printer
    // dialog's "Print".
    QString printTo(const QString& name)
    {
        // One queued true accepts one printer dialog, and the accepted print is written to
        // printerOutput; the path is returned so the test can read the PDF back.
        d.printerAnswers << true;
        d.printerOutput = pf.qpath(name);
        return d.printerOutput;
    }
    QStringList shownKinds() const
    {
        QStringList out;
        // Kinds in the order the dialogs came up; for example, "printer" then "preview" when the
        // printer dialog is answered with Preview.
        for (const auto& s : d.shown)
            out << s.kind;
        return out;
    }
};

QLabel* Label(QWidget* w, const QString& name)
{
    return Child<QLabel>(w, name.toLatin1().constData());
}

QString Dish(QWidget* w, int day)
{
    // Dish labels count from 1 while klick and plus count from 0, so day 0, Monday, is dagens(1).
    return Label(w, QStringLiteral("dagens(%1)").arg(day + 1))->text();
}

QStringList Items(const QListWidget* list)
{
    QStringList out;
    // Rows in display order, so tests can compare the order a list shows as well as its contents.
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void ClickItem(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // Clicks the item's centre in the viewport, so the list goes through its own mouse handling.
    // The QVERIFY above returns early if no row has that exact text.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Prose of exactly `length` characters.
std::string Words(std::size_t length)
{
    // The sentence is 40 characters long, so cuts have spaces at known places: Words(88) is two
    // whole sentences plus "Stir the", and Words(107) ends inside a word.
    const std::string words = "Stir the sauce and let it rest a while. ";
    std::string s;
    while (s.size() < length)
        s += words;
    return s.substr(0, length);
}

// A printed piece as the PDF reads it back.
QString Read(const std::string& piece)
{
    // Record bytes are Latin-1. simplified() folds blanks and trims the way PdfPages does, so a
    // piece cut just after a space compares equal to the printed line.
    return QString::fromLatin1(piece).simplified();
}

}  // namespace

// Qt Test runs each slot as one test, in the order declared, and calls init before every one.
class TestPlanningWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::FailOnUnknownWindows(); }

    void sideBarOpensTheMenu();
    void menuOpensOnMondayWithNothingYet();
    void searchFillsOnlyTheSelectedDay();
    void ticksAreForOneDay();
    void candidatesPopUp();
    void candidatesFromTheKeyboard();
    void suggestionOpensInTheView();
    void helpAndKeys();
    void menuWithoutItsCookbook();
    void menuReportToPdf();
    void menuReportCancelled();

    void printWindowTakesTheViewsRecipe();
    void recipeToPdf();
    void groceryListToPdf();
    void recipeOfThreePages();
    void printWindowCancelAndFailures();
    void onePressOfPrintPrints();
    void previewIsAChoiceOfItsOwn();
    void menuFollowsTheCookbook();
};

void TestPlanningWindows::sideBarOpensTheMenu()
{
    test::WindowFixture f;
    // Uses the full RegisterWindows instead of Planning, since the path under test starts at the
    // welcome window's first side-bar button.
    RegisterWindows(*f.ctx);
    auto* start = f.ctx->show<welcome>();
    QTest::mouseClick(Child<QPushButton>(start, "command1(1)"), Qt::LeftButton);
    QVERIFY(f.ctx->find<frmMenu>() != nullptr);
}

void TestPlanningWindows::menuOpensOnMondayWithNothingYet()
{
    Planning p;
    frmMenu* w = p.menu();
    QCOMPARE(w->windowTitle(), QStringLiteral("Compose a menu for the week"));
    for (int d = 0; d < 7; ++d) {
        QCOMPARE(Dish(w, d), QStringLiteral("(Nothing yet)"));
        QVERIFY(!Label(w, QStringLiteral("plus(%1)").arg(d))->isVisible());
        QVERIFY(Label(w, QStringLiteral("klick(%1)").arg(d))->font().bold());
    }
    QCOMPARE(Label(w, QStringLiteral("klick(6)"))->text(), QStringLiteral("Sunday"));
    QCOMPARE(Child<QGroupBox>(w, "Frame1")->title(), QStringLiteral("Monday"));
    // Day 0 is selected at the start, which agrees with the group box title "Monday".
    QCOMPARE(w->selectedDay(), 0u);
    // The highlight sits behind Monday's name.
    const QRect name = Label(w, "klick(0)")->geometry();
    const QRect ram = Child<QWidget>(w, "ram")->geometry();
    QVERIFY(ram.contains(name));
    QCOMPARE(ram.topLeft(), name.topLeft() - QPoint(4, 1));
    QCOMPARE(Child<QWidget>(w, "ram")->palette().color(QPalette::Window), QColor(255, 255, 128));
    QVERIFY(Child<QRadioButton>(w, "Option2")->isChecked());
    auto* list = Child<QListWidget>(w, "List1");
    // The file's order onion, mjölk, Egg is shown as Egg, mjölk, onion, all unticked, with row 0
    // current.
    QCOMPARE(Items(list), (QStringList{"Egg", "mj\u00f6lk", "onion"}));
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
    QCOMPARE(list->currentRow(), 0);
    // Command5, the search, is the default button, so Return searches. Focus goes to Option2, the
    // casual meal, through the event loop, hence QTRY.
    QVERIFY(Child<QPushButton>(w, "Command5")->isDefault());
    QTRY_COMPARE(QApplication::focusWidget(), Child<QWidget>(w, "Option2"));
}

void TestPlanningWindows::searchFillsOnlyTheSelectedDay()
{
    Planning p;
    frmMenu* w = p.menu(0.99);
    QTest::mouseClick(Label(w, "klick(1)"), Qt::LeftButton);
    QCOMPARE(Child<QGroupBox>(w, "Frame1")->title(), QStringLiteral("Tuesday"));
    QVERIFY(Child<QWidget>(w, "ram")->geometry().contains(Label(w, "klick(1)")->geometry()));
    Click(w, "Command5");
    QCOMPARE(Dish(w, 1), QStringLiteral("Pie"));
    QVERIFY(Label(w, "plus(1)")->isVisible());
    // The day keeps all its candidates in cookbook order, not only the one drawn.
    QCOMPARE(w->candidates(1), (std::vector<std::string>{"Stew", "K\xF6ttbullar", "Pie"}));
    for (int d : {0, 2, 3, 4, 5, 6})
        QCOMPARE(Dish(w, d), QStringLiteral("(Nothing yet)"));

    // Another kind of meal for Wednesday; Tuesday keeps its dish.
    QTest::mouseClick(Label(w, "klick(2)"), Qt::LeftButton);
    // Special: only Roast (120 min) qualifies. With a single candidate, the plus label that opens
    // the list stays hidden.
    QTest::mouseClick(Child<QRadioButton>(w, "Option3"), Qt::LeftButton);
    Click(w, "Command5");
    QCOMPARE(Dish(w, 2), QStringLiteral("Roast"));
    QVERIFY(!Label(w, "plus(2)")->isVisible());
    QCOMPARE(Dish(w, 1), QStringLiteral("Pie"));

    // Composing a day again replaces its candidates.
    QTest::mouseClick(Child<QRadioButton>(w, "Option1"), Qt::LeftButton);
    QTest::mouseClick(Label(w, "klick(1)"), Qt::LeftButton);
    Click(w, "Command5");
    QCOMPARE(Dish(w, 1), QStringLiteral("Salad"));
    QVERIFY(!Label(w, "plus(1)")->isVisible());
    QCOMPARE(w->candidates(1), std::vector<std::string>{"Salad"});
    // None of these searches brought up a message or a dialog.
    QVERIFY(p.d.shown.isEmpty());
}

void TestPlanningWindows::ticksAreForOneDay()
{
    Planning p;
    frmMenu* w = p.menu();
    auto* list = Child<QListWidget>(w, "List1");
    list->setFocus();
    // Down moves from Egg to mjölk, and Space ticks it. Return on the list then reaches the
    // default search.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("mj\u00f6lk"));
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->currentItem()->checkState(), Qt::Checked);
    // Case-sensitive: "2 dl Mjölk" is not mjölk, "mjölkpulver" is.
    QTest::keyClick(list, Qt::Key_Return);
    // Only Köttbullar has mjölk in that case, so it is the single candidate and the plus stays
    // hidden.
    QCOMPARE(Dish(w, 0), QStringLiteral("K\u00f6ttbullar"));
    QVERIFY(!Label(w, "plus(0)")->isVisible());
    // The tick survives a search on the same day. Selecting Friday then shows Friday's own ticks,
    // all clear.
    QCOMPARE(list->currentItem()->checkState(), Qt::Checked);

    QTest::mouseClick(Label(w, "klick(4)"), Qt::LeftButton);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
    Click(w, "Command5");
    QVERIFY(Label(w, "plus(4)")->isVisible());

    // Two ticked ingredients that no dish has together.
    QTest::mouseClick(Label(w, "klick(5)"), Qt::LeftButton);
    // Rows 0 and 2 are Egg and onion. No ingredient line contains "Egg" with that capital, so
    // nothing qualifies and the day shows the placeholder.
    for (int row : {0, 2}) {
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
    }
    Click(w, "Command5");
    QCOMPARE(Dish(w, 5), QStringLiteral("(No suggestion)"));
    QVERIFY(!Label(w, "plus(5)")->isVisible());
}

void TestPlanningWindows::candidatesPopUp()
{
    Planning p;
    // With r = 0, Monday gets Stew. Thursday is then searched as special (Roast) to show that
    // choosing in Monday's list leaves other days alone.
    frmMenu* w = p.menu(0);
    Click(w, "Command5");
    QCOMPARE(Dish(w, 0), QStringLiteral("Stew"));
    QTest::mouseClick(Label(w, "klick(3)"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(w, "Option3"), Qt::LeftButton);
    Click(w, "Command5");

    QLabel* plus = Label(w, "plus(0)");
    QCOMPARE(plus->toolTip(), QStringLiteral("See possible recipes"));
    auto* popUp = Child<QListWidget>(w, "List3");
    QTest::mouseClick(plus, Qt::LeftButton);
    QVERIFY(popUp->isVisible());
    // The list opens over the plus label. It shows the candidates in another order than the
    // search's Stew, Köttbullar, Pie, with the day's current suggestion as the current row.
    QCOMPARE(popUp->pos(), plus->pos());
    QCOMPARE(Items(popUp), (QStringList{"K\u00f6ttbullar", "Pie", "Stew"}));
    QCOMPARE(popUp->currentItem()->text(), QStringLiteral("Stew"));
    ClickItem(popUp, QStringLiteral("Pie"));
    QVERIFY(!popUp->isVisible());
    QCOMPARE(Dish(w, 0), QStringLiteral("Pie"));
    // Choosing from the list changes the stored suggestion, not only the label's text.
    QCOMPARE(w->suggestion(0), std::string("Pie"));
    QCOMPARE(Dish(w, 3), QStringLiteral("Roast"));

    // Moving over the overview outside the list closes it unchanged.
    QTest::mouseClick(plus, Qt::LeftButton);
    QCOMPARE(popUp->currentItem()->text(), QStringLiteral("Pie"));
    QWidget* week = Child<QWidget>(w, "Picture1");
    // A move inside the list keeps it open. A move to a corner of the Picture1 overview, outside
    // the list, hides it once the event loop has run, hence QTRY.
    QTest::mouseMove(week, popUp->geometry().center());
    QVERIFY(popUp->isVisible());
    QTest::mouseMove(week, QPoint(week->width() - 5, week->height() - 5));
    QTRY_VERIFY(!popUp->isVisible());
    QCOMPARE(Dish(w, 0), QStringLiteral("Pie"));
}

void TestPlanningWindows::candidatesFromTheKeyboard()
{
    Planning p;
    frmMenu* w = p.menu(0);
    // A day chosen with the keyboard.
    QLabel* tuesday = Label(w, "klick(1)");
    tuesday->setFocus();
    // Space on a focused day label selects the day as a click does. Return on the window then
    // reaches the default button: r = 0 gives Stew.
    QTest::keyClick(tuesday, Qt::Key_Space);
    QCOMPARE(Child<QGroupBox>(w, "Frame1")->title(), QStringLiteral("Tuesday"));
    QTest::keyClick(w, Qt::Key_Return);  // the default button
    QCOMPARE(Dish(w, 1), QStringLiteral("Stew"));

    QLabel* plus = Label(w, "plus(1)");
    plus->setFocus();
    // Return on the focused plus opens the list and gives it focus. The current row is Stew, last
    // of Köttbullar, Pie, Stew, so Up moves to Pie and Return chooses it.
    QTest::keyClick(plus, Qt::Key_Return);
    auto* popUp = Child<QListWidget>(w, "List3");
    QVERIFY(popUp->isVisible());
    QCOMPARE(QApplication::focusWidget(), popUp);
    QTest::keyClick(popUp, Qt::Key_Up);
    QTest::keyClick(popUp, Qt::Key_Return);
    QVERIFY(!popUp->isVisible());
    QCOMPARE(Dish(w, 1), QStringLiteral("Pie"));
    // Enter chose the entry and did not search again.
    QCOMPARE(w->suggestion(1), std::string("Pie"));

    // Space on plus opens the list too; Escape hides it without changing the day.
    QTest::keyClick(plus, Qt::Key_Space);
    QTest::keyClick(popUp, Qt::Key_Escape);
    QVERIFY(!popUp->isVisible());
    QCOMPARE(Dish(w, 1), QStringLiteral("Pie"));
    QVERIFY(p.d.opened.isEmpty());  // Esc in the list is not the window's Esc
}

void TestPlanningWindows::suggestionOpensInTheView()
{
    Planning p;
    p.pf.write("OTHER.TXT", Rec("Stew", "40", "Hot dish", {"other stew"}));
    frmMenu* w = p.menu(0);
    // Placeholders open nothing.
    QTest::mouseClick(Label(w, "dagens(1)"), Qt::LeftButton);
    QVERIFY(p.ctx->find<Visa>() == nullptr);
    Click(w, "Command5");
    // Another cookbook became the open one meanwhile: the view shows the
    // menu's own.
    p.ctx->state().currentFile = "OTHER.TXT";
    // The right button opens the dish as well. The view shows BOOK.TXT's Stew ingredients, not
    // "other stew" from OTHER.TXT, while recipeToShow keeps an empty book.
    QTest::mouseClick(Label(w, "dagens(1)"), Qt::RightButton);
    Visa* view = p.ctx->find<Visa>();
    QVERIFY(view != nullptr);
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: Stew"));
    QCOMPARE(Child<QLabel>(view, "text1")->text(), QStringLiteral("2 dl Mj\u00f6lk\n1 onion\n"));
    QCOMPARE(p.ctx->state().recipeToShow.name, std::string("Stew"));
    QVERIFY(p.ctx->state().recipeToShow.book.empty());

    // A day without a suggestion opens nothing either.
    p.ctx->close(window::Visa);
    // Sunday as light with Egg ticked: Salad has no "Egg", so no suggestion, and its label
    // dagens(7) opens nothing.
    QTest::mouseClick(Label(w, "klick(6)"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(w, "Option1"), Qt::LeftButton);
    auto* list = Child<QListWidget>(w, "List1");
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    Click(w, "Command5");
    QCOMPARE(Dish(w, 6), QStringLiteral("(No suggestion)"));
    QTest::mouseClick(Label(w, "dagens(7)"), Qt::LeftButton);
    QVERIFY(p.ctx->find<Visa>() == nullptr);
}

void TestPlanningWindows::helpAndKeys()
{
    Planning p;
    frmMenu* w = p.menu();
    // Esc on the menu opens help/menu.html through the desktop instead of closing the window.
    QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(p.d.opened.size(), 1);
    QVERIFY(p.d.opened.first().toLocalFile().endsWith(QStringLiteral("help/menu.html")));
    // Command6 opens the same help again and leaves the window open; Command2 closes it, which
    // takes effect through the event loop.
    Click(w, "Command6");
    QCOMPARE(p.d.opened.size(), 2);
    QVERIFY(p.ctx->find<frmMenu>() == w);
    Click(w, "Command2");
    QTRY_VERIFY(p.ctx->find<frmMenu>() == nullptr);
}

void TestPlanningWindows::menuWithoutItsCookbook()
{
    Planning p;
    // The search reads the cookbook named by currentFile. A missing one is reported by name, the
    // day keeps its placeholder, and no file is created.
    p.ctx->state().currentFile = "GONE.TXT";
    frmMenu* w = p.menu();
    Click(w, "Command5");
    QCOMPARE(p.d.last().kind, QStringLiteral("message"));
    QVERIFY(p.d.last().text.contains(QStringLiteral("GONE.TXT")));
    QCOMPARE(Dish(w, 0), QStringLiteral("(Nothing yet)"));
    QVERIFY(!p.pf.exists("GONE.TXT"));
}

void TestPlanningWindows::menuReportToPdf()
{
    Planning p;
    // Monday casual at r = 0 gives Stew and Wednesday light gives Salad, so the other five days
    // print "(Nothing yet)".
    frmMenu* w = p.menu(0);
    Click(w, "Command5");
    QTest::mouseClick(Label(w, "klick(2)"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(w, "Option1"), Qt::LeftButton);
    Click(w, "Command5");
    const QString pdf = p.printTo(QStringLiteral("menu.pdf"));
    Click(w, "Command1");
    // Exactly one dialog, the printer dialog, whose text is the report's title.
    QCOMPARE(p.shownKinds(), (QStringList{"printer"}));
    QCOMPARE(p.d.shown.last().text, QStringLiteral("Menu for the week"));
    const QStringList expected = {
        "Menu for the week",
        "Monday",
        "Stew",
        "Tuesday",
        "(Nothing yet)",
        "Wednesday",
        "Salad",
        "Thursday",
        "(Nothing yet)",
        "Friday",
        "(Nothing yet)",
        "Saturday",
        "(Nothing yet)",
        "Sunday",
        "(Nothing yet)",
        "Printed from 'Pottiva'",
        "Visit us at https://www.pottiva.example/",
    };
    // One page, read as the title, each day's name followed by its dish, then the two footer
    // lines.
    const auto pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first(), expected);
    // Each dish stands on its day's line, all of them in one column to the
    // right of the longest day name.
    const QList<test::PdfWord> words = PdfWords(pdf);
    // Returns a zero box when the word is missing, which the right > 0 check below catches.
    auto word = [&words](const QString& text) {
        for (const test::PdfWord& found : words) {
            if (found.text == text)
                return found;
        }
        return test::PdfWord{};
    };
    const test::PdfWord stew = word(QStringLiteral("Stew"));
    const test::PdfWord salad = word(QStringLiteral("Salad"));
    QVERIFY(stew.right > 0 && salad.right > 0);
    // Dish left edges agree within 0.5 pt and lie right of Wednesday's right edge. Bottoms within
    // 2 pt of the day's bottom put each dish on its day's line.
    QVERIFY(stew.left > word(QStringLiteral("Wednesday")).right);
    QVERIFY(qAbs(stew.left - salad.left) < 0.5);
    QVERIFY(qAbs(stew.bottom - word(QStringLiteral("Monday")).bottom) < 2);
    QVERIFY(qAbs(salad.bottom - word(QStringLiteral("Wednesday")).bottom) < 2);
    // The plan is still there after printing.
    QCOMPARE(Dish(w, 0), QStringLiteral("Stew"));
}

void TestPlanningWindows::menuReportCancelled()
{
    Planning p;
    frmMenu* w = p.menu();
    // printerOutput is set so that any print would leave menu.pdf. The first dialog is cancelled;
    // the second chooses Preview, and the preview is then cancelled.
    p.d.printerOutput = p.pf.qpath(QStringLiteral("menu.pdf"));
    p.d.printerAnswers << false;
    Click(w, "Command1");
    p.d.printerAnswers << Desktop::PrintChoice::Preview;
    p.d.previewAnswers << false;
    Click(w, "Command1");
    // Quietly, and nothing printed.
    QCOMPARE(p.shownKinds(), (QStringList{"printer", "printer", "preview"}));
    QVERIFY(!p.pf.exists("menu.pdf"));
}

void TestPlanningWindows::printWindowTakesTheViewsRecipe()
{
    Planning p;
    // The print window takes the view's recipe and the view's cookbook, BOOK.TXT, with option2
    // (the whole recipe) checked rather than option1's grocery list.
    SkrivUt* w = p.printFromView("Pie");
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Print"));
    QCOMPARE(w->recipe().name, std::string("Pie"));
    QCOMPARE(w->recipe().book, std::string("BOOK.TXT"));
    QVERIFY(Child<QRadioButton>(w, "option2")->isChecked());
    QVERIFY(!Child<QRadioButton>(w, "option1")->isChecked());
    QVERIFY(Child<QPushButton>(w, "Command1")->isDefault());
    QTRY_COMPARE(QApplication::focusWidget(), Child<QWidget>(w, "option2"));

    // The view moves on and the open cookbook changes: the window keeps its
    // recipe and its cookbook until the view's "Print" hands over another.
    Visa* view = p.ctx->find<Visa>();
    // Command7 moves the view on from Pie to Roast, the next record in kBook.
    Click(view, "Command7");
    QCOMPARE(Child<QLabel>(view, "Label1")->text(), QStringLiteral("Roast"));
    p.pf.write("OTHER.TXT", Rec("Pie", "5", "Desserts", {"other pie"}));
    p.ctx->state().currentFile = "OTHER.TXT";
    const QString pdf = p.printTo(QStringLiteral("pie.pdf"));
    // Return prints through the default Command1. The PDF is BOOK.TXT's Pie (35 min), not the Pie
    // in OTHER.TXT, now the open cookbook.
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(p.ctx->find<SkrivUt>() == nullptr);
    const QStringList lines = PdfLines(pdf);
    QVERIFY(lines.contains(QStringLiteral("Time to cook: 35 min")));
    QVERIFY(!lines.contains(QStringLiteral("other pie")));

    // Open again from the view, now on Roast; pressing "Print" once more on
    // another recipe hands that one to the open window.
    p.PressTool(view, "Print");
    w = p.ctx->find<SkrivUt>();
    QCOMPARE(w->recipe().name, std::string("Roast"));
    QCOMPARE(w->recipe().book, std::string("BOOK.TXT"));
    // Command8 takes the view back to Pie. A second "Print" hands Pie to the window already open
    // instead of opening another.
    Click(view, "Command8");
    p.PressTool(view, "Print");
    QCOMPARE(p.ctx->find<SkrivUt>(), w);
    QCOMPARE(w->recipe().name, std::string("Pie"));
}

void TestPlanningWindows::recipeToPdf()
{
    // 108 characters with a space at 107; exactly 107; 300 without a space
    // (107, 107 and 86); and a line broken at the last space within 107,
    // with no word split and no stub line.
    const std::string at107 = Words(106) + " x";
    // at107 is 108 characters: Words(106), a space at index 106, then "x". The 107-character limit
    // therefore wraps only "x".
    const std::string exact = Words(107);
    // Having no space, solid is cut hard at 107: 107 + 107 + 86 = 300.
    const std::string solid(300, 'i');
    // long1 is 130 + 14 = 144 characters. It must break after its last space at or before index
    // 107.
    const std::string long1 = Words(130) + " and serve hot";
    // The last word crosses character 107 and no space follows it.
    const std::string minutes = "Bake for " + Words(88) + " 10 minutes";
    // minutes, built above, is 9 + 88 + 11 = 108 characters, with "minutes" at indices 101 to 107,
    // so the break falls before that word. Names and ingredients are Latin-1 bytes.
    Planning p(Rec("Fl\xE4skpannkaka", "45", "Hot dish", {"3 eggs", "6 dl mj\xF6lk", "", "2 dl vetemj\xF6l"},
                   {"Whisk the eggs.", at107, exact, "", solid, long1, minutes}));
    SkrivUt* w = p.printFromView("Fl\xE4skpannkaka");
    const QString pdf = p.printTo(QStringLiteral("recipe.pdf"));
    Click(w, "Command1");
    QTRY_VERIFY(p.ctx->find<SkrivUt>() == nullptr);
    QCOMPARE(p.shownKinds(), (QStringList{"printer"}));
    // The printer dialog shows the recipe name decoded from Latin-1.
    QCOMPARE(p.d.shown.last().text, QStringLiteral("Fl\u00e4skpannkaka"));

    // rfind gives the last space at or before index 107; +1 keeps that space on the first line,
    // where Read trims it.
    const std::size_t breakAt = long1.rfind(' ', 107) + 1;
    // The record's empty ingredient and method lines leave nothing here, since PdfPages drops
    // empty lines in any case.
    const QStringList expected = {
        "Fl\u00e4skpannkaka",
        "(Serves 4)",
        "Time to cook: 45 min",
        "Ingredients:",
        "3 eggs",
        "6 dl mj\u00f6lk",
        "2 dl vetemj\u00f6l",
        "Att g\u00f6ra:",
        "Whisk the eggs.",
        Read(at107.substr(0, 107)),
        "x",
        Read(exact),
        QString::fromStdString(solid.substr(0, 107)),
        QString::fromStdString(solid.substr(107, 107)),
        QString::fromStdString(solid.substr(214)),
        Read(long1.substr(0, breakAt)),
        Read(long1.substr(breakAt)),
        Read(minutes.substr(0, minutes.size() - 7)),
        "minutes",
    };
    const auto pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first(), expected);
}

void TestPlanningWindows::groceryListToPdf()
{
    Planning p;
    SkrivUt* w = p.printFromView("K\xF6ttbullar");
    QTest::mouseClick(Child<QRadioButton>(w, "option1"), Qt::LeftButton);
    const QString pdf = p.printTo(QStringLiteral("grocery.pdf"));
    Click(w, "Command1");
    QTRY_VERIFY(p.ctx->find<SkrivUt>() == nullptr);
    // The grocery list is a title, the recipe name and its ingredients, with no servings, time or
    // method.
    QCOMPARE(PdfLines(pdf), (QStringList{"Grocery list", "K\u00f6ttbullar", "3 msk mj\u00f6lkpulver", "500 g mince"}));
}

void TestPlanningWindows::recipeOfThreePages()
{
    std::vector<std::string> method;
    QStringList expected = {"Long stew",    "(Serves 4)", "Time to cook: 300 min",
                            "Ingredients:", "1 onion",    "Att g\u00f6ra:"};
    // Each step is "Step i: " plus 40 to 89 characters, at most 10 + 89 = 99. That is under the
    // 107 wrap, so each step prints as exactly one line.
    for (int i = 1; i <= 140; ++i) {
        method.push_back("Step " + std::to_string(i) + ": " + Words(40 + i % 50));
        expected.append(Read(method.back()));
    }
    Planning p(Rec("Long stew", "300", "Hot dish", {"1 onion"}, method));
    SkrivUt* w = p.printFromView("Long stew");
    const QString pdf = p.printTo(QStringLiteral("long.pdf"));
    Click(w, "Command1");
    QTRY_VERIFY(p.ctx->find<SkrivUt>() == nullptr);
    const auto pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    QStringList all;
    for (const QStringList& page : pages) {
        // Every page carries more than ten lines, so the text is split across all three pages.
        QVERIFY(page.size() > 10);
        all += page;
    }
    // Each page goes on where the one before stopped: no line lost, cut or
    // printed twice.
    QCOMPARE(all, expected);
    // The headings are printed once on page 1; page 2 opens straight with a step.
    QVERIFY(pages[1].first().startsWith(QStringLiteral("Step ")));
    QCOMPARE(pages[2].last(), expected.last());
}

void TestPlanningWindows::printWindowCancelAndFailures()
{
    Planning p;
    SkrivUt* w = p.printFromView("Pie");
    // A cancelled printer dialog or preview leaves the window open.
    p.d.printerAnswers << false;
    Click(w, "Command1");
    p.d.printerAnswers << Desktop::PrintChoice::Preview;
    p.d.previewAnswers << false;
    Click(w, "Command1");
    QCOMPARE(p.shownKinds(), (QStringList{"printer", "printer", "preview"}));
    QVERIFY(p.ctx->find<SkrivUt>() == w);

    // A file that cannot be written is reported, and the window stays.
    p.printTo(QStringLiteral("no/such/folder/out.pdf"));
    Click(w, "Command1");
    QCOMPARE(p.d.last().kind, QStringLiteral("message"));
    QVERIFY(p.d.last().text.startsWith(QStringLiteral("Nothing was printed")));
    QVERIFY(p.ctx->find<SkrivUt>() == w);

    // The recipe went from the cookbook meanwhile: said, and nothing printed.
    p.pf.write("BOOK.TXT", Rec("Stew", "40", "Hot dish"));
    // BOOK.TXT is read again at print time. Without Pie the window reports it, and only that
    // message is added: no printer dialog comes up.
    const auto before = p.d.shown.size();
    Click(w, "Command1");
    QCOMPARE(p.d.shown.size(), before + 1);
    QCOMPARE(p.d.last().text, QStringLiteral("There is no recipe \"Pie\" in \"BOOK.TXT\"."));

    // "Cancel" and Esc close without printing (the recipe back in the
    // cookbook, which the view shows again).
    p.pf.write("BOOK.TXT", kBook);
    // With kBook back, the view can show Pie again. Cancel and Esc both close the window without
    // adding to shown.
    Click(w, "Command2");
    QTRY_VERIFY(p.ctx->find<SkrivUt>() == nullptr);
    p.PressTool(p.ctx->find<Visa>(), "Print");
    w = p.ctx->find<SkrivUt>();
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(p.ctx->find<SkrivUt>() == nullptr);
    QCOMPARE(p.d.shown.size(), before + 1);
}

// The real printer dialog: its "Print", pressed once, writes the PDF, from
// the print window as from the weekly menu; nothing more comes up.
void TestPlanningWindows::onePressOfPrintPrints()
{
    Planning p;
    QtDesktop real;
    // Printing goes through a real QtDesktop while d still records each dialog that comes up.
    p.d.printing = &real;
    // A preview on the way would be a step of printing: noted and closed.
    bool previewed = false;
    // Any preview dialog shown during the test is noted and rejected, so previewed stays false
    // only if none came up.
    const QPointer<QTimer> trap = test::WhenShown<QPrintPreviewDialog>([&previewed](QPrintPreviewDialog* preview) {
        previewed = true;
        preview->reject();
    });

    SkrivUt* w = p.printFromView("Pie");
    const QString recipe = p.pf.qpath(QStringLiteral("pie recipe.pdf"));
    bool pressed = false;
    // pressed must come back true, proving that the dialog's own "Print" was pressed for this
    // file.
    test::PrintToFileWith(recipe, QStringLiteral("Print"), &pressed);
    Click(w, "Command1");
    QVERIFY(pressed);
    QTRY_VERIFY(p.ctx->find<SkrivUt>() == nullptr);
    const QStringList lines = PdfLines(recipe);
    QVERIFY2(lines.contains(QStringLiteral("Time to cook: 35 min")), qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY(lines.contains(QStringLiteral("Bake it.")));

    frmMenu* m = p.menu(0);
    Click(m, "Command5");
    const QString menu = p.pf.qpath(QStringLiteral("week.pdf"));
    test::PrintToFileWith(menu, QStringLiteral("Print"), &pressed);
    Click(m, "Command1");
    QVERIFY(pressed);
    QVERIFY(PdfLines(menu).contains(QStringLiteral("Menu for the week")));
    QCOMPARE(p.shownKinds(), (QStringList{"printer", "printer"}));
    QVERIFY(!previewed);
    // No message box is left up. The trap timer is deleted here so it cannot act after this test.
    QVERIFY(!real.boxUp());
    delete trap.data();
}

// "Print preview" in the printer dialog shows the pages; closed with Esc it
// prints nothing and says nothing, and the print window stays for another
// try; its own print button prints.
void TestPlanningWindows::previewIsAChoiceOfItsOwn()
{
    Planning p;
    QtDesktop real;
    p.d.printing = &real;
    SkrivUt* w = p.printFromView("Pie");
    QTest::mouseClick(Child<QRadioButton>(w, "option1"), Qt::LeftButton);
    const QString pdf = p.pf.qpath(QStringLiteral("looked.pdf"));

    bool shown = false;
    // The first round takes "Print preview" and closes the preview unaccepted: no file, the window
    // stays, and shown records printer then preview.
    test::PrintToFileWith(pdf, QStringLiteral("Print preview"));
    test::AnswerPreview(false, &shown);
    Click(w, "Command1");
    QVERIFY(shown);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(p.shownKinds(), (QStringList{"printer", "preview"}));
    QCOMPARE(p.ctx->find<SkrivUt>(), w);

    // The second round accepts the preview, which prints the grocery list, since option1 was
    // clicked above, and closes the window.
    test::PrintToFileWith(pdf, QStringLiteral("Print preview"));
    test::AnswerPreview(true, &shown);
    Click(w, "Command1");
    QVERIFY(shown);
    QTRY_VERIFY(p.ctx->find<SkrivUt>() == nullptr);
    QCOMPARE(PdfLines(pdf), (QStringList{"Grocery list", "Pie", "1 onion", "2 dl water"}));
}

// A day's dish deleted by another program: the day takes the next of its
// dishes, and the deleted one is said so rather than opened.
void TestPlanningWindows::menuFollowsTheCookbook()
{
    Planning p;
    frmMenu* w = p.menu(0);
    Click(w, "Command5");
    QCOMPARE(Dish(w, 0), QStringLiteral("Stew"));
    // The new cookbook drops Stew, so Monday's stored dish no longer exists.
    p.pf.write("BOOK.TXT",
               Rec("K\xF6ttbullar", "30", "Hot dish") + Rec("Pie", "35", "Hot dish") + Rec("Roast", "120", "Hot dish"));
    // The click reports the loss and opens no view. The day moves to the next remaining candidate,
    // Köttbullar, and its candidates lose Stew; Roast was never one, at 120 min.
    QTest::mouseClick(Label(w, "dagens(1)"), Qt::LeftButton);
    QCOMPARE(p.d.last().text, QStringLiteral("The recipe \"Stew\" is no longer in the cookbook BOOK.TXT."));
    QVERIFY(p.ctx->find<Visa>() == nullptr);
    QCOMPARE(Dish(w, 0), QStringLiteral("K\u00f6ttbullar"));
    QCOMPARE(w->candidates(0), (std::vector<std::string>{"K\xF6ttbullar", "Pie"}));
}

// QTEST_MAIN creates the application and runs every slot of TestPlanningWindows.
QTEST_MAIN(TestPlanningWindows)
#include "test_planning_windows.moc"
