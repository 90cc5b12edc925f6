/*
 * Shows one cookbook as a book of name columns over a background picture, with letter buttons,
 * scroll arrows and six tool buttons. Names come from SortedCookbook into m_book and are paged by
 * m_pages; a label's "entry" property indexes m_pages.entries(), and each entry's label number is
 * what the actions take. A name opens on a short click, is dragged after a hold onto Edit, Delete
 * or Upload, or is acted on by keys and its menu. Each action goes through stillThere, which
 * re-reads a changed book and finds the record again by name and occurrence; deletes made
 * elsewhere arrive through recipeDeleted.
 */
#include "browse/recept.h"

#include <QAccessible>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "browse/booksort.h"
#include "browse/deleterecipe.h"
#include "browse/pictures.h"
#include "browse/receptaccess.h"
#include "browse/receptpages.h"
#include "data/recipebook.h"

namespace pottiva {

namespace {

// All six tool buttons share this size and top; only their left edges differ, and those come from
// kButtons.
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 850;
constexpr int kButtonTop = 120;
// Letter k sits kLetterStep further right than letter k-1, so the third letter (k = 2) starts at
// 1440 + 2 × 240 = 1920.
constexpr int kLetterTop = 1080;
constexpr int kLetterLeft = 1440;
constexpr int kLetterStep = 240;
// As wide as the step, so that neighbours meet rather than cover each other.
constexpr int kLetterSize = kLetterStep;
// A press held this long becomes a drag; a release before then is a click that opens the recipe.
constexpr int kHoldMs = 300;

const QColor kDarkBlue(0x00, 0x00, 0x80);

// One tool button's object name, caption, left edge, tooltip and icon file in the program folder.
struct ButtonSpec {
    const char* name;
    const char* caption;
    int left;
    const char* tooltip;
    const char* picture;
};

// buildControls takes these rows by index, 0 to 5, as m_new, m_edit, m_delete, m_upload, m_types
// and m_help; reordering the rows swaps what the buttons do.
const ButtonSpec kButtons[] = {
    {"Command2", "New recipe", 120, "Add a new recipe to your cookbook", "rl_new.gif"},
    {"Command3", "Edit", 1440, "Edit a recipe", "rl_edit.gif"},
    {"Command9", "Delete", 2760, "Delete a recipe", "rl_delete.gif"},
    {"Command6", "Upload", 4080, "Upload a recipe", "rl_upload.gif"},
    {"Command5", "Type of dish", 6240, "Edit different kinds of recipes", "rl_types.gif"},
    {"Command1", "Help", 7560, "Help", "rl_help.gif"},
};

// Sets only the palette's Window colour; it shows only on widgets that fill their background, as
// m_underline does.
void SetFillColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

}  // namespace

// The order matters: controls exist before the book is read, and the book is read before it is
// laid out.
recept::recept(AppContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_recipeFont(RecipeFont()), m_headingFont(HeadingFont())
{
    setWindowTitle(QStringLiteral("Recipes"));
    setProperty("centerAbove", kRecipeListAbove);
    setMouseTracking(true);
    setAcceptDrops(true);
    InstallRecipeNameAccess();
    // Milliseconds since one timer that starts on its first call and is shared by every recept
    // window; the press and hold code measures time only through m_clock.
    m_clock = [] {
        static const QElapsedTimer since = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return since.elapsed();
    };
    // Runs the drag to its end before returning. The three actions allowed are not used to move
    // data: each stands for one of the cursor pictures set in startDrag, with copy as the default.
    m_dragRunner = [](QDrag& drag) { drag.exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction); };

    // Load: no switching cookbooks underneath the list.
    m_menuHold = new CookbookMenuHold(m_ctx, this);
    // The window stays on this cookbook: recipeDeleted ignores other files, and every RecipeRef it
    // builds names this one.
    m_file = m_ctx.state().currentFile;
    connect(&m_ctx, &AppContext::recipeDeleted, this, &recept::recipeDeleted);
    // The wait cursor covers building the controls and reading and laying out the book, and is
    // undone once the layout is done.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    buildControls();
    // Looked at before it is read: a change while it is read shows next time.
    m_watch = ChangeWatch(FileIn(m_ctx.folder(), m_file));
    // Sets m_book, which layOutBook lays out next.
    FillRecipeList();
    layOutBook();
    QGuiApplication::restoreOverrideCursor();
    // lookAtBook re-reads only when the watch reports a change, so each call is cheap when nothing
    // changed.
    OnReturn(this, [this] { lookAtBook(); });

    // With no MDI area there is no frame to watch, and no handler is connected.
    if (QMdiArea* area = m_ctx.area()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
            // Maximised it stays so: the book is laid out over the window.
            if (frame != nullptr && frame == FrameOf(this) && frame->isMinimized())
                frame->showNormal();
        });
    }
}

