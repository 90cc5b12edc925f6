/*
 * Qt Test cases for the recipe view Visa. Each case builds a BrowseFixture from cookbook text made
 * with Record and Book, then reaches the view through the fixture's context f.ctx and its shared
 * state. It reads the result through f.d (dialogs shown, beeps, queued answers) and f.opened
 * (names of windows opened). ShowRecipe stores a name in state().recipeToShow before calling
 * Visa::open. Widgets are found by object name with Child, and toolbar buttons are pressed by
 * caption with Press. Some cases rewrite BOOK.TXT while the view stays open, to check that steps
 * and actions use the file as it is at that moment.
 */
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/twips.h"
#include "browse/recept.h"
#include "browse/visa.h"
#include "browse/visabild.h"
#include "browsefixture.h"

using namespace pottiva;
using test::Book;
using test::BrowseFixture;
using test::Child;
using test::Record;

namespace {

// Returns the text of the QLabel child with this object name.
QString Text(QWidget* window, const char* label)
{
    return Child<QLabel>(window, label)->text();
}

// The toolbar button with that caption.
void Press(Visa* view, const char* caption)
{
    // Walks every tool button below the view, including those a QToolBar makes for its actions,
    // and clicks the first whose caption matches exactly.
    for (QToolButton* b : view->findChildren<QToolButton*>()) {
        if (b->text() == QString::fromLatin1(caption)) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    // Reached only when no caption matched. QFAIL records the failure and returns from Press
    // alone, so the calling test keeps running.
    QFAIL(caption);
}

// What the screen shows at a point of a widget: what the windows have
// drawn, not a fresh rendering of the widget.
QColor OnScreen(const QWidget* w, const QPoint& at)
{
    // grabWindow(0) captures the whole primary screen, and mapToGlobal turns the widget point into
    // screen coordinates. The colour is whatever is really painted there, so an unpainted widget
    // or a covering window shows up.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(w->mapToGlobal(at));
}

// Windows the view's toolbar can open. Tests that press those buttons pass this list to the
// fixture, and f.opened then records the name of each window opened.
const std::vector<WindowName> kOthers = {window::SkrivUt, window::RedigeraRecept, window::Sok, window::frmUpload,
                                         window::HtmlExport};

// Yields whatever Visa::open returns, which is nullptr when the cookbook lacks the name.
Visa* ShowRecipe(BrowseFixture& f, const std::string& name)
{
    f.ctx->state().recipeToShow.name = name;
    return Visa::open(*f.ctx);
}

}  // namespace

// Each private slot is one case, and init runs before every one of them.
class TestVisa : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Any window outside the fixture's list makes the test fail, so a toolbar action cannot open
    // an unexpected window unnoticed.
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void showsTheRecipeOnTheBook();
    void ingredientLabelScrolls();
    void unknownRecipeIsSaidNotShown();
    void stepsRunRoundTheSortedNames();
    void zoomTwiceThenBack();
    void reopeningShowsTheNewRecipe();
    void pictureFoundNotFoundAndUnreadable();
    void deleteGoesThroughTheList();
    void keyboardReachesTheView();
    void toolbarOpensTheOtherWindows();
    void cookbookMenuIsOffWhileOpen();
    void windowAroundTheBook();
    void stepsGoThroughTheCookbookAsItStandsNow();
    void stepsWalkEveryRecordOfARepeatedName();
};

