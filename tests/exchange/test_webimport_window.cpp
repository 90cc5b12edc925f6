// "Import from web page...": the menu by keyboard, the scripted desktop's
// input box and file dialog, and the wait window in front of a real web
// server on 127.0.0.1 (a fetch that takes its time, and a cancel).
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/huvud.h"
#include "data/recipebook.h"
#include "exchange/webimport.h"
#include "exchange/webrecipe.h"
#include "fixtures.h"
#include "support/httpserver.h"
#include "support/trickleserver.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::Child;
using test::Fixture;
using test::ProgramFolder;
using test::ScriptedDesktop;
using test::WindowFixture;

namespace {

// A program folder with one empty cookbook, the exchange windows and the
// recipe list they refresh.
struct WebFixture : WindowFixture {
    WebFixture() : WindowFixture(false, "BOOK.TXT")
    {
        pf.write("bocker.txt", "Standard\r\nBOOK.TXT\r\n");
        pf.write("BOOK.TXT", "");
        pf.write("typer.txt", "Imported\r\nDesserts\r\n");
        RegisterExchangeWindows(*ctx);
        RegisterBrowseWindows(*ctx);
        standIn(window::frmAdd);
    }
};

}  // namespace

class TestWebImportWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::FailOnUnknownWindows(); }

    void menuByKeyboardImportsAnAddress();
    void savedPageThroughTheFileDialog();
    void theWindowAnswersWhileThePageComesAndCancels();
    void whatGoesWrongIsShown();
};

void TestWebImportWindow::menuByKeyboardImportsAnAddress()
{
    test::TestHttpServer server;
    server.write("pie.html", Fixture("web/jsonld-sections.html"));
    ProgramFolder pf;
    pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
    pf.write("pottiva.ini", "STANDARD.TXT\r\n0\r\n");
    const std::string before = pf.read("STANDARD.TXT");
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QCOMPARE(frame.action(QStringLiteral("mnuWebPage"))->text(), QStringLiteral("Import from &web page..."));

    // Alt+C opens "&Cookbook", W its "Import from &web page...".
    d.inputs.enqueue(QString::fromStdString(server.url("redirect/1/pie.html")));
    QTest::keyClick(&frame, Qt::Key_C, Qt::AltModifier);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuCookbook"));
    QTest::keyClick(menu, Qt::Key_W);

    QTRY_COMPARE(d.last().kind, QStringLiteral("message"));
    QCOMPARE(d.shown.first().kind, QStringLiteral("input"));
    QCOMPARE(d.shown.first().title, QStringLiteral("Import from web page"));
    QCOMPARE(d.last().text, QStringLiteral("1 recipe imported: \"Apple pie\"."));
    QCOMPARE(d.last().title, QStringLiteral("Ok"));
    QCOMPARE(d.shown.size(), 2);
    auto pie = ReadRecipe(pf.path(), "STANDARD.TXT", "Apple pie");
    QVERIFY(pie.ok());
    QCOMPARE(pie->method.back(), server.url("redirect/1/pie.html"));
    QCOMPARE(pf.read("STANDARD.TXT").substr(0, before.size()), before);
    QTRY_VERIFY(frame.context().window(QStringLiteral("WebImport")) == nullptr);
    QVERIFY(frame.context().cookbookMenuEnabled());

    // The same address again: the cookbook holds the recipe, which is
    // skipped, and the message says so.
    const std::string once = pf.read("STANDARD.TXT");
    d.shown.clear();
    d.inputs.enqueue(QString::fromStdString(server.url("redirect/1/pie.html")));
    // The closed menu is still the offscreen platform's active window.
    QApplication::setActiveWindow(&frame);
    QTest::keyClick(&frame, Qt::Key_C, Qt::AltModifier);
    menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QTest::keyClick(menu, Qt::Key_W);
    QTRY_COMPARE(d.last().kind, QStringLiteral("message"));
    QCOMPARE(d.last().text,
             QStringLiteral("0 recipes imported. 1 recipe already in the cookbook was skipped: \"Apple pie\"."));
    QCOMPARE(d.last().title, QStringLiteral("Ok"));
    QCOMPARE(d.shown.size(), 2);
    QCOMPARE(pf.read("STANDARD.TXT"), once);
    QTRY_VERIFY(frame.context().window(QStringLiteral("WebImport")) == nullptr);
    QVERIFY(frame.context().cookbookMenuEnabled());
}

