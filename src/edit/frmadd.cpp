/*
 * Lets the user mark which unknown words are ingredients. Callers add words with addWords, which
 * sorts them into the list as unchecked check boxes. done converts the checked words to file
 * bytes, appends them to the vocabulary, then closes and reopens the recipe window before closing
 * itself. Any conversion or write error is shown and leaves the window open.
 */
#include "edit/frmadd.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/checklist.h"
#include "app/editorkit.h"
#include "app/messages.h"
#include "app/qtext.h"
#include "app/sortorder.h"
#include "app/twips.h"
#include "app/windowkeys.h"
#include "data/sidefiles.h"

namespace pottiva {

frmAdd::frmAdd(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("New ingredients?"));
    setFixedSize(Px(4575), Px(4170));

    auto* unknown =
        new QLabel(QStringLiteral("Pottiva does not know whether these words are ingredients or not."), this);
    unknown->setObjectName(QStringLiteral("Label1(0)"));
    unknown->setGeometry(PxRect(120, 120, 4335, 495));
    unknown->setWordWrap(true);
    auto* mark = new QLabel(QStringLiteral("Please mark every new ingredient (if any)"), this);
    mark->setObjectName(QStringLiteral("Label1(1)"));
    mark->setGeometry(PxRect(120, 615, 4335, 255));
    QFont bold = mark->font();
    bold.setBold(true);
    mark->setFont(bold);

    m_list = new QListWidget(this);
    SpeakRowsAsCheckBoxes(m_list);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(PxRect(120, 960, 4335, 2595));
    m_list->setAccessibleName(QStringLiteral("New words"));
    mark->setBuddy(m_list);

    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setObjectName(QStringLiteral("Command1"));
    m_done->setGeometry(PxRect(1680, 3675, 1215, 375));
    // Enter in the window presses Done.
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &frmAdd::done);
    UseDialogKeys(this);
}

void frmAdd::addWords(const QStringList& words)
{
    for (const QString& w : words) {
        auto* item = new QListWidgetItem(w);
        // The checkable flag together with an explicit Unchecked state makes each row show an
        // empty check box.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Words from later addWords calls are sorted in among the words already listed.
        InsertSorted(m_list, item);
    }
}

QStringList frmAdd::words() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

// Texts of checked rows, in list order.
QStringList frmAdd::checkedWords() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            out.append(m_list->item(i)->text());
    }
    return out;
}

void frmAdd::done()
{
    // Every checked word is converted before anything is appended, so a word that cannot be stored
    // stops the whole append.
    std::vector<std::string> lines;
    for (const QString& w : checkedWords()) {
        auto bytes = ToFile(w);
        if (!bytes) {
            ShowError(m_ctx, this, bytes.error());
            return;
        }
        lines.push_back(std::move(*bytes));
    }
    if (auto appended = AppendVocabulary(m_ctx.folder(), lines); !appended) {
        ShowError(m_ctx, this, appended.error());
        return;
    }
    // The recipe list is rebuilt from the cookbook by opening it anew.
    m_ctx.close(window::recept);
    m_ctx.open(window::recept);
    close();
}

}  // namespace pottiva