void TestVisa::showsTheRecipeOnTheBook()
{
    // The extra Bread record means Apple pie is not the only recipe in the file.
    BrowseFixture f(Record("Apple pie", {"3 apples", "2 dl flour", "1 dl sugar"}, {"Peel.", "Bake."})
                    + Book({"Bread"}));
    Visa* view = ShowRecipe(f, "Apple pie");
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Apple pie"));
    QCOMPARE(Text(view, "Label2"), QStringLiteral("(Serves 4)"));
    QCOMPARE(Text(view, "Label3"), QStringLiteral("Time to cook: 45 min"));
    auto* ingredients = Child<QLabel>(view, "text1");
    QCOMPARE(ingredients->height(), 116);
    QCOMPARE(ingredients->text(), QStringLiteral("3 apples\n2 dl flour\n1 dl sugar\n"));
    QCOMPARE(ingredients->pos(), QPoint(0, 0));
    QVERIFY(ingredients->isVisible());
    // Base zoom: the ingredients use 12 point bold and the method uses 9.75 point, the values the
    // zoom test returns to.
    QCOMPARE(ingredients->font().pointSizeF(), 12.0);
    QVERIFY(ingredients->font().bold());
    auto* method = Child<QPlainTextEdit>(view, "Text2");
    QCOMPARE(method->toPlainText(), QStringLiteral("Peel.\nBake.\n"));
    QCOMPARE(method->font().pointSizeF(), 9.75);
    // Name text that looks like markup is shown as it is.
    f.pf.write("BOOK.TXT", Record("<b>Fish</b> & chips"));
    view = ShowRecipe(f, "<b>Fish</b> & chips");
    // Plain text format stops QLabel from reading the tags and ampersand as rich text.
    QCOMPARE(Child<QLabel>(view, "Label1")->textFormat(), Qt::PlainText);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("<b>Fish</b> & chips"));
}

void TestVisa::ingredientLabelScrolls()
{
    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i)
        many.push_back(std::to_string(i + 1) + " dl water");
    BrowseFixture f(Record("Soup", many));
    Visa* view = ShowRecipe(f, "Soup");
    auto* bar = Child<QScrollBar>(view, "VScroll1");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 1000);
    // singleStep 2 is also the step the Down key takes in keyboardReachesTheView.
    QCOMPARE(bar->singleStep(), 2);
    QCOMPARE(bar->pageStep(), 5);
    // Inside the panel along its whole right edge, the ingredients clear of it.
    const QRect panel = Child(view, "Picture3")->geometry();
    QVERIFY(panel.contains(bar->geometry()));
    QCOMPARE(bar->geometry().top(), panel.top());
    QCOMPARE(bar->geometry().bottom(), panel.bottom());
    QCOMPARE(bar->geometry().right(), panel.right());
    // The label is narrowed by the bar's width, so no ingredient line runs under the bar.
    QCOMPARE(Child(view, "text1")->width(), panel.width() - bar->width());
    bar->setValue(12);
    // Scroll value 12 moves the label up to y -120, ten pixels per unit of the bar.
    QCOMPARE(Child(view, "text1")->y(), -120);
    // Showing a recipe starts at the top again.
    Visa::open(*f.ctx);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(Child(view, "text1")->y(), 0);
    QCOMPARE(Child(view, "text1")->height(), 29 * 21);
}

// A recipe the cookbook does not hold is never shown as an empty page.
void TestVisa::unknownRecipeIsSaidNotShown()
{
    BrowseFixture f(Book({"Apple", "Banana"}));
    // An unknown name gives no view, no window is left in the context, and exactly one message
    // names the recipe and the file.
    QVERIFY(ShowRecipe(f, "Cherry") == nullptr);
    QVERIFY(f.ctx->find<Visa>() == nullptr);
    QCOMPARE(f.d.shown.size(), 1);
    QCOMPARE(f.d.last().text, QStringLiteral("The recipe \"Cherry\" is no longer in the cookbook BOOK.TXT."));
    // An open view keeps its recipe.
    Visa* view = ShowRecipe(f, "Apple");
    // The failed open leaves the Apple view's label and caption untouched.
    QVERIFY(ShowRecipe(f, "Cherry") == nullptr);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Apple"));
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: Apple"));
}

