#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <QFileInfo>
#include <QTimer>
#include <fstream>

#include "app/frmsplash.h"
#include "app/helpwindow.h"
#include "app/huvud.h"
#include "app/om.h"
#include "books/nybok.h"
#include "browse/visabild.h"
#include "drinks/drinkar.h"
#include "exchange/mealmasterimport.h"
#include "exchange/webimport.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/silentserver.h"
#include "support/windowtest.h"

using namespace pottiva;
using test::ProgramFolder;
using test::ScriptedDesktop;

namespace {

// Every window a user can open, each opened in a frame of its own on the
// shipped program folder with a recipe chosen, as the windows before it
// would leave the shared values.

bool Actionable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown: return true;
    default: return false;
    }
}

QString Describe(QAccessibleInterface* face)
{
    QObject* o = face->object();
    return QStringLiteral("%1 role %2")
        .arg(o != nullptr ? o->objectName() : QStringLiteral("(item)"))
        .arg(face->role());
}

// An actionable control needs a name to be spoken by and an action to be
// used by: "Press" for buttons, "Toggle" (or "Press") for check boxes.
void Walk(QAccessibleInterface* face, QStringList& faults, int depth = 0)
{
    if (depth > 12)
        return;
    const int count = face->childCount();
    // The rows of a long list are alike: the first few speak for the rest.
    const bool view =
        face->role() == QAccessible::List || face->role() == QAccessible::Table || face->role() == QAccessible::Tree;
    for (int i = 0; i < count && (!view || i < 6); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child == nullptr || child->state().invisible || child->state().disabled)
            continue;
        // A list is known by the label above it.
        const QAccessible::Role r = child->role();
        if ((r == QAccessible::List || r == QAccessible::Table || r == QAccessible::Tree)
            && child->text(QAccessible::Name).trimmed().isEmpty())
            faults << Describe(child) + QStringLiteral(" is a list without a name");
        const bool checkItem = child->state().checkable && child->role() != QAccessible::CheckBox;
        if (Actionable(child->role()) || checkItem) {
            const QStringList actions =
                child->actionInterface() != nullptr ? child->actionInterface()->actionNames() : QStringList();
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                faults << Describe(child) + QStringLiteral(" has no name");
            const bool toggles = actions.contains(QAccessibleActionInterface::toggleAction());
            const bool presses = actions.contains(QAccessibleActionInterface::pressAction());
            if (child->state().checkable ? !(toggles || presses) : (child->role() != QAccessible::ComboBox && !presses))
                faults << Describe(child) + QStringLiteral(" has no action: ") + actions.join(QLatin1Char(','));
        }
        Walk(child, faults, depth + 1);
    }
}

// A control the keyboard can use: it takes the focus by Tab, or it says
// which other key path reaches it.
bool KeyboardControl(QWidget* w)
{
    if (qobject_cast<QScrollBar*>(w) != nullptr)
        return false;  // its view scrolls by keys
    return qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr
           || qobject_cast<QAbstractSpinBox*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr
           || qobject_cast<QAbstractItemView*>(w) != nullptr || qobject_cast<QTextEdit*>(w) != nullptr
           || qobject_cast<QPlainTextEdit*>(w) != nullptr || qobject_cast<QAbstractSlider*>(w) != nullptr
           || w->property("recipeName").toBool();
}

void CheckFocus(QWidget* window, QStringList& faults)
{
    bool pageName = false;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || !KeyboardControl(w))
            continue;
        if (w->property("recipeName").toBool()) {
            // The recipe list's names share one Tab stop and the arrow keys.
            pageName |= (w->focusPolicy() & Qt::TabFocus) != 0;
            continue;
        }
        // An embedded line edit belongs to its combo box or spin box.
        if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr
            || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr)
            continue;
        // A table's header is worked through the table.
        if (qobject_cast<QHeaderView*>(w) != nullptr)
            continue;
        // Radio buttons of a group are one Tab stop, and the arrow keys
        // move between them.
        if (qobject_cast<QRadioButton*>(w) != nullptr) {
            bool groupStop = false;
            for (QRadioButton* r : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                groupStop |= (r->focusPolicy() & Qt::TabFocus) != 0;
            if (groupStop)
                continue;
        }
        if ((w->focusPolicy() & Qt::TabFocus) == 0 && !w->property("keyboardPath").isValid())
            faults << w->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className())
                          + QStringLiteral(") takes no focus");
    }
    if (!window->findChildren<QWidget*>().isEmpty()) {
        bool anyName = false;
        for (QWidget* w : window->findChildren<QWidget*>())
            anyName |= w->property("recipeName").toBool() && w->isVisibleTo(window);
        if (anyName && !pageName)
            faults << QStringLiteral("no recipe name is in the Tab order");
    }
}

