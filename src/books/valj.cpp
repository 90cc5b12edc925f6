/*
 * Shows the cookbooks in the catalogue as a list sorted by the locale, ignoring case, and lets the
 * user open one, delete one or start the new-book window. fill rebuilds the list and renews
 * m_watch. lookAtCatalogue runs each time the window is returned to and refills the list only when
 * that watch reports a change. Each row keeps the title's raw catalogue bytes under kTitleRole,
 * and use and remove pass those bytes on rather than the shown text. refill is the public way to
 * rebuild the list with nothing selected.
 */
#include "books/valj.h"

#include <QAction>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/accessibility.h"
#include "app/qtext.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "books/booksupport.h"
#include "books/nybok.h"
#include "data/catalogue.h"
#include "data/session.h"

namespace pottiva {

using namespace books;

Valj::Valj(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Cookbooks"));
    // Resizable, but without a maximise button.
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);

    m_label = new QLabel(QStringLiteral("Available books:"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    NameByLabel(m_label, m_list);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    m_list->setFont(font);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_use = Button(QStringLiteral("&Use"), "Command1", this);
    m_use->setDefault(true);
    m_delete = Button(QStringLiteral("&Delete"), "Command2", this);
    m_add = Button(QStringLiteral("&Add new..."), "Command3", this);
    m_cancel = Button(QStringLiteral("&Cancel"), "Command5", this);
    UseDialogKeys(this);

    connect(m_use, &QPushButton::clicked, this, &Valj::use);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Valj::use);
    connect(m_delete, &QPushButton::clicked, this, &Valj::remove);
    connect(m_add, &QPushButton::clicked, this, &Valj::addNew);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    setMinimumSize(Px(3600), Px(2700));
    resize(Px(4920), Px(3720));
    // Selecting the open book on the first fill gives Use and Enter something to act on at once.
    fill(true);
    m_list->setFocus();
    // Another machine's new cookbook, carried in by a sync engine, shows on
    // coming back.
    OnReturn(this, [this] { lookAtCatalogue(); });
}

void Valj::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int margin = Px(120);
    const int bw = Px(1335);
    const int bh = Px(375);
    const int top = Px(420);
    // bx is the left edge of the button column, which stays one margin from the right edge however
    // wide the window grows.
    const int bx = width() - margin - bw;
    m_label->setGeometry(margin, Px(120), bx - 2 * margin, Px(255));
    // Only the list stretches downward; its height runs from its top to one margin above the
    // bottom edge.
    m_list->setGeometry(margin, top, bx - 2 * margin, height() - top - margin);
    m_use->setGeometry(bx, top, bw, bh);
    m_delete->setGeometry(bx, top + Px(480), bw, bh);
    m_add->setGeometry(bx, top + Px(960), bw, bh);
    // Cancel is pinned to the bottom edge, while the other three buttons keep fixed offsets from
    // the top.
    m_cancel->setGeometry(bx, height() - margin - bh, bw, bh);
}

void Valj::fill(bool selectCurrent)
{
    m_list->clear();
    // Looked at before it is read: a change while it is read shows next time.
    m_watch = ChangeWatch(FileIn(m_ctx.folder(), kCatalogueFile));
    auto cat = LoadCatalogue(m_ctx, this);
    // On a failed load the list stays empty, and the watch is already renewed, so an unchanged
    // catalogue is not reloaded on return.
    if (!cat)
        return;
    // The shown text comes from FromFile, and the raw title is kept beside it so that the lookups
    // done later compare bytes exactly as the catalogue stores them.
    struct Item {
        QString text;
        std::string title;
    };
    std::vector<Item> items;
    items.reserve(cat->entries.size());
    for (const auto& e : cat->entries)
        items.push_back({FromFile(e.title), e.title});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so titles the collator finds equal, such as "apple" and "Apple", keep
    // their catalogue order.
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const Item& a, const Item& b) { return collator.compare(a.text, b.text) < 0; });
    // The titles are collected in sorted order, so an index into them is also a row of the list.
    std::vector<std::string> titles;
    titles.reserve(items.size());
    for (const auto& item : items) {
        auto* row = new QListWidgetItem(item.text, m_list);
        row->setData(kTitleRole, Bytes(item.title));
        titles.push_back(item.title);
    }
    // With nothing in the catalogue there is no row to select.
    if (selectCurrent && !items.empty())
        m_list->setCurrentRow(CurrentRow(titles, cat->currentTitle));
}

