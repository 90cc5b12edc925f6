/*
 * Builds the new-cookbook window, which proposes a title and file name from DefaultNewBook based
 * on the chooser's book count. Ok converts both fields with ToFile and adds the book to the
 * program folder with AddBook. On success it refills an open chooser and closes; on failure it
 * shows the refusal and keeps the window open.
 */
#include "books/nybok.h"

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
#include "app/twips.h"
#include "app/windowkeys.h"
#include "books/booksupport.h"
#include "books/valj.h"
#include "data/catalogue.h"
#include "data/session.h"

namespace pottiva {

using namespace books;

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
    // The file field refuses typing beyond kMaxBookFileName characters, and the value is cast to
    // int because QLineEdit takes an int.
    m_file->setMaxLength(static_cast<int>(kMaxBookFileName));
    m_file->setGeometry(PxRect(1680, 600, 1575, 315));
    fileLabel->setBuddy(m_file);

    auto* ok = Button(QStringLiteral("Ok"), "Command1", this);
    ok->setGeometry(PxRect(1680, 1140, 1215, 375));
    auto* cancel = Button(QStringLiteral("Cancel"), "Command2", this);
    cancel->setGeometry(PxRect(3000, 1140, 1215, 375));
    UseDialogKeys(this, cancel);
    connect(ok, &QPushButton::clicked, this, &nybok::ok);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    setFixedSize(Px(4335), Px(1680));

    // The proposed title and file name depend on how many books the chooser listed.
    const NewBookDefaults defaults = DefaultNewBook(books);
    m_file->setText(FromFile(defaults.file));
    m_title->setText(FromFile(defaults.title));
    // Typing replaces the proposed title.
    m_title->setFocus();
    m_title->selectAll();
}

void nybok::ok()
{
    // The title is checked first. If it fails, the method returns with the title selected and
    // never converts the file name.
    auto title = ToFile(m_title->text());
    if (!title) {
        ShowRefusal(m_ctx, this, title.error(), QStringLiteral("Error"));
        m_title->setFocus();
        m_title->selectAll();
        return;
    }
    auto file = ToFile(m_file->text());
    // A file name that ToFile rejects goes through the same refusal path as an AddBook failure.
    const Result<void> added = file ? AddBook(m_ctx.folder(), *title, *file) : Result<void>(file.error());
    if (added) {
        // find gives null when no chooser is open. refill lists the catalogue again with nothing
        // selected.
        if (auto* chooser = m_ctx.find<Valj>())
            chooser->refill();
        close();
        return;
    }
    ShowRefusal(m_ctx, this, added.error(), QStringLiteral("Error"));
    // Only a Refused error moves the focus to the file name. Any other error leaves the focus
    // where it was, and the window stays open.
    if (added.error().code == ErrorCode::Refused) {
        // The file name is refused (it exists, or no file can carry it): the
        // user corrects it in place.
        m_file->setFocus();
        m_file->selectAll();
    }
}

}  // namespace pottiva
