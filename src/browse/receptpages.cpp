// The recipe list's pages: the labels of the columns in the window, made
// once and reused as the book turns, and what the window tells of them.

#include "browse/receptpages.h"

#include <QAccessible>
#include <QFrame>
#include <QPushButton>

#include "app/qtext.h"
#include "app/twips.h"
#include "browse/recept.h"
#include "browse/receptaccess.h"

namespace pottiva {

// The face of every recipe name: Arial at 9 point, italic.
QFont RecipeFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    f.setItalic(true);
    return f;
}

QFont HeadingFont()
{
    QFont f;
    // The decorative face where it is installed, a script or serif face
    // elsewhere.
    f.setFamilies({QStringLiteral("Staccato555 BT"), QStringLiteral("URW Chancery L"), QStringLiteral("Z003"),
                   QStringLiteral("Liberation Serif")});
    // Headings are twice the size of names and more, so a letter stands out above its column.
    f.setPointSizeF(18);
    return f;
}

// Comparing first means the palette is not set again on every turn. labelFor calls this for every
// shown name each time showColumns runs.
void SetTextColour(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    if (p.color(QPalette::WindowText) == c)
        return;
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// Builds the pages afresh from the shared sorted book and fits them to the current width and rows.
// It also throws away every entry-to-label link, because entry numbers from the old layout mean
// nothing in the new one. m_entryLabel gets one null slot for each entry, so shownLabel can index
// it by any entry number. The pooled labels survive and are reused by showColumns.
void recept::layOutBook()
{
    m_pages = m_book->pages(m_viewWidth);
    m_pages.reshape(m_viewWidth, m_rows);
    m_entryLabel.assign(m_pages.entries().size(), nullptr);
    m_shownEntries.clear();
    showColumns();
}

void recept::placeControls()
{
    // What lies under the book moves down by what the window has grown; the
    // rules and the count line span its width, ">" keeps to its right edge.
    const int grown = std::max(0, height() - m_size.height());
    // The picture is the design height less 350 twips, and it grows with the window by `grown`. A
    // window smaller than its design size gives `grown` 0, so nothing moves up.
    const int pictureHeight = m_size.height() - Px(350);
    m_background->setGeometry(0, 0, width(), pictureHeight + grown);
    m_lines[0]->setGeometry(0, Px(1200), width(), 1);
    m_lines[1]->setGeometry(0, Px(5520) + grown, width(), 1);
    m_left->move(0, Px(5720) + grown);
    m_right->move(width() - m_right->width(), Px(5720) + grown);
    // The count line keeps to the bottom edge whatever the window has grown.
    m_count->setGeometry(0, height() - Px(330), width(), Px(300));
}

// The rows come only from the height beyond the design size. BookColumnRows turns that height in
// twips into entries per column.
void recept::reshapeBook()
{
    const int viewWidth = Tw(width());
    const int rows = BookColumnRows(Tw(height() - m_size.height()));
    if (viewWidth == m_viewWidth && rows == m_rows)
        return;
    m_viewWidth = viewWidth;
    m_rows = rows;
    // reshape answers whether the layout changed. Only then is the underline hidden, before the
    // labels move, and are the columns shown again.
    if (m_pages.reshape(m_viewWidth, m_rows)) {
        hideUnderline();
        showColumns();
    }
}

// Converts each entry of the book's name and order lists to text with FromFile.
QStringList recept::listEntries() const
{
    QStringList out;
    for (const std::string& e : BookListEntries(m_book->names, m_book->order))
        out << FromFile(e);
    return out;
}

// Hands out the next unused label of the entry's kind, making a new one only when this pass has
// used every pooled label. usedRecipes and usedHeadings count what the current showColumns pass
// has taken. New labels send their events through the window's eventFilter. Names carry the
// recipeName property that the accessibility factory looks for, and they take no focus until
// showColumns chooses one.
QLabel* recept::labelFor(const PageEntry& entry, int entryIndex, int roomPx, std::size_t& usedRecipes,
                         std::size_t& usedHeadings)
{
    std::vector<QLabel*>& pool = entry.heading ? m_headingLabels : m_recipeLabels;
    std::size_t& used = entry.heading ? usedHeadings : usedRecipes;
    if (used == pool.size()) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        if (entry.heading) {
            l->setFont(m_headingFont);
            SetTextColour(l, Qt::red);
        } else {
            l->setFont(m_recipeFont);
            l->setCursor(Qt::PointingHandCursor);
            l->setProperty("recipeName", true);
            l->setFocusPolicy(Qt::NoFocus);
            l->setContextMenuPolicy(Qt::DefaultContextMenu);
        }
        // An entry of -1 stands for no entry. Because showColumns passes only indices of 0 and up,
        // the check below always titles a fresh label.
        l->setProperty("entry", -1);
        pool.push_back(l);
    }
    QLabel* l = pool[used++];
    const QString caption = FromFile(entry.caption);
    // A name wider than its room ends in "…" at the room's edge rather than
    // running over the next column or off the page.
    const QString shown = entry.heading ? caption : l->fontMetrics().elidedText(caption, Qt::ElideRight, roomPx);
    // The text and names are set only when the label now stands for another entry or its shortened
    // text differs. Turning back and forth over the same labels then rewrites nothing.
    if (l->property("entry").toInt() != entryIndex || l->text() != shown) {
        l->setProperty("entry", entryIndex);
        // Named "ratt(n)" or "bokstav(n)" after its label number, so the real label can be found
        // by the number it stands for.
        l->setObjectName(entry.heading ? QStringLiteral("bokstav(%1)").arg(entry.label)
                                       : QStringLiteral("ratt(%1)").arg(entry.label));
        l->setText(shown);
        l->adjustSize();
        if (entry.heading) {
            l->setAccessibleName(HeadingSpoken(caption));
        } else {
            // adjustSize fits the label to its text, then the width is capped at the room. The
            // tooltip and the accessible name keep the whole caption even when the label shows it
            // shortened.
            l->resize(std::min(l->width(), roomPx), l->height());
            l->setToolTip(caption);
            l->setAccessibleName(caption);
            // A reused label now speaks another name, so screen readers are told. This happens
            // only while accessibility is active.
            if (QAccessible::isActive()) {
                QAccessibleEvent changed(l, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&changed);
            }
        }
    }
    // Every shown name is painted black again, except the label held pressed, which keeps its
    // colour.
    if (!entry.heading && l != m_pressed)
        SetTextColour(l, Qt::black);
    return l;
}

