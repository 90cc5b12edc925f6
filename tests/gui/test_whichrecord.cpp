// One name held three times in the open cookbook and once in another: every
// action a person takes from a window acts on the record that window shows
// or that its list matched, never on the first record of the name and never
// on a record of another cookbook.

#include <QComboBox>
#include <QDrag>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "app/appcontext.h"
#include "app/windows.h"
#include "browse/recept.h"
#include "browse/visa.h"
#include "data/recipebook.h"
#include "find/kylen.h"
#include "find/sok.h"
#include "planning/frmmenu.h"
#include "planning/pdftext.h"
#include "planning/skrivut.h"
#include "sharing/frmupload.h"
#include "support/ftpserver.h"
#include "support/records.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Click;

namespace {

const Recipe kFirst{"Soup", "1", "20", {"1 l water", "1 tsk salt"}, {"Soup number one."}, "Soups"};
const Recipe kSecond{"Soup", "2", "30", {"2 l water", "1 leek"}, {"Soup number two."}, "Hot dish"};
const Recipe kThird{"Soup", "3", "45", {"3 l water", "1 carrot"}, {"Soup number three."}, "Hot dish"};
const Recipe kOther{"Soup", "9", "15", {"9 l water"}, {"Soup of the other book."}, "Hot dish"};

// The records as an exchange file holds one: its lines, no trailing tag.
std::string Sent(const Recipe& r)
{
    return test::Rec(r);
}

struct Kitchen : test::WindowFixture {
    test::TestFtpServer server;

    Kitchen()
    {
        pf.write("bocker.txt", "Mine\r\nBOOK.TXT\r\nOther\r\nOTHER.TXT\r\n");
        pf.write("BOOK.TXT", test::Rec(Recipe{"Apple", "4", "10", {"1 apple"}, {"Eat."}, "Desserts"})
                                 + test::Rec(kFirst) + test::Rec(kSecond) + test::Rec(kThird));
        pf.write("OTHER.TXT", test::Rec(kOther));
        pf.write("typer.txt", "Hot dish\r\nSoups\r\nDesserts\r\n");
        pf.write("sok.txt", "water\r\nsalt\r\nleek\r\ncarrot\r\napple\r\n");
        pf.write("settings.ini", "ftp_host=127.0.0.1\r\nftp_port=" + std::to_string(server.port())
                                     + "\r\nftp_user=" + server.user()
                                     + "\r\nftp_password=" + std::string(test::TestFtpServer::kPassword) + "\r\n");
        RegisterWindows(*ctx);
    }

    // What the recipe view shows as its method.
    QString shownMethod()
    {
        Visa* view = ctx->find<Visa>();
        return view != nullptr ? view->shownTexts().method.trimmed() : QString();
    }

    // The one exchange file that reached the server's upload folder, taken
    // away so the next upload is seen alone.
    std::string takeUpload()
    {
        std::string found;
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(server / "pottiva/upload")) {
            if (e.path().filename() == ".gitkeep")
                continue;
            ++files;
            found = server.read("pottiva/upload/" + e.path().filename().string());
            std::filesystem::remove(e.path());
        }
        return files == 1 ? found : std::string("files: ") + std::to_string(files);
    }

    // Prints through the printer dialog into a PDF file of the folder.
    QStringList printPdf(SkrivUt* w, bool grocery, const QString& name)
    {
        d.printerAnswers << true;
        d.printerOutput = pf.qpath(name);
        QTest::mouseClick(Child<QRadioButton>(w, grocery ? "option1" : "option2"), Qt::LeftButton);
        Click(w, "Command1");
        if (!QTest::qWaitFor([&] { return pf.exists(name.toStdString()); }, 10000))
            return {};
        return test::PdfLines(d.printerOutput);
    }
};

void PressTool(QWidget* view, const char* caption)
{
    for (QToolButton* b : view->findChildren<QToolButton*>()) {
        if (b->text() == QString::fromLatin1(caption)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    QFAIL(caption);
}

void ClickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// A row clicked and ticked with the space bar, as a person ticks it.
void Tick(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(found.first()->checkState(), Qt::Checked);
}

// Picks an entry of a drop-down list with the arrow keys.
void Choose(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), text);
}

}  // namespace

class TestWhichRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::FailOnUnknownWindows(); }
    void printingTakesTheShownRecord();
    void uploadSendsTheShownRecordFromItsOwnBook();
    void searchAndFridgeOpenTheRecordThatMatched();
    void weeklyMenuOpensTheDishItDrew();
};

void TestWhichRecord::printingTakesTheShownRecord()
{
    Kitchen k;
    // The list opens the second "Soup": the view shows it, and Print prints it.
    k.ctx->state().recipeToShow = RecipeRef{"BOOK.TXT", "Soup", 1};
    Visa* view = Visa::open(*k.ctx);
    QVERIFY(view != nullptr);
    QCOMPARE(k.shownMethod(), QStringLiteral("Soup number two."));
    PressTool(view, "Print");
    QStringList printed = k.printPdf(k.ctx->find<SkrivUt>(), false, QStringLiteral("second.pdf"));
    QVERIFY2(printed.contains(QStringLiteral("Soup number two.")), qPrintable(printed.join('|')));
    QVERIFY(!printed.contains(QStringLiteral("Soup number one.")));

    // A step on with ">" to the third; its grocery list holds its own lines.
    Click(view, "Command7");
    QCOMPARE(k.shownMethod(), QStringLiteral("Soup number three."));
    PressTool(view, "Print");
    printed = k.printPdf(k.ctx->find<SkrivUt>(), true, QStringLiteral("third.pdf"));
    QVERIFY2(printed.contains(QStringLiteral("3 l water")), qPrintable(printed.join('|')));
    QVERIFY(!printed.contains(QStringLiteral("1 l water")) && !printed.contains(QStringLiteral("2 l water")));
}

