/*
 * Three windows over the catalogue. Valj lists the cookbooks sorted by title and opens, deletes or
 * adds one; nybok takes a new book's title and file name; frmWhere picks the book that downloaded
 * or imported recipes go into. Titles travel through the lists as the catalogue's raw bytes, and
 * only the shown text is converted, so ChooseBook, DeleteBook and AppState receive the file's
 * exact title. nybok refills an open Valj after adding a book.
 */
#include "books/cookbooks.h"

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

#include "app/qtext.h"
#include "app/session.h"
#include "app/twips.h"
#include "books/windowkeys.h"
#include "data/catalogue.h"
#include "data/folderlock.h"

namespace pottiva {

namespace {

// Each item keeps the title as the catalogue holds it, so the lookups by
// title see exactly the bytes of the file.
constexpr int kTitleRole = Qt::UserRole;

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string Bytes(const QVariant& v)
{
    const QByteArray b = v.toByteArray();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The catalogue, or nothing after telling the user why it cannot be read.
std::optional<Catalogue> LoadCatalogue(AppContext& ctx, QWidget* window)
{
    auto cat = ReadCatalogue(ctx.folder(), ctx.state().currentFile);
    if (!cat) {
        ctx.desktop().message(window, FromMessage(cat.error().message), QStringLiteral("Error"),
                              Desktop::Icon::Exclamation, true);
        return std::nullopt;
    }
    return std::move(*cat);
}

// The row to select when a list opens: the first whose title is the open
// book's, or else the last one.
int CurrentRow(const std::vector<std::string>& titles, const std::optional<std::string>& current)
{
    if (current) {
        const auto it = std::find(titles.begin(), titles.end(), *current);
        if (it != titles.end())
            return static_cast<int>(it - titles.begin());
    }
    // An empty list gives -1; both callers check for items first.
    return static_cast<int>(titles.size()) - 1;
}

void ShowRefusal(AppContext& ctx, QWidget* window, const Error& error, const QString& title)
{
    ctx.desktop().message(window, FromMessage(error.message), title, Desktop::Icon::None, true);
}

}  // namespace

// ---------------------------------------------------------------- Valj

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
    m_label->setBuddy(m_list);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    m_list->setFont(font);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_use = Button(QStringLiteral("&Use"), "Command1", this);
    m_use->setDefault(true);
    m_delete = Button(QStringLiteral("&Delete"), "Command2", this);
    m_add = Button(QStringLiteral("&Add new..."), "Command3", this);
    m_cancel = Button(QStringLiteral("&Cancel"), "Command5", this);
    // The Enter keys are bound to Use anywhere in the window.
    BindKeys(this, EnterKeys(), m_use);

    connect(m_use, &QPushButton::clicked, this, &Valj::use);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Valj::use);
    connect(m_delete, &QPushButton::clicked, this, &Valj::remove);
    connect(m_add, &QPushButton::clicked, this, &Valj::addNew);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    setMinimumSize(Px(3600), Px(2700));
    resize(Px(4920), Px(3720));
    // The first fill selects the open book's row, so Use alone reopens it.
    fill(true);
    m_list->setFocus();
}

void Valj::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // bx is the width less one margin and one button width, so the buttons hug the right edge and
    // the label and list fill what is left, with a margin on each side.
    const int margin = Px(120);
    const int bw = Px(1335);
    const int bh = Px(375);
    const int top = Px(420);
    const int bx = width() - margin - bw;
    m_label->setGeometry(margin, Px(120), bx - 2 * margin, Px(255));
    m_list->setGeometry(margin, top, bx - 2 * margin, height() - top - margin);
    m_use->setGeometry(bx, top, bw, bh);
    m_delete->setGeometry(bx, top + Px(480), bw, bh);
    m_add->setGeometry(bx, top + Px(960), bw, bh);
    // Cancel is pinned to the bottom edge and moves as the window is resized; the other buttons
    // keep fixed offsets from the top.
    m_cancel->setGeometry(bx, height() - margin - bh, bw, bh);
}

