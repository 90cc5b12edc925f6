/*
 * Makes a list widget that carries the marker property report itself to screen readers as a list
 * of check boxes, one per row. SpeakRowsAsCheckBoxes installs a factory once per process and sets
 * the property on the list. The factory answers only for marked QListWidget objects, with a list
 * interface that builds row interfaces on demand and caches their registered ids by row number.
 * Each row interface reads its text, check state, selection, focus and screen position from the
 * list's model through a persistent index, and its actions flip the item's check state.
 */
#include "app/checklist.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

namespace pottiva {

namespace {

// Set by SpeakRowsAsCheckBoxes and read by CheckListFactory; lists without it keep Qt's own
// accessible interfaces.
const char* const kCheckRows = "speaksRowsAsCheckBoxes";

class CheckRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The persistent index follows its item when rows above it are inserted or removed, and turns
    // invalid when the item's own row is removed; row() then answers -1 and isValid() false.
    CheckRowAccessible(QListWidget* list, int row) : m_list(list), m_index(list->model()->index(row, 0)) { }

    int row() const { return m_index.isValid() ? m_index.row() : -1; }

    bool isValid() const override { return m_list && m_index.isValid(); }
    // Rows have no QObject of their own; indexOfChild relies on this null, together with the role,
    // to recognise these row interfaces before casting.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return m_index.data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates, while accessibility wants screen coordinates, so
        // the top-left corner is mapped to the screen and the size kept.
        const QRect r = m_list->visualRect(m_index);
        return QRect(m_list->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.checkable = true;
        s.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        s.focusable = true;
        s.selectable = true;
        s.selected = m_list->selectionModel()->isSelected(m_index);
        s.focused = m_list->hasFocus() && m_list->currentIndex() == m_index;
        // A row scrolled out of the viewport counts as invisible and offscreen even while the list
        // itself is shown.
        s.invisible = !m_list->isVisible() || !m_list->viewport()->rect().intersects(m_list->visualRect(m_index));
        s.offscreen = s.invisible;
        s.disabled = !m_list->isEnabled();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        // Toggle and press do the same thing; a row that is not user-checkable or not enabled is
        // left as it is, and any other action name is ignored. A checked row becomes unchecked,
        // anything else becomes checked.
        if (!isValid() || (action != toggleAction() && action != pressAction()))
            return;
        QListWidgetItem* item = m_list->item(m_index.row());
        if (item != nullptr && (item->flags() & Qt::ItemIsUserCheckable) && (item->flags() & Qt::ItemIsEnabled))
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

private:
    QPointer<QListWidget> m_list;
    QPersistentModelIndex m_index;
};

class CheckListAccessible final : public QAccessibleWidget {
public:
    explicit CheckListAccessible(QListWidget* list) : QAccessibleWidget(list, QAccessible::List) { }
    // Row interfaces are registered with QAccessible, which keeps them until they are deleted by
    // id, so the list's interface deletes every row it registered.
    ~CheckListAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= list()->count())
            return nullptr;
        // A cached row is reused only while its persistent index still points at the requested
        // row. If rows moved, so that the item cached as row 3 now sits at row 2, the stale
        // interface is deleted and a new one is built for row 3.
        auto it = m_rows.find(index);
        if (it != m_rows.end()) {
            auto* row = static_cast<CheckRowAccessible*>(QAccessible::accessibleInterface(*it));
            if (row != nullptr && row->row() == index)
                return row;
            QAccessible::deleteAccessibleInterface(*it);
            m_rows.erase(it);
        }
        auto* row = new CheckRowAccessible(list(), index);
        m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only interfaces with the CheckBox role and no object are cast; comparing parent() with
        // this then confirms the row belongs to this list and not another marked list.
        if (child == nullptr || child->role() != QAccessible::CheckBox || child->object() != nullptr)
            return -1;
        const auto* row = static_cast<const CheckRowAccessible*>(child);
        return row->parent() == this ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Screen readers ask with screen coordinates; they are mapped into the viewport before the
        // hit test.
        const QPoint at = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = list()->indexAt(at);
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // There is a focused row only while the list has the focus and has a current row.
        return list()->hasFocus() && list()->currentRow() >= 0 ? child(list()->currentRow()) : nullptr;
    }

private:
    QListWidget* list() const { return static_cast<QListWidget*>(widget()); }
    mutable QHash<int, QAccessible::Id> m_rows;
};

QAccessibleInterface* CheckListFactory(const QString& className, QObject* object)
{
    // A null answer lets Qt try its other factories and fall back to its default interface.
    if (className == QLatin1String("QListWidget") && object != nullptr && object->property(kCheckRows).toBool())
        return new CheckListAccessible(static_cast<QListWidget*>(object));
    return nullptr;
}

}  // namespace

void SpeakRowsAsCheckBoxes(QListWidget* list)
{
    // The static local runs the installation once, however many lists are marked, so the factory
    // is not installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(CheckListFactory);
        return true;
    }();
    Q_UNUSED(installed);
    list->setProperty(kCheckRows, true);
}

}  // namespace pottiva