// Marks drags started by this list; every drag event without this format is ignored.
QString recept::dragFormat()
{
    return QStringLiteral("application/x-pottiva-recipe-label");
}

// Creates every child widget; their places are set once by placeControls at the end, and again on
// each resize.
void recept::buildControls()
{
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setAccessibleName(QStringLiteral("Recipes"));
    m_background->setMouseTracking(true);
    m_background->installEventFilter(this);
    // Without the picture the list still works over a plain page.
    QPixmap book = ProgramPicture(m_ctx, QStringLiteral("recept.gif"));
    if (book.isNull()) {
        // The list stays usable without its picture.
        book = QPixmap(Px(9135), Px(6000));
        book.fill(QColor(0xf4, 0xec, 0xdc));
    }
    m_background->setPixmap(book);
    // Stretched with the window, so that the pages lie under the columns.
    m_background->setScaledContents(true);
    // m_viewWidth is taken from the picture, not the fallback size, only when the picture loaded.
    m_viewWidth = Tw(book.width());
    const TwipSize size = RecipeListWindowSize(Tw(book.width()), Tw(book.height()));
    m_size = QSize(Px(size.width), Px(size.height));
    // The picture's size is the least; larger, the book spreads over the window.
    setMinimumSize(m_size);
    resize(m_size);

    // One plain horizontal line per slot of m_lines, named Line1, Line2 and so on.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        m_lines[i] = line;
    }

    // Makes a tool button from one ButtonSpec row, with its icon above its caption.
    auto button = [this](const ButtonSpec& b) {
        auto* w = new QToolButton(this);
        w->setObjectName(QString::fromLatin1(b.name));
        w->setText(QString::fromLatin1(b.caption));
        w->setToolTip(QString::fromLatin1(b.tooltip));
        w->setIcon(QIcon(ProgramPicture(m_ctx, QString::fromLatin1(b.picture))));
        w->setIconSize(QSize(32, 32));
        w->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        w->setGeometry(PxRect(b.left, kButtonTop, kButtonWidth, kButtonHeight));
        return w;
    };
    m_new = button(kButtons[0]);
    m_edit = button(kButtons[1]);
    m_delete = button(kButtons[2]);
    m_upload = button(kButtons[3]);
    m_types = button(kButtons[4]);
    m_help = button(kButtons[5]);
    // New, Type of dish and Help act on a click. Edit, Delete and Upload need a dropped name, so a
    // click on them only shows a message telling the user to drag.
    connect(m_new, &QToolButton::clicked, this, [this] { m_ctx.open(window::NyttRecept); });
    connect(m_types, &QToolButton::clicked, this, [this] { m_ctx.open(window::nytyp); });
    connect(m_help, &QToolButton::clicked, this, [this] { m_ctx.openHelp(QStringLiteral("recipes.html")); });
    for (QToolButton* b : {m_edit, m_delete, m_upload})
        connect(b, &QToolButton::clicked, this, &recept::buttonMessage);

    // Small Fonts if the system has it, otherwise Arial.
    QFont small;
    small.setFamilies({QStringLiteral("Small Fonts"), QStringLiteral("Arial")});
    small.setPointSizeF(6.75);
    // One button per letter in kBookLetters, each turning the book to its own index k.
    for (std::size_t k = 0; k < kBookLetterCount; ++k) {
        auto* letter = new QPushButton(QString(QLatin1Char(kBookLetters[k])), this);
        letter->setObjectName(QStringLiteral("Command10(%1)").arg(k));
        letter->setAccessibleName(QStringLiteral("Recipes under ") + QLatin1Char(kBookLetters[k]));
        letter->setFont(small);
        letter->setGeometry(
            PxRect(kLetterLeft + kLetterStep * static_cast<int>(k), kLetterTop, kLetterSize, kLetterSize));
        connect(letter, &QPushButton::clicked, this, [this, k] { turnToLetter(static_cast<int>(k)); });
        m_letters[k] = letter;
    }

    // Only the arrows' sizes are set here: the rectangle's left and top are dropped, and
    // placeControls places the arrows.
    m_left = new QPushButton(QStringLiteral("<"), this);
    m_left->setAccessibleName(QStringLiteral("Previous page"));
    m_left->setObjectName(QStringLiteral("Command8"));
    m_left->setToolTip(QStringLiteral("Scroll left"));
    m_left->resize(PxRect(0, 5720, 735, 375).size());
    connect(m_left, &QPushButton::clicked, this, &recept::scrollLeft);
    m_right = new QPushButton(QStringLiteral(">"), this);
    m_right->setAccessibleName(QStringLiteral("Next page"));
    m_right->setObjectName(QStringLiteral("Command4"));
    m_right->setToolTip(QStringLiteral("Scroll right"));
    m_right->resize(PxRect(8400, 5720, 735, 375).size());
    connect(m_right, &QPushButton::clicked, this, &recept::scrollRight);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Label4"));
    m_count->setAlignment(Qt::AlignCenter);

    // The bar shown under the name the pointer is over; black normally, dark blue while a name is
    // pressed.
    m_underline = new QLabel(this);
    m_underline->setObjectName(QStringLiteral("Label3"));
    m_underline->setAutoFillBackground(true);
    SetFillColour(m_underline, Qt::black);
    m_underline->hide();

    // Hidden labels that only hold the three drag cursor pictures; startDrag reads their pixmaps.
    auto picture = [this](const char* name, const char* file) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setPixmap(ProgramPicture(m_ctx, QString::fromLatin1(file)));
        l->setAccessibleName(QString::fromLatin1(name));
        l->hide();
        return l;
    };
    m_imgDrag = picture("imgDrag", "drag.gif");
    m_imgDrop = picture("imgDrop", "drop.gif");
    m_imgNo = picture("imgNo", "nodrop.gif");

    // The templates every label of the book is made after.
    auto* recipeTemplate = new QLabel(this);
    recipeTemplate->setObjectName(QStringLiteral("ratt(0)"));
    recipeTemplate->setFont(RecipeFont());
    recipeTemplate->hide();
    auto* headingTemplate = new QLabel(this);
    headingTemplate->setObjectName(QStringLiteral("bokstav(0)"));
    headingTemplate->setFont(HeadingFont());
    headingTemplate->hide();

    placeControls();

    // Fires once per press; holdElapsed decides whether the press has lasted long enough to become
    // a drag.
    m_hold = new QTimer(this);
    m_hold->setObjectName(QStringLiteral("Timer2"));
    m_hold->setInterval(kHoldMs);
    m_hold->setSingleShot(true);
    connect(m_hold, &QTimer::timeout, this, &recept::holdElapsed);
}