void TestVisa::stepsRunRoundTheSortedNames()
{
    BrowseFixture f(Book({"Cherry", "banana", "Apple"}));
    Visa* view = ShowRecipe(f, "Cherry");
    // The caption is set by hand here, so the later checks prove that every step writes it again.
    view->setWindowTitle(QStringLiteral("Read recipe: Cherry"));
    // Names are sorted without regard to case, so banana falls between Apple and Cherry.
    QCOMPARE(view->names(), (QStringList{"Apple", "banana", "Cherry"}));
    // selectedName is the index into names(), and Cherry is last at 2.
    QCOMPARE(view->selectedName(), 2);
    auto* forward = Child<QPushButton>(view, "Command7");
    auto* back = Child<QPushButton>(view, "Command8");
    QCOMPARE(forward->toolTip(), QStringLiteral("Forward"));
    QCOMPARE(back->toolTip(), QStringLiteral("Back"));

    // Forward from the last name wraps round to the first.
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Apple"));
    // Each step also writes the new name into the shared state, where the other windows read it.
    QCOMPARE(f.ctx->state().recipeToShow.name, std::string("Apple"));
    // Back from Apple wraps round to Cherry.
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Cherry"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("banana"));
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Cherry"));
    // The caption, on the window's frame too, follows every step.
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: Cherry"));
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: Apple"));
    QTest::mouseClick(back, Qt::LeftButton);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("banana"));
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: banana"));
    // FrameOf gives the MDI subwindow around the view, whose title must follow as well.
    QCOMPARE(FrameOf(view)->windowTitle(), QStringLiteral("Read recipe: banana"));
}

void TestVisa::zoomTwiceThenBack()
{
    BrowseFixture f(Record("Apple pie", {"3 apples", "2 dl flour", "1 dl sugar"}));
    Visa* view = ShowRecipe(f, "Apple pie");
    auto* ingredients = Child<QLabel>(view, "text1");
    auto* method = Child<QPlainTextEdit>(view, "Text2");
    auto* in = Child<QPushButton>(view, "Command9");
    auto* out = Child<QPushButton>(view, "Command10");
    QCOMPARE(in->toolTip(), QStringLiteral("Zoom in"));
    QCOMPARE(out->toolTip(), QStringLiteral("Zoom out"));
    // One zoom in adds 2 points to both fonts and doubles the ingredient label's height: 12
    // becomes 14, 9.75 becomes 11.75, 116 becomes 232.
    QTest::mouseClick(in, Qt::LeftButton);
    QCOMPARE(ingredients->height(), 232);
    QCOMPARE(ingredients->font().pointSizeF(), 14.0);
    QCOMPARE(method->font().pointSizeF(), 11.75);
    QTest::mouseClick(in, Qt::LeftButton);
    QCOMPARE(ingredients->font().pointSizeF(), 16.0);
    // One zoom out returns both fonts straight to their base sizes from two levels up. The label
    // keeps the height of two doublings, 4 * 116, and stays bold.
    QTest::mouseClick(out, Qt::LeftButton);
    QCOMPARE(ingredients->font().pointSizeF(), 12.0);
    QCOMPARE(method->font().pointSizeF(), 9.75);
    QCOMPARE(ingredients->height(), 4 * 116);
    QVERIFY(ingredients->font().bold());
}

void TestVisa::reopeningShowsTheNewRecipe()
{
    BrowseFixture f(Book({"Apple", "Banana"}));
    Visa* view = ShowRecipe(f, "Apple");
    // Zooms in once, so the 14 point font checked at the end shows that reopening keeps the zoom.
    QTest::mouseClick(Child(view, "Command9"), Qt::LeftButton);
    QVERIFY(f.ctx->open(window::Visa));
    f.ctx->state().recipeToShow.name = "Banana";
    // A second open while the view is up succeeds and shows the new name in the same view and
    // frame.
    QVERIFY(f.ctx->open(window::Visa));
    QCOMPARE(f.ctx->find<Visa>(), view);
    QCOMPARE(f.area.subWindowList().size(), 1);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Banana"));
    // The zoom stays as it is.
    QCOMPARE(Child(view, "text1")->font().pointSizeF(), 14.0);
}

