#include <QAccessible>
#include <QDrag>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "app/twips.h"
#include "browse/frmshopping.h"
#include "browse/recept.h"
#include "browse/visa.h"
#include "browsefixture.h"
#include "support/syncreplace.h"

using namespace pottiva;
using test::Book;
using test::BrowseFixture;
using test::Child;
using test::Click;

namespace {

const std::vector<WindowName> kOthers = {window::NyttRecept, window::nytyp, window::RedigeraRecept, window::frmUpload};

// Names that spread over many columns: three under every letter.
std::vector<std::string> ThreePerLetter()
{
    std::vector<std::string> names;
    for (char c : kBookLetters)
        for (int i = 1; i <= 3; ++i)
            names.push_back(std::string(1, c) + "ish stew " + std::to_string(i));
    return names;
}

QPoint LabelPlace(const QLabel* label)
{
    return label->pos();
}

// The pointer moves over a control with no button held. (Moving the
// cursor does not make the offscreen platform send a move.)
void PointAt(QWidget* w)
{
    const QPointF at = w->rect().center();
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// What the drag seam saw.
struct DragSeen {
    int started = 0;
    QByteArray payload;
    bool cursors = false;
};

void CatchDrags(recept* list, DragSeen& seen)
{
    list->setDragRunner([&seen](QDrag& drag) {
        ++seen.started;
        seen.payload = drag.mimeData()->data(recept::dragFormat());
        seen.cursors = !drag.dragCursor(Qt::CopyAction).isNull() && !drag.dragCursor(Qt::MoveAction).isNull()
                       && !drag.dragCursor(Qt::LinkAction).isNull();
    });
}

// Moves a dragged name over `target` and lets it go there, as the desktop's
// drag and drop would deliver it to the window.
recept::DragPicture DragOver(recept* list, QWidget* target, const QByteArray& payload, bool drop)
{
    QMimeData mime;
    mime.setData(recept::dragFormat(), payload);
    const QPoint at = target->mapTo(list, target->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &move);
    const recept::DragPicture picture = list->dragPicture();
    if (drop) {
        QDropEvent dropped(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &dropped);
    }
    return picture;
}

// Presses a name, holds it until the drag starts and lets go.
QByteArray PickUp(recept* list, int label, DragSeen& seen)
{
    const int before = seen.started;
    QLabel* l = list->recipeLabel(label);
    QTest::mousePress(l, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return seen.started > before; }, 3000))
        return {};
    QTest::mouseRelease(l, Qt::LeftButton);
    return seen.payload;
}

}  // namespace

class TestRecept : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void sortsCaseInsensitivelyUnderTheHeadings();
    void laysOutColumnsOfTen();
    void headingsAloneTurnToZAndBack();
    void letterButtonsTurnToTheirHeading();
    void letterHeadingTopsTheFirstColumn();
    void maximisedBookSpreadsOverTheWindow();
    void nameEndingInDashesIsAHeading();
    void emptyAndMissingCookbooks();
    void pointingUnderlinesAName();
    void shortPressOpensTheRecipe();
    void holdingStartsADragInstead();
    void dragPictureFollowsTheControls();
    void dropOnDeleteAnsweredNo();
    void dropOnDeleteAnsweredYesLeavesAGap();
    void dropOnEditAndUpload();
    void plainClicksOnDropTargets();
    void buttonsOpenTheirWindows();
    void cookbookMenuIsOffWhileOpen();
    void windowAndControlsAsLaidOut();
    void namesByKeyboard();
    void nameMenuOffersTheDropActions();
    void namesSpeakAndPress();
    void bookChangedUnderneathIsLaidOutAgain();
    void bookReplacedByASyncEngine();
    void recordsOfOneNameAreEachTheirOwn();
    void longNamesKeepToTheirColumns();
};

void TestRecept::sortsCaseInsensitivelyUnderTheHeadings()
{
    BrowseFixture f(Book({"Banana", "apricot", "Waffles", "Apple", "7-minute eggs"}));
    auto* list = f.ctx->show<recept>();
    const QStringList entries = list->listEntries();
    QCOMPARE(entries.mid(0, 5), (QStringList{"7-minute eggs", "A -------", "Apple", "apricot", "B -------"}));
    QCOMPARE(entries.at(5), QStringLiteral("Banana"));
    const qsizetype v = entries.indexOf(QStringLiteral("V -------"));
    QCOMPARE(entries.mid(v, 3), (QStringList{"V -------", "Waffles", "X -------"}));
    QCOMPARE(entries.size(), 30);
    QVERIFY(!entries.contains(QStringLiteral("W -------")));

    // The labels follow the list: heading 22 is V, and it says W too.
    QCOMPARE(list->recipeLabelCount(), 5);
    QCOMPARE(list->headingLabelCount(), 25);
    QCOMPARE(list->recipeCaption(1), QStringLiteral("7-minute eggs"));
    QCOMPARE(list->recipeCaption(2), QStringLiteral("Apple"));
    QCOMPARE(list->recipeCaption(3), QStringLiteral("apricot"));
    QCOMPARE(list->headingCaption(1), QStringLiteral("- A -"));
    QCOMPARE(list->headingCaption(22), QStringLiteral("- V/W -"));
    QCOMPARE(list->headingCaption(25), QStringLiteral("- Z -"));
    QCOMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 5"));
}