void TestWhichRecord::uploadSendsTheShownRecordFromItsOwnBook()
{
    Kitchen k;
    // The view shows the other cookbook's "Soup" while BOOK.TXT is open.
    k.ctx->state().recipeToShow = RecipeRef{"OTHER.TXT", "Soup", 0};
    Visa* view = Visa::open(*k.ctx);
    QVERIFY(view != nullptr);
    PressTool(view, "Upload");
    QTRY_VERIFY_WITH_TIMEOUT(k.ctx->find<frmUpload>() == nullptr, 10000);
    QCOMPARE(k.takeUpload(), Sent(kOther));

    // The third "Soup" shown: Upload sends it.
    k.ctx->state().recipeToShow = RecipeRef{"BOOK.TXT", "Soup", 2};
    view = Visa::open(*k.ctx);
    PressTool(view, "Upload");
    QTRY_VERIFY_WITH_TIMEOUT(k.ctx->find<frmUpload>() == nullptr, 10000);
    QCOMPARE(k.takeUpload(), Sent(kThird));
    k.ctx->close(window::Visa);

    // In the recipe list, the second "Soup" dragged onto "Upload".
    auto* list = k.ctx->show<recept>();
    QVERIFY(list != nullptr);
    int second = -1;
    for (int i = 1, soups = 0; i <= list->recipeLabelCount(); ++i) {
        if (list->recipeLabel(i) != nullptr && list->recipeLabel(i)->text() == QStringLiteral("Soup") && soups++ == 1)
            second = i;
    }
    QVERIFY(second > 0);
    QByteArray payload;
    list->setDragRunner([&payload](QDrag& drag) { payload = drag.mimeData()->data(recept::dragFormat()); });
    QLabel* label = list->recipeLabel(second);
    QTest::mousePress(label, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !payload.isEmpty(); }, 3000));
    QTest::mouseRelease(label, Qt::LeftButton);
    QWidget* upload = Child<QWidget>(list, "Command6");
    QMimeData mime;
    mime.setData(recept::dragFormat(), payload);
    const QPoint at = upload->mapTo(list, upload->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &move);
    QDropEvent dropped(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &dropped);
    QTRY_VERIFY_WITH_TIMEOUT(k.ctx->find<frmUpload>() != nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(k.ctx->find<frmUpload>() == nullptr, 10000);
    QCOMPARE(k.takeUpload(), Sent(kSecond));
}

void TestWhichRecord::searchAndFridgeOpenTheRecordThatMatched()
{
    Kitchen k;
    // Only the second "Soup" holds a leek.
    auto* search = k.ctx->show<Sok>();
    Choose(Child<QComboBox>(search, "combo1"), QStringLiteral("Hot dish"));
    Tick(Child<QListWidget>(search, "List2"), QStringLiteral("leek"));
    Click(search, "Command2");
    auto* hits = Child<QListWidget>(search, "List1");
    QCOMPARE(hits->count(), 1);
    ClickRow(hits, 0);
    Click(search, "Command1");
    QCOMPARE(k.shownMethod(), QStringLiteral("Soup number two."));
    k.ctx->close(window::Visa);
    k.ctx->close(window::Sok);

    // Water and a carrot at home: only the third "Soup" can be cooked.
    auto* fridge = k.ctx->show<kylen>();
    Tick(Child<QListWidget>(fridge, "List1"), QStringLiteral("water"));
    Tick(Child<QListWidget>(fridge, "List1"), QStringLiteral("carrot"));
    Click(fridge, "Command3");
    QTRY_VERIFY_WITH_TIMEOUT(!fridge->searching(), 10000);
    auto* results = Child<QListWidget>(fridge, "List3");
    QCOMPARE(results->count(), 1);
    ClickRow(results, 0);
    Click(fridge, "Command9");
    QCOMPARE(k.shownMethod(), QStringLiteral("Soup number three."));
}

void TestWhichRecord::weeklyMenuOpensTheDishItDrew()
{
    // A casual dinner is a hot dish: the first "Soup" (a soup) is never
    // drawn, and the draw picks the second or the third.
    const struct {
        double draw;
        const char* method;
    } cases[] = {{0.0, "Soup number two."}, {0.9, "Soup number three."}};
    for (const auto& c : cases) {
        Kitchen k;
        k.ctx->open(window::frmMenu);
        auto* menu = k.ctx->find<frmMenu>();
        const double r = c.draw;
        menu->useDraw([r] { return r; });
        Click(menu, "Command5");
        QCOMPARE(menu->suggestion(0), std::string("Soup"));
        QTest::mouseClick(Child<QLabel>(menu, "dagens(1)"), Qt::LeftButton);
        QCOMPARE(k.shownMethod(), QString::fromLatin1(c.method));
    }
}

QTEST_MAIN(TestWhichRecord)
#include "test_whichrecord.moc"