// Gives real labels to the entries in sight. It first drops the links of the entries shown last
// time. Then it places each entry in the half-open range that is not hidden, and finally hides and
// frees the pooled labels this pass did not use. It then keeps the keyboard cursor on a shown
// name. Only that label gets StrongFocus, so the page is one stop in the Tab order.
void recept::showColumns()
{
    // Read before the labels are reused, since the label with the focus may be given to another
    // entry or hidden below.
    const bool hadFocus = pageHasFocus();
    for (int e : m_shownEntries)
        m_entryLabel[static_cast<std::size_t>(e)] = nullptr;
    m_shownEntries.clear();

    const auto [first, end] = m_pages.entriesInSight();
    std::size_t usedRecipes = 0;
    std::size_t usedHeadings = 0;
    for (std::size_t i = first; i < end; ++i) {
        const PageEntry& p = m_pages.entries()[i];
        if (p.hidden)
            continue;
        const TwipPoint at = m_pages.placeNow(p);
        // The room is worked out from where the column stands in the view, so a name near the
        // right edge is elided earlier.
        QLabel* l = labelFor(p, static_cast<int>(i), Px(BookNameRoom(at.left, m_viewWidth)), usedRecipes, usedHeadings);
        l->move(Px(at.left), Px(at.top));
        l->show();
        m_entryLabel[i] = l;
        m_shownEntries.push_back(static_cast<int>(i));
    }
    // Leftover labels are hidden and marked as no entry, so their next use always retitles them.
    for (std::size_t i = usedRecipes; i < m_recipeLabels.size(); ++i) {
        m_recipeLabels[i]->hide();
        m_recipeLabels[i]->setProperty("entry", -1);
    }
    for (std::size_t i = usedHeadings; i < m_headingLabels.size(); ++i) {
        m_headingLabels[i]->hide();
        m_headingLabels[i]->setProperty("entry", -1);
    }

    // The keyboard's name stays where it is while it is in the window;
    // otherwise the first name in the window takes its place.
    if (shownLabel(m_cursor) == nullptr || m_pages.entries()[static_cast<std::size_t>(m_cursor)].hidden) {
        // The cursor moves when its entry has no label in the window or is hidden. The first
        // recipe name among the shown entries, in laid-out order, takes its place. Headings never
        // hold the cursor, and with no name in sight it stays at -1.
        m_cursor = -1;
        for (int e : m_shownEntries) {
            if (!m_pages.entries()[static_cast<std::size_t>(e)].heading) {
                m_cursor = e;
                break;
            }
        }
    }
    QLabel* current = shownLabel(m_cursor);
    // Only the labels used in this pass are touched. The one under the cursor takes the Tab stop,
    // and the rest lose it and any focus mark.
    for (std::size_t i = 0; i < usedRecipes; ++i) {
        QLabel* l = m_recipeLabels[i];
        l->setFocusPolicy(l == current ? Qt::StrongFocus : Qt::NoFocus);
        if (l != current)
            markFocus(l, false);
    }
    // The focus follows the cursor only when the page had it, so turning the book never takes the
    // focus from another control.
    if (current != nullptr && hadFocus) {
        current->setFocus(Qt::OtherFocusReason);
        markFocus(current, true);
    }
    // Raised so that labels shown just now do not cover it.
    if (m_underline->isVisible())
        m_underline->raise();
    update();
}