void TestRecept::laysOutColumnsOfTen()
{
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i)
        names.push_back("Apple " + std::to_string(i));
    BrowseFixture f(Book(names));
    auto* list = f.ctx->show<recept>();
    // Heading A, nine names, and the tenth name opens column two.
    QCOMPARE(list->headingPlace(1), (TwipPoint{725, 1450}));
    QCOMPARE(list->recipePlace(1), (TwipPoint{500, 1930}));
    QCOMPARE(list->recipePlace(2), (TwipPoint{500, 2280}));
    QCOMPARE(list->recipePlace(10), (TwipPoint{3500, 1450}));
    QCOMPARE(list->headingPlace(2), (TwipPoint{3725, 1800}));
    // The labels stand there, with their captions.
    QLabel* eleventh = Child<QLabel>(list, "ratt(10)");
    QVERIFY(eleventh != nullptr);
    QCOMPARE(eleventh->text(), QStringLiteral("Apple 9"));
    QCOMPARE(LabelPlace(eleventh), PxPoint(3500, 1450));
    QCOMPARE(LabelPlace(Child<QLabel>(list, "bokstav(1)")), PxPoint(725, 1450));
    QCOMPARE(Child<QLabel>(list, "bokstav(1)")->text(), QStringLiteral("- A -"));
    QVERIFY(eleventh->isVisible());
}

void TestRecept::headingsAloneTurnToZAndBack()
{
    BrowseFixture f("");
    auto* list = f.ctx->show<recept>();
    auto* right = Child<QPushButton>(list, "Command4");
    auto* left = Child<QPushButton>(list, "Command8");
    // Z is the fifth entry of the third column.
    QCOMPARE(list->headingPlace(25), (TwipPoint{6725, 1450 + 4 * 480}));
    int turns = 0;
    for (int i = 0; i < 10; ++i) {
        const TwipPoint before = list->headingPlace(25);
        QTest::mouseClick(right, Qt::LeftButton);
        if (list->headingPlace(25) == before)
            break;
        ++turns;
    }
    QCOMPARE(turns, 2);
    QCOMPARE(list->headingPlace(25).left, 725);
    QCOMPARE(LabelPlace(list->headingLabel(25)), PxPoint(725, 1450 + 4 * 480));
    QCOMPARE(list->headingPlace(1).left, 725 - 6000);

    turns = 0;
    for (int i = 0; i < 10; ++i) {
        const TwipPoint before = list->headingPlace(1);
        QTest::mouseClick(left, Qt::LeftButton);
        if (list->headingPlace(1) == before)
            break;
        ++turns;
    }
    QCOMPARE(turns, 2);
    QCOMPARE(list->headingPlace(1).left, 725);
    QCOMPARE(LabelPlace(list->headingLabel(1)), PxPoint(725, 1450));
}

void TestRecept::letterButtonsTurnToTheirHeading()
{
    BrowseFixture f(Book(ThreePerLetter()));
    auto* list = f.ctx->show<recept>();
    struct Case {
        int button;
        const char* caption;
    };
    for (const Case c : {Case{22, "- X -"}, Case{0, "- A -"}, Case{21, "- V/W -"}, Case{24, "- Z -"}, Case{3, "- D -"},
                         Case{22, "- X -"}}) {
        Click(list, QStringLiteral("Command10(%1)").arg(c.button).toLatin1().constData());
        QCOMPARE(list->headingPlace(c.button + 1).left, 725);
        QLabel* heading = list->headingLabel(c.button + 1);
        QVERIFY(heading != nullptr);
        QCOMPARE(heading->text(), QString::fromLatin1(c.caption));
        QCOMPARE(LabelPlace(heading).x(), Px(725));
        // The focus goes to the first name under the heading.
        QLabel* first = list->currentNameLabel();
        QVERIFY(first != nullptr);
        QCOMPARE(first->text(), QString::fromLatin1(c.caption).mid(2, 1) + QStringLiteral("ish stew 1"));
        QVERIFY(first->hasFocus());
    }
    // Names of a column in the window have labels; names beyond it do not
    // need one, and still know their place.
    QVERIFY(list->recipeLabel(1) == nullptr);
    QCOMPARE(list->recipePlace(1).left, 500 - 3000 * list->columnsTurned());
    // Many names under the last letter can all be reached with ">".
    for (int turned = -1; turned != list->columnsTurned();) {
        turned = list->columnsTurned();
        Click(list, "Command4");
    }
    QVERIFY(list->recipeLabel(list->recipeLabelCount()) != nullptr);
}

void TestRecept::letterHeadingTopsTheFirstColumn()
{
    // Four entries a letter: most headings fall inside a column of ten.
    BrowseFixture f(Book(ThreePerLetter()));
    auto* list = f.ctx->show<recept>();
    struct Case {
        int button;
        bool byKey;
    };
    for (const Case c :
         {Case{1, false}, Case{22, false}, Case{2, true}, Case{13, false}, Case{24, true}, Case{0, false}}) {
        auto* button = Child<QPushButton>(list, QStringLiteral("Command10(%1)").arg(c.button).toLatin1().constData());
        if (c.byKey) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QLabel* heading = list->headingLabel(c.button + 1);
        QVERIFY(heading != nullptr);
        QVERIFY(heading->isVisible());
        QCOMPARE(LabelPlace(heading), PxPoint(725, 1450));
        // Nothing of the book stands above it in the first column.
        for (QLabel* l : list->findChildren<QLabel*>()) {
            if (!l->isVisible() || !l->property("entry").isValid() || l->property("entry").toInt() < 0 || l == heading)
                continue;
            if (l->x() < Px(3500))
                QVERIFY2(l->y() > heading->y(), qPrintable(l->text()));
        }
    }
}

