/*
 * Tests the main frame, Huvud: its menus, the welcome screen, the help window, how it saves the
 * session on close, and what it does when the program quits while a box is open. Each test makes a
 * fresh ProgramFolder and builds a Huvud on it with a ScriptedDesktop. That desktop records every
 * box it shows, every URL it opens and every editor it runs, and answers questions from queues the
 * test fills beforehand. A few tests use the real QtDesktop instead, and a polling QTimer reaches
 * its modal boxes from inside their event loops. registerOpener swaps a window's opening for a
 * lambda that only records the window's name, so a click can be checked without the real window.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <cmath>

#include "app/helpwindow.h"
#include "app/huvud.h"
#include "app/om.h"
#include "app/qtdesktop.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/welcome.h"
#include "browse/recept.h"
#include "browse/visa.h"
#include "data/recipebook.h"
#include "support/programfolder.h"
#include "support/records.h"
#include "support/scripteddesktop.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::ProgramFolder;
using test::ScriptedDesktop;

// One test object whose private slots QtTest runs in the order they are declared. Each slot builds
// its own frame and folder, so no state carries over from one slot to the next.
class TestHuvud : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before every test function, so the unknown-window check is set up again
    // for each slot.
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void menusAndTheirState();
    void infoAboutDatabase();
    void openDatabaseAsksFirst();
    void helpAndHomePage();
    void helpAndPicturesFromTheInstalledCopy();
    void helpWithoutABrowser();
    void linksWithoutABrowser();
    void exitSequenceKeepsLineOneAndWritesTheTipsFlag();
    void missingOrShortSessionFile();
    void missingCatalogueIsExplained();
    void cookbookMenuFollowsTheWindows();
    void welcomeStaysBehindOtherWindows();
    void aboutExistsOnce();
    void welcomeAreasAndTheirPlaces();
    void welcomeFollowsTheFrameSize();
    void hoverBoxUnrollsInSteps();
    void hoverBoxMovesBetweenButtons();
    void pointerOverTheWelcomeScreen();
    void welcomeWithTheKeyboardAndAScreenReader();
    void wholeRoadByKeyboard();
    void closingWhileABoxIsUp();
    void openDatabaseTakesTheEditorOfNow();
    void quittingAsksForTypedWork();
};

// Checks the static setup of a fresh frame: which top-level menus are visible, and the text,
// shortcut and enabled state of each named action.
void TestHuvud::menusAndTheirState()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Pottiva 99"));

    QStringList visible;
    for (QAction* a : frame.menuBar()->actions()) {
        if (a->isVisible())
            visible << a->text();
    }
    // Only visible top-level menus are collected. The context's filter menu exists but has to stay
    // hidden, which the next line checks separately.
    QCOMPARE(visible, (QStringList{"&File", "&Cookbook", "&Window", "&?"}));
    QVERIFY(!frame.context().filterMenu()->menuAction()->isVisible());

    struct Item {
        const char* name;
        const char* text;
        QKeySequence key;
        bool enabled;
    };
    // Each row gives an action's object name, its text with & mnemonics, its shortcut (empty when
    // it has none), and whether it is enabled. Both tips entries are expected to be disabled.
    const Item items[] = {
        {"mnuOpen", "&Open Database", QKeySequence(Qt::CTRL | Qt::Key_W), true},
        {"mnuInfo", "&Info about database...", {}, true},
        {"mnuBackup", "&Backup...", {}, true},
        {"mnuTips", "&Tips at startup", {}, false},
        {"mnuViewTips", "&View tips now", {}, false},
        {"mnuExit", "&Exit", QKeySequence(Qt::CTRL | Qt::Key_X), true},
        {"mnuMealMaster", "&Import from Meal Master...", {}, true},
        {"mnuWebPage", "Import from &web page...", {}, true},
        {"mnuOtherProgram", "Import from &another program...", {}, true},
        {"mnuCookbooks", "&Cookbooks...", {}, true},
        {"mnuImport", "&Import cookbook...", QKeySequence(Qt::CTRL | Qt::Key_I), true},
        {"mnuExportMealMaster", "E&xport cookbook as Meal-Master...", {}, true},
        {"mnuFridge", "&Edit fridge-database...", {}, true},
        {"mnuContent", "&Content...", QKeySequence(Qt::Key_F1), true},
        {"mnuWebsite", "&Pottiva's website", {}, true},
        {"mnuAbout", "&About...", QKeySequence(Qt::CTRL | Qt::Key_O), true},
    };
    for (const Item& i : items) {
        QAction* a = frame.action(QString::fromLatin1(i.name));
        // The action's name is passed as the failure message, so a missing action says which one
        // it is.
        QVERIFY2(a != nullptr, i.name);
        QCOMPARE(a->text(), QString::fromLatin1(i.text));
        QCOMPARE(a->shortcut(), i.key);
        QCOMPARE(a->isEnabled(), i.enabled);
    }
    QVERIFY(!frame.action(QStringLiteral("mnuTips"))->isChecked());
    QCOMPARE(frame.homePageLabel()->toolTip(), QStringLiteral("Click here to visit Pottiva's homepage!"));
    // The import timer is set to 10 ms and has to be idle on a fresh frame.
    QCOMPARE(frame.importTimer()->interval(), 10);
    QVERIFY(!frame.importTimer()->isActive());
}

// The Info message builds its text from the session's current file: the name in upper case, its
// modification date and time in the local format, and its size in bytes.
void TestHuvud::infoAboutDatabase()
{
    ProgramFolder pf;
    // A 512-byte file, so the expected text can name an exact size.
    pf.write("book2.txt", std::string(512, 'x'));
    // pottiva.ini holds the current file on its first line and a 0/1 flag on its second, with CRLF
    // line ends.
    pf.write("pottiva.ini", "book2.txt\r\n0\r\n");
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    // The expected date is read back from the file system, so the test does not depend on when it
    // runs.
    const QDateTime saved = QFileInfo(pf.qpath(QStringLiteral("book2.txt"))).lastModified();
    const QString expected = QStringLiteral("BOOK2.TXT was saved ")
                             + QLocale().toString(saved.date(), QLocale::LongFormat) + QStringLiteral(", at ")
                             + saved.time().toString(QStringLiteral("hh:mm:ss"))
                             + QStringLiteral(".  Its size is 512 bytes.");
    frame.action(QStringLiteral("mnuInfo"))->trigger();
    QCOMPARE(d.last().text, expected);
    QCOMPARE(d.last().title, QStringLiteral("Info"));
    QCOMPARE(d.last().icon, Desktop::Icon::Exclamation);

    // A second frame pointed at a file that does not exist: its info still names the file in upper
    // case and says it is missing.
    pf.write("pottiva.ini", "gone.txt\r\n0\r\n");
    Huvud other(pf.path(), d);
    QVERIFY(other.databaseInfo().contains(QStringLiteral("GONE.TXT")));
    QVERIFY(other.databaseInfo().contains(QStringLiteral("missing")));
}

// Open Database asks a Critical question first. It runs the editor only on Yes, and shows an Error
// message when the editor cannot start.
void TestHuvud::openDatabaseAsksFirst()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.action(QStringLiteral("mnuOpen"))->trigger();  // answered No
    QCOMPARE(d.last().kind, QStringLiteral("question"));
    QCOMPARE(d.last().text, QStringLiteral("WARNING! This requires good knowledge about programming. Editing the "
                                           "datbase may cause severe damage to the cookbook."));
    QCOMPARE(d.last().title, QStringLiteral("Open"));
    QCOMPARE(d.last().icon, Desktop::Icon::Critical);
    // The first question is answered No, so no editor may have run.
    QVERIFY(d.editorRuns.isEmpty());

    d.answers.enqueue(true);
    frame.action(QStringLiteral("mnuOpen"))->trigger();
    // Each editor run is recorded as the editor command, a bar and the file. With no text_editor
    // in settings.ini the part before the bar is empty, and the file is the session's default
    // STANDARD.TXT.
    QCOMPARE(d.editorRuns, QStringList{QLatin1Char('|') + pf.qpath(QStringLiteral("STANDARD.TXT"))});

    d.answers.enqueue(true);
    // The desktop now reports the editor as failing to start, so after Yes the frame has to show
    // an Error message.
    d.editorStarts = false;
    frame.action(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(d.last().kind, QStringLiteral("message"));
    QCOMPARE(d.last().title, QStringLiteral("Error"));
}

// The help contents go through the desktop as a local file URL. The website menu and a click on
// the home-page label both open home_page_url from settings.ini.
void TestHuvud::helpAndHomePage()
{
    ProgramFolder pf;
    pf.write("settings.ini", "home_page_url=https://home.example/\r\n");
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.action(QStringLiteral("mnuContent"))->trigger();
    frame.action(QStringLiteral("mnuWebsite"))->trigger();
    QTest::mouseClick(frame.homePageLabel(), Qt::LeftButton);
    // Three opens in the order they were triggered: help, website menu, label click.
    QCOMPARE(d.opened.size(), 3);
    QCOMPARE(d.opened[0], QUrl::fromLocalFile(pf.qpath(QStringLiteral("help/index.html"))));
    QCOMPARE(d.opened[1], QUrl(QStringLiteral("https://home.example/")));
    QCOMPARE(d.opened[2], d.opened[1]);
    // The label shows the configured address as its text.
    QCOMPARE(frame.homePageLabel()->text(), QStringLiteral("https://home.example/"));
}

// An installed program works in the user's folder; what that folder lacks
// of the help pages and pictures comes from the installed copy.
void TestHuvud::helpAndPicturesFromTheInstalledCopy()
{
    // Two folders: the user's, with files removed from it, and an installed copy that still has
    // them.
    ProgramFolder user;
    ProgramFolder installed;
    QVERIFY(QFile::remove(user.qpath(QStringLiteral("help/index.html"))));
    QVERIFY(QFile::remove(user.qpath(QStringLiteral("icon.gif"))));
    ScriptedDesktop d;
    // The frame is built from both folders rather than from one path, so file lookups can fall
    // back to the installed copy.
    Huvud frame(ProgramFolders{user.path(), installed.path(), true}, d);
    frame.action(QStringLiteral("mnuContent"))->trigger();
    QCOMPARE(d.opened.size(), 1);
    QCOMPARE(d.opened[0], QUrl::fromLocalFile(installed.qpath(QStringLiteral("help/index.html"))));
    // icon.gif was removed from the user folder, so the path resolves to the installed copy.
    QCOMPARE(frame.context().path(QStringLiteral("icon.gif")), installed.qpath(QStringLiteral("icon.gif")));
    // The user's own file comes first, and a file neither has is the user's to make.
    QCOMPARE(frame.context().path(QStringLiteral("bak.gif")), user.qpath(QStringLiteral("bak.gif")));
    QCOMPARE(frame.context().path(QStringLiteral("none.gif")), user.qpath(QStringLiteral("none.gif")));
}

// On a desktop with no web browser F1 shows the help in the program's own
// window: the page, its picture, and its links to the other pages.
// Without a browser the website and the forum links show their address in a
// message whose text can be selected and copied.
void TestHuvud::linksWithoutABrowser()
{
    // Both URLs come from settings.ini. The forum URL has a path, so the check can tell it apart
    // from the home page.
    ProgramFolder pf;
    pf.write("settings.ini", "home_page_url=https://home.example/\r\nforum_url=https://forum.example/talk\r\n");
    ScriptedDesktop d;
    // With urlOpens false every open is still recorded, but it fails, and that failure is what
    // makes the frame show a message instead.
    d.urlOpens = false;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));

    frame.action(QStringLiteral("mnuWebsite"))->trigger();
    QTest::mouseClick(frame.homePageLabel(), Qt::LeftButton);
    auto* w = frame.context().find<welcome>();
    // Side-bar button 3 opens the forum URL, as welcomeAreasAndTheirPlaces also checks.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("command1(3)")), Qt::LeftButton);
    QCOMPARE(d.opened,
             (QList<QUrl>{QUrl(QStringLiteral("https://home.example/")), QUrl(QStringLiteral("https://home.example/")),
                          QUrl(QStringLiteral("https://forum.example/talk"))}));
    // One message for each failed open, in the same order as the opens.
    QCOMPARE(d.shown.size(), 3);
    const struct {
        QString address;
        QString title;
    } expected[] = {{"https://home.example/", "Pottiva's website"},
                    {"https://home.example/", "Pottiva's website"},
                    {"https://forum.example/talk", "Discuss food with other users"}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(d.shown[i].kind, QStringLiteral("message"));
        // The address has to stand last, after a blank line, so it sits on a line of its own. The
        // full text is printed on failure.
        QVERIFY2(d.shown[i].text.endsWith(QStringLiteral("\n\n") + expected[i].address), qPrintable(d.shown[i].text));
        QCOMPARE(d.shown[i].title, expected[i].title);
    }

    // The real message box lets the mouse select its text.
    QtDesktop real;
    // Filled in by the poll below, from whichever label in the real box shows the forum address.
    Qt::TextInteractionFlags flags;
    QTimer poll;
    // QMessageBox blocks inside real.message(), so this 20 ms timer runs inside the box's own
    // event loop. It finds the box as the active modal widget, reads the label's flags and accepts
    // the box so that message() returns.
    QObject::connect(&poll, &QTimer::timeout, &frame, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        poll.stop();
        for (auto* label : box->findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("https://forum.example/talk")))
                flags = label->textInteractionFlags();
        }
        box->accept();
    });
    poll.start(20);
    real.message(&frame, d.shown[2].text, d.shown[2].title, Desktop::Icon::Information, false);
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
}

// F1 with no browser: the help page opens in a window of its own inside the frame. The test checks
// its picture, its size, the contrast of its header, and keyboard navigation between its pages.
void TestHuvud::helpWithoutABrowser()
{
    ProgramFolder pf;
    // A picture is copied into the help folder and an img tag pointing at it is inserted just
    // after the opening main tag (6 is that tag's length), so the page has a relative image to
    // load.
    QVERIFY(QFile::copy(pf.qpath(QStringLiteral("icon.gif")), pf.qpath(QStringLiteral("help/pot.gif"))));
    std::string page = pf.read("help/index.html");
    page.insert(page.find("<main>") + 6, "<img src=\"pot.gif\" alt=\"Pottiva\">");
    pf.write("help/index.html", page);
    ScriptedDesktop d;
    d.urlOpens = false;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QWidget* focus = QApplication::focusWidget();
    // The key goes to whatever has focus, or to the frame if nothing does, so F1 travels the
    // normal shortcut path.
    QTest::keyClick(focus != nullptr ? focus : &frame, Qt::Key_F1);

    // The open is tried once through the desktop and fails. Only after that does the in-program
    // help window appear.
    QCOMPARE(d.opened, QList<QUrl>{QUrl::fromLocalFile(pf.qpath(QStringLiteral("help/index.html")))});
    auto* help = frame.context().find<HelpWindow>();
    QVERIFY(help != nullptr);
    QTextBrowser* browser = help->browser();
    QCOMPARE(browser->source(), d.opened[0]);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Welcome to Pottiva")));
    QCOMPARE(help->windowTitle(), QStringLiteral("Contents \u2013 Pottiva help"));
    const QVariant picture =
        browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pot.gif")));
    QVERIFY(!picture.isNull());
    // Falling back to the help window must not show any message box.
    QVERIFY(d.shown.isEmpty());

    // It opens at a size to read a page by, as far as the frame has room,
    // and its header stands out from what it is drawn on.
    QMdiArea* area = FrameOf(help)->mdiArea();
    const QSize opened = FrameOf(help)->size();
    // At least min(720, area width − 40) wide and min(520, area height − 60) high, but never
    // larger than the area. For example, an 800×600 area needs at least 720×520, and a 700×500
    // area at least 660×440.
    QVERIFY2(opened.width() >= qMin(720, area->width() - 40) && opened.height() >= qMin(520, area->height() - 60)
                 && opened.width() <= area->width() && opened.height() <= area->height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(opened.width())
                            .arg(opened.height())
                            .arg(area->width())
                            .arg(area->height())));
    QTextCursor header = browser->document()->find(QStringLiteral("Pottiva \u2013 your digital cookbook"));
    QVERIFY(!header.isNull());
    const QColor ink = header.charFormat().foreground().color();
    QColor paper = browser->palette().color(QPalette::Base);
    // Starts from the palette's Base colour, then each later brush that is set overrides it: the
    // root frame, then the header's block, then its characters. So the innermost background the
    // header is drawn on wins.
    for (const QBrush& under : {browser->document()->rootFrame()->frameFormat().background(),
                                header.blockFormat().background(), header.charFormat().background()}) {
        if (under.style() != Qt::NoBrush)
            paper = under.color();
    }
    // Each sRGB channel is linearised, low values by dividing by 12.92 and the rest by the 2.4
    // power curve, then weighted into one luminance.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double l1 = luminance(ink);
    const double l2 = luminance(paper);
    // Lighter plus 0.05 over darker plus 0.05. Black on white gives 1.05 / 0.05 = 21; the test
    // asks for at least 4.5.
    const double contrast = (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
    QVERIFY2(contrast >= 4.5, qPrintable(ink.name() + QStringLiteral(" on ") + paper.name()));

    // Tab to the second link ("Recipes") and Enter; Alt+Left goes back.
    QTRY_VERIFY(browser->hasFocus());
    // Two Tabs reach the page's second link, and Return follows it.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    QTRY_COMPARE(browser->source().fileName(), QStringLiteral("recipes.html"));
    QVERIFY(help->windowTitle().endsWith(QStringLiteral("Pottiva help")));
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(browser->source().fileName(), QStringLiteral("index.html"));
    // Moving between help pages stays inside the browser widget and never calls the desktop again.
    QCOMPARE(d.opened.size(), 1);
}

// Closing keeps the current file on line one and writes the tips flag as 0.
void TestHuvud::exitSequenceKeepsLineOneAndWritesTheTipsFlag()
{
    ProgramFolder pf;
    pf.write("pottiva.ini", "BOOK2.TXT\r\n1\r\n");
    pf.write("BOOK2.TXT", "");
    ScriptedDesktop d;
    // Two runs on the same folder. The second reads what the first wrote, so line one has to
    // survive a full write and read, and the flag starts at 1 only in the first run.
    for (int run = 0; run < 2; ++run) {
        Huvud frame(pf.path(), d);
        QCOMPARE(frame.context().state().currentFile, std::string("BOOK2.TXT"));
        frame.show();
        QVERIFY(frame.close());
        QCOMPARE(pf.read("pottiva.ini"), std::string("BOOK2.TXT\r\n0\r\n"));
    }
}

// A missing, empty or one-line pottiva.ini must not cause a message. The current file falls back
// to the first book listed in bocker.txt.
void TestHuvud::missingOrShortSessionFile()
{
    struct Case {
        const char* what;
        std::optional<std::string> ini;
    };
    // Each case's ini content, with nullopt meaning the file does not exist at all.
    const Case cases[] = {{"missing", std::nullopt}, {"empty", std::string()}, {"one line", std::string("BOOK2.TXT")}};
    for (const Case& c : cases) {
        ProgramFolder pf;
        pf.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\nSecond\r\nBOOK2.TXT\r\n");
        // Removed in every case, then written back only when the case supplies content.
        std::filesystem::remove(pf.path() / "pottiva.ini");
        if (c.ini)
            pf.write("pottiva.ini", *c.ini);
        ScriptedDesktop d;
        {
            Huvud frame(pf.path(), d);
            // A non-empty ini supplies the name, e.g. "one line" gives BOOK2.TXT. "missing" and
            // "empty" fall back to STANDARD.TXT, the first file in bocker.txt.
            const std::string expected = c.ini && !c.ini->empty() ? *c.ini : std::string("STANDARD.TXT");
            QCOMPARE(frame.context().state().currentFile, expected);
            frame.close();
            // After close the ini always has two lines, the chosen file and a 0 flag.
            QCOMPARE(pf.read("pottiva.ini"), expected + "\r\n0\r\n");
        }
        QVERIFY2(d.shown.isEmpty(), c.what);
    }
}

// Without bocker.txt (and without an ini) the frame shows a single Error message that names the
// missing catalogue.
void TestHuvud::missingCatalogueIsExplained()
{
    ProgramFolder pf;
    std::filesystem::remove(pf.path() / "pottiva.ini");
    std::filesystem::remove(pf.path() / "bocker.txt");
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    QCOMPARE(d.shown.size(), 1);
    QVERIFY(d.last().text.contains(QStringLiteral("bocker.txt")));
    QCOMPARE(d.last().title, QStringLiteral("Error"));
}

// The context's setter turns the Cookbook menu on and off.
void TestHuvud::cookbookMenuFollowsTheWindows()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    QVERIFY(frame.cookbookMenu()->isEnabled());
    frame.context().setCookbookMenuEnabled(false);
    QVERIFY(!frame.cookbookMenu()->isEnabled());
    frame.context().setCookbookMenuEnabled(true);
    QVERIFY(frame.cookbookMenu()->isEnabled());
}

// Opening the About window and then activating the welcome window still leaves welcome at the
// bottom of the stack.
void TestHuvud::welcomeStaysBehindOtherWindows()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    frame.context().show<om>();
    QMdiArea* area = frame.context().area();
    QMdiSubWindow* welcomeFrame = FrameOf(frame.context().find<welcome>());
    // Activating welcome would normally raise it. The frame is expected to push it back down.
    area->setActiveSubWindow(welcomeFrame);
    // Bottom of the stack.
    QTRY_COMPARE(area->subWindowList(QMdiArea::StackingOrder).constFirst(), welcomeFrame);
}

// Triggering About twice keeps a single om window. The window shows the program folder, and its
// Close button closes it.
void TestHuvud::aboutExistsOnce()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.action(QStringLiteral("mnuAbout"))->trigger();
    frame.action(QStringLiteral("mnuAbout"))->trigger();
    const auto abouts = frame.findChildren<om*>();
    QCOMPARE(abouts.size(), 1);
    QCOMPARE(abouts[0]->windowTitle(), QStringLiteral("About"));
    // Where the files are, which an installed program keeps out of sight.
    auto* folder = abouts[0]->findChild<QLabel*>(QStringLiteral("Label3"));
    QVERIFY(folder != nullptr);
    // The label may carry U+200B characters among the path. They are removed before comparing, so
    // only the visible text counts.
    QCOMPARE(folder->text().remove(QChar(0x200B)), QStringLiteral("Program folder: ") + pf.qpath());
    // The folder label has to lie within the dialog and must not overlap the Close button.
    QVERIFY(abouts[0]->rect().contains(folder->geometry()));
    QVERIFY(!folder->geometry().intersects(abouts[0]->findChild<QPushButton*>(QStringLiteral("Command1"))->geometry()));
    auto* close = abouts[0]->findChild<QPushButton*>(QStringLiteral("Command1"));
    QVERIFY(close->isDefault());
    QTest::mouseClick(close, Qt::LeftButton);
    // Waits, because the window may go away only once events have been processed.
    QTRY_VERIFY(frame.findChildren<om*>().isEmpty());
}

// Checks the six clickable picture areas on the welcome screen: their geometry, tooltip,
// accessible name, pointer and target window. It also checks the panel size and the five side-bar
// buttons.
void TestHuvud::welcomeAreasAndTheirPlaces()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    auto* w = frame.context().find<welcome>();
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Main menu"));
    QStringList openedNames;
    // Each area's target window is replaced by a recorder. The area is captured by value, so every
    // lambda keeps its own entry.
    for (const auto& a : kWelcomeAreas)
        frame.context().registerOpener(a.opens, [&openedNames, a] { openedNames << a.opens.text(); });

    struct Area {
        const char* name;
        QRect px;
        const char* tooltip;
    };
    const Area areas[] = {
        {"Image1", QRect(16, 80, 113, 25), "Find recipes that you can cook"},
        {"Image2", QRect(160, 32, 81, 17), "View available drinks"},
        {"Image3", QRect(352, 112, 121, 25), "View a ingredient's nutrition and data"},
        {"Image4", QRect(24, 200, 81, 25), "Search recipes by cooking time and recipe type"},
        {"Image5", QRect(368, 336, 89, 25), "View available recipes"},
        {"Image6", QRect(8, 376, 185, 25), "Calculate nutrition values and calories"},
    };
    for (const Area& a : areas) {
        auto* label = w->findChild<QAbstractButton*>(QString::fromLatin1(a.name));
        QVERIFY2(label != nullptr, a.name);
        QCOMPARE(label->geometry(), a.px);
        QCOMPARE(label->toolTip(), QString::fromLatin1(a.tooltip));
        QCOMPARE(label->accessibleName(), QString::fromLatin1(a.tooltip));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(label, Qt::LeftButton);
    }
    // One entry per click, in the order the areas were clicked, Image1 to Image6.
    QCOMPARE(openedNames, (QStringList{"kylen", "drinkar", "Indx", "Sok", "recept", "cal"}));
    // The panel takes the main menu picture's size.
    auto* panel = w->findChild<QWidget*>(QStringLiteral("GVBox1"));
    QCOMPARE(panel->size(), QSize(480, 420));

    // The side bar: five buttons, their places, the forum page.
    const int tops[] = {120, 720, 1440, 2160, 5700};
    for (int i = 0; i < 5; ++i) {
        auto* b = w->findChild<QPushButton*>(QStringLiteral("command1(%1)").arg(i));
        QCOMPARE(b->geometry(), PxRect(30, tops[i], 480, 480));
        QVERIFY(!b->accessibleName().isEmpty());
    }
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("command1(3)")), Qt::LeftButton);
    // Button 3 opens the forum URL from the settings.
    QCOMPARE(d.opened, QList<QUrl>{QUrl(QString::fromStdString(frame.context().state().settings.forumUrl))});
}

// The welcome subwindow takes the frame's full size on every resize. Its panel and side bar are
// placed from the centre.
void TestHuvud::welcomeFollowsTheFrameSize()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    frame.showNormal();
    frame.resize(1000, 760);
    QApplication::processEvents();
    auto* w = frame.context().find<welcome>();
    // The subwindow takes the frame's outer size, frame included, not just its client area.
    QCOMPARE(FrameOf(w)->size(), frame.frameGeometry().size());

    // The panel is centred, moved right by half the side bar plus 50 twips,
    // and the side bar stands 100 twips to its left, as tall as the panel.
    auto* panel = w->findChild<QWidget*>(QStringLiteral("GVBox1"));
    auto* bar = w->findChild<QWidget*>(QStringLiteral("Picture1"));
    // Where the welcome widget starts inside its subwindow. Adding it turns the panel's position
    // into subwindow coordinates, the space the centring works in.
    const QPoint inner = w->mapTo(FrameOf(w), QPoint(0, 0));
    const QSize outer = FrameOf(w)->size();
    // The subwindow and panel sizes are converted to twips and centred there. The expected pixel
    // position is converted back with Px.
    const TwipPoint c = CenterInParent(Tw(outer.width()), Tw(outer.height()), Tw(480), Tw(420));
    QCOMPARE(panel->pos() + inner, QPoint(Px(c.left + 540 / 2 + 50), Px(c.top)));
    QCOMPARE(bar->x(), panel->x() - bar->width() - Px(100));
    QCOMPARE(bar->y(), panel->y());
    QCOMPARE(bar->height(), panel->height());

    // A second resize: the subwindow has to follow again.
    frame.resize(1200, 900);
    QApplication::processEvents();
    QCOMPARE(FrameOf(w)->size(), frame.frameGeometry().size());
}

// Hovering a side-bar button puts its name in a label. A box then widens in 500-twip steps and
// ends at the label's width plus 300.
void TestHuvud::hoverBoxUnrollsInSteps()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    auto* w = frame.context().find<welcome>();
    auto* timer = w->findChild<QTimer*>(QStringLiteral("Timer2"));
    auto* label = w->findChild<QLabel*>(QStringLiteral("Label2"));
    // The unroll timer ticks every 5 ms.
    QCOMPARE(timer->interval(), 5);

    w->hoverButton(3);
    QVERIFY(timer->isActive());
    QCOMPARE(label->text(), QStringLiteral("Discuss food with other users"));
    // The text is set right away, but the box only shows from the first step on.
    QVERIFY(!w->hoverBoxShown());
    timer->stop();  // tick by hand
    const int labelWidth = Tw(label->width());
    int expected = 0;
    // Steps of 500 until the next one would pass the label width plus 60. For a 1900-twip label,
    // 1960 leads to steps of 500, 1000 and 1500. The last call then jumps to 1900 + 300 = 2200.
    while (60 + labelWidth > expected + 500) {
        w->unrollStep();
        expected += 500;
        QCOMPARE(w->hoverBoxWidthTwips(), expected);
        QVERIFY(w->hoverBoxShown());
    }
    w->unrollStep();
    QCOMPARE(w->hoverBoxWidthTwips(), labelWidth + 300);

    // The real timer gets there by itself.
    w->hideHoverBox();
    w->hoverButton(3);
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(w->hoverBoxWidthTwips(), labelWidth + 300);
}

// Hovering the same button again leaves the finished box alone. Another button restarts it beside
// that button, and moving the pointer onto the background hides it.
void TestHuvud::hoverBoxMovesBetweenButtons()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto* w = frame.context().find<welcome>();
    auto* timer = w->findChild<QTimer*>(QStringLiteral("Timer2"));
    auto* label = w->findChild<QLabel*>(QStringLiteral("Label2"));
    auto* box = w->findChild<QWidget*>(QStringLiteral("Picture2"));

    w->hoverButton(0);
    QTRY_VERIFY(!timer->isActive());
    const int finished = w->hoverBoxWidthTwips();
    w->hoverButton(0);  // still on the same button: no restart
    QVERIFY(!timer->isActive());
    QCOMPARE(w->hoverBoxWidthTwips(), finished);

    // A new button swaps the text and hides the box until the new unroll starts.
    w->hoverButton(1);
    QCOMPARE(label->text(), QStringLiteral("Compose weekly menu"));
    QVERIFY(!w->hoverBoxShown());
    QTRY_VERIFY(!timer->isActive());
    auto* b1 = w->findChild<QPushButton*>(QStringLiteral("command1(1)"));
    auto* bar = w->findChild<QWidget*>(QStringLiteral("Picture1"));
    // The box sits just right of the button, with the button's position offset by the side bar's
    // position.
    QCOMPARE(box->pos(), QPoint(b1->width() + bar->x(), b1->y() + bar->y()));

    // The pointer on the background hides it.
    QVERIFY(w->hoverBoxShown());
    // Two moves, the second one pixel further, so that a movement over the button is seen even if
    // the pointer already rested on the first spot.
    QTest::mouseMove(b1, b1->rect().center());
    QTest::mouseMove(b1, b1->rect().center() + QPoint(1, 1));
    QTRY_VERIFY(w->hoverBoxShown());
    // Two moves onto the welcome background, outside the bar and its buttons.
    QTest::mouseMove(w, QPoint(2, 2));
    QTest::mouseMove(w, QPoint(3, 3));
    QTRY_VERIFY(!w->hoverBoxShown());
}

// With a real pointer: resting on a button unrolls its name, and moving on
// the bar outside the buttons hides it. A picture area acts on a click, not
// on the press alone.
void TestHuvud::pointerOverTheWelcomeScreen()
{
    // Real pointer events rather than direct calls to the hover methods.
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto* w = frame.context().find<welcome>();
    auto* label = w->findChild<QLabel*>(QStringLiteral("Label2"));
    auto* b2 = w->findChild<QPushButton*>(QStringLiteral("command1(2)"));
    auto* bar = w->findChild<QWidget*>(QStringLiteral("Picture1"));
    QTest::mouseMove(b2, b2->rect().center());
    QTest::mouseMove(b2, b2->rect().center() + QPoint(1, 1));
    QTRY_VERIFY(w->hoverBoxShown());
    QCOMPARE(label->text(), QStringLiteral("Download recipes"));
    // Unrolled all the way, it stays while the pointer rests.
    QTRY_VERIFY(!w->findChild<QTimer*>(QStringLiteral("Timer2"))->isActive());
    QVERIFY(w->hoverBoxShown());
    // A point on the bar below the third button, in the gap, outside any button.
    QTest::mouseMove(bar, QPoint(bar->width() / 2, b2->y() + b2->height() + Px(100)));
    QTRY_VERIFY(!w->hoverBoxShown());

    QStringList opened;
    frame.context().registerOpener(window::recept, [&opened] { opened << QStringLiteral("recept"); });
    auto* area = w->findChild<QAbstractButton*>(QStringLiteral("Image5"));
    // The press alone must not open anything. Only the release completes the click and opens the
    // window.
    QTest::mousePress(area, Qt::LeftButton, {}, area->rect().center());
    QVERIFY(opened.isEmpty());
    QTest::mouseRelease(area, Qt::LeftButton, {}, area->rect().center());
    QCOMPARE(opened, QStringList{"recept"});
}

// Tab reaches every area and side-bar button; Enter and Space open them, and
// so does the accessible "Press" action, named by the tooltip.
void TestHuvud::welcomeWithTheKeyboardAndAScreenReader()
{
    // Every area's target window and frmMenu are swapped for recorders, so keys and accessible
    // actions can be checked by name.
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    auto* w = frame.context().find<welcome>();
    QStringList opened;
    for (const auto& a : kWelcomeAreas)
        frame.context().registerOpener(a.opens, [&opened, a] { opened << a.opens.text(); });
    frame.context().registerOpener(window::frmMenu, [&opened] { opened << QStringLiteral("frmMenu"); });
    frame.context().area()->setActiveSubWindow(FrameOf(w));
    // Activating the welcome subwindow puts focus on the first area.
    QTRY_COMPARE(QApplication::focusWidget(), w->findChild<QWidget*>(QStringLiteral("Image1")));

    // Tab to "View available recipes" (the fifth area), Enter.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Image5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(opened, QStringList{"recept"});
    // On to the side bar's "Compose weekly menu", Space.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("command1(1)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(opened.last(), QStringLiteral("frmMenu"));

    // Over the accessibility bridge: a named button with a working "Press".
    for (const auto& a : kWelcomeAreas) {
        auto* area = w->findChild<QWidget*>(QString::fromLatin1(a.name));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(area);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QString::fromUtf8(a.tooltip));
        QAccessibleActionInterface* act = face->actionInterface();
        QVERIFY(act != nullptr);
        QVERIFY(act->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Press through the accessible action. The wait allows for the window opening after the
        // call returns.
        act->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(opened.last(), a.opens.text());
    }
}

// A keyboard alone, every key a real event on the focused widget: from the
// welcome screen to the recipe list, into a recipe and back, and a delete
// through the name's menu.
void TestHuvud::wholeRoadByKeyboard()
{
    // Every step is a real key event on the focused widget. The only other calls are lookups and
    // checks.
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // Each key goes to whatever widget has focus at that moment, so the focus chain is tested
    // along with the handlers.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QTest::keyClick(focus, k, mods);
    };
    auto* w = frame.context().find<welcome>();
    frame.context().area()->setActiveSubWindow(FrameOf(w));
    QTRY_COMPARE(QApplication::focusWidget(), w->findChild<QWidget*>(QStringLiteral("Image1")));
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("View available recipes"));
    key(Qt::Key_Return);

    // Return on "View available recipes" opens the recipe list, which focuses the current name's
    // label.
    auto* list = frame.context().find<recept>();
    QVERIFY(list != nullptr);
    QTRY_VERIFY(list->currentNameLabel() != nullptr && QApplication::focusWidget() == list->currentNameLabel());
    // Down moves the selection to the next recipe. Its name is kept to check the read view's title
    // and the delete later.
    key(Qt::Key_Down);
    const QString chosen = list->currentNameLabel()->text();
    QCOMPARE(QApplication::focusWidget(), list->currentNameLabel());
    key(Qt::Key_Return);

    // Read it: the view shows the recipe; Tab moves through it.
    auto* view = frame.context().find<Visa>();
    QVERIFY(view != nullptr);
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: ") + chosen);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr && view->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Tab);
    QVERIFY(view->isAncestorOf(QApplication::focusWidget()));

    // Ctrl+F4 closes it; the focus is back on the name in the list.
    key(Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(frame.context().find<Visa>() == nullptr);
    QTRY_COMPARE(QApplication::focusWidget(), list->currentNameLabel());
    QCOMPARE(list->currentNameLabel()->text(), chosen);

    // The menu key on the name, down to "Delete", Enter, and Yes.
    const std::string file = frame.context().state().currentFile;
    // Reads the names from the book file again on each call. A failed read counts as empty.
    const auto names = [&] {
        auto read = ReadRecipeNames(pf.path(), file);
        return read ? *read : std::vector<std::string>{};
    };
    const std::size_t before = names().size();
    key(Qt::Key_Menu);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    // Three Downs from the menu's first item reach Delete. The text is cut at the tab to drop the
    // shortcut text.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("&Delete"));
    // Yes for the delete question that comes after Return.
    d.answers.enqueue(true);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_COMPARE(names().size(), before - 1);
    QCOMPARE(d.last().kind, QStringLiteral("question"));
    const auto left = names();
    // Stored names are converted with FromFile before comparing with the label text.
    QVERIFY(std::none_of(left.begin(), left.end(), [&](const std::string& n) { return FromFile(n) == chosen; }));
}

// The program closed (the window manager's close, or a SIGTERM, which comes
// the same way) while a box is up. The box is cancelled, the window that
// waited in it goes on with that answer, and then the frame closes and
// saves the session: whatever the box, with scripted boxes and real ones.
void TestHuvud::closingWhileABoxIsUp()
{
    // A book of two recipes, Apple and Banana, written fresh for every case.
    const std::string book = test::Rec("Apple", "10", "Hot dish") + test::Rec("Banana", "10", "Hot dish");
    struct Case {
        const char* what;
        bool realBoxes;
        // Brings up the box, given the frame and the folder.
        std::function<void(Huvud&, ProgramFolder&)> raise;
        std::string bookAfter;  // nothing written by a cancelled box
    };
    const auto list = [](Huvud& frame) {
        frame.context().open(window::recept);
        return frame.context().find<recept>();
    };
    const std::string apple = test::Rec("Apple", "10", "Hot dish");
    // BOOK.TXT is rewritten to only Apple before the click on label 2 (Banana). The list then
    // reports the recipe as gone, and the file ends as the test left it.
    const auto goneMessage = [list, apple](Huvud& frame, ProgramFolder& pf) {
        recept* l = list(frame);
        pf.write("BOOK.TXT", apple);
        QTest::mouseClick(l->recipeLabel(2), Qt::LeftButton);
    };
    const auto deleteQuestion = [list](Huvud& frame, ProgramFolder&) {
        QTest::keyClick(list(frame)->recipeLabel(2), Qt::Key_Delete);
    };
    // Asks to edit a recipe, Cherry, that the book does not contain, so the edit window reports
    // it.
    const auto editOfAGoneRecipe = [](Huvud& frame, ProgramFolder&) {
        frame.context().state().recipeToEdit.name = "Cherry";
        frame.context().open(window::RedigeraRecept);
    };
    // Each case pairs a way of raising a box with the book expected afterwards. The last two use
    // real boxes.
    const Case cases[] = {
        {"the list's message", false, goneMessage, apple},
        {"the delete question", false, deleteQuestion, book},
        {"the edit window's report", false, editOfAGoneRecipe, book},
        {"a real message box", true, editOfAGoneRecipe, book},
        {"a real question", true, deleteQuestion, book},
    };
    for (const Case& c : cases) {
        ProgramFolder pf;
        pf.write("BOOK.TXT", book);
        pf.write("pottiva.ini", "BOOK.TXT\r\n1\r\n");
        ScriptedDesktop scripted;
        QtDesktop real;
        // The cast gives both branches one type, Desktop&, so one variable can hold either
        // desktop.
        Desktop& d = c.realBoxes ? static_cast<Desktop&>(real) : scripted;
        Huvud frame(pf.path(), d);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        const auto closeFrame = [&frame] { frame.close(); };
        QTimer poll;
        // A real box blocks inside its own event loop, so a 20 ms timer closes the frame once a
        // modal widget is active.
        if (c.realBoxes) {
            QObject::connect(&poll, &QTimer::timeout, &frame, [&] {
                if (QApplication::activeModalWidget() != nullptr) {
                    poll.stop();
                    closeFrame();
                }
            });
            poll.start(20);
        } else {
            // The scripted desktop calls this hook while its box counts as up.
            scripted.whileUp = closeFrame;
        }
        c.raise(frame, pf);
        QTRY_VERIFY2(!frame.isVisible(), c.what);
        // The session is saved on close with the flag as 0, whatever the box.
        QCOMPARE(pf.read("pottiva.ini"), std::string("BOOK.TXT\r\n0\r\n"));
        QTRY_VERIFY2(frame.context().area()->subWindowList().isEmpty(), c.what);
        QVERIFY2(!d.boxUp(), c.what);
        QCOMPARE(pf.read("BOOK.TXT"), c.bookAfter);
        if (!c.realBoxes) {
            // Exactly one box was cancelled by the close.
            QCOMPARE(scripted.cancelled, 1);
            // The box named its recipe.
            const QString text = scripted.last().text;
            QVERIFY2(text.contains(QStringLiteral("Banana")) || text.contains(QStringLiteral("Cherry")),
                     qPrintable(text));
        }
    }
}

// "Open Database" starts the editor that settings.ini names when it is
// used, also when that changed after the program started.
void TestHuvud::openDatabaseTakesTheEditorOfNow()
{
    // The editor is read from settings.ini each time Open Database is used, not once at startup.
    ProgramFolder pf;
    pf.write("settings.ini", "text_editor=first-editor\r\n");
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // settings.ini changes after the frame has started. The run has to use the new editor.
    pf.write("settings.ini", "text_editor=mousepad\r\n");
    d.answers.enqueue(true);
    // Its key, while the welcome screen is open as always.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(d.last().kind, QStringLiteral("question"));
    // The recorded run names the editor written after startup.
    QCOMPARE(d.editorRuns, QStringList{QStringLiteral("mousepad|") + pf.qpath(QStringLiteral("STANDARD.TXT"))});
}

// File > Exit by its key, pressed where no box takes Ctrl+X as Cut.
void PressExit(QWidget* where)
{
    where->setFocus();
    // Ctrl+X is Exit's shortcut in the menu table.
    QTest::keyClick(where, Qt::Key_X, Qt::ControlModifier);
}

// Exit checks open edit windows for typed work. Cancel keeps everything, Discard quits without
// writing, and Save writes the recipe and then quits.
void TestHuvud::quittingAsksForTypedWork()
{
    ProgramFolder pf;
    // The book's content before any edit, so the Discard case can show nothing was written.
    const std::string before = pf.read("STANDARD.TXT");
    // The first recipe in the book, edited in the Save case.
    const std::string first = ReadRecipeNames(pf.path(), "STANDARD.TXT")->front();
    {
        // Nothing typed: it quits without a word.
        ScriptedDesktop d;
        Huvud frame(pf.path(), d);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // open() reports whether the window opened.
        QVERIFY(frame.context().open(window::NyttRecept));
        PressExit(test::Child<QPushButton>(frame.context().window(QStringLiteral("NyttRecept")), "Command1"));
        QTRY_VERIFY(!frame.isVisible());
        QVERIFY(d.shown.isEmpty());
    }
    {
        ScriptedDesktop d;
        Huvud frame(pf.path(), d);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(frame.context().open(window::NyttRecept));
        QWidget* w = frame.context().window(QStringLiteral("NyttRecept"));
        QTest::keyClicks(test::Child<QLineEdit>(w, "t1"), QStringLiteral("Pea soup"));
        // Cancel keeps the program and the typing.
        d.saveAnswers.enqueue(Desktop::SaveAnswer::Cancel);
        PressExit(test::Child<QPushButton>(w, "Command1"));
        // One save question, and the frame is still visible after Cancel.
        QCOMPARE(d.shown.size(), 1);
        QCOMPARE(d.last().kind, QStringLiteral("save"));
        QVERIFY(frame.isVisible());
        QCOMPARE(test::Child<QLineEdit>(w, "t1")->text(), QStringLiteral("Pea soup"));
        // Discard quits, writing nothing.
        d.saveAnswers.enqueue(Desktop::SaveAnswer::Discard);
        PressExit(test::Child<QPushButton>(w, "Command1"));
        QTRY_VERIFY(!frame.isVisible());
        QCOMPARE(d.shown.size(), 2);
        // Discard leaves the book byte for byte as before.
        QCOMPARE(pf.read("STANDARD.TXT"), before);
    }
    {
        // Save writes the edit, then quits.
        ScriptedDesktop d;
        Huvud frame(pf.path(), d);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Which recipe the edit window loads.
        frame.context().state().recipeToEdit.name = first;
        QVERIFY(frame.context().open(window::RedigeraRecept));
        QWidget* w = frame.context().window(QStringLiteral("RedigeraRecept"));
        auto* servings = test::Child<QLineEdit>(w, "t2");
        servings->setFocus();
        servings->selectAll();
        QTest::keyClicks(servings, QStringLiteral("77"));
        d.saveAnswers.enqueue(Desktop::SaveAnswer::Save);
        PressExit(test::Child<QPushButton>(w, "Command1"));
        QTRY_VERIFY(!frame.isVisible());
        // The saved recipe has the new servings.
        QCOMPARE(ReadRecipe(pf.path(), "STANDARD.TXT", first)->servings, std::string("77"));
    }
}

// Makes the main function: it creates the application and runs every private slot of TestHuvud.
QTEST_MAIN(TestHuvud)
#include "test_huvud.moc"