// Gives the cursor entry's label number, or 0 (nobody) when the cursor is at -1.
int recept::currentName() const
{
    return m_cursor >= 0 ? m_pages.entries()[static_cast<std::size_t>(m_cursor)].label : 0;
}

// Null for -1 and for any entry whose column is out of the window.
QLabel* recept::shownLabel(int entry) const
{
    return entry >= 0 ? m_entryLabel[static_cast<std::size_t>(entry)] : nullptr;
}

// A label number the pages do not know gives an empty caption.
QString recept::recipeCaption(int index) const
{
    const PageEntry* p = m_pages.recipe(index);
    return p != nullptr ? FromFile(p->caption) : QString();
}

QString recept::headingCaption(int index) const
{
    const PageEntry* p = m_pages.heading(index);
    return p != nullptr ? FromFile(p->caption) : QString();
}

// A label number the pages do not know gives a default TwipPoint.
TwipPoint recept::recipePlace(int index) const
{
    const PageEntry* p = m_pages.recipe(index);
    return p != nullptr ? m_pages.placeNow(*p) : TwipPoint{};
}

TwipPoint recept::headingPlace(int index) const
{
    const PageEntry* p = m_pages.heading(index);
    return p != nullptr ? m_pages.placeNow(*p) : TwipPoint{};
}

// This is about the hidden flag, not the window: a name in a column turned out of sight still
// counts as shown.
bool recept::recipeShown(int index) const
{
    const PageEntry* p = m_pages.recipe(index);
    return p != nullptr && !p->hidden;
}

QLabel* recept::recipeLabel(int index) const
{
    return shownLabel(m_pages.recipeEntry(index));
}

QLabel* recept::headingLabel(int index) const
{
    return shownLabel(m_pages.headingEntry(index));
}

// The labels are refreshed only when the book really turned. At the last column this answers false
// and changes nothing.
bool recept::scrollRight()
{
    if (!m_pages.turnRight())
        return false;
    showColumns();
    return true;
}

bool recept::scrollLeft()
{
    if (!m_pages.turnLeft())
        return false;
    showColumns();
    return true;
}

// The columns are redrawn only if the book moved. The cursor still goes to the first name under
// the letter when there is one, even if that letter was already in sight. With no name under it
// (-1) the cursor stays.
void recept::turnToLetter(int index)
{
    if (m_pages.turnToLetter(index))
        showColumns();
    const int first = m_pages.firstRecipeUnderLetter(index);
    if (first >= 0)
        moveCursor(first);
}

}  // namespace pottiva