void Valj::fill(bool selectCurrent)
{
    m_list->clear();
    // If the catalogue cannot be read, the list stays empty after the error is shown.
    auto cat = LoadCatalogue(m_ctx, this);
    if (!cat)
        return;
    // Each item pairs the shown text with the raw title, so sorting by text keeps them together.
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
    // stable_sort keeps catalogue order among titles the collator finds equal, such as two that
    // differ only in case.
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const Item& a, const Item& b) { return collator.compare(a.text, b.text) < 0; });
    // titles follows the sorted rows, so the index CurrentRow returns is a row of the list.
    std::vector<std::string> titles;
    titles.reserve(items.size());
    for (const auto& item : items) {
        auto* row = new QListWidgetItem(item.text, m_list);
        row->setData(kTitleRole, Bytes(item.title));
        titles.push_back(item.title);
    }
    // An empty list gets no selection, since CurrentRow would give -1.
    if (selectCurrent && !items.empty())
        m_list->setCurrentRow(CurrentRow(titles, cat->currentTitle));
}

void Valj::refill()
{
    fill(false);
    // The refilled list is left with nothing selected, so Use and Delete need a fresh choice.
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
    // The tips flag is the frame's to set: keep what the file holds, read
    // and written under one lock that is let go before any message.
    const auto chooseUnderLock = [&]() -> Result<std::string> {
        auto lock = FolderLock::acquire(m_ctx.folder());
        if (!lock)
            return lock.error();
        // The tips flag is true only when the session's second line is exactly "1"; a session that
        // cannot be read gives false.
        bool tips = false;
        if (auto session = ReadSessionLines(m_ctx.folder()))
            tips = session->line2 == "1";
        return ChooseBook(m_ctx.folder(), Bytes(selected.first()->data(kTitleRole)), tips);
    };
    auto chosen = chooseUnderLock();
    if (!chosen) {
        ShowRefusal(m_ctx, this, chosen.error(), QStringLiteral("Error"));
        return;
    }
    // The chosen file becomes the open book only after ChooseBook succeeds; a refusal leaves
    // currentFile and the window as they were.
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
    // With the selected title, the same check can refuse this one book, under another window
    // title.
    if (auto ok = CheckDeleteBook(count, title); !ok) {
        ShowRefusal(m_ctx, this, ok.error(), QStringLiteral("Fel"));
        return;
    }
    m_ctx.desktop().beep();
    // Declining leaves both the file and the list untouched.
    if (!m_ctx.desktop().question(this, QStringLiteral("Are you sure you want to delete this cookbook?"),
                                  QStringLiteral("Remove ") + item->text()))
        return;
    auto deleted = DeleteBook(m_ctx.folder(), title);
    if (!deleted) {
        ShowRefusal(m_ctx, this, deleted.error(), QStringLiteral("Error"));
        return;
    }
    m_ctx.desktop().message(this, QStringLiteral("Now select a new cookbook to open."), QString());
    // After a deletion Cancel is disabled, so the user goes on to choose a book with Use, as the
    // message asks.
    m_cancel->setEnabled(false);
    // Deleting a QListWidgetItem takes it out of its list, so no refill or catalogue read is
    // needed.
    delete item;
    m_list->clearSelection();
}

void Valj::addNew()
{
    // The current number of books is passed on, and DefaultNewBook proposes a title and file name
    // from it.
    m_ctx.show<nybok>(static_cast<std::size_t>(m_list->count()));
}

// ---------------------------------------------------------------- nybok

nybok::nybok(AppContext& context, std::size_t books, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("New book"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);

    auto* titleLabel = new QLabel(QStringLiteral("Title of book:"), this);
    titleLabel->setObjectName(QStringLiteral("Label1(0)"));
    titleLabel->setGeometry(PxRect(120, 180, 1455, 255));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("Text1"));
    m_title->setGeometry(PxRect(1680, 120, 2520, 315));
    titleLabel->setBuddy(m_title);

    auto* fileLabel = new QLabel(QStringLiteral("Filename:"), this);
    fileLabel->setObjectName(QStringLiteral("Label1(1)"));
    fileLabel->setGeometry(PxRect(120, 660, 1455, 255));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("Text2"));
    // The field caps the typed file name at kMaxBookFileName characters; AddBook can still refuse
    // the name itself.
    m_file->setMaxLength(static_cast<int>(kMaxBookFileName));
    m_file->setGeometry(PxRect(1680, 600, 1575, 315));
    fileLabel->setBuddy(m_file);

    auto* ok = Button(QStringLiteral("Ok"), "Command1", this);
    ok->setGeometry(PxRect(1680, 1140, 1215, 375));
    auto* cancel = Button(QStringLiteral("Cancel"), "Command2", this);
    cancel->setGeometry(PxRect(3000, 1140, 1215, 375));
    BindKeys(this, EscapeKeys(), cancel);
    connect(ok, &QPushButton::clicked, this, &nybok::ok);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    setFixedSize(Px(4335), Px(1680));

    const NewBookDefaults defaults = DefaultNewBook(books);
    m_file->setText(FromFile(defaults.file));
    m_title->setText(FromFile(defaults.title));
    // Typing replaces the proposed title.
    m_title->setFocus();
    m_title->selectAll();
}