void TestRecept::maximisedBookSpreadsOverTheWindow()
{
    BrowseFixture f(Book(ThreePerLetter()));
    auto* list = f.ctx->show<recept>();
    QMdiSubWindow* frame = FrameOf(list);
    QVERIFY(frame != nullptr);
    const QSize normal = list->size();
    // Every book label in the window, by its text, and the controls below
    // the book.
    const auto book = [list] {
        QMap<QString, QPoint> shown;
        for (QLabel* l : list->findChildren<QLabel*>()) {
            if (l->isVisible() && l->property("entry").isValid() && l->property("entry").toInt() >= 0)
                shown.insert(l->text(), l->pos());
        }
        return shown;
    };
    const auto below = [list] {
        return QList<QRect>{Child<QWidget>(list, "Command4")->geometry(), Child<QWidget>(list, "Command8")->geometry(),
                            Child<QWidget>(list, "Line2")->geometry(), Child<QWidget>(list, "Label4")->geometry(),
                            Child<QWidget>(list, "Image1")->geometry()};
    };
    const QMap<QString, QPoint> before = book();
    const QList<QRect> controlsBefore = below();

    frame->showMaximized();
    QTRY_VERIFY(list->width() > normal.width() + Px(3000) && list->height() > normal.height() + Px(480));
    const QMap<QString, QPoint> spread = book();
    // More columns, and taller ones: names stand past the old right edge
    // and below the old bottom of the book.
    QVERIFY(spread.size() > before.size());
    int right = 0;
    int bottom = 0;
    for (const QPoint& at : spread) {
        right = std::max(right, at.x());
        bottom = std::max(bottom, at.y());
    }
    QVERIFY(right > normal.width());
    QVERIFY(bottom > Px(1450 + 9 * 350));
    QCOMPARE(spread.value(QStringLiteral("- A -")), PxPoint(725, 1450));
    // ">" keeps to the right edge, the rule and the count line span the
    // window, all below the taller book.
    auto* next = Child<QWidget>(list, "Command4");
    QCOMPARE(next->geometry().right(), list->width() - 1);
    QVERIFY(next->y() > bottom);
    QCOMPARE(Child<QWidget>(list, "Line2")->width(), list->width());
    QCOMPARE(Child<QWidget>(list, "Label4")->geometry().bottom(), list->height() - Px(330) + Px(300) - 1);
    QCOMPARE(Child<QWidget>(list, "Image1")->width(), list->width());

    // It stays maximised when a letter is pressed, and the letter's heading
    // tops the first column of the larger book.
    QTest::mouseClick(Child<QPushButton>(list, "Command10(3)"), Qt::LeftButton);
    QVERIFY(frame->isMaximized());
    QCOMPARE(LabelPlace(list->headingLabel(4)), PxPoint(725, 1450));
    QTest::mouseClick(Child<QPushButton>(list, "Command10(0)"), Qt::LeftButton);

    // Back to its normal size: the book as it was.
    frame->showNormal();
    QTRY_COMPARE(list->size(), normal);
    QCOMPARE(book(), before);
    QCOMPARE(below(), controlsBefore);

    // A frame dragged larger by hand does the same as maximising.
    frame->resize(frame->size() + QSize(Px(3000), 0));
    QTRY_COMPARE(list->width(), normal.width() + Px(3000));
    QVERIFY(book().size() > before.size());
}

void TestRecept::nameEndingInDashesIsAHeading()
{
    BrowseFixture f(Book({"Apple", "Soup of the day --"}));
    auto* list = f.ctx->show<recept>();
    QCOMPARE(list->recipeLabelCount(), 1);
    QCOMPARE(list->headingLabelCount(), 26);
    const qsizetype at = list->listEntries().indexOf(QStringLiteral("Soup of the day --"));
    QCOMPARE(list->listEntries().at(at - 1), QStringLiteral("S -------"));
    QCOMPARE(list->headingCaption(20), QStringLiteral("- S -"));
    // The letter buttons still find their own letters.
    Click(list, "Command10(19)");
    QCOMPARE(list->headingLabel(21)->text(), QStringLiteral("- T -"));
    QCOMPARE(list->headingPlace(21).left, 725);
}

void TestRecept::emptyAndMissingCookbooks()
{
    for (bool missing : {false, true}) {
        BrowseFixture f("");
        if (missing)
            f.ctx->state().currentFile = "NOBOOK.TXT";
        auto* list = f.ctx->show<recept>();
        QCOMPARE(list->listEntries().size(), 25);
        QCOMPARE(list->recipeLabelCount(), 0);
        QCOMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 0"));
        QVERIFY(f.d.shown.isEmpty());
    }
}

void TestRecept::pointingUnderlinesAName()
{
    BrowseFixture f(Book({"Apple", "Banana"}));
    auto* list = f.ctx->show<recept>();
    QLabel* apple = list->recipeLabel(1);
    auto* bar = Child<QLabel>(list, "Label3");
    QVERIFY(!bar->isVisible());
    PointAt(apple);
    QVERIFY(bar->isVisible());
    const QRect r = apple->geometry();
    const TwipRect expected = UnderlineUnder({Tw(r.x()), Tw(r.y()), Tw(r.width()), Tw(r.height())});
    QCOMPARE(bar->geometry(), QRect(Px(expected.left), Px(expected.top), Px(expected.width), 1));
    PointAt(list->headingLabel(1));
    QVERIFY(!bar->isVisible());
    PointAt(apple);
    PointAt(Child(list, "Image1"));
    QVERIFY(!bar->isVisible());
}

