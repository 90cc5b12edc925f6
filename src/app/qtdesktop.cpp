/*
 * Implements the Desktop interface with Qt's standard dialogs, QDesktopServices and QProcess.
 * Every modal dialog is created on the heap as a child of the given parent and run through a Box
 * guard. The guard adds the dialog to m_up while it runs and deletes it afterwards. boxUp reports
 * on m_up, and closeBoxes walks it to reject the open dialogs from the innermost out. A dialog
 * that was deleted together with its parent leaves a null QPointer, and Box reads that as a
 * Rejected answer.
 */
#include "app/qtdesktop.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <algorithm>

namespace pottiva {

namespace {

// Maps the program's icon kinds onto Qt's. None, and any value the switch does not name, gives no
// icon.
QMessageBox::Icon ToQt(Desktop::Icon icon)
{
    switch (icon) {
    case Desktop::Icon::Information: return QMessageBox::Information;
    case Desktop::Icon::Exclamation: return QMessageBox::Warning;
    case Desktop::Icon::Critical: return QMessageBox::Critical;
    case Desktop::Icon::Question: return QMessageBox::Question;
    case Desktop::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// An empty title falls back to the application's display name.
QString TitleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

}  // namespace

// Every box lives on the heap, owned by this guard and not by the stack:
// it is a child of its parent window, and a window deleted while its box is
// up deletes the box with it. A box on the stack would then be destroyed a
// second time as the stack unwinds.
class QtDesktop::Box {
public:
    // Appending on construction keeps m_up in the order the boxes came up. A box opened from
    // inside another box's exec lands after it.
    Box(QtDesktop& desktop, QDialog* dialog) : m_desktop(desktop), m_dialog(dialog) { m_desktop.m_up.append(m_dialog); }
    ~Box()
    {
        m_desktop.m_up.removeAll(m_dialog);
        // Also drops the entries of boxes already deleted along with their parents, so null
        // pointers do not pile up in m_up.
        m_desktop.m_up.removeAll(QPointer<QDialog>());
        // If the parent already took the box with it, data() is null and the delete does nothing.
        delete m_dialog.data();
    }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    // The box's answer; Rejected when it went with its parent.
    int exec()
    {
        // exec runs a nested event loop, during which the parent may be deleted. That is why the
        // pointer is checked again after exec returns.
        const int result = m_dialog->exec();
        return m_dialog ? result : int(QDialog::Rejected);
    }
    template <class D>
    D* get() const
    {
        // static_cast does no check: the caller must name the type it created. The result is null
        // once the dialog is gone.
        return static_cast<D*>(m_dialog.data());
    }

private:
    QtDesktop& m_desktop;
    QPointer<QDialog> m_dialog;
};

void QtDesktop::message(QWidget* parent, const QString& text, const QString& title, Icon icon, bool beep)
{
    if (beep)
        QApplication::beep();
    auto* box = new QMessageBox(ToQt(icon), TitleOr(title), text, QMessageBox::Ok, parent);
    // A name or an address in a message can be copied, whatever the style.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The named guard lives to the end of the function and deletes the box after exec.
    Box guard(*this, box);
    guard.exec();
}

bool QtDesktop::question(QWidget* parent, const QString& text, const QString& title, Icon icon)
{
    auto* asked = new QMessageBox(ToQt(icon), TitleOr(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    // No is both the default and the Escape answer, so a stray Enter or Escape answers no.
    asked->setDefaultButton(QMessageBox::No);
    asked->setEscapeButton(QMessageBox::No);
    Box box(*this, asked);
    return box.exec() == QMessageBox::Yes;
}

Desktop::SaveAnswer QtDesktop::askToSave(QWidget* parent, const QString& text, const QString& title)
{
    auto* asked = new QMessageBox(QMessageBox::Warning, TitleOr(title), text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    asked->setDefaultButton(QMessageBox::Save);
    asked->setEscapeButton(QMessageBox::Cancel);
    Box box(*this, asked);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    // Cancel, Escape, closing the box, or the box going with its parent (Rejected) all come out as
    // Cancel.
    default: return SaveAnswer::Cancel;
    }
}

QString QtDesktop::openFile(QWidget* parent, const QString& title, const QString& filter, const QString& initialName)
{
    auto* dialog = new QFileDialog(parent, title, initialName, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    Box box(*this, dialog);
    // Cancelling, or accepting with nothing selected, returns an empty string.
    if (box.exec() != QDialog::Accepted || box.get<QFileDialog>()->selectedFiles().isEmpty())
        return {};
    return box.get<QFileDialog>()->selectedFiles().constFirst();
}

QString QtDesktop::saveFile(QWidget* parent, const QString& title, const QString& filter,
                            const QString& defaultExtension, const QString& initialName)
{
    auto* dialog = new QFileDialog(parent, title, initialName, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(defaultExtension);
    if (!initialName.isEmpty())
        dialog->selectFile(initialName);
    Box box(*this, dialog);
    if (box.exec() != QDialog::Accepted || box.get<QFileDialog>()->selectedFiles().isEmpty())
        return {};
    return box.get<QFileDialog>()->selectedFiles().constFirst();
}

// chosenFilter must point somewhere. It is set to 0 first, so a cancelled dialog leaves it at 0.
QString QtDesktop::saveFileOfKind(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& defaultExtension, const QString& initialName, int* chosenFilter)
{
    *chosenFilter = 0;
    auto* dialog = new QFileDialog(parent, title, initialName, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(defaultExtension);
    if (!initialName.isEmpty())
        dialog->selectFile(initialName);
    Box box(*this, dialog);
    // On acceptance, the chosen index is found by splitting filter at ";;" and looking up the
    // selected name filter. For example, "Text (*.txt);;All (*)" with the second picked gives 1. A
    // name that is not found gives -1, which is clamped to 0.
    if (box.exec() != QDialog::Accepted || box.get<QFileDialog>()->selectedFiles().isEmpty())
        return {};
    *chosenFilter =
        std::max(0, static_cast<int>(
                        filter.split(QStringLiteral(";;")).indexOf(box.get<QFileDialog>()->selectedNameFilter())));
    return box.get<QFileDialog>()->selectedFiles().constFirst();
}

QString QtDesktop::chooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    auto* dialog = new QFileDialog(parent, title, start);
    dialog->setFileMode(QFileDialog::Directory);
    // In Directory mode the selected "file" is the chosen folder.
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    Box box(*this, dialog);
    if (box.exec() != QDialog::Accepted || box.get<QFileDialog>()->selectedFiles().isEmpty())
        return {};
    return box.get<QFileDialog>()->selectedFiles().constFirst();
}

Desktop::PrintChoice QtDesktop::printerDialog(QWidget* parent, QPrinter* printer)
{
    auto* dialog = new QPrintDialog(printer, parent);
    // A caller that has a selection to print offers it, chosen.
    if (printer->printRange() == QPrinter::Selection)
        dialog->setOption(QAbstractPrintDialog::PrintSelection, true);
    // The dialog's own "Print" prints; a look at the pages first is a
    // button of its own, which takes the printer as set up so far.
    bool preview = false;
    // Only if the dialog has a QDialogButtonBox is a preview button added. Without one, the answer
    // can only be Print or Cancel.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        QPushButton* look = buttons->addButton(QStringLiteral("Print preview"), QDialogButtonBox::ActionRole);
        look->setObjectName(QStringLiteral("printPreview"));
        // Not auto-default, so it does not take over Enter when it gets focus.
        look->setAutoDefault(false);
        // preview is captured by reference. The lambda can only run during exec below, while this
        // frame still exists.
        QObject::connect(look, &QPushButton::clicked, dialog, [dialog, &preview] {
            preview = true;
            dialog->accept();
        });
    }
    Box box(*this, dialog);
    if (box.exec() != QDialog::Accepted)
        return PrintChoice::Cancel;
    return preview ? PrintChoice::Preview : PrintChoice::Print;
}

bool QtDesktop::printPreview(QWidget* parent, QPrinter* printer, const std::function<void(QPrinter*)>& paint)
{
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    // The lambda holds paint by reference. That is valid because the guard deletes the dialog
    // before this function returns.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [&paint](QPrinter* p) { paint(p); });
    // The printer has been chosen in the printer dialog just before; the
    // preview's own print button would ask for it a second time. Here it
    // only says yes to these pages.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    // The print action is found by comparing its text with Qt's own translation of "Print". Each
    // match loses its connections to the dialog and accepts the dialog instead.
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->text() == print) {
            action->disconnect(dialog);
            QObject::connect(action, &QAction::triggered, dialog, &QDialog::accept);
        }
    }
    Box box(*this, dialog);
    return box.exec() == QDialog::Accepted;
}

std::optional<QString> QtDesktop::inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                           const QString& initial)
{
    auto* dialog = new QInputDialog(parent);
    dialog->setWindowTitle(TitleOr(title));
    dialog->setLabelText(prompt);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(QLineEdit::Normal);
    dialog->setTextValue(initial);
    Box box(*this, dialog);
    // Cancel gives nullopt, which differs from an accepted empty text.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.get<QInputDialog>()->textValue();
}

void QtDesktop::beep()
{
    QApplication::beep();
}

bool QtDesktop::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

// With no program set, the system's handler opens the file. Otherwise the program is started
// detached, with the file as its only argument and the file's folder as working directory. error
// may be null.
bool QtDesktop::startEditor(const QString& program, const QString& file, QString* error)
{
    if (program.isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            return true;
        if (error != nullptr)
            *error = QStringLiteral("No application is set up to open text files.");
        return false;
    }
    if (QProcess::startDetached(program, {file}, QFileInfo(file).absolutePath()))
        return true;
    if (error != nullptr)
        *error = QStringLiteral("The text editor \"%1\" could not be started.").arg(program);
    return false;
}

// m_up can still hold nulls for boxes deleted with their parents, so only a live entry counts.
bool QtDesktop::boxUp() const
{
    for (const QPointer<QDialog>& box : m_up) {
        if (box)
            return true;
    }
    return false;
}

void QtDesktop::closeBoxes()
{
    // The innermost first, so each returns to the one below it.
    const QList<QPointer<QDialog>> up = m_up;
    // Walks a copy, since each Box's destructor edits m_up.
    for (auto it = up.crbegin(); it != up.crend(); ++it) {
        if (*it)
            (*it)->reject();
    }
}

}  // namespace pottiva
