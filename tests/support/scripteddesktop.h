#pragma once

#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "app/desktop.h"

namespace pottiva::test {

// A desktop that answers from queues and records what the windows showed.
// Questions answer No and file dialogs answer "cancelled" once their queues
// run dry, as a user who closes every box would.
//
// A box is answered at once, unless `whileUp` is set: then the next box
// stays up as a real one does, running an event loop of its own, and
// `whileUp` runs inside it (to close the program meanwhile, say). The box
// goes when closeBoxes() cancels it, when its parent window is deleted
// (which takes a real box with it) or after five seconds.
class ScriptedDesktop final : public Desktop {
public:
    struct Shown {
        QString kind;  // "message", "question", "openFile", "saveFile", "folder", "printer", "preview", "input"
        QString text;
        QString title;
        Icon icon = Icon::None;
        bool beep = false;
    };

    QQueue<bool> answers;  // questions
    QQueue<SaveAnswer> saveAnswers;  // save, discard or cancel; cancel once empty
    QQueue<QString> files;  // open/save file and folder dialogs
    QQueue<std::optional<QString>> inputs;
    // The printer dialog's answers: true is its "Print", false "Cancel",
    // or any choice by name ("Print preview").
    struct PrinterAnswer {
        PrintChoice choice;
        PrinterAnswer(bool print) : choice(print ? PrintChoice::Print : PrintChoice::Cancel) { }
        PrinterAnswer(PrintChoice c) : choice(c) { }
    };
    QQueue<PrinterAnswer> printerAnswers;
    QString printerOutput;  // a PDF file the printer dialog sets up, if not empty
    QQueue<bool> previewAnswers;  // print (true) or close the preview
    // When set, the printer dialog and the preview are this desktop's (the
    // real ones, which a test works with real clicks and keys).
    Desktop* printing = nullptr;

    QList<Shown> shown;
    QString offeredName;  // the file name the last save dialog offered
    QList<QUrl> opened;
    QStringList editorRuns;  // "program|file"
    int beeps = 0;
    bool editorStarts = true;
    bool urlOpens = true;
    std::function<void()> whileUp;
    int cancelled = 0;  // boxes that closeBoxes() cancelled

    void message(QWidget* parent, const QString& text, const QString& title, Icon icon, bool beep) override
    {
        if (beep)
            ++beeps;
        shown.append({QStringLiteral("message"), text, title, icon, beep});
        up(parent);
    }
    bool question(QWidget* parent, const QString& text, const QString& title, Icon icon) override
    {
        shown.append({QStringLiteral("question"), text, title, icon, false});
        if (up(parent))
            return false;
        return answers.isEmpty() ? false : answers.dequeue();
    }
    SaveAnswer askToSave(QWidget* parent, const QString& text, const QString& title) override
    {
        shown.append({QStringLiteral("save"), text, title, Icon::None, false});
        return up(parent) || saveAnswers.isEmpty() ? SaveAnswer::Cancel : saveAnswers.dequeue();
    }
    QString openFile(QWidget* parent, const QString& title, const QString& filter, const QString&) override
    {
        shown.append({QStringLiteral("openFile"), filter, title, Icon::None, false});
        return up(parent) || files.isEmpty() ? QString() : files.dequeue();
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& filter, const QString&,
                     const QString& initialName) override
    {
        shown.append({QStringLiteral("saveFile"), filter, title, Icon::None, false});
        offeredName = initialName;
        return up(parent) || files.isEmpty() ? QString() : files.dequeue();
    }
    // The filter the next save dialog of a kind answers (0 once empty).
    QQueue<int> filterAnswers;
    QString saveFileOfKind(QWidget* parent, const QString& title, const QString& filter, const QString& extension,
                           const QString& initialName, int* chosenFilter) override
    {
        *chosenFilter = filterAnswers.isEmpty() ? 0 : filterAnswers.dequeue();
        return saveFile(parent, title, filter, extension, initialName);
    }
    QString chooseFolder(QWidget* parent, const QString& title, const QString&) override
    {
        shown.append({QStringLiteral("folder"), QString(), title, Icon::None, false});
        return up(parent) || files.isEmpty() ? QString() : files.dequeue();
    }
    // Both record the document's name as their text.
    PrintChoice printerDialog(QWidget* parent, QPrinter* printer) override
    {
        shown.append({QStringLiteral("printer"), printer->docName(), QString(), Icon::None, false});
        if (printing != nullptr)
            return printing->printerDialog(parent, printer);
        if (up(parent))
            return PrintChoice::Cancel;
        const PrintChoice choice = printerAnswers.isEmpty() ? PrintChoice::Cancel : printerAnswers.dequeue().choice;
        if (choice != PrintChoice::Cancel && !printerOutput.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printerOutput);
        }
        return choice;
    }
    bool printPreview(QWidget* parent, QPrinter* printer, const std::function<void(QPrinter*)>& paint) override
    {
        shown.append({QStringLiteral("preview"), printer->docName(), QString(), Icon::None, false});
        if (printing != nullptr)
            return printing->printPreview(parent, printer, paint);
        return !up(parent) && !previewAnswers.isEmpty() && previewAnswers.dequeue();
    }
    std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                    const QString&) override
    {
        shown.append({QStringLiteral("input"), prompt, title, Icon::None, false});
        return up(parent) || inputs.isEmpty() ? std::nullopt : inputs.dequeue();
    }
    void beep() override { ++beeps; }
    // Records the address; answers as a desktop with (or, with `urlOpens`
    // false, without) a program to open it.
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return urlOpens;
    }
    bool startEditor(const QString& program, const QString& file, QString* error) override
    {
        editorRuns.append(program + QLatin1Char('|') + file);
        if (!editorStarts && error != nullptr)
            *error = QStringLiteral("could not start");
        return editorStarts;
    }

    bool boxUp() const override { return !m_up.isEmpty(); }
    void closeBoxes() override
    {
        for (Up* box : m_up) {
            box->cancelled = true;
            box->loop.quit();
        }
    }

    // The last message box, or an empty record.
    Shown last() const { return shown.isEmpty() ? Shown{} : shown.constLast(); }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& s : shown)
            out.append(s.text);
        return out;
    }

private:
    struct Up {
        QEventLoop loop;
        bool cancelled = false;
    };
    QList<Up*> m_up;

    // Keeps the box up while `whileUp` asks for it; true when it was
    // cancelled rather than answered.
    bool up(QWidget* parent)
    {
        if (!whileUp)
            return false;
        const std::function<void()> run = std::exchange(whileUp, {});
        Up box;
        const QPointer<QWidget> owner(parent);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &box.loop, [&] {
            if (parent != nullptr && owner.isNull())
                box.loop.quit();
        });
        watch.start(10);
        QTimer::singleShot(0, &box.loop, run);
        QTimer::singleShot(5000, &box.loop, &QEventLoop::quit);
        m_up.append(&box);
        box.loop.exec();
        m_up.removeOne(&box);
        if (box.cancelled)
            ++cancelled;
        return box.cancelled;
    }
};

}  // namespace pottiva::test