void TestVisa::pictureFoundNotFoundAndUnreadable()
{
    BrowseFixture f(Book({"Apple", "Banana", "Cherry", "Damson", "Elder", "Fig", "Grape"}));
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(0xc0, 0x40, 0x20));
    QVERIFY(picture.save(f.pf.qpath(QStringLiteral("apple.png"))));
    f.pf.write("broken.gif", "GIF89a this is not a picture");
    // bilder.txt holds CRLF lines that alternate a recipe name and a picture path. Apple has a
    // relative path and Damson an absolute one. Grape has an empty path, Elder is the last line
    // with no path after it, and Fig is absent.
    f.pf.write("bilder.txt", "Apple\r\napple.png\r\nBanana\r\nbroken.gif\r\nCherry\r\nmissing.gif\r\n"
                             "Grape\r\n\r\nDamson\r\n"
                                 + f.pf.qpath(QStringLiteral("apple.png")).toStdString() + "\r\nElder\r\n");

    // Registered, absolute or relative to the program folder: the window
    // opens as large as its picture and 100 twips wider.
    for (const char* name : {"Apple", "Damson"}) {
        // Both entries point at the same 120 by 80 picture, so one set of checks covers both.
        Visa* view = ShowRecipe(f, name);
        Press(view, "Picture");
        auto* window = f.ctx->find<visabild>();
        QVERIFY2(window != nullptr, name);
        QCOMPARE(window->windowTitle(), QStringLiteral("View picture"));
        auto* box = Child<QLabel>(window, "picture1");
        QCOMPARE(box->pixmap().size(), QSize(120, 80));
        QCOMPARE(box->geometry(), QRect(0, 0, 120, 80));
        // Tw turns the 120 pixel width into twips and 100 twips are added before Px turns it back,
        // so the window is slightly wider than the picture and exactly as tall.
        QCOMPARE(window->size(), QSize(Px(Tw(120) + 100), 80));
        QVERIFY(FrameOf(window)->isVisible());
        // Drawn at once, not only after the window was resized.
        QTRY_COMPARE(OnScreen(box, box->rect().center()), QColor(0xc0, 0x40, 0x20));
        QVERIFY(FrameOf(window)->widget()->size() == window->size());
        QVERIFY(f.d.shown.isEmpty());
        FrameOf(window)->close();
        // The frame's window is removed after the close returns, so the check polls.
        QTRY_VERIFY(f.ctx->find<visabild>() == nullptr);
    }

    struct Case {
        const char* name;
        const char* title;
        const char* says;
    };
    // Each case expects exactly one dialog with this title whose text contains the fragment, one
    // beep, and no picture window.
    const Case cases[] = {
        {"Elder", "Error", "Sorry, no picture available"},  // the register's last line, no path after it
        {"Fig", "Error", "Sorry, no picture available"},  // not in the register
        {"Grape", "Error", "Sorry, no picture available"},  // an empty path: a cancelled picture dialog
        {"Banana", "Picture", "broken.gif"},
        {"Cherry", "Picture", "missing.gif"},
    };
    for (const Case& c : cases) {
        // The dialog log and the beep count are reset so each case counts only its own.
        f.d.shown.clear();
        f.d.beeps = 0;
        Visa* view = ShowRecipe(f, c.name);
        Press(view, "Picture");
        QCOMPARE(f.d.shown.size(), 1);
        // Broken and missing files get a dialog titled Picture that names the file. Every other
        // failure gets the Error dialog.
        QCOMPARE(f.d.last().title, QString::fromLatin1(c.title));
        QVERIFY2(f.d.last().text.contains(QString::fromLatin1(c.says)), qPrintable(f.d.last().text));
        QCOMPARE(f.d.beeps, 1);
        QVERIFY(f.ctx->find<visabild>() == nullptr);
    }
}