void TestWebImportWindow::savedPageThroughTheFileDialog()
{
    WebFixture x;
    x.pf.write("saved page.html", Fixture("web/microdata.html"));
    // An empty answer asks for the file; the recipe list open meanwhile is
    // built anew.
    QVERIFY(x.ctx->open(window::recept));
    QPointer<QWidget> list = x.ctx->window(QStringLiteral("recept"));
    x.d.inputs.enqueue(QString());
    x.d.files.enqueue(x.pf.qpath(QStringLiteral("saved page.html")));
    QVERIFY(x.ctx->open(window::WebImport));
    QCOMPARE(x.d.shown.size(), 2);
    QCOMPARE(x.d.shown[1].kind, QStringLiteral("openFile"));
    QCOMPARE(x.d.shown[1].title, QStringLiteral("Import from web page"));
    QCOMPARE(x.d.shown[1].text, QStringLiteral("Web pages (*.htm *.html *.json *.jsonld);;All files (*.*)"));
    QTRY_COMPARE(x.d.last().kind, QStringLiteral("message"));
    QCOMPARE(x.d.last().text, QStringLiteral("1 recipe imported: \"Grandma's meatballs\"."));
    auto read = ReadWebRecipe(Fixture("web/microdata.html"), {}, {"Imported", "Desserts"});
    QVERIFY(read.ok());
    QCOMPARE(x.pf.read("BOOK.TXT"), "[NAMN]\r\n" + book::RecordBodyBytes(read->recipe));
    QTRY_VERIFY(list.isNull());
    QVERIFY(x.ctx->window(QStringLiteral("recept")) != nullptr);
    // The folder has no vocabulary: the recipe's ingredients are offered.
    QCOMPARE(x.opened, QStringList{QStringLiteral("frmAdd")});
    QCOMPARE(x.ctx->state().ingredientsToOffer, (std::vector<std::string>{"meat", "egg", "pepper"}));

    // Cancelling the input box or the file dialog does nothing more.
    x.d.shown.clear();
    x.ctx->open(window::WebImport);
    x.d.inputs.enqueue(QString());
    x.ctx->open(window::WebImport);
    QCOMPARE(x.d.shown.size(), 3);
    QVERIFY(x.ctx->find<gui::WebImport>() == nullptr);
}

void TestWebImportWindow::theWindowAnswersWhileThePageComesAndCancels()
{
    test::TricklingServer trickle;
    WebFixture x;
    const QString page = QString::fromStdString(trickle.url());
    x.d.inputs.enqueue(page);
    QVERIFY(x.ctx->open(window::WebImport));
    auto* w = x.ctx->find<gui::WebImport>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Import from web page"));
    QCOMPARE(Child<QLabel>(w, "Label1")->text(), QStringLiteral("Fetching \u201c%1\u201d...").arg(page));
    QVERIFY(!x.ctx->cookbookMenuEnabled());
    // A second start brings this one forward instead of asking again.
    QVERIFY(x.ctx->open(window::WebImport));
    QCOMPARE(x.d.shown.size(), 1);

    // The page has begun to come and the rest is held back; the window
    // keeps going meanwhile and takes the click on "Cancel", which stops
    // the transfer in the middle.
    auto* bar = Child<QProgressBar>(w, "ProgressBar1");
    QCOMPARE(bar->maximum(), 0);
    QTRY_VERIFY(trickle.started());
    QVERIFY(x.ctx->find<gui::WebImport>() != nullptr);
    QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
    QTRY_VERIFY(x.ctx->find<gui::WebImport>() == nullptr);
    QTRY_VERIFY(trickle.hungUp());
    QCOMPARE(x.d.shown.size(), 1);
    QCOMPARE(x.pf.read("BOOK.TXT"), std::string());
    QVERIFY(x.ctx->cookbookMenuEnabled());

    // Esc is "Cancel" too.
    test::TestHttpServer server;
    x.d.inputs.enqueue(QString::fromStdString(server.url("slow")));
    x.ctx->open(window::WebImport);
    w = x.ctx->find<gui::WebImport>();
    QVERIFY(w != nullptr);
    QTRY_VERIFY(QApplication::focusWidget() == Child<QPushButton>(w, "Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(x.ctx->find<gui::WebImport>() == nullptr);
    QCOMPARE(x.d.shown.size(), 2);
}

void TestWebImportWindow::whatGoesWrongIsShown()
{
    test::TestHttpServer server;
    server.write("story.html", "<html><body><p>No recipe here.</p></body></html>");
    WebFixture x;
    x.pf.write("huge.html", std::string(kWebPageMaxBytes + 1, ' '));
    struct Case {
        QString answer;
        QString says;
        Desktop::Icon icon;
    };
    const Case cases[] = {
        {QString::fromStdString(server.url("story.html")), QStringLiteral("The page holds no recipe"),
         Desktop::Icon::None},
        {QString::fromStdString(server.url("missing.html")), QStringLiteral("the server answered 404"),
         Desktop::Icon::Exclamation},
        {x.pf.qpath(QStringLiteral("huge.html")), QStringLiteral("larger than 10 MB"), Desktop::Icon::Exclamation},
        {x.pf.qpath(QStringLiteral("gone.html")), QStringLiteral("gone.html"), Desktop::Icon::Exclamation},
        {QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("is not a web address"), Desktop::Icon::Exclamation},
    };
    for (const Case& c : cases) {
        x.d.shown.clear();
        x.d.inputs.enqueue(c.answer);
        QVERIFY(x.ctx->open(window::WebImport));
        QTRY_COMPARE(x.d.last().kind, QStringLiteral("message"));
        QVERIFY2(x.d.last().text.contains(c.says), qPrintable(x.d.last().text));
        QCOMPARE(x.d.last().title, QStringLiteral("Error"));
        QCOMPARE(x.d.last().icon, c.icon);
        QTRY_VERIFY(x.ctx->find<gui::WebImport>() == nullptr);
        QCOMPARE(x.pf.read("BOOK.TXT"), std::string());
    }
}

QTEST_MAIN(TestWebImportWindow)
#include "test_webimport_window.moc"