void TestRecept::shortPressOpensTheRecipe()
{
    BrowseFixture f(Book({"Apple", "Banana"}));
    auto* list = f.ctx->show<recept>();
    DragSeen seen;
    CatchDrags(list, seen);
    QLabel* banana = list->recipeLabel(2);
    auto* timer = Child<QTimer>(list, "Timer2");
    QCOMPARE(timer->interval(), 300);
    QVERIFY(timer->isSingleShot());

    QTest::mousePress(banana, Qt::LeftButton);
    QVERIFY(timer->isActive());
    QCOMPARE(banana->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    QTest::mouseRelease(banana, Qt::LeftButton);
    QVERIFY(!timer->isActive());
    QCOMPARE(banana->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(seen.started, 0);
    QCOMPARE(f.ctx->state().recipeToShow.name, std::string("Banana"));
    auto* view = f.ctx->find<Visa>();
    QVERIFY(view != nullptr);
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: Banana"));
    QCOMPARE(Child<QLabel>(view, "Label1")->text(), QStringLiteral("Banana"));

    // A second name re-shows the open view.
    QTest::mousePress(list->recipeLabel(1), Qt::LeftButton);
    QTest::mouseRelease(list->recipeLabel(1), Qt::LeftButton);
    QCOMPARE(f.ctx->find<Visa>(), view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: Apple"));
    QCOMPARE(Child<QLabel>(view, "Label1")->text(), QStringLiteral("Apple"));
}

void TestRecept::holdingStartsADragInstead()
{
    BrowseFixture f(Book({"Apple", "Banana"}));
    auto* list = f.ctx->show<recept>();
    DragSeen seen;
    CatchDrags(list, seen);
    QLabel* apple = list->recipeLabel(1);
    auto* timer = Child<QTimer>(list, "Timer2");
    // The hold is measured on a clock the test sets, so a busy machine
    // cannot make the timing untestable.
    qint64 now = 1000;
    list->setHoldClock([&now] { return now; });
    PointAt(apple);
    QTest::mousePress(apple, Qt::LeftButton);
    // The timer fires with only 299 ms held: no drag, it waits the last one.
    now += 299;
    QTRY_COMPARE_WITH_TIMEOUT(timer->interval(), 1, 3000);
    QCOMPARE(seen.started, 0);
    QVERIFY(timer->isActive());
    now += 1;
    QTRY_COMPARE_WITH_TIMEOUT(seen.started, 1, 3000);
    QCOMPARE(seen.payload, QByteArray("1"));
    QVERIFY(seen.cursors);
    QCOMPARE(list->dragIndex(), 1);
    QCOMPARE(apple->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(!Child<QLabel>(list, "Label3")->isVisible());
    // The release that ends the drag opens nothing.
    QTest::mouseRelease(apple, Qt::LeftButton);
    QVERIFY(f.ctx->find<Visa>() == nullptr);
    QVERIFY(f.ctx->state().recipeToShow.name.empty());
}

void TestRecept::dragPictureFollowsTheControls()
{
    BrowseFixture f(Book({"Apple"}));
    auto* list = f.ctx->show<recept>();
    const QByteArray one("1");
    struct Case {
        const char* control;
        recept::DragPicture picture;
    };
    const Case cases[] = {
        {"Command3", recept::DragPicture::Drop},
        {"Command2", recept::DragPicture::No},
        {"Command9", recept::DragPicture::Drop},
        {"Command5", recept::DragPicture::No},
        {"Command6", recept::DragPicture::Drop},
        {"Command1", recept::DragPicture::No},
        // A letter button changes nothing: the picture stays as it was.
        {"Command10(4)", recept::DragPicture::No},
        {"Image1", recept::DragPicture::Drag},
        {"Command10(4)", recept::DragPicture::Drag},
    };
    for (const Case& c : cases)
        QCOMPARE(DragOver(list, Child(list, c.control), one, false), c.picture);
    // Dropping on a button that does not take recipes does nothing.
    DragOver(list, Child(list, "Command2"), one, true);
    DragOver(list, Child(list, "Image1"), one, true);
    QVERIFY(f.opened.isEmpty());
    QVERIFY(f.d.shown.isEmpty());
}

void TestRecept::dropOnDeleteAnsweredNo()
{
    const std::string bytes = Book({"Apple", "Banana", "Cherry"});
    BrowseFixture f(bytes);
    auto* list = f.ctx->show<recept>();
    DragSeen seen;
    CatchDrags(list, seen);
    const QByteArray payload = PickUp(list, 2, seen);
    QCOMPARE(payload, QByteArray("2"));
    f.d.answers.enqueue(false);
    DragOver(list, Child(list, "Command9"), payload, true);
    QCOMPARE(f.d.shown.size(), 1);
    const auto asked = f.d.last();
    QCOMPARE(asked.kind, QStringLiteral("question"));
    QCOMPARE(asked.title, QStringLiteral("Delete Banana"));
    QCOMPARE(asked.text, QStringLiteral("Are you sure you want to delete the recipe \u00B4Banana\u00B4?"));
    QCOMPARE(asked.icon, Desktop::Icon::Question);
    QCOMPARE(f.book(), bytes);
    QCOMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 3"));
    QVERIFY(list->recipeShown(2));
    QCOMPARE(list->recipeLabel(2)->text(), QStringLiteral("Banana"));
}

void TestRecept::dropOnDeleteAnsweredYesLeavesAGap()
{
    std::vector<std::string> names = ThreePerLetter();
    BrowseFixture f(Book(names));
    auto* list = f.ctx->show<recept>();
    DragSeen seen;
    CatchDrags(list, seen);
    const TwipPoint third = list->recipePlace(3);
    const QByteArray payload = PickUp(list, 2, seen);
    f.d.answers.enqueue(true);
    DragOver(list, Child(list, "Command9"), payload, true);

    QCOMPARE(f.d.last().title, QStringLiteral("Delete Aish stew 2"));
    std::vector<std::string> rest = names;
    rest.erase(rest.begin() + 1);
    QCOMPARE(f.book(), Book(rest));
    QCOMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 74"));
    QVERIFY(!list->listEntries().contains(QStringLiteral("Aish stew 2")));
    // The place stays empty and the others stay where they were.
    QVERIFY(!list->recipeShown(2));
    QCOMPARE(list->recipeCaption(2), QString());
    QVERIFY(list->recipeLabel(2) == nullptr);
    QVERIFY(list->findChild<QLabel*>(QStringLiteral("ratt(2)")) == nullptr
            || !list->findChild<QLabel*>(QStringLiteral("ratt(2)"))->isVisible());
    QCOMPARE(list->recipePlace(3), third);
    QCOMPARE(list->recipeLabelCount(), 75);
    // Every label still turns with the book, the empty one too.
    Click(list, "Command4");
    QCOMPARE(list->recipePlace(3).left, third.left - 3000);
    QCOMPARE(list->recipePlace(2).left, 500 - 3000);
    Click(list, "Command8");
    QCOMPARE(LabelPlace(list->recipeLabel(3)), PxPoint(third.left, third.top));
    QVERIFY(list->recipeLabel(2) == nullptr);
}

void TestRecept::dropOnEditAndUpload()
{
    BrowseFixture f(Book({"Apple", "Banana"}), kOthers);
    auto* list = f.ctx->show<recept>();
    DragSeen seen;
    CatchDrags(list, seen);
    DragOver(list, Child(list, "Command3"), PickUp(list, 2, seen), true);
    QCOMPARE(f.opened, QStringList{"RedigeraRecept"});
    QCOMPARE(f.ctx->state().recipeToEdit.name, std::string("Banana"));
    DragOver(list, Child(list, "Command6"), PickUp(list, 1, seen), true);
    QCOMPARE(f.opened, (QStringList{"RedigeraRecept", "frmUpload"}));
    QCOMPARE(f.ctx->state().recipeToSend.name, std::string("Apple"));
    QVERIFY(f.d.shown.isEmpty());
    QVERIFY(f.ctx->find<Visa>() == nullptr);
}

void TestRecept::plainClicksOnDropTargets()
{
    BrowseFixture f(Book({"Apple"}), kOthers);
    auto* list = f.ctx->show<recept>();
    for (const char* name : {"Command3", "Command9", "Command6"}) {
        f.d.shown.clear();
        QTest::mouseClick(Child(list, name), Qt::LeftButton);
        QCOMPARE(f.d.shown.size(), 1);
        QCOMPARE(f.d.last().text, QStringLiteral("Drag and drop a recipe to do this"));
        QCOMPARE(f.d.last().title, QStringLiteral("User error"));
        QCOMPARE(f.d.last().kind, QStringLiteral("message"));
    }
    QVERIFY(f.opened.isEmpty());
}

void TestRecept::buttonsOpenTheirWindows()
{
    BrowseFixture f(Book({"Apple"}), kOthers);
    auto* list = f.ctx->show<recept>();
    QTest::mouseClick(Child(list, "Command2"), Qt::LeftButton);
    QTest::mouseClick(Child(list, "Command5"), Qt::LeftButton);
    QCOMPARE(f.opened, (QStringList{"NyttRecept", "nytyp"}));
    QTest::mouseClick(Child(list, "Command1"), Qt::LeftButton);
    QCOMPARE(f.d.opened.size(), 1);
    QVERIFY(f.d.opened.first().toLocalFile().endsWith(QStringLiteral("help/recipes.html")));
}

void TestRecept::cookbookMenuIsOffWhileOpen()
{
    BrowseFixture f(Book({"Apple"}));
    QVERIFY(f.ctx->cookbookMenuEnabled());
    QVERIFY(f.ctx->open(window::recept));
    auto* list = f.ctx->find<recept>();
    QVERIFY(list != nullptr);
    QVERIFY(!f.ctx->cookbookMenuEnabled());
    // Opening it again brings the same window to the front.
    QVERIFY(f.ctx->open(window::recept));
    QCOMPARE(f.ctx->find<recept>(), list);
    f.ctx->close(window::recept);
    QVERIFY(f.ctx->cookbookMenuEnabled());
    QTRY_VERIFY(f.ctx->find<recept>() == nullptr);
}

void TestRecept::windowAndControlsAsLaidOut()
{
    BrowseFixture f(Book({"Apple"}));
    auto* list = f.ctx->show<recept>();
    const QPixmap book(f.pf.qpath(QStringLiteral("recept.gif")));
    QVERIFY(!book.isNull());
    QCOMPARE(list->windowTitle(), QStringLiteral("Recipes"));
    QCOMPARE(list->size(), QSize(book.width(), book.height() + Px(350)));
    struct Place {
        const char* name;
        int left, top;
        const char* text;
        const char* tooltip;
    };
    const Place places[] = {
        {"Command2", 120, 120, "New recipe", "Add a new recipe to your cookbook"},
        {"Command3", 1440, 120, "Edit", "Edit a recipe"},
        {"Command9", 2760, 120, "Delete", "Delete a recipe"},
        {"Command6", 4080, 120, "Upload", "Upload a recipe"},
        {"Command5", 6240, 120, "Type of dish", "Edit different kinds of recipes"},
        {"Command1", 7560, 120, "Help", "Help"},
        {"Command8", 0, 5720, "<", "Scroll left"},
        {"Command4", 8400, 5720, ">", "Scroll right"},
        {"Command10(0)", 1440, 1080, "A", ""},
        {"Command10(21)", 1440 + 240 * 21, 1080, "V", ""},
        {"Command10(22)", 1440 + 240 * 22, 1080, "X", ""},
        {"Command10(24)", 1440 + 240 * 24, 1080, "Z", ""},
    };
    for (const Place& p : places) {
        auto* b = Child<QAbstractButton>(list, p.name);
        QVERIFY2(b != nullptr, p.name);
        QCOMPARE(b->pos(), PxPoint(p.left, p.top));
        QCOMPARE(b->text(), QString::fromLatin1(p.text));
        QCOMPARE(b->toolTip(), QString::fromLatin1(p.tooltip));
    }
    QCOMPARE(Child<QAbstractButton>(list, "Command2")->size(), QSize(Px(1215), Px(850)));
    QVERIFY(!Child<QAbstractButton>(list, "Command2")->icon().isNull());
    QVERIFY(list->findChild<QPushButton*>(QStringLiteral("Command10(25)")) == nullptr);
    // No hidden control holds the focus for a screen reader to announce.
    QVERIFY(list->findChild<QWidget*>(QStringLiteral("Command7")) == nullptr);
    for (const char* picture : {"imgDrag", "imgDrop", "imgNo"}) {
        auto* l = Child<QLabel>(list, picture);
        QVERIFY(!l->pixmap().isNull());
        QVERIFY(!l->isVisible());
    }
}

// Tab reaches one name for the whole page; arrows walk the names, cross
// headings and columns and turn the book; Home and End go to the ends;
// Enter opens the name the focus is on.
void TestRecept::namesByKeyboard()
{
    BrowseFixture f(Book(ThreePerLetter()), {window::Visa});
    auto* list = f.ctx->show<recept>();
    QLabel* name = list->currentNameLabel();
    QVERIFY(name != nullptr);
    QTRY_VERIFY(name->hasFocus());
    QCOMPARE(name->text(), QStringLiteral("Aish stew 1"));
    // Tab leaves the page and comes back to the same name.
    QTest::keyClick(name, Qt::Key_Tab);
    QVERIFY(!name->hasFocus());
    int steps = 0;
    while (QApplication::focusWidget() != name && steps++ < 60)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), name);

    const auto key = [&](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QLabel* now = list->currentNameLabel();
        return now != nullptr && now->hasFocus() ? now->text() : QString();
    };
    QCOMPARE(key(Qt::Key_Down), QStringLiteral("Aish stew 2"));
    QCOMPARE(key(Qt::Key_Down), QStringLiteral("Aish stew 3"));
    QCOMPARE(key(Qt::Key_Down), QStringLiteral("Bish stew 1"));  // past the heading
    QCOMPARE(key(Qt::Key_Up), QStringLiteral("Aish stew 3"));
    // Sideways by column, the same height: ten entries on.
    const TwipPoint before = list->recipePlace(list->currentName());
    key(Qt::Key_Right);
    const TwipPoint after = list->recipePlace(list->currentName());
    QCOMPARE(after.top, before.top);
    QVERIFY(after.left > before.left);
    // Far right turns the book; the focused name is always in the window.
    QCOMPARE(key(Qt::Key_End), QStringLiteral("Zish stew 3"));
    QVERIFY(list->columnsTurned() > 0);
    QVERIFY(list->currentNameLabel()->isVisible());
    for (int i = 0; i < 12; ++i)
        QVERIFY(!key(Qt::Key_Left).isEmpty());
    QVERIFY(list->currentNameLabel()->isVisible());
    QCOMPARE(key(Qt::Key_Home), QStringLiteral("Aish stew 1"));
    QCOMPARE(list->columnsTurned(), 0);
    QCOMPARE(key(Qt::Key_Up), QStringLiteral("Aish stew 1"));  // nothing before the first

    // A letter button puts the focus on its first name.
    QTest::mouseClick(Child<QPushButton>(list, "Command10(3)"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), list->currentNameLabel());
    QCOMPARE(list->currentNameLabel()->text(), QStringLiteral("Dish stew 1"));

    QVERIFY(f.opened.isEmpty());
    key(Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.opened, QStringList{QStringLiteral("Visa")});
    QCOMPARE(f.ctx->state().recipeToShow.name, std::string("Dish stew 2"));
}

// The menu key, Shift+F10 and a right click on a name offer Open, Edit,
// Delete, Upload and Shopping list; Delete asks the same question a drop
// asks, and names put on the shopping list one by one gather on one list.
void TestRecept::nameMenuOffersTheDropActions()
{
    BrowseFixture f(Book({"Apple", "Banana", "Cherry"}), kOthers);
    f.standIn(window::Visa);
    auto* list = f.ctx->show<recept>();
    QTRY_VERIFY(list->currentNameLabel() != nullptr && list->currentNameLabel()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // Banana

    const auto menuAfter = [&](const std::function<void()>& open) -> QMenu* {
        open();
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 2000))
            return nullptr;
        return menu;
    };
    QMenu* menu = menuAfter([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu); });
    QVERIFY(menu != nullptr);
    // A screen reader says the item's name alone; the key stands beside it.
    QStringList items;
    QStringList spoken;
    QStringList keys;
    QAccessibleInterface* menuFace = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; i < menuFace->childCount(); ++i) {
        spoken << menuFace->child(i)->text(QAccessible::Name);
        keys << menuFace->child(i)->text(QAccessible::Accelerator);
    }
    for (QAction* a : menu->actions())
        items << a->text();
    QCOMPARE(items, (QStringList{"&Open", "&Edit", "&Delete", "&Upload", "&Shopping list", "&Meal-Master file..."}));
    QCOMPARE(spoken, (QStringList{"Open", "Edit", "Delete", "Upload", "Shopping list", "Meal-Master file..."}));
    QCOMPARE(keys, (QStringList{"Enter", "Ctrl+E", "Del", "Ctrl+U", "Alt+S", "Alt+M"}));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QTRY_COMPARE(QApplication::focusWidget(), list->currentNameLabel());

    // Shift+F10, down twice to Delete, Enter; answered No, then Yes.
    for (const bool yes : {false, true}) {
        menu = menuAfter([&] { QTest::keyClick(list->currentNameLabel(), Qt::Key_F10, Qt::ShiftModifier); });
        QVERIFY(menu != nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        f.d.answers.enqueue(yes);
        const qsizetype before = f.d.shown.size();
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(f.d.shown.size(), before + 1);
        QCOMPARE(f.d.last().kind, QStringLiteral("question"));
        QVERIFY(f.d.last().text.contains(QStringLiteral("Banana")));
    }
    QCOMPARE(f.book(), Book({"Apple", "Cherry"}));
    // The focus goes on to the next name. (The window's focus: the offscreen
    // platform leaves no window active after a menu that was used.)
    QTRY_VERIFY(list->currentNameLabel() != nullptr && list->focusWidget() == list->currentNameLabel());
    QCOMPARE(list->currentNameLabel()->text(), QStringLiteral("Cherry"));

    // A right click on a name, Upload chosen with its letter.
    QLabel* apple = list->recipeLabel(1);
    menu = menuAfter([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, apple->rect().center(),
                                apple->mapToGlobal(apple->rect().center()));
        QCoreApplication::sendEvent(apple, &event);
    });
    QVERIFY(menu != nullptr);
    QTest::keyClick(menu, Qt::Key_U);
    QTRY_COMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened.last(), QStringLiteral("frmUpload"));
    QCOMPARE(f.ctx->state().recipeToSend.name, std::string("Apple"));
    // Ctrl+E edits the focused name.
    QTest::keyClick(list->currentNameLabel(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(f.opened.last(), QStringLiteral("RedigeraRecept"));
    QCOMPARE(f.ctx->state().recipeToEdit.name, std::string("Cherry"));

    // "Shopping list" puts the name on a list, and the next name joins it.
    menu = menuAfter([&] { QTest::keyClick(list->currentNameLabel(), Qt::Key_Menu); });
    QVERIFY(menu != nullptr);
    QTest::keyClick(menu, Qt::Key_S);
    QTRY_VERIFY(f.ctx->find<frmShopping>() != nullptr);
    QCOMPARE(f.ctx->find<frmShopping>()->shownLines(), QStringList{"2 dl milk"});
    menu = menuAfter([&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, apple->rect().center(),
                                apple->mapToGlobal(apple->rect().center()));
        QCoreApplication::sendEvent(apple, &event);
    });
    QVERIFY(menu != nullptr);
    QTest::keyClick(menu, Qt::Key_S);
    QTRY_COMPARE(f.ctx->find<frmShopping>()->shownLines(), QStringList{"4 dl milk"});
}

