/*
 * Declares the Qt-backed Desktop, whose overrides show modal Qt dialogs or call QApplication,
 * QDesktopServices and QProcess. The private Box guard, defined in the source file, owns each
 * dialog while it runs and keeps m_up in step with the dialogs that are up. boxUp and closeBoxes
 * read m_up to tell whether a dialog is showing and to close every one still up.
 */
#pragma once

#include <QList>
#include <QPointer>

#include "app/desktop.h"

class QDialog;

namespace pottiva {

// The real desktop: Qt's dialogs, QDesktopServices and QProcess.
class QtDesktop final : public Desktop {
public:
    void message(QWidget* parent, const QString& text, const QString& title, Icon icon, bool beep) override;
    SaveAnswer askToSave(QWidget* parent, const QString& text, const QString& title) override;
    bool question(QWidget* parent, const QString& text, const QString& title, Icon icon) override;
    QString openFile(QWidget* parent, const QString& title, const QString& filter, const QString& initialName) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& defaultExtension,
                     const QString& initialName) override;
    QString saveFileOfKind(QWidget* parent, const QString& title, const QString& filter,
                           const QString& defaultExtension, const QString& initialName, int* chosenFilter) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    PrintChoice printerDialog(QWidget* parent, QPrinter* printer) override;
    bool printPreview(QWidget* parent, QPrinter* printer, const std::function<void(QPrinter*)>& paint) override;
    std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                    const QString& initial) override;
    void beep() override;
    bool openUrl(const QUrl& url) override;
    bool startEditor(const QString& program, const QString& file, QString* error) override;
    // True while any dialog shown through this object is still alive.
    bool boxUp() const override;
    void closeBoxes() override;

private:
    // As a nested class, Box may edit the private m_up.
    class Box;
    QList<QPointer<QDialog>> m_up;  // the boxes that are up, the latest last
};

}  // namespace pottiva