void TestVisa::deleteGoesThroughTheList()
{
    // Both rounds start from the same bytes, each in a fresh fixture, so the first round's
    // deletion cannot affect the second.
    const std::string bytes = Book({"Apple", "Banana", "Cherry"});
    for (bool yes : {false, true}) {
        BrowseFixture f(bytes);
        Visa* view = ShowRecipe(f, "Banana");
        // The queued answer replies to the Delete Banana confirmation: false keeps the recipe,
        // true removes it.
        f.d.answers.enqueue(yes);
        Press(view, "Delete");
        // The list opened to do it; the view closed either way.
        auto* list = f.ctx->find<recept>();
        QVERIFY(list != nullptr);
        QCOMPARE(f.d.last().title, QStringLiteral("Delete Banana"));
        QTRY_VERIFY(f.ctx->find<Visa>() == nullptr);
        if (yes) {
            // The file is rewritten without Banana, and the list drops its entry 2 and recounts to
            // two.
            QCOMPARE(f.book(), Book({"Apple", "Cherry"}));
            QVERIFY(!list->recipeShown(2));
            QCOMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 2"));
        } else {
            // A refusal leaves the file byte for byte as it was.
            QCOMPARE(f.book(), bytes);
            QVERIFY(list->recipeShown(2));
        }
    }
}

// Without a mouse: Tab leaves the method box without typing, the tool
// buttons take the focus and act on Enter, the ingredients scroll by keys.
void TestVisa::keyboardReachesTheView()
{
    BrowseFixture f(Book({"Apple", "Banana"}), kOthers);
    f.ctx->show<recept>();
    Visa* view = ShowRecipe(f, "Banana");
    auto* method = Child<QPlainTextEdit>(view, "Text2");
    const QString before = method->toPlainText();
    method->setFocus();
    // Tab moves focus out of the method box instead of being typed into it.
    QTest::keyClick(method, Qt::Key_Tab);
    QCOMPARE(method->toPlainText(), before);
    QVERIFY(!method->hasFocus());
    // The object name of the first toolbar button. The Return key below opening SkrivUt shows it
    // is Print.
    auto* print = Child<QToolButton>(view, "Toolbar1(1)");
    QCOMPARE(print->focusPolicy(), Qt::StrongFocus);
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Return);
    QCOMPARE(f.opened, QStringList{"SkrivUt"});
    auto* scroll = Child<QScrollBar>(view, "VScroll1");
    scroll->setFocus();
    QTest::keyClick(scroll, Qt::Key_Down);
    // Down moves the bar by one singleStep, from 0 to 2.
    QCOMPARE(scroll->value(), 2);
}

void TestVisa::toolbarOpensTheOtherWindows()
{
    BrowseFixture f(Book({"Apple", "Banana"}), kOthers);
    f.ctx->show<recept>();
    Visa* view = ShowRecipe(f, "Banana");
    Press(view, "Print");
    Press(view, "HTML");
    Press(view, "Upload");
    // Upload stores the shown name as the recipe to send before the upload window opens.
    QCOMPARE(f.ctx->state().recipeToSend.name, std::string("Banana"));
    Press(view, "Edit");
    QCOMPARE(f.ctx->state().recipeToEdit.name, std::string("Banana"));
    // Opening the editor also closes the list window.
    QTRY_VERIFY(f.ctx->find<recept>() == nullptr);
    Press(view, "Search");
    // The windows opened follow the order of the presses.
    QCOMPARE(f.opened, (QStringList{"SkrivUt", "HtmlExport", "frmUpload", "RedigeraRecept", "Sok"}));
    // Search also closes the view.
    QTRY_VERIFY(f.ctx->find<Visa>() == nullptr);
}