void Valj::lookAtCatalogue()
{
    if (!m_watch.changed())
        return;
    // The selected book stays selected while the catalogue still holds it.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // The raw title bytes, not the row number, identify the selection, because rows can shift when
    // another machine adds a book.
    const QVariant title = selected.isEmpty() ? QVariant() : selected.first()->data(kTitleRole);
    fill(false);
    // After this call, a title that has gone from the catalogue leaves nothing selected.
    m_list->clearSelection();
    // The first matching row wins, so of two identical titles the earlier in sorted order is
    // selected.
    for (int row = 0; title.isValid() && row < m_list->count(); ++row) {
        if (m_list->item(row)->data(kTitleRole) == title) {
            m_list->setCurrentRow(row);
            break;
        }
    }
}

void Valj::refill()
{
    fill(false);
    m_list->clearSelection();
}

void Valj::use()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        m_ctx.desktop().message(this, QStringLiteral("Du måste först välja en bok som Du ska öppna"),
                                QStringLiteral("Fel"), Desktop::Icon::None, true);
        return;
    }
    // The raw bytes are passed on, so a title that does not convert cleanly to display text still
    // names the right book.
    auto chosen = ChooseBook(m_ctx.folder(), Bytes(selected.first()->data(kTitleRole)));
    if (!chosen) {
        ShowRefusal(m_ctx, this, chosen.error(), QStringLiteral("Error"));
        return;
    }
    // The state records the book only on success; on a refusal the window stays open with its
    // selection.
    m_ctx.state().currentFile = *chosen;
    close();
}

void Valj::remove()
{
    const auto count = static_cast<std::size_t>(m_list->count());
    // "One cookbook must remain." comes first, whatever is selected.
    if (auto ok = CheckDeleteBook(count, {}); !ok) {
        ShowRefusal(m_ctx, this, ok.error(), QStringLiteral("Error"));
        return;
    }
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        // Nothing chosen (as after a book was added): nothing to delete.
        m_ctx.desktop().beep();
        return;
    }
    QListWidgetItem* item = selected.first();
    const std::string title = Bytes(item->data(kTitleRole));
    // The second check sees the actual title, which can refuse a book that the count alone would
    // allow.
    if (auto ok = CheckDeleteBook(count, title); !ok) {
        ShowRefusal(m_ctx, this, ok.error(), QStringLiteral("Fel"));
        return;
    }
    m_ctx.desktop().beep();
    if (!m_ctx.desktop().question(this, QStringLiteral("Are you sure you want to delete this cookbook?"),
                                  QStringLiteral("Remove ") + item->text()))
        return;
    // Nothing is deleted until the user confirms; answering no leaves both the list and the files
    // untouched.
    auto deleted = DeleteBook(m_ctx.folder(), title);
    if (!deleted) {
        ShowRefusal(m_ctx, this, deleted.error(), QStringLiteral("Error"));
        return;
    }
    m_ctx.desktop().message(this, QStringLiteral("Now select a new cookbook to open."), QString());
    // Cancel stays disabled for the rest of this window's life, since nothing here enables it
    // again.
    m_cancel->setEnabled(false);
    // Deleting a QListWidgetItem removes its row from the list, so the next remove counts one book
    // fewer without reloading the catalogue.
    delete item;
    m_list->clearSelection();
}

void Valj::addNew()
{
    // The new-book window is given the number of books now listed.
    m_ctx.show<nybok>(static_cast<std::size_t>(m_list->count()));
}

}  // namespace pottiva
