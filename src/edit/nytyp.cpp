#include "edit/nytyp.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/accessibility.h"
#include "app/controls.h"
#include "app/editorkit.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/sortorder.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "data/sidefiles.h"

namespace pottiva {

nytyp::nytyp(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Types of recipes"));
    setFixedSize(Px(4935), Px(3480));

    auto* existing = new QLabel(QStringLiteral("Already existing:"), this);
    existing->setObjectName(QStringLiteral("Label1"));
    existing->setGeometry(PxRect(120, 120, 2535, 255));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(PxRect(120, 360, 2535, 2985));
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSizeF(9.75);
    m_list->setFont(listFont);

    auto* newGroup = new QLabel(QStringLiteral("Name of new group:"), this);
    newGroup->setObjectName(QStringLiteral("Label2"));
    newGroup->setGeometry(PxRect(2880, 120, 1935, 255));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_name->setGeometry(PxRect(2880, 360, 1935, 315));
    m_name->installEventFilter(this);
    NameByLabel(existing, m_list);
    newGroup->setBuddy(m_name);

    m_add = PlacedButton(this, "Command1", QStringLiteral("Add"), 2880, 780, 1935);
    m_delete = PlacedButton(this, "Command4", QStringLiteral("Delete"), 2880, 1260, 1935);
    m_ok = PlacedButton(this, "Command2", QStringLiteral("Ok"), 2880, 2490, 1935);
    m_cancel = PlacedButton(this, "Command3", QStringLiteral("Cancel"), 2880, 2970, 1935);
    connect(m_add, &QPushButton::clicked, this, &nytyp::add);
    connect(m_delete, &QPushButton::clicked, this, &nytyp::remove);
    connect(m_ok, &QPushButton::clicked, this, &nytyp::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    UseDialogKeys(this, m_cancel);

    // The open cookbook must not change while its types are edited.
    m_menuHold = new CookbookMenuHold(m_ctx, this, true);
    OnActivation(this);

    auto types = ReadDishTypes(m_ctx.folder());
    if (!types) {
        // Without the file there is no list to edit, and writing one would
        // lose the types it holds.
        ReportWhenShown(m_ctx, this, FromMessage(types.error().message), QStringLiteral("Error"), true);
        return;
    }
    FillSorted(m_list, FromFile(*types));
}

QStringList nytyp::types() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

bool nytyp::eventFilter(QObject* watched, QEvent* event)
{
    // Once the name box has had the focus, Enter adds the typed name.
    if (watched == m_name && event->type() == QEvent::FocusIn)
        m_add->setDefault(true);
    return QWidget::eventFilter(watched, event);
}

void nytyp::add()
{
    const QString text = m_name->text();
    if (text.isEmpty())
        return;
    // A type that the file cannot hold is refused here, where the user can
    // still change it, rather than when the list is written.
    if (auto bytes = edit::FieldBytes(text, QStringLiteral("The name of the new group")); !bytes) {
        ShowError(m_ctx, this, bytes.error());
        return;
    }
    InsertSorted(m_list, text);
}

void nytyp::remove()
{
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem* item = selected.first();
    const auto bytes = ToFile(item->text());
    if (bytes && IsOriginalDishType(*bytes)) {
        m_ctx.desktop().message(this, QStringLiteral("Cannot delete the original types."), QStringLiteral("Error"));
        return;
    }
    delete m_list->takeItem(m_list->row(item));
    // Like the removed item, the selection is gone.
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
}

void nytyp::accept()
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(m_list->count()));
    for (const QString& t : types()) {
        auto bytes = ToFile(t);
        if (!bytes) {
            ShowError(m_ctx, this, bytes.error());
            return;
        }
        lines.push_back(std::move(*bytes));
    }
    if (auto written = WriteDishTypes(m_ctx.folder(), lines); !written) {
        ShowError(m_ctx, this, written.error());
        return;
    }
    close();
}

void nytyp::closeEvent(QCloseEvent* event)
{
    // Given back unless another window that shows recipes is still open.
    m_menuHold->release();
    QWidget::closeEvent(event);
}

}  // namespace pottiva