// A caption as it shows: one line, its mnemonic marks gone.
QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString Named(const QWidget* w)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
           + QStringLiteral(" \"") +
           [w] {
               if (const auto* l = qobject_cast<const QLabel*>(w))
                   return l->text().left(40);
               if (const auto* b = qobject_cast<const QAbstractButton*>(w))
                   return b->text().left(40);
               return QString();
           }()
           + QLatin1Char('"');
}

// Where a control shows something, in its parent: a label's text where its
// alignment puts it, any other control its whole face.
QRect Face(QWidget* w)
{
    const auto* l = qobject_cast<QLabel*>(w);
    if (l == nullptr || l->wordWrap())
        return w->geometry();
    const QRect room = l->contentsRect();
    const QSize text = l->sizeHint().boundedTo(room.size());
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), text, room).translated(l->pos());
}

// A control that shows a caption or takes input; pictures, lines, frames and
// empty labels show nothing to cut or cover.
bool Captioned(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return !l->text().trimmed().isEmpty() && l->pixmap().isNull() && l->movie() == nullptr;
    if (qobject_cast<QScrollBar*>(w) != nullptr)
        return false;
    return KeyboardControl(w) || qobject_cast<QTabBar*>(w) != nullptr || qobject_cast<QGroupBox*>(w) != nullptr;
}

// Every caption shows whole in the room it is given: labels, buttons, check
// boxes, tabs and column headings; and no two controls side by side cover
// each other.
void CheckCaptions(QWidget* window, QStringList& faults)
{
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(window))
            continue;
        // A list's own parts (its viewport, the editor of a cell) are the
        // list's; its column headings are looked at below.
        const bool part =
            qobject_cast<QAbstractScrollArea*>(w->parentWidget()) != nullptr
            || qobject_cast<QAbstractScrollArea*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)
                   != nullptr;
        if (part && qobject_cast<QHeaderView*>(w) == nullptr)
            continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && Captioned(l)) {
            const QRect room = l->contentsRect();
            const bool cut = l->wordWrap() ? l->heightForWidth(l->width()) > l->height()
                                           : l->sizeHint().width() - (l->width() - room.width()) > room.width();
            if (cut)
                faults << Named(l) + QStringLiteral(" is cut");
        } else if (auto* b = qobject_cast<QPushButton*>(w); b != nullptr && !b->text().isEmpty()) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            const int need =
                fm.horizontalAdvance(Shown(b->text())) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
            if (need > room.width())
                faults << Named(b) + QStringLiteral(" is cut");
        } else if (auto* c = qobject_cast<QAbstractButton*>(w); c != nullptr && !c->text().isEmpty()) {
            // Check boxes, option buttons and tool buttons ask for no more
            // room than their caption needs.
            if (c->sizeHint().width() > c->width())
                faults << Named(c) + QStringLiteral(" is cut");
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g != nullptr && !g->title().isEmpty()) {
            if (fm.horizontalAdvance(Shown(g->title())) + fm.averageCharWidth() * 2 > g->width())
                faults << g->objectName() + QStringLiteral(" \"") + g->title() + QStringLiteral("\" is cut");
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
            for (int i = 0; i < t->count(); ++i)
                if (fm.horizontalAdvance(Shown(t->tabText(i))) + space > t->tabRect(i).width())
                    faults << QStringLiteral("tab \"") + t->tabText(i) + QStringLiteral("\" is cut");
        } else if (auto* h = qobject_cast<QHeaderView*>(w); h != nullptr && h->orientation() == Qt::Horizontal) {
            const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
                if (h->isSectionHidden(i) || text.isEmpty())
                    continue;
                if (QFontMetrics(h->font()).horizontalAdvance(text) + margin > h->sectionSize(i))
                    faults << QStringLiteral("column heading \"") + text + QStringLiteral("\" is cut");
            }
        }
    }
    // Controls side by side in one parent never cover each other.
    QHash<QWidget*, QList<QWidget*>> byParent;
    for (QWidget* w : all) {
        if (w->isVisibleTo(window) && Captioned(w) && !w->isWindow())
            byParent[w->parentWidget()] << w;
    }
    for (const QList<QWidget*>& siblings : std::as_const(byParent)) {
        for (qsizetype i = 0; i < siblings.size(); ++i)
            for (qsizetype j = i + 1; j < siblings.size(); ++j)
                if (Face(siblings[i]).intersects(Face(siblings[j])))
                    faults << Named(siblings[i]) + QStringLiteral(" overlaps ") + Named(siblings[j]);
    }
}