// On a read error the message is shown and an empty book is used, so the count reads 0 and no
// names are laid out.
void recept::FillRecipeList()
{
    // Read and sorted again only when the cookbook changed since any window
    // last read it.
    auto book = SortedCookbook(m_ctx.folder(), m_file);
    if (!book) {
        ShowError(m_ctx, this, book.error());
        book = std::make_shared<const SortedBook>();
    }
    m_book = std::move(*book);
    m_count->setText(QStringLiteral("Number of recipes: ") + QString::number(m_book->names.size()));
}

// Returns true only when the book was read and laid out again; stillThere uses this to know the
// labels may have moved.
bool recept::lookAtBook()
{
    // Not while a name is dragged: the drop still refers to the book as it
    // was, and looks again itself.
    if (m_inDrag || !m_watch.changed())
        return false;
    FillRecipeList();
    layOutAgain();
    return true;
}

// Label numbers change when the book is laid out anew, so the cursor and any pressed name are
// remembered by name and occurrence and found again afterwards.
void recept::layOutAgain()
{
    // The book as the cookbook stands now, turned as far as it was, the
    // keyboard and a pressed name on the records they stood on if these
    // are still there.
    struct Record {
        std::string name;
        std::size_t occurrence = 0;
        bool known = false;
    };
    const auto recordOf = [this](int label) {
        const PageEntry* p = m_pages.recipe(label);
        // A hidden entry counts as unknown, so neither the cursor nor a press is carried back to
        // it.
        return p != nullptr && !p->hidden ? Record{p->name, p->occurrence, true} : Record{};
    };
    const Record cursor = recordOf(currentName());
    const Record pressed = m_holdState == Hold::Pressed ? recordOf(m_dragIndex) : Record{};
    const int turned = m_pages.columnsTurned();
    const bool hadFocus = pageHasFocus();
    hideUnderline();

    m_cursor = -1;
    layOutBook();
    // Turns right until the same number of columns is turned as before, or the book can turn no
    // further because it got shorter.
    while (m_pages.columnsTurned() < turned && m_pages.turnRight()) { }
    if (cursor.known) {
        const int entry = m_pages.recipeEntry(m_pages.findRecipe(cursor.name, cursor.occurrence));
        const auto [first, end] = m_pages.entriesInSight();
        // The cursor comes back only if its record is still in sight after turning; otherwise it
        // stays at -1.
        if (entry >= 0 && static_cast<std::size_t>(entry) >= first && static_cast<std::size_t>(entry) < end)
            m_cursor = entry;
    }
    if (m_holdState == Hold::Pressed) {
        // findRecipe returns 0 for a record that has gone; the press is then dropped and the timer
        // stopped, so no drag starts on another name.
        m_dragIndex = pressed.known ? m_pages.findRecipe(pressed.name, pressed.occurrence) : 0;
        if (m_dragIndex == 0) {
            m_hold->stop();
            m_holdState = Hold::Idle;
            m_pressed = nullptr;
        }
    }
    showColumns();
    if (hadFocus && shownLabel(m_cursor) != nullptr)
        moveCursor(m_cursor);
    repaint();
}