void nybok::ok()
{
    // A title ToFile refuses is reported and selected again for editing, and nothing is written.
    auto title = ToFile(m_title->text());
    if (!title) {
        ShowRefusal(m_ctx, this, title.error(), QStringLiteral("Error"));
        m_title->setFocus();
        m_title->selectAll();
        return;
    }
    auto file = ToFile(m_file->text());
    // A file name ToFile refuses is folded into added, so it is reported and handled like a
    // refusal from AddBook.
    const Result<void> added = file ? AddBook(m_ctx.folder(), *title, *file) : Result<void>(file.error());
    if (added) {
        // An open chooser is refilled so the new book shows, with nothing selected.
        if (auto* chooser = m_ctx.find<Valj>())
            chooser->refill();
        close();
        return;
    }
    ShowRefusal(m_ctx, this, added.error(), QStringLiteral("Error"));
    if (added.error().code == ErrorCode::Refused) {
        // The file name is refused (it exists, or no file can carry it): the
        // user corrects it in place.
        m_file->setFocus();
        m_file->selectAll();
    }
}

// ---------------------------------------------------------------- frmWhere

frmWhere::frmWhere(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Add recipe"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("centerAbove", 400);

    auto* label = new QLabel(QStringLiteral("Please tell me where you want to put this recipe..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(PxRect(120, 120, 4560, 255));
    m_books = new QComboBox(this);
    m_books->setObjectName(QStringLiteral("Combo1"));
    m_books->setEditable(false);
    m_books->setGeometry(PxRect(120, 480, 4560, 315));
    label->setBuddy(m_books);
    m_check = new QCheckBox(QStringLiteral("Check for new ingredients"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setChecked(true);
    m_check->setGeometry(PxRect(120, 960, 4560, 255));
    m_go = Button(QStringLiteral("Download"), "Command1", this);
    m_go->setDefault(true);
    m_go->setGeometry(PxRect(2040, 1560, 1215, 375));
    auto* cancel = Button(QStringLiteral("Cancel"), "Command2", this);
    cancel->setGeometry(PxRect(3465, 1560, 1215, 375));
    BindKeys(this, EnterKeys(), m_go);
    BindKeys(this, EscapeKeys(), cancel);
    connect(m_go, &QPushButton::clicked, this, &frmWhere::go);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    setFixedSize(Px(4800), Px(2100));

    // Catalogue order, not sorted.
    if (auto cat = LoadCatalogue(m_ctx, this)) {
        std::vector<std::string> titles;
        for (const auto& e : cat->entries) {
            // The item data carries the title's raw bytes, as kTitleRole does in Valj, and go()
            // reads it back.
            m_books->addItem(FromFile(e.title), Bytes(e.title));
            titles.push_back(e.title);
        }
        if (!titles.empty())
            m_books->setCurrentIndex(CurrentRow(titles, cat->currentTitle));
    }
    m_books->setFocus();
}

void frmWhere::setImportForm()
{
    // Import mode: the check box no longer applies, and the button's text is what go() tests to
    // tell the two modes apart.
    m_check->setChecked(false);
    m_check->setEnabled(false);
    m_go->setText(QStringLiteral("Import"));
}

void frmWhere::go()
{
    if (m_books->currentIndex() < 0) {
        // No catalogue to choose from: nothing can receive the recipes.
        m_ctx.desktop().beep();
        return;
    }
    AppState& s = m_ctx.state();
    const std::string book = Bytes(m_books->currentData());
    // The mode is read from the button's text, which only setImportForm changes to "Import".
    if (m_go->text() == QLatin1String("Import")) {
        s.destinationBook = book;
        // The frame's import timer starts the import once this window is gone.
        Q_EMIT m_ctx.importRequested();
    } else {
        // The check box's state is carried only on the download path; the import path leaves
        // checkNewIngredients as it was.
        s.checkNewIngredients = m_check->isChecked();
        s.destinationBook = book;
        m_ctx.open(QStringLiteral("DownloadStart"));
    }
    close();
}

}  // namespace pottiva