// Over the accessibility bridge a name is a button named by the recipe with
// a "Press" that opens it; a heading says its letter.
void TestRecept::namesSpeakAndPress()
{
    BrowseFixture f(Book({"Apple", "Banana"}), {window::Visa});
    auto* list = f.ctx->show<recept>();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list->recipeLabel(2));
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Banana"));
    QVERIFY(face->state().focusable);
    QAccessibleActionInterface* act = face->actionInterface();
    QVERIFY(act != nullptr);
    QVERIFY(act->actionNames().contains(QAccessibleActionInterface::pressAction()));
    act->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(f.opened.isEmpty());  // returns at once
    QTRY_COMPARE(f.opened, QStringList{QStringLiteral("Visa")});
    QCOMPARE(f.ctx->state().recipeToShow.name, std::string("Banana"));

    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(list->headingLabel(2));
    QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Heading B"));
}

// Another program changes the cookbook while the list is open. A name that
// has gone is said so and opens nothing; the book is laid out as the
// cookbook stands, when a name is clicked and when the user comes back to
// the program.
void TestRecept::bookChangedUnderneathIsLaidOutAgain()
{
    BrowseFixture f(Book({"Apple", "Banana", "Cherry"}));
    auto* list = f.ctx->show<recept>();
    QLabel* banana = list->recipeLabel(2);
    QCOMPARE(banana->text(), QStringLiteral("Banana"));
    f.pf.write("BOOK.TXT", Book({"Apple", "Clementine", "Damson"}));

    QTest::mouseClick(banana, Qt::LeftButton);
    QCOMPARE(f.d.shown.size(), 1);
    QCOMPARE(f.d.last().text, QStringLiteral("The recipe \"Banana\" is no longer in the cookbook BOOK.TXT."));
    QCOMPARE(f.d.last().title, QStringLiteral("Error"));
    QVERIFY(f.ctx->find<Visa>() == nullptr);
    QCOMPARE(list->listEntries().filter(QRegularExpression(QStringLiteral("^[^-]+$"))),
             (QStringList{"Apple", "Clementine", "Damson"}));
    QCOMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 3"));
    QTest::mouseClick(list->recipeLabel(2), Qt::LeftButton);
    QCOMPARE(Child<QLabel>(f.ctx->find<Visa>(), "Label1")->text(), QStringLiteral("Clementine"));

    // Changed while the user was in another program: laid out on coming back.
    f.pf.write("BOOK.TXT", Book({"Apple", "Clementine", "Damson", "Elderberry"}));
    QWidget terminal;
    terminal.show();
    terminal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&terminal));
    f.area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.area));
    QTRY_COMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 4"));
    QCOMPARE(list->recipeCaption(4), QStringLiteral("Elderberry"));
    QVERIFY(list->recipeLabel(4)->isVisible());
    QCOMPARE(f.d.shown.size(), 1);
}