// label is both input and output. Returns true with label unchanged if the book did not change;
// after a re-read, label becomes the record's new number, or the user is told it has gone and
// false is returned.
bool recept::stillThere(int& label)
{
    const PageEntry* p = m_pages.recipe(label);
    if (p == nullptr || p->hidden)
        return false;
    const std::string name = p->name;
    const std::size_t occurrence = p->occurrence;
    if (!lookAtBook())
        return true;
    // The book changed since the name was shown: the same record, wherever
    // it stands now, or a message that it has gone.
    label = m_pages.findRecipe(name, occurrence);
    if (label == 0) {
        ReportRecipeGone(m_ctx, this, name, m_file);
        return false;
    }
    return true;
}

bool recept::pageHasFocus() const
{
    // The window's own focus, also while a menu or another window is in front.
    const QWidget* w = focusWidget();
    return w != nullptr && w->property("recipeName").toBool();
}

// A negative entry (no step possible in that direction) leaves the cursor and the page as they
// were.
void recept::moveCursor(int entry)
{
    if (entry < 0)
        return;
    m_cursor = entry;
    m_pages.bringIntoSight(entry);
    showColumns();
    if (QLabel* l = shownLabel(m_cursor)) {
        l->setFocus(Qt::OtherFocusReason);
        markFocus(l, true);
        // The same label may now show another name: say so.
        if (QAccessible::isActive()) {
            QAccessibleEvent focus(l, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void recept::markFocus(QLabel* label, bool focused)
{
    // The focused name is shown as selected text; the bar under a name
    // stays the pointer's.
    if (focused) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Highlight));
        p.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
        label->setPalette(p);
        label->setAutoFillBackground(true);
    } else if (label->autoFillBackground()) {
        label->setAutoFillBackground(false);
        label->setPalette(QPalette());
        SetTextColour(label, Qt::black);
    }
}

// Returns true when the key was used; false lets the key go on to the window.
bool recept::nameKey(QLabel* label, QKeyEvent* event)
{
    const int entry = label->property("entry").toInt();
    // The keypad flag is dropped, so keypad Enter counts as Enter with no modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Down: moveCursor(m_pages.stepRecipe(entry, 1)); return true;
    case Qt::Key_Up: moveCursor(m_pages.stepRecipe(entry, -1)); return true;
    case Qt::Key_Right: moveCursor(m_pages.recipeInNextColumn(entry, 1)); return true;
    case Qt::Key_Left: moveCursor(m_pages.recipeInNextColumn(entry, -1)); return true;
    case Qt::Key_Home: moveCursor(m_pages.firstRecipeEntry()); return true;
    case Qt::Key_End: moveCursor(m_pages.lastRecipeEntry()); return true;
    case Qt::Key_PageDown:
    // Moves at most three columns and stops at the book's edge: with one column before the cursor,
    // Page Up moves one column.
    case Qt::Key_PageUp: {
        // A window's width of columns: three.
        const int direction = event->key() == Qt::Key_PageDown ? 1 : -1;
        int e = entry;
        for (int i = 0; i < 3; ++i) {
            const int next = m_pages.recipeInNextColumn(e, direction);
            if (next < 0)
                break;
            e = next;
        }
        moveCursor(e);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With any modifier held these keys are not used and fall through to return false.
        if (mods == Qt::NoModifier) {
            act(NameAction::Open, m_pages.entries()[static_cast<std::size_t>(entry)].label);
            return true;
        }
        break;
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier) {
            act(NameAction::Delete, m_pages.entries()[static_cast<std::size_t>(entry)].label);
            return true;
        }
        break;
    case Qt::Key_E:
    case Qt::Key_U:
        if (mods == Qt::ControlModifier) {
            act(event->key() == Qt::Key_E ? NameAction::Edit : NameAction::Upload,
                m_pages.entries()[static_cast<std::size_t>(entry)].label);
            return true;
        }
        break;
    case Qt::Key_Menu: nameMenu(label, label->mapToGlobal(QPoint(0, label->height()))); return true;
    case Qt::Key_F10:
        if (mods == Qt::ShiftModifier) {
            nameMenu(label, label->mapToGlobal(QPoint(0, label->height())));
            return true;
        }
        break;
    default: break;
    }
    return false;
}

