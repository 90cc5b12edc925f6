/*
 * Builds the window that picks which cookbook receives recipes, listing the catalogue titles in
 * catalogue order. Each item's data holds the title as stored, and go() writes that value into
 * AppState::destinationBook. The window's form is read from the button text that setImportForm
 * changes. In the import form, go() emits importRequested; in the download form, it saves the
 * check box and opens the download start window. Either way the window then closes.
 */
#include "books/frmwhere.h"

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
#include "data/catalogue.h"
#include "data/session.h"

namespace pottiva {

using namespace books;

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
    UseDialogKeys(this, cancel);
    connect(m_go, &QPushButton::clicked, this, &frmWhere::go);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    setFixedSize(Px(4800), Px(2100));

    // Catalogue order, not sorted.
    if (auto cat = LoadCatalogue(m_ctx, this)) {
        std::vector<std::string> titles;
        for (const auto& e : cat->entries) {
            // The visible text is converted for display, while the data keeps the title's own
            // bytes, so go() gets back the exact stored title.
            m_books->addItem(FromFile(e.title), Bytes(e.title));
            titles.push_back(e.title);
        }
        // With no entries, the current index stays -1, which is the case go() refuses.
        if (!titles.empty())
            m_books->setCurrentIndex(CurrentRow(titles, cat->currentTitle));
    }
    m_books->setFocus();
}

void frmWhere::setImportForm()
{
    m_check->setChecked(false);
    m_check->setEnabled(false);
    m_go->setText(QStringLiteral("Import"));
}

void frmWhere::go()
{
    // The index is below 0 only when the combo holds no items.
    if (m_books->currentIndex() < 0) {
        // No catalogue to choose from: nothing can receive the recipes.
        m_ctx.desktop().beep();
        return;
    }
    AppState& s = m_ctx.state();
    const std::string book = Bytes(m_books->currentData());
    // The form is told apart by the button's text alone, so the text here must match the one that
    // setImportForm sets.
    if (m_go->text() == QLatin1String("Import")) {
        s.destinationBook = book;
        // The frame's import timer starts the import once this window is gone.
        Q_EMIT m_ctx.importRequested();
    } else {
        // The check box matters only for downloads. The import form has it cleared and locked.
        s.checkNewIngredients = m_check->isChecked();
        s.destinationBook = book;
        m_ctx.open(window::DownloadStart);
    }
    close();
}

}  // namespace pottiva