// The windows that a menu item or a button starts as an action of its own,
// not by a registered window name.
const char* const kStartedWindows[] = {"WebImport", "MealMasterImport", "om", "nybok", "frmSplash"};

// A Meal-Master file long enough that its import is still running while
// the window is looked at.
void WriteMealMaster(const QString& path)
{
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
    for (int i = 0; i < 200; ++i) {
        out << "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n      Title: Soup " << i
            << "\r\n Categories: Soups\r\n      Yield: 4 servings\r\n \r\n      1 c  Water\r\n \r\n"
               "  Boil.\r\n \r\nMMMMM\r\n \r\n";
    }
}

// Opens the window of that name (empty: the welcome screen) on a shipped
// program folder, as a user would reach it; null when it did not open.
QWidget* OpenWindow(Huvud& frame, ScriptedDesktop& d, const QString& name)
{
    AppContext& ctx = frame.context();
    ctx.state().recipeToShow.name = "Apple crumble";
    ctx.state().recipeToEdit.name = "Apple crumble";
    ctx.state().recipeToPrint.name = "Apple crumble";
    ctx.state().recipeToPrint.book = ctx.state().currentFile;
    ctx.state().recipeToSend.name = "Apple crumble";

    QWidget* w = nullptr;
    if (name.isEmpty()) {
        w = ctx.window(QStringLiteral("welcome"));
    } else if (name == QLatin1String("HelpWindow")) {
        auto* help = ctx.show<HelpWindow>();
        help->showPage(ctx.path(QStringLiteral("help/index.html")));
        w = help;
    } else if (name == QLatin1String("WebImport")) {
        // A web page from a server that never answers: the window waits.
        static test::SilentServer silent;
        d.inputs.enqueue(QStringLiteral("http://127.0.0.1:%1/recipe.html").arg(silent.port()));
        frame.action(QStringLiteral("mnuWebPage"))->trigger();
        w = ctx.find<gui::WebImport>();
    } else if (name == QLatin1String("MealMasterImport")) {
        ctx.state().destinationBook = "Standard";
        const QString file = ctx.path(QStringLiteral("many.mmf"));
        WriteMealMaster(file);
        d.files.enqueue(file);
        if (!ctx.open(window::MealMasterImport))
            return nullptr;
        w = ctx.find<gui::MealMasterImport>();
        // Held at its first step, so that it is there to be looked at.
        if (auto* steps = w != nullptr ? w->findChild<QTimer*>(QStringLiteral("Timer1")) : nullptr)
            steps->stop();
    } else if (name == QLatin1String("om")) {
        frame.action(QStringLiteral("mnuAbout"))->trigger();
        w = ctx.find<om>();
    } else if (name == QLatin1String("nybok")) {
        w = ctx.show<nybok>(std::size_t{1});
    } else if (name == QLatin1String("frmSplash")) {
        // Owned by the frame, yet a window of its own as at start-up.
        auto* splash = new frmSplash(QFileInfo(ctx.path(QStringLiteral("splash.gif"))).absolutePath(), &frame);
        splash->show();
        w = splash;
    } else if (name == QLatin1String("visabild")) {
        auto* picture = ctx.show<visabild>();
        QPixmap pixmap(200, 150);
        pixmap.fill(Qt::darkGreen);
        picture->showPicture(pixmap);
        w = picture;
    } else {
        // A drink window opens on the drink chosen in the drinks list.
        if (name == QLatin1String("VisaDrink") || name == QLatin1String("editdrink")) {
            if (!ctx.open(window::drinkar))
                return nullptr;
            auto* drinks = ctx.find<drinkar>()->findChild<QListWidget*>(QStringLiteral("List1"));
            if (!QTest::qWaitFor([drinks] { return drinks->count() > 0; }, 5000))
                return nullptr;
            drinks->setCurrentRow(0);
        }
        const QList<QMdiSubWindow*> before = ctx.area()->subWindowList();
        const QByteArray latin = name.toLatin1();
        if (!ctx.open(WindowName(latin.constData())))
            return nullptr;
        for (QMdiSubWindow* f : ctx.area()->subWindowList()) {
            if (!before.contains(f) && f->widget() != nullptr)
                w = f->widget();
        }
    }
    return w;
}

}  // namespace

class TestAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { pottiva::test::FailOnUnknownWindows(); }
    void everyWindowSpeaksAndTakesTheKeyboard_data();
    void everyWindowSpeaksAndTakesTheKeyboard();
    void everyCaptionShowsWhole_data() { everyWindowSpeaksAndTakesTheKeyboard_data(); }
    void everyCaptionShowsWhole();
    void checkItemsToggleOverTheBridge();
};

void TestAccess::everyWindowSpeaksAndTakesTheKeyboard_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("welcome") << QString();
    QTest::newRow("visabild") << QStringLiteral("visabild");
    // The help window, where the desktop has no browser for the pages.
    QTest::newRow("HelpWindow") << QStringLiteral("HelpWindow");
    for (const char* started : kStartedWindows)
        QTest::newRow(started) << QString::fromLatin1(started);
    // Every window the program registers, so a new one is walked too.
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    const QStringList names = frame.context().windowNames();
    QVERIFY(names.size() > 20);
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestAccess::everyWindowSpeaksAndTakesTheKeyboard()
{
    QFETCH(QString, name);
    ProgramFolder pf;
    // The sharing windows meet a port where nobody listens: refused at once.
    pf.write("settings.ini", pf.read("settings.ini") + "\r\nftp_host=127.0.0.1\r\nftp_port=1\r\n");
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QWidget* w = OpenWindow(frame, d, name);
    QVERIFY2(w != nullptr, "the window did not open");
    // A window may hand its focus on once it is shown; the checks below
    // report it if none ever comes.
    (void)QTest::qWaitFor([w] { return w->focusWidget() != nullptr; }, 1000);

    QStringList faults;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    QVERIFY(face != nullptr);
    Walk(face, faults);
    CheckFocus(w, faults);
    // It opens with the focus on one of its controls, not on nothing.
    // (A window without controls, like the upload's, closes by its frame's key.)
    const QList<QWidget*> all = w->findChildren<QWidget*>();
    const bool hasControls =
        std::any_of(all.begin(), all.end(), [w](QWidget* c) { return c->isVisibleTo(w) && KeyboardControl(c); });
    QWidget* first = w->focusWidget();
    if (hasControls && (first == nullptr || first->focusPolicy() == Qt::NoFocus))
        faults << QStringLiteral("no control has the focus when it opens");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// At the desktop's default font no caption of any window is cut and no
// control covers another.
void TestAccess::everyCaptionShowsWhole()
{
    QFETCH(QString, name);
    ProgramFolder pf;
    pf.write("settings.ini", pf.read("settings.ini") + "\r\nftp_host=127.0.0.1\r\nftp_port=1\r\n");
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QWidget* w = OpenWindow(frame, d, name);
    QVERIFY2(w != nullptr, "the window did not open");
    QVERIFY(QTest::qWaitForWindowExposed(w->window()));
    QStringList faults;
    CheckCaptions(w, faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// A ticked list row is a check box to a screen reader, and its "Toggle"
// ticks it.
void TestAccess::checkItemsToggleOverTheBridge()
{
    ProgramFolder pf;
    ScriptedDesktop d;
    Huvud frame(pf.path(), d);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.context().open(window::kylen));
    QListWidget* list = nullptr;
    for (QListWidget* l : frame.context().window(QStringLiteral("kylen"))->findChildren<QListWidget*>()) {
        if (l->count() > 0 && (l->item(0)->flags() & Qt::ItemIsUserCheckable))
            list = l;
    }
    QVERIFY(list != nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* row = face->child(0);
    QVERIFY(row != nullptr);
    QVERIFY(row->state().checkable);
    QCOMPARE(row->text(QAccessible::Name), list->item(0)->text());
    QVERIFY(!row->state().checked);
    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(list->item(0)->checkState(), Qt::Checked);
    QVERIFY(row->state().checked);
}

QTEST_MAIN(TestAccess)
#include "test_access.moc"