// Headings and labels without an entry get no menu.
void recept::nameMenu(QLabel* label, const QPoint& globalPos)
{
    const int entry = label->property("entry").toInt();
    if (entry < 0 || m_pages.entries()[static_cast<std::size_t>(entry)].heading)
        return;
    const int number = m_pages.entries()[static_cast<std::size_t>(entry)].label;
    // The menu deletes itself when closed, so each right-click makes a new one.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("nameMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const struct {
        const char* text;
        QKeySequence key;
        NameAction action;
    } items[] = {
        {"&Open", QKeySequence(Qt::Key_Enter), NameAction::Open},
        {"&Edit", QKeySequence(Qt::CTRL | Qt::Key_E), NameAction::Edit},
        {"&Delete", QKeySequence(Qt::Key_Delete), NameAction::Delete},
        {"&Upload", QKeySequence(Qt::CTRL | Qt::Key_U), NameAction::Upload},
        {"&Shopping list", QKeySequence(), NameAction::Shop},
        {"&Meal-Master file...", QKeySequence(), NameAction::MealMaster},
    };
    for (const auto& item : items) {
        QAction* a = menu->addAction(QString::fromLatin1(item.text));
        // The key is shown beside the item, not spoken as part of its name;
        // the name's own keys do the work, so it acts only in the menu.
        a->setShortcut(item.key);
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(true);
        // Queued, so the menu has gone before a window or a question opens.
        connect(a, &QAction::triggered, this, [this, action = item.action, number] {
            QTimer::singleShot(0, this, [this, action, number] { act(action, number); });
        });
    }
    menu->popup(globalPos);
}

// Does nothing for a label that is unknown or hidden. Edit, Delete and Upload go through dropOn,
// so a key or menu choice does the same as dropping the name on that button.
void recept::act(NameAction action, int label)
{
    const PageEntry* p = m_pages.recipe(label);
    if (p == nullptr || p->hidden)
        return;
    switch (action) {
    case NameAction::Open: openRecipe(label); break;
    case NameAction::Edit: dropOn(m_edit, label); break;
    case NameAction::Delete: dropOn(m_delete, label); break;
    case NameAction::Upload: dropOn(m_upload, label); break;
    case NameAction::Shop: putOnShoppingList(label); break;
    case NameAction::MealMaster: exportMealMaster(label); break;
    }
}