void TestVisa::cookbookMenuIsOffWhileOpen()
{
    BrowseFixture f(Book({"Apple"}));
    Visa* view = ShowRecipe(f, "Apple");
    // The cookbook menu is switched off as soon as the view opens.
    QVERIFY(!f.ctx->cookbookMenuEnabled());
    // Another window switches it on; coming back to the view switches it off.
    QMdiSubWindow* other = f.area.addSubWindow(new QWidget);
    other->show();
    f.area.setActiveSubWindow(other);
    // Stands in for another window turning the menu back on while it is active.
    f.ctx->setCookbookMenuEnabled(true);
    f.area.setActiveSubWindow(FrameOf(view));
    QVERIFY(!f.ctx->cookbookMenuEnabled());
    // Closing the only open view turns the menu back on.
    f.ctx->close(window::Visa);
    QVERIFY(f.ctx->cookbookMenuEnabled());

    // With the list and the view open, the menu comes back only when the
    // last of them closes, whichever that is.
    const QStringList both = {QStringLiteral("recept"), QStringLiteral("Visa")};
    // Runs list then view, and view then list, closing by window name. The menu stays off until
    // the second window closes.
    for (const QStringList& order : {both, QStringList{both[1], both[0]}}) {
        f.ctx->show<recept>();
        ShowRecipe(f, "Apple");
        f.ctx->close(order[0]);
        QVERIFY(!f.ctx->cookbookMenuEnabled());
        f.ctx->close(order[1]);
        QVERIFY(f.ctx->cookbookMenuEnabled());
    }
}

void TestVisa::windowAroundTheBook()
{
    BrowseFixture f(Book({"Apple"}));
    Visa* view = ShowRecipe(f, "Apple");
    const QPixmap book(f.pf.qpath(QStringLiteral("boken.gif")));
    QVERIFY(!book.isNull());
    // The expected layout comes from the size of the book picture in twips, and the window and
    // Picture1 must match it.
    const RecipeViewGeometry g = LayOutRecipeView(Tw(book.width()), Tw(book.height()));
    QCOMPARE(view->size(), QSize(Px(g.windowWidth), Px(g.windowHeight)));
    QCOMPARE(Child(view, "Picture1")->geometry(), QRect(PxPoint(g.picture.left, g.picture.top), book.size()));
    // PxRect and PxPoint take twips and give pixel geometry.
    QCOMPARE(Child(view, "Label1")->geometry(), PxRect(300, 360, 3555, 735));
    QCOMPARE(Child(view, "Picture3")->geometry(), PxRect(420, 1800, 3255, 2835));
    QCOMPARE(Child(view, "Text2")->geometry(), PxRect(4740, 360, 3495, 4155));
    QCOMPARE(Child(view, "Command9")->pos(), PxPoint(60, 720));
    QCOMPARE(Child(view, "Toolbar1")->pos(), PxPoint(2160, 30));
    QStringList captions;
    for (QAction* a : Child<QToolBar>(view, "Toolbar1")->actions())
        captions << a->text();
    // Nine actions in this order. Press in the other tests relies on these captions.
    QCOMPARE(captions, (QStringList{"Print", "Edit", "Search", "Picture", "Delete", "Upload", "HTML", "Nutrition",
                                    "Meal-Master"}));
    QVERIFY(FrameOf(view)->widget()->size() == view->size());
}

// "<" and ">" go through the cookbook as another program left it, every
// record of a name in its turn; a shown recipe that has gone is said so.
void TestVisa::stepsGoThroughTheCookbookAsItStandsNow()
{
    // The fourth argument is the servings, which tells the two Soup records apart through Label2.
    const std::string soup1 = Record("Soup", {"1 l water"}, {"Boil."}, "1");
    const std::string soup2 = Record("Soup", {"2 l water"}, {"Boil."}, "2");
    BrowseFixture f(Book({"Apple", "Banana"}) + soup1 + soup2, kOthers);
    Visa* view = ShowRecipe(f, "Soup");
    auto* forward = Child<QPushButton>(view, "Command7");
    // Forward from the first Soup record goes to the second one (Serves 2) before moving on to the
    // next name.
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(Text(view, "Label2"), QStringLiteral("(Serves 2)"));
    // After the last record the step wraps round to Apple.
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Apple"));
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Banana"));

    // Banana deleted, a name added after it.
    f.pf.write("BOOK.TXT", Book({"Apple", "Clementine"}) + soup1 + soup2);
    // The step reads the file anew. Banana is gone, so forward lands on Clementine, the next name
    // after it, with no message.
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(Text(view, "Label1"), QStringLiteral("Clementine"));
    QCOMPARE(view->names(), (QStringList{"Apple", "Clementine", "Soup", "Soup"}));
    QVERIFY(f.d.shown.isEmpty());

    // The shown recipe deleted: "Edit" says so by name and the view goes.
    f.pf.write("BOOK.TXT", Book({"Apple"}) + soup1 + soup2);
    Press(view, "Edit");
    QTRY_COMPARE(f.d.shown.size(), 1);
    QCOMPARE(f.d.last().text, QStringLiteral("The recipe \"Clementine\" is no longer in the cookbook BOOK.TXT."));
    // The editor never opens for a recipe that is no longer there.
    QVERIFY(f.opened.isEmpty());
    QTRY_VERIFY(f.ctx->find<Visa>() == nullptr);
}

