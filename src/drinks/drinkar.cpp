/*
 * Builds the drinks window: a picture, a sorted list of drink names with a count beside it, and
 * buttons that open, add, edit or delete the selected drink or pop up the glass filter menu. Every
 * refill goes through fill(), which either reports the reader's error or adds one item per name
 * and keeps the name's file bytes on the item under kNameBytes, so later actions use the exact
 * name the file holds rather than the shown text. A ChangeWatch on the drink file is marked seen
 * before each refill and checked when the person comes back to the window. A change refills the
 * list in its current mode, filtered or all, and keeps the selection. Choosing a filter starts a
 * single-shot timer that does the refill, and closing or destroying the window resets the shared
 * filter menu.
 */
#include "drinks/drinkar.h"

#include <QAction>
#include <QCloseEvent>
#include <QCollator>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/messages.h"
#include "app/qtext.h"
#include "app/sortorder.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "drinks/drinkkit.h"

namespace pottiva {

namespace {

// Button column in pixels: row n sits at 8 + 34 * n, so Close on row 6 lands at 212 and row 5
// stays empty as a gap.
constexpr int kDrinksButtonLeft = 318;
constexpr int kDrinksButtonWidth = 94;
constexpr int kDrinksButtonHeight = 27;
constexpr int kButtonStep = 34;

// The drink's name as the file holds it rides along with its list entry.
constexpr int kNameBytes = Qt::UserRole;

}  // namespace

drinkar::drinkar(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Drinks"));
    // Centred across, and 500 twips above the middle of the screen.
    setProperty("centerAbove", 500);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("GVBox1"));
    m_picture->setGeometry(8, 8, 120, 360);
    m_picture->setAccessibleName(QStringLiteral("Drinks"));
    m_picture->setPixmap(QPixmap(m_ctx.path(QStringLiteral("pottiva3.gif"))));
    m_picture->setScaledContents(true);
    // Kept hidden until the rest of the window is built; the constructor shows it again just
    // before the first fill.
    m_picture->hide();

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(138, 8, 170, 330);
    m_list->setAccessibleName(QStringLiteral("Drinks"));
    QFont italic(QStringLiteral("Arial"));
    italic.setPointSizeF(9.75);
    italic.setItalic(true);
    m_list->setFont(italic);
    // Double-click opens the drink through openDrink, which beeps when nothing is selected.
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { openDrink(); });

    // Builds one button of the column; `row` picks its height through kButtonStep.
    auto button = [this](const char* name, const QString& caption, int row) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(kDrinksButtonLeft, 8 + kButtonStep * row, kDrinksButtonWidth, kDrinksButtonHeight);
        return b;
    };
    m_open = button("Command1", QStringLiteral("Open"), 0);
    m_add = button("Command2", QStringLiteral("Add drink"), 1);
    m_delete = button("Command5", QStringLiteral("Delete"), 2);
    m_edit = button("Command3", QStringLiteral("Edit"), 3);
    m_filterButton = button("Command7", QStringLiteral("Filter OFF"), 4);
    m_close = button("Command4", QStringLiteral("Close"), 6);
    // Enter on the list opens the drink, as a double-click does.
    m_open->setDefault(true);
    connect(m_open, &QPushButton::clicked, this, &drinkar::openDrink);
    // Adding needs no selection, so it opens the new-drink window directly instead of going
    // through a check like Open and Edit.
    connect(m_add, &QPushButton::clicked, this, [this] { m_ctx.open(window::nydrink); });
    connect(m_delete, &QPushButton::clicked, this, &drinkar::deleteDrink);
    connect(m_edit, &QPushButton::clicked, this, &drinkar::editDrink);
    connect(m_filterButton, &QPushButton::clicked, this, &drinkar::popUpFilter);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    auto* caption = new QLabel(QStringLiteral("Number of drinks:"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setGeometry(138, 346, 110, 18);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Label2"));
    m_count->setGeometry(250, 346, 58, 18);

    // Single-shot, 100 ms: starting it again while it waits restarts the wait, so quick filter
    // choices lead to one refill.
    m_refill = new QTimer(this);
    m_refill->setObjectName(QStringLiteral("Timer1"));
    m_refill->setInterval(100);
    m_refill->setSingleShot(true);
    connect(m_refill, &QTimer::timeout, this, &drinkar::FillDrinkList);

    // The filter lives in the frame's menu; a context without a frame gets
    // a menu of the window's own.
    m_filter = m_ctx.filterMenu();
    // m_filter is a QPointer: when a frame's menu is destroyed it turns null, which is why the
    // destructor and closeEvent test it.
    if (!m_filter)
        m_filter = new QMenu(this);
    drinkkit::FillFilterMenu(m_filter);
    connect(m_filter, &QMenu::triggered, this, &drinkar::filterChosen);

    // Fixed size fits the widest parts: buttons end at 318 + 94 = 412 across, the count row at 346
    // + 18 = 364 down.
    setFixedSize(420, 376);
    OnActivation(this);
    UseDialogKeys(this, m_close);
    // The drink file may be changed by another program, or by a sync engine
    // carrying another machine's drinks: the list follows on coming back.
    OnReturn(this, [this] { lookAtFile(); });

    m_picture->show();
    // The watch takes its stamp before the first read, in the same order FillDrinkList keeps.
    m_watch = ChangeWatch(FileIn(m_ctx.folder(), kDrinkFile));
    // `whenShown` is true only here: the window is not yet visible, so an error waits for
    // ReportWhenShown instead of a message box now.
    fill(ListDrinks(m_ctx.folder(), drinkkit::FilterOf(m_filter)), true);
    m_list->setFocus();
}

drinkar::~drinkar()
{
    // The filter menu can belong to the frame and outlive this window, so its state is put back
    // here too.
    if (m_filter)
        drinkkit::ResetFilter(m_filter);
}

void drinkar::FillDrinkList()
{
    // Looked at before it is read: a change while it is read shows next time.
    m_watch.seen();
    // Clears the all-drinks mode so that lookAtFile later refills through the filter again.
    m_allShown = false;
    fill(ListDrinks(m_ctx.folder(), drinkkit::FilterOf(m_filter)), false);
}

void drinkar::ListAllDrinks()
{
    m_watch.seen();
    m_allShown = true;
    // Qualified with pottiva:: because the member of the same name would otherwise hide the free
    // function.
    fill(pottiva::ListAllDrinks(m_ctx.folder()), false);
}

void drinkar::lookAtFile()
{
    // Returns early unless the file changed since the last look; a file that is momentarily
    // missing does not count.
    if (!m_watch.changed())
        return;
    // The list as the file stands now, the same drinks shown, the selected
    // drink still selected while it is there.
    const std::optional<std::string> selected = selectedDrink();
    if (m_allShown)
        ListAllDrinks();
    else
        FillDrinkList();
    if (!selected)
        return;
    // Matches on the stored file bytes, not the shown text; when the drink is gone no row is set
    // here.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(kNameBytes).toByteArray().toStdString() == *selected) {
            m_list->setCurrentRow(row);
            break;
        }
    }
}