// After stillThere, label may be the record's new number, so the entry is looked up again.
void recept::openRecipe(int label)
{
    if (!stillThere(label))
        return;
    // The record this label shows, also when others carry its name.
    const PageEntry* p = m_pages.recipe(label);
    AppState& s = m_ctx.state();
    // The occurrence picks the right record when several share a name.
    s.recipeToShow = RecipeRef{m_file, p->name, p->occurrence};
    m_ctx.open(window::Visa);
}

void recept::putOnShoppingList(int label)
{
    if (!stillThere(label))
        return;
    // The list takes one name at a time, as the book is picked from: each
    // joins the open list, so a week's shopping is gathered name by name.
    const PageEntry* p = m_pages.recipe(label);
    AppState& s = m_ctx.state();
    s.shoppingRecipes = {RecipeRef{m_file, p->name, p->occurrence}};
    s.shoppingServings = 0;
    s.shoppingAdds = true;
    m_ctx.open(window::frmShopping);
}

void recept::exportMealMaster(int label)
{
    if (!stillThere(label))
        return;
    const PageEntry* p = m_pages.recipe(label);
    m_ctx.state().recipesToExport = {RecipeRef{m_file, p->name, p->occurrence}};
    m_ctx.open(window::MealMasterExport);
}

// Not while a mouse button is held, so the bar stays under the pressed name during a press.
void recept::pointAt(QLabel* label)
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const QRect r = label->geometry();
    const TwipRect bar = UnderlineUnder({Tw(r.x()), Tw(r.y()), Tw(r.width()), Tw(r.height())});
    // At least one pixel high, so the bar still shows when its height rounds to zero.
    m_underline->setGeometry(Px(bar.left), Px(bar.top), Px(bar.width), std::max(1, Px(bar.height)));
    SetFillColour(m_underline, Qt::black);
    m_underline->show();
    m_underline->raise();
    // The label goes above the bar, so the bar never covers its text.
    label->raise();
}

void recept::hideUnderline()
{
    m_underline->hide();
}

// The pressed name takes the cursor and can take focus; the label that had the cursor before is
// unmarked and can no longer take focus.
void recept::press(QLabel* label)
{
    const int entry = label->property("entry").toInt();
    if (entry < 0)
        return;
    // m_dragIndex is the label number, not the entry index; release and startDrag both use it.
    m_dragIndex = m_pages.entries()[static_cast<std::size_t>(entry)].label;
    if (entry != m_cursor) {
        if (QLabel* before = shownLabel(m_cursor)) {
            before->setFocusPolicy(Qt::NoFocus);
            markFocus(before, false);
        }
        m_cursor = entry;
        label->setFocusPolicy(Qt::StrongFocus);
    }
    m_pressed = label;
    m_holdState = Hold::Pressed;
    m_pressedAt = m_clock();
    m_hold->start(kHoldMs);
    SetTextColour(label, kDarkBlue);
    SetFillColour(m_underline, kDarkBlue);
}

// A release in any state other than Pressed, for example after a drag, only resets the state. In
// Pressed it is a click: the hold is cancelled and the recipe opens.
void recept::release()
{
    if (m_holdState != Hold::Pressed) {
        m_holdState = Hold::Idle;
        return;
    }
    m_hold->stop();
    m_holdState = Hold::Idle;
    if (m_pressed)
        SetTextColour(m_pressed, Qt::black);
    m_pressed = nullptr;
    SetFillColour(m_underline, Qt::black);
    openRecipe(m_dragIndex);
}

void recept::holdElapsed()
{
    m_hold->stop();
    if (m_holdState != Hold::Pressed)
        return;
    // The clock decides, not the timer: a timer may fire early by a few
    // milliseconds, and then waits for the rest.
    const qint64 held = m_clock() - m_pressedAt;
    if (held < kHoldMs) {
        m_hold->start(static_cast<int>(kHoldMs - held));
        return;
    }
    if (m_pressed)
        SetTextColour(m_pressed, Qt::black);
    hideUnderline();
    m_holdState = Hold::Dragging;
    startDrag();
}

