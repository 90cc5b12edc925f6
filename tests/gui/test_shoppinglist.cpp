// The week's shopping on one list: drawn in the weekly menu, opened with
// its "Shopping list", ticked off, trimmed, told what is at home, printed
// on the real printer dialog to a PDF and saved as a text file.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "app/qtdesktop.h"
#include "app/windows.h"
#include "browse/frmshopping.h"
#include "find/kylen.h"
#include "planning/frmmenu.h"
#include "planning/pdftext.h"
#include "support/realprinting.h"
#include "support/records.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;

namespace {

using test::Rec;

// Two casual dishes, Stew drawn first and Pie last, sharing milk and
// onions; each serves 4.
const std::string kBook =
    Rec("Stew", "40", "Hot dish", {"2 dl mj\xF6lk", "1 onion", "salt"})
    + Rec("Pie", "35", "Hot dish", {"For the dough:", "200 g flour", "3 dl Mj\xF6lk", "2 onions", "1 egg"})
    + Rec("Roast", "120", "Hot dish", {"1 kg beef"});

struct Shop : test::WindowFixture {
    Shop()
    {
        pf.write("BOOK.TXT", kBook);
        pf.write("sok.txt", "salt\r\nonion\r\nmj\xF6lk\r\nflour\r\negg\r\nbeef\r\n");
        RegisterWindows(*ctx);
    }

    // Draws `r` for the day clicked in the overview.
    void draw(frmMenu* menu, std::size_t day, double r, const char* option = "Option2")
    {
        menu->useDraw([r] { return r; });
        QTest::mouseClick(Child<QLabel>(menu, qPrintable(QStringLiteral("klick(%1)").arg(day))), Qt::LeftButton);
        QTest::mouseClick(Child<QRadioButton>(menu, option), Qt::LeftButton);
        Click(menu, "Command5");
    }
};

// A row clicked, then acted on with a key, as a person does.
void KeyOnRow(QListWidget* list, const QString& text, Qt::Key key)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QTest::keyClick(list, key);
}

}  // namespace

class TestShoppingList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::FailOnUnknownWindows(); }
    void theWeeksDishesOnOneList();
};

void TestShoppingList::theWeeksDishesOnOneList()
{
    Shop s;
    s.ctx->open(window::frmMenu);
    auto* menu = s.ctx->find<frmMenu>();
    QVERIFY(menu != nullptr);
    s.draw(menu, 0, 0);
    s.draw(menu, 1, 0.99);
    s.draw(menu, 2, 0, "Option1");  // nothing light: "(No suggestion)"
    QCOMPARE(menu->suggestion(0), std::string("Stew"));
    QCOMPARE(menu->suggestion(1), std::string("Pie"));
    QCOMPARE(menu->suggestion(2), std::string("(No suggestion)"));

    Click(menu, "Command3");
    auto* w = s.ctx->find<frmShopping>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Shopping list"));
    // Added up, in the fridge's order; the dough's heading left out.
    QCOMPARE(w->shownLines(), (QStringList{"1 egg", "200 g flour", "5 dl mj\u00f6lk", "3 onions", "salt"}));

    // The egg ticked off with the space bar, the flour removed with Delete.
    auto* lines = Child<QListWidget>(w, "List1");
    KeyOnRow(lines, QStringLiteral("1 egg"), Qt::Key_Space);
    QCOMPARE(lines->findItems(QStringLiteral("1 egg"), Qt::MatchExactly).first()->checkState(), Qt::Checked);
    QVERIFY(lines->findItems(QStringLiteral("1 egg"), Qt::MatchExactly).first()->font().strikeOut());
    KeyOnRow(lines, QStringLiteral("200 g flour"), Qt::Key_Delete);
    QCOMPARE(w->shownLines(), (QStringList{"1 egg", "5 dl mj\u00f6lk", "3 onions", "salt"}));

    // Salt is in the saved fridge.
    s.pf.write("home.kyl", "salt\r\n");
    s.d.files << s.pf.qpath(QStringLiteral("home.kyl"));
    Click(w, "Command2");
    QCOMPARE(s.d.last().kind, QStringLiteral("openFile"));
    QCOMPARE(s.d.last().title, QStringLiteral("\u00d6ppna tidigare kylsk\u00e5p"));
    QCOMPARE(s.d.last().text, QStringLiteral("Kylsk\u00e5p-filer (*.kyl);;Alla filer (*.*)"));
    QCOMPARE(w->shownLines(), (QStringList{"1 egg", "5 dl mj\u00f6lk", "3 onions"}));
    QCOMPARE(Child<QLabel>(w, "Label1")->text(), QStringLiteral("Left out, at home: salt"));

    // For 8: each dish twice; the tick and the removal stay.
    auto* servings = Child<QSpinBox>(w, "Text1");
    QTest::mouseClick(servings, Qt::LeftButton);
    QTest::keyClick(servings, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(servings, "8");
    QCOMPARE(servings->value(), 8);
    QCOMPARE(w->shownLines(), (QStringList{"2 egg", "10 dl mj\u00f6lk", "6 onions"}));
    QCOMPARE(lines->item(0)->checkState(), Qt::Checked);

    // The fridge window's ticks are taken off while it is open.
    QVERIFY(!Child<QPushButton>(w, "Command3")->isEnabled());
    auto* fridge = s.ctx->show<kylen>();
    auto* pantry = Child<QListWidget>(fridge, "List1");
    KeyOnRow(pantry, QStringLiteral("onion"), Qt::Key_Space);
    s.ctx->show<frmShopping>();
    QTRY_VERIFY(Child<QPushButton>(w, "Command3")->isEnabled());
    Click(w, "Command3");
    QCOMPARE(w->shownLines(), (QStringList{"2 egg", "10 dl mj\u00f6lk"}));
    QCOMPARE(Child<QLabel>(w, "Label1")->text(), QStringLiteral("Left out, at home: 6 onions; salt"));

    // Printed on the real printer dialog: the title and what is still to buy.
    QtDesktop real;
    s.d.printing = &real;
    const QString pdf = s.pf.qpath(QStringLiteral("shopping.pdf"));
    bool pressed = false;
    test::PrintToFileWith(pdf, QStringLiteral("Print"), &pressed);
    Click(w, "Command4");
    QVERIFY(pressed);
    const QList<QStringList> pages = test::PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first(),
             (QStringList{"Shopping list", "10 dl mj\u00f6lk", "Left out, at home:", "6 onions", "salt"}));

    // Saved as the program's files are: Windows-1252, CR LF.
    s.d.files << s.pf.qpath(QStringLiteral("list.txt"));
    Click(w, "Command5");
    QCOMPARE(s.d.offeredName, QStringLiteral("shopping.txt"));
    QCOMPARE(s.pf.read("list.txt"), std::string("10 dl mj\xF6lk\r\n\r\nLeft out, at home:\r\n6 onions\r\nsalt\r\n"));
}

QTEST_MAIN(TestShoppingList)
#include "test_shoppinglist.moc"
