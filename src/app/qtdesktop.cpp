#include "app/qtdesktop.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>

namespace pottiva {

namespace {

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

QString TitleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

}  // namespace

void QtDesktop::message(QWidget* parent, const QString& text, const QString& title, Icon icon, bool beep)
{
    if (beep)
        QApplication::beep();
    QMessageBox box(ToQt(icon), TitleOr(title), text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDesktop::question(QWidget* parent, const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(ToQt(icon), TitleOr(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Desktop::SaveAnswer QtDesktop::askToSave(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, TitleOr(title), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

QString QtDesktop::openFile(QWidget* parent, const QString& title, const QString& filter, const QString& initialName)
{
    return QFileDialog::getOpenFileName(parent, title, initialName, filter);
}

QString QtDesktop::saveFile(QWidget* parent, const QString& title, const QString& filter,
                            const QString& defaultExtension, const QString& initialName)
{
    QFileDialog dialog(parent, title, initialName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExtension);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtDesktop::chooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

bool QtDesktop::printerDialog(QWidget* parent, QPrinter* printer)
{
    QPrintDialog dialog(printer, parent);
    // A caller that has a selection to print offers it, chosen.
    if (printer->printRange() == QPrinter::Selection)
        dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    return dialog.exec() == QDialog::Accepted;
}

bool QtDesktop::printPreview(QWidget* parent, QPrinter* printer, const std::function<void(QPrinter*)>& paint)
{
    QPrintPreviewDialog dialog(printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(p); });
    // The printer has been chosen in the printer dialog just before; the
    // preview's own print button would ask for it a second time. Here it
    // only says yes to these pages.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() == print) {
            action->disconnect(&dialog);
            QObject::connect(action, &QAction::triggered, &dialog, &QDialog::accept);
        }
    }
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> QtDesktop::inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                           const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, TitleOr(title), prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtDesktop::beep()
{
    QApplication::beep();
}

void QtDesktop::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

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

}  // namespace pottiva