// A name held three times, one of them spelled in small letters: ">" and "<"
// walk every record once round the book, whichever record the list opened.
void TestVisa::stepsWalkEveryRecordOfARepeatedName()
{
    // Records that differ only in name and servings.
    const auto broth = [](const char* name, const char* serves) {
        return Record(name, {"1 l water"}, {"Boil."}, serves);
    };
    // The records are deliberately out of order. The round is sorted by name without case, and
    // records of the same name keep their book order, so Broth 1, broth 2, Broth 3 and Broth 5
    // follow Bread. Records without servings show 4.
    BrowseFixture f(broth("Broth", "1") + Book({"Bread"}) + broth("broth", "2") + broth("Broth", "3") + Book({"Apple"})
                        + broth("Broth", "5"),
                    kOthers);
    // Each record by its name and servings, in the order of the book.
    const QStringList round = {"Apple 4", "Bread 4", "Broth 1", "broth 2", "Broth 3", "Broth 5"};
    const auto shown = [](Visa* v) -> QString {
        // mid(8, 1) takes the digit after "(Serves ", so "(Serves 3)" gives "3" and the shown text
        // is "Broth 3".
        return Text(v, "Label1") + QLatin1Char(' ') + Text(v, "Label2").mid(8, 1);
    };

    auto* list = f.ctx->show<recept>();
    QCOMPARE(list->recipeCaption(5), QStringLiteral("Broth"));
    // Clicking list entry 5, captioned Broth, must open the record at round[4], Broth 3.
    QTest::mouseClick(list->recipeLabel(5), Qt::LeftButton);
    Visa* view = f.ctx->find<Visa>();
    QVERIFY(view != nullptr);
    QCOMPARE(shown(view), round[4]);
    auto* forward = Child<QPushButton>(view, "Command7");
    auto* back = Child<QPushButton>(view, "Command8");
    // Two full laps forward. With i = 2 the index is (4 + 2) % 6 = 0, which is Apple after the
    // wrap.
    for (int lap = 0; lap < 2; ++lap) {
        for (int i = 1; i <= round.size(); ++i) {
            QTest::mouseClick(forward, Qt::LeftButton);
            QCOMPARE(shown(view), round[(4 + i) % round.size()]);
        }
    }
    for (int i = 1; i <= round.size(); ++i) {
        QTest::mouseClick(back, Qt::LeftButton);
        // Adding twice the size keeps the dividend positive: with i = 6 the index is (4 - 6 + 12)
        // % 6 = 4, back at Broth 3.
        QCOMPARE(shown(view), round[(4 - i + 2 * round.size()) % round.size()]);
    }
    // Through the keyboard too: Space on the focused button.
    forward->setFocus();
    // From Broth 3 after the backward lap, Space on the focused button steps to round[5], Broth 5.
    QTest::keyClick(forward, Qt::Key_Space);
    QCOMPARE(shown(view), round[5]);
    // The index of the current record in names(), here the last of six.
    QCOMPARE(view->selectedName(), 5);
    QVERIFY(f.d.shown.isEmpty());
}

QTEST_MAIN(TestVisa)
#include "test_visa.moc"