void drinkar::fill(const Result<DrinkList>& list, bool whenShown)
{
    m_list->clear();
    // On a failed read the list stays empty and the count shows 0.
    if (!list) {
        m_count->setText(QStringLiteral("0"));
        const QString text = FromMessage(list.error().message);
        if (whenShown)
            ReportWhenShown(m_ctx, this, text, QStringLiteral("Error"), false);
        else
            m_ctx.desktop().message(this, text, QStringLiteral("Error"), Desktop::Icon::Exclamation, true);
        return;
    }
    // `bytes` points into list->names, which outlives the loop that stores it, so each item gets a
    // copy of the name's bytes.
    struct Entry {
        QString text;
        const std::string* bytes;
    };
    std::vector<Entry> entries;
    entries.reserve(list->names.size());
    for (const auto& name : list->names)
        entries.push_back({FromFile(name), &name});
    const QCollator& collator = ListCollator();
    // A stable sort keeps names that collate as equal in their file order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const Entry& a, const Entry& b) { return collator.compare(a.text, b.text) < 0; });
    for (const Entry& e : entries) {
        auto* item = new QListWidgetItem(e.text, m_list);
        item->setData(kNameBytes, QByteArray::fromStdString(*e.bytes));
    }
    m_count->setText(QString::number(list->names.size()));
    // selectFirst comes from drinks::List; row 0 is then the first name in sorted order, not the
    // first in the file.
    if (list->selectFirst && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

std::optional<std::string> drinkar::selectedDrink() const
{
    const auto items = m_list->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    // Only the first selected item counts.
    return items.constFirst()->data(kNameBytes).toByteArray().toStdString();
}

void drinkar::openDrink()
{
    // Open and Edit only check that a drink is selected; with none they beep and open nothing.
    if (!selectedDrink()) {
        m_ctx.desktop().beep();
        return;
    }
    m_ctx.open(window::VisaDrink);
}

void drinkar::editDrink()
{
    if (!selectedDrink()) {
        m_ctx.desktop().beep();
        return;
    }
    m_ctx.open(window::editdrink);
}

void drinkar::deleteDrink()
{
    Desktop& d = m_ctx.desktop();
    const auto name = selectedDrink();
    if (!name) {
        // Unlike Open and Edit, Delete explains with a message instead of a beep.
        d.message(this, QStringLiteral("Please select a drink to delete"), QStringLiteral("Error"), Desktop::Icon::None,
                  true);
        return;
    }
    const QString shown = FromFile(*name);
    // Declining the question leaves the file and the list untouched.
    if (!d.question(this,
                    QStringLiteral("This will delete the drink \u00b4") + shown
                        + QStringLiteral("\u00b4. Are you sure?"),
                    QStringLiteral("Ta bort ") + shown))
        return;
    // On NotFound the error is still shown, and the list is refilled so the vanished drink leaves
    // it.
    if (auto deleted = DeleteDrink(m_ctx.folder(), *name); !deleted) {
        ShowError(m_ctx, this, deleted.error());
        // A drink that is gone already leaves the list too.
        if (deleted.error().code != ErrorCode::NotFound)
            return;
    }
    FillDrinkList();
}

void drinkar::popUpFilter()
{
    // At the button's left edge, below it.
    m_filter->popup(m_filterButton->mapToGlobal(QPoint(0, m_filterButton->height())));
}

void drinkar::filterChosen(QAction* item)
{
    // Only the no-filter item and the glass items, whose object names start with "glas(", change
    // the caption and refill; any other action of the menu returns here.
    if (item == drinkkit::NoFilterItem(m_filter))
        m_filterButton->setText(QStringLiteral("Filter OFF"));
    else if (item->objectName().startsWith(QStringLiteral("glas(")))
        m_filterButton->setText(QStringLiteral("Filter ON"));
    else
        return;
    // The refill runs once the menu has closed.
    m_refill->start();
}

void drinkar::closeEvent(QCloseEvent* event)
{
    // The next opening starts with every drink listed.
    if (m_filter)
        drinkkit::ResetFilter(m_filter);
    // The base class handles the event, which accepts it.
    QWidget::closeEvent(event);
}

}  // namespace pottiva