// A sync engine replaces the cookbook with another machine's version: by a
// rename over it, or by a delete and a create that leave it missing for a
// moment. Coming back while it is missing changes nothing in the list or
// the view and says nothing; coming back after it is there again shows the
// cookbook as it stands, in both.
void TestRecept::bookReplacedByASyncEngine()
{
    BrowseFixture f(Book({"Apple", "Banana", "Cherry"}),
                    {window::SkrivUt, window::RedigeraRecept, window::Sok, window::frmUpload, window::HtmlExport});
    auto* list = f.ctx->show<recept>();
    QTest::mouseClick(list->recipeLabel(2), Qt::LeftButton);
    Visa* view = f.ctx->find<Visa>();
    QVERIFY(view != nullptr);
    QCOMPARE(Child<QLabel>(view, "Label2")->text(), QStringLiteral("(Serves 4)"));
    f.ctx->raise(list);

    test::RemoveForAMoment(f.pf, "BOOK.TXT");
    QVERIFY(test::ComeBack(f.area));
    f.ctx->raise(view);
    QVERIFY(test::ComeBack(f.area));
    QCOMPARE(f.d.shown.size(), 0);
    QCOMPARE(f.ctx->find<Visa>(), view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: Banana"));
    QCOMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 3"));
    QCOMPARE(list->recipeCaption(3), QStringLiteral("Cherry"));

    // Created anew, with the other machine's servings and a recipe more.
    f.pf.write("BOOK.TXT",
               Book({"Apple"}) + test::Record("Banana", {"2 dl milk"}, {"Stir."}, "6") + Book({"Cherry", "Damson"}));
    QVERIFY(test::ComeBack(f.area));
    QTRY_COMPARE(Child<QLabel>(view, "Label2")->text(), QStringLiteral("(Serves 6)"));
    f.ctx->raise(list);
    QVERIFY(test::ComeBack(f.area));
    QTRY_COMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 4"));

    // Renamed over it: never missing, and followed all the same.
    test::ReplaceAsSyncDoes(f.pf, "BOOK.TXT", Book({"Apple", "Banana", "Cherry", "Damson", "Elderberry"}));
    QVERIFY(test::ComeBack(f.area));
    QTRY_COMPARE(Child<QLabel>(list, "Label4")->text(), QStringLiteral("Number of recipes: 5"));
    QCOMPARE(list->recipeCaption(5), QStringLiteral("Elderberry"));
    f.ctx->raise(view);
    QVERIFY(test::ComeBack(f.area));
    QTRY_COMPARE(Child<QLabel>(view, "Label2")->text(), QStringLiteral("(Serves 4)"));
    QCOMPARE(f.d.shown.size(), 0);
}

// Two records of one name: each label opens, edits and deletes its own.
void TestRecept::recordsOfOneNameAreEachTheirOwn()
{
    const std::string soup1 = test::Record("Soup", {"1 l water"}, {"Boil."}, "1");
    const std::string soup2 = test::Record("Soup", {"2 l water"}, {"Boil."}, "2");
    const std::string bread = test::Record("Bread");
    BrowseFixture f(soup1 + bread + soup2, kOthers);
    auto* list = f.ctx->show<recept>();
    QCOMPARE(list->recipeCaption(2), QStringLiteral("Soup"));
    QCOMPARE(list->recipeCaption(3), QStringLiteral("Soup"));

    QTest::mouseClick(list->recipeLabel(3), Qt::LeftButton);
    QCOMPARE(Child<QLabel>(f.ctx->find<Visa>(), "Label2")->text(), QStringLiteral("(Serves 2)"));
    QTest::mouseClick(list->recipeLabel(2), Qt::LeftButton);
    QCOMPARE(Child<QLabel>(f.ctx->find<Visa>(), "Label2")->text(), QStringLiteral("(Serves 1)"));

    QTest::keyClick(list->recipeLabel(3), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(f.opened, QStringList{"RedigeraRecept"});
    QCOMPARE(f.ctx->state().recipeToEdit.name, std::string("Soup"));
    QCOMPARE(f.ctx->state().recipeToEdit.occurrence, std::size_t{1});

    f.d.answers.enqueue(true);
    QTest::keyClick(list->recipeLabel(3), Qt::Key_Delete);
    QCOMPARE(f.book(), soup1 + bread + "[NAMN]\r\n");
    QVERIFY(list->recipeShown(2));
    QVERIFY(!list->recipeShown(3));
    // The view showed the other soup and stays.
    QCOMPARE(Child<QLabel>(f.ctx->find<Visa>(), "Label2")->text(), QStringLiteral("(Serves 1)"));
}

// Imported names are often far wider than a column. On every turn of the
// book each shown name keeps to its column and the page, shortened with "…"
// where it does not fit, and whole in its tooltip, to a screen reader and
// in the caption of the view it opens. A column turned out of the window
// leaves nothing behind over the margin.
void TestRecept::longNamesKeepToTheirColumns()
{
    std::vector<std::string> names = {"Barbecued butterflied leg of lamb with mint and pocket bread",
                                      "Tea",
                                      "Chicken breasts stuffed with spinach, ricotta and sun-dried tomatoes",
                                      "Pasta e fagioli (Italian bean and pasta soup)",
                                      "Zucchini, tomato and Gruyere gratin with fresh thyme and garlic crumbs",
                                      "Grandmothersveryownsecretspicedgingerbreadwithoutanyspacesatall"};
    for (char c : kBookLetters)
        for (int i = 1; i <= 2; ++i)
            names.push_back(std::string(1, c) + "ish casserole with slow-roasted root vegetables and a crisp crust "
                            + std::to_string(i));
    BrowseFixture f(Book(names));
    auto* list = f.ctx->show<recept>();
    const QRect page = Child<QLabel>(list, "Image1")->geometry();

    int turns = 0;
    int shortened = 0;
    const auto check = [&] {
        QList<QLabel*> shown;
        for (int i = 1; i <= list->headingLabelCount(); ++i)
            if (QLabel* l = list->headingLabel(i); l != nullptr && l->isVisible())
                QVERIFY2(page.contains(l->geometry()), qPrintable(l->text()));
        for (int i = 1; i <= list->recipeLabelCount(); ++i) {
            QLabel* l = list->recipeLabel(i);
            if (l == nullptr || !l->isVisible())
                continue;
            const QString full = list->recipeCaption(i);
            QVERIFY2(page.contains(l->geometry()), qPrintable(full));
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(full));
            for (QLabel* other : shown)
                QVERIFY2(!other->geometry().intersects(l->geometry()),
                         qPrintable(other->text() + QStringLiteral(" / ") + l->text()));
            shown << l;
            if (l->text() != full) {
                QVERIFY2(l->text().endsWith(QChar(0x2026)), qPrintable(l->text()));
                QVERIFY(full.startsWith(l->text().chopped(1).trimmed()));
                ++shortened;
            }
            QCOMPARE(l->toolTip(), full);
            QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), full);
        }
        QVERIFY(!shown.isEmpty());
    };
    do {
        check();
        ++turns;
    } while (list->scrollRight());
    QVERIFY(turns > 3);
    while (list->scrollLeft())
        check();
    QVERIFY(shortened > 0);

    // Its click opens the whole name.
    QLabel* lamb = nullptr;
    for (int i = 1; i <= list->recipeLabelCount() && lamb == nullptr; ++i)
        if (list->recipeCaption(i) == QString::fromStdString(names[0]))
            lamb = list->recipeLabel(i);
    QVERIFY(lamb != nullptr && lamb->text().endsWith(QChar(0x2026)));
    QTest::mouseClick(lamb, Qt::LeftButton);
    auto* view = f.ctx->find<Visa>();
    QVERIFY(view != nullptr);
    QCOMPARE(view->windowTitle(), QStringLiteral("Read recipe: ") + QString::fromStdString(names[0]));
}

QTEST_MAIN(TestRecept)
#include "test_recept.moc"
