/*
 * Edits the vocabulary. The constructor reads it into a sorted list; when the read fails, Ok is
 * disabled. add and remove change only the list and the count label. accept converts every listed
 * word to file bytes and writes the vocabulary whole before closing. Cancel closes without writing
 * anything.
 */
#include "edit/listan.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/controls.h"
#include "app/editorkit.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/sortorder.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "data/sidefiles.h"

namespace pottiva {

listan::listan(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("The refrigerator index"));
    setFixedSize(Px(4935), Px(4200));
    setProperty("centerAbove", 400);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(PxRect(120, 120, 2655, 3960));
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSizeF(9.75);
    m_list->setFont(listFont);
    m_list->setAccessibleName(QStringLiteral("Ingredients"));

    auto* addLabel = new QLabel(QStringLiteral("Add ingredient:"), this);
    addLabel->setObjectName(QStringLiteral("Label1"));
    addLabel->setGeometry(PxRect(2940, 120, 1815, 255));
    m_word = new QLineEdit(this);
    m_word->setObjectName(QStringLiteral("Text1"));
    m_word->setGeometry(PxRect(2940, 360, 1815, 315));
    addLabel->setBuddy(m_word);

    m_add = PlacedButton(this, "Command1", QStringLiteral("&Add"), 2940, 780, 1815);
    // Enter in the entry field adds the word.
    m_add->setDefault(true);
    m_delete = PlacedButton(this, "Command2", QStringLiteral("&Delete"), 2940, 1260, 1815);

    auto* countLabel = new QLabel(QStringLiteral("Number of ingredients:"), this);
    countLabel->setObjectName(QStringLiteral("Label4"));
    countLabel->setGeometry(PxRect(2940, 1860, 1815, 255));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Label3"));
    m_count->setGeometry(PxRect(2940, 2115, 1815, 315));
    m_count->setFrameShape(QFrame::Box);
    m_count->setAlignment(Qt::AlignCenter);

    m_ok = PlacedButton(this, "Command3", QStringLiteral("&Ok"), 2940, 3225, 1815);
    m_cancel = PlacedButton(this, "Command4", QStringLiteral("&Cancel"), 2940, 3705, 1815);
    connect(m_add, &QPushButton::clicked, this, &listan::add);
    connect(m_delete, &QPushButton::clicked, this, &listan::remove);
    connect(m_ok, &QPushButton::clicked, this, &listan::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    UseDialogKeys(this, m_cancel);
    OnActivation(this, [] {});

    // A vocabulary that cannot be read is not edited, so that it is never
    // written over.
    auto words = ReadVocabulary(m_ctx.folder());
    if (!words) {
        ReportWhenShown(m_ctx, this, FromMessage(words.error().message), QStringLiteral("Error"), true);
        m_ok->setEnabled(false);
    } else {
        // The words are sorted as they go into the list.
        FillSorted(m_list, FromFile(*words));
    }
    // Shows 0 when the vocabulary could not be read.
    showCount();
}

QStringList listan::words() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

void listan::showCount()
{
    m_count->setText(QString::number(m_list->count()));
}

void listan::add()
{
    // Lower-cased to match the vocabulary's spelling; an empty field does nothing.
    const QString text = m_word->text().toLower();
    if (text.isEmpty())
        return;
    // Only a check that the word can be stored; the list keeps the text, and accept converts it
    // again.
    if (auto bytes = edit::FieldBytes(text, QStringLiteral("The new ingredient")); !bytes) {
        ShowError(m_ctx, this, bytes.error());
        return;
    }
    InsertSorted(m_list, text);
    m_word->clear();
    showCount();
}

void listan::remove()
{
    // Beeps when nothing is selected; otherwise the first selected row is removed.
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        m_ctx.desktop().beep();
        return;
    }
    delete m_list->takeItem(m_list->row(selected.first()));
    // Current row and selection are cleared, so a second Delete beeps instead of removing a
    // neighbouring row.
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
    showCount();
}

// Converts every word first; the first failure shows its error and nothing is written.
void listan::accept()
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(m_list->count()));
    for (const QString& w : words()) {
        auto bytes = ToFile(w);
        if (!bytes) {
            ShowError(m_ctx, this, bytes.error());
            return;
        }
        lines.push_back(std::move(*bytes));
    }
    // The list is hidden while the file is written, and shown again only if the write fails; on
    // success the window closes.
    m_list->hide();
    if (auto written = WriteVocabulary(m_ctx.folder(), lines); !written) {
        m_list->show();
        ShowError(m_ctx, this, written.error());
        return;
    }
    close();
}

}  // namespace pottiva
