#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace pottiva {

// Everything a window asks of the desktop: message boxes, questions, file
// and folder choosers, the printer dialog, the input box, the beep, opening
// documents and web pages, starting the text editor. Windows call only this,
// so a test can answer in their place.
class Desktop {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };

    virtual ~Desktop() = default;

    // A message box with an OK button; `beep` sounds first.
    virtual void message(QWidget* parent, const QString& text, const QString& title, Icon icon = Icon::None,
                         bool beep = false) = 0;
    // Yes and No, No being the default. True for Yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& title, Icon icon = Icon::Question) = 0;
    // Save, Discard or Cancel, Save the default; closing the box cancels.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer askToSave(QWidget* parent, const QString& text, const QString& title) = 0;
    // The chosen file, or an empty string when the user cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& initialName = {}) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& defaultExtension, const QString& initialName = {}) = 0;
    // The save dialog where the filter the user picks matters as well (the
    // kind of file to write): `chosenFilter` is set to its number, from 0.
    // A desktop that cannot tell answers the first.
    virtual QString saveFileOfKind(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& defaultExtension, const QString& initialName, int* chosenFilter)
    {
        *chosenFilter = 0;
        return saveFile(parent, title, filter, defaultExtension, initialName);
    }
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& start = {}) = 0;
    // How the printer dialog was left. "Print" means print now; "Print
    // preview" beside it is a choice of its own, to look at the pages first.
    enum class PrintChoice { Cancel, Print, Preview };
    // The printer dialog; unless cancelled, the printer is set up as chosen.
    virtual PrintChoice printerDialog(QWidget* parent, QPrinter* printer) = 0;
    // Shows the pages that `paint` draws on `printer` as they will come out
    // of it, before paper is spent. True when the user chose to print them;
    // the printing itself is the caller's.
    virtual bool printPreview(QWidget* parent, QPrinter* printer, const std::function<void(QPrinter*)>& paint) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                            const QString& initial = {}) = 0;
    virtual void beep() = 0;
    // A local document or a web address, opened with its default
    // application. False when the desktop has nothing to open it with.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts `program` with the file as its only argument, never through a
    // shell; an empty program means the desktop's application for the file.
    virtual bool startEditor(const QString& program, const QString& file, QString* error) = 0;

    // Whether a box is up. The window that asked waits inside it, so it
    // must not be deleted until the box has returned.
    virtual bool boxUp() const = 0;
    // Closes every box that is up as the user would cancel it: a message
    // is closed, a question answered No, a dialog cancelled.
    virtual void closeBoxes() = 0;
};

}  // namespace pottiva