// The MIME data carries the label number as text; dropEvent reads it back.
void recept::startDrag()
{
    const PageEntry* p = m_pages.recipe(m_dragIndex);
    if (p == nullptr)
        return;
    // The pressed label is the drag's source while it still exists; otherwise the window is.
    QObject* source = m_pressed ? static_cast<QObject*>(m_pressed.data()) : this;
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setData(dragFormat(), QByteArray::number(m_dragIndex));
    drag->setMimeData(mime);
    // The drag picture says what a drop would do: the pointer over the
    // book, over a button that takes the recipe, over one that does not.
    drag->setDragCursor(m_imgDrag->pixmap(), Qt::CopyAction);
    drag->setDragCursor(m_imgDrop->pixmap(), Qt::MoveAction);
    drag->setDragCursor(m_imgNo->pixmap(), Qt::LinkAction);
    m_dragPicture = DragPicture::Drag;
    // Cleared so that the release that ends the drag does not recolour a label.
    m_pressed = nullptr;

    // Set for the whole drag, so lookAtBook leaves the layout alone and dropEvent puts its action
    // off until the drag ends.
    m_inDrag = true;
    m_dragRunner(*drag);
    m_inDrag = false;
    drag->deleteLater();
    // What the drop asked for runs once the drag has ended, so its question
    // does not open while the pointer is still held by the drag.
    if (m_pendingDrop) {
        // The pending action is taken out and cleared before it runs, so one drop runs only once.
        auto pending = std::move(m_pendingDrop);
        m_pendingDrop = nullptr;
        pending();
    }
}

void recept::setDragPictureFor(QWidget* control)
{
    if (control == m_edit || control == m_delete || control == m_upload)
        m_dragPicture = DragPicture::Drop;
    else if (control == m_new || control == m_types || control == m_help)
        m_dragPicture = DragPicture::No;
    else if (control == m_background)
        m_dragPicture = DragPicture::Drag;
    // Over anything else the picture stays as it was.
}

namespace {

// Gives the drop action whose cursor picture startDrag set: Drag goes to copy, Drop to move and No
// to link.
Qt::DropAction ActionFor(recept::DragPicture picture)
{
    switch (picture) {
    case recept::DragPicture::Drop: return Qt::MoveAction;
    case recept::DragPicture::No: return Qt::LinkAction;
    case recept::DragPicture::Drag: break;
    }
    return Qt::CopyAction;
}

}  // namespace

// Chooses the picture from the child under the pointer, so it is right from the first moment of
// the drag.
void recept::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(dragFormat())) {
        event->ignore();
        return;
    }
    setDragPictureFor(childAt(event->position().toPoint()));
    event->setDropAction(ActionFor(m_dragPicture));
    event->accept();
}

void recept::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(dragFormat())) {
        event->ignore();
        return;
    }
    setDragPictureFor(childAt(event->position().toPoint()));
    event->setDropAction(ActionFor(m_dragPicture));
    event->accept();
}

// Any drop in this list's format is accepted, but only a drop on Edit, Delete or Upload with a
// readable number does anything.
void recept::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(dragFormat())) {
        event->ignore();
        return;
    }
    bool ok = false;
    const int index = event->mimeData()->data(dragFormat()).toInt(&ok);
    event->setDropAction(ActionFor(m_dragPicture));
    event->accept();
    // Ends the press state, so the release that follows does not open the recipe.
    m_holdState = Hold::Idle;
    QWidget* target = childAt(event->position().toPoint());
    if (!ok || (target != m_edit && target != m_delete && target != m_upload))
        return;
    // QPointer, so a deferred action does nothing if the button was deleted before the drag ended.
    auto action = [this, target = QPointer<QWidget>(target), index] {
        if (target)
            dropOn(target, index);
    };
    if (m_inDrag)
        m_pendingDrop = action;
    else
        action();
}

// index may change in stillThere, so the record is read only after that check.
void recept::dropOn(QWidget* control, int index)
{
    if (!stillThere(index))
        return;
    const PageEntry* p = m_pages.recipe(index);
    // The record the label shows, also when others carry its name.
    const RecipeRef recipe{m_file, p->name, p->occurrence};
    if (control == m_edit) {
        m_ctx.state().recipeToEdit = recipe;
        m_ctx.open(window::RedigeraRecept);
    } else if (control == m_delete) {
        ConfirmAndDeleteRecipe(m_ctx, this, recipe.book, recipe.name, recipe.occurrence);
    } else if (control == m_upload) {
        repaint();
        m_ctx.state().recipeToSend = recipe;
        m_ctx.open(window::frmUpload);
    }
}

// Tells the user these buttons need a dragged name.
void recept::buttonMessage()
{
    m_ctx.desktop().message(this, QStringLiteral("Drag and drop a recipe to do this"), QStringLiteral("User error"));
}

// Occurrences count from zero. Example: with names {Bread, Soup, Soup}, deleting Soup occurrence 1
// skips the first Soup (seen 0) and erases index 2.
void recept::recipeDeleted(const std::string& bookFile, const std::string& name, std::size_t occurrence)
{
    if (bookFile != m_file)
        return;
    // What the cookbook holds when nothing but this delete changed it.
    std::vector<std::string> expected = m_book->names;
    for (std::size_t i = 0, seen = 0; i < expected.size(); ++i) {
        if (expected[i] == name && seen++ == occurrence) {
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    FillRecipeList();
    // The file change caused by this delete is marked as seen, so lookAtBook does not lay the book
    // out again for it.
    m_watch.seen();
    if (m_book->names != expected) {
        // Something else changed it too: the book is laid out anew.
        layOutAgain();
        return;
    }
    // The other labels keep their places: the page shows a gap until the
    // window is opened again.
    const int label = m_pages.removeRecord(name, occurrence);
    const int entry = m_pages.recipeEntry(label);
    const bool hadFocus = pageHasFocus();
    if (label != 0) {
        hideUnderline();
        if (entry == m_cursor) {
            // The keyboard goes on to the next name, or back to the one before.
            const int next = m_pages.stepRecipe(entry, 1);
            m_cursor = next >= 0 ? next : m_pages.stepRecipe(entry, -1);
            if (m_cursor >= 0)
                m_pages.bringIntoSight(m_cursor);
        }
        showColumns();
        // Focus is moved again only if it was on a name and was lost with the removed label.
        if (hadFocus && !pageHasFocus() && shownLabel(m_cursor) != nullptr)
            moveCursor(m_cursor);
    }
    repaint();
}

// Mouse moves over the background hide the bar and go on. Labels without an entry go to the base
// filter. Name labels take keys, focus, menus and presses; headings only hide the bar.
bool recept::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_background) {
        if (event->type() == QEvent::MouseMove)
            hideUnderline();
        return false;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (label == nullptr || label->property("entry").toInt() < 0)
        return QWidget::eventFilter(watched, event);
    const PageEntry& p = m_pages.entries()[static_cast<std::size_t>(label->property("entry").toInt())];
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!p.heading)
            return nameKey(label, static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusIn:
        if (!p.heading)
            markFocus(label, true);
        break;
    case QEvent::FocusOut:
        if (!p.heading)
            markFocus(label, false);
        break;
    case QEvent::ContextMenu:
        if (!p.heading) {
            nameMenu(label, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (p.heading)
            hideUnderline();
        else
            pointAt(label);
        // Not passed on to the window, whose own moves hide the bar.
        return true;
    case QEvent::MouseButtonPress:
        if (!p.heading && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            press(label);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (!p.heading && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            release();
            return true;
        }
        break;
    default: break;
    }
    return false;
}

// The book is reshaped only once it has been read: m_book is null until FillRecipeList first runs.
void recept::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
    if (m_book != nullptr)
        reshapeBook();
}

void recept::mouseMoveEvent(QMouseEvent* event)
{
    hideUnderline();
    QWidget::mouseMoveEvent(event);
}

// If the cursor has no shown label, focus goes to New recipe instead.
void recept::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first name, where a reader starts; an empty book starts at "New recipe".
    if (QLabel* l = shownLabel(m_cursor)) {
        l->setFocus(Qt::OtherFocusReason);
        markFocus(l, true);
    } else {
        m_new->setFocus(Qt::OtherFocusReason);
    }
}

// m_closed makes the cookbook menu hold be released only once, even if close arrives more than
// once.
void recept::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_closed) {
        m_closed = true;
        m_menuHold->release();
    }
}

}  // namespace pottiva
