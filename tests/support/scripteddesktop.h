#pragma once

#include <QPrinter>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "app/desktop.h"

namespace pottiva::test {

// A desktop that answers from queues and records what the windows showed.
// Questions answer No and file dialogs answer "cancelled" once their queues
// run dry, as a user who closes every box would.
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
    QQueue<bool> printerAnswers;
    QString printerOutput;  // a PDF file the printer dialog sets up, if not empty
    QQueue<bool> previewAnswers;  // print (true) or close the preview

    QList<Shown> shown;
    QString offeredName;  // the file name the last save dialog offered
    QList<QUrl> opened;
    QStringList editorRuns;  // "program|file"
    int beeps = 0;
    bool editorStarts = true;

    void message(QWidget*, const QString& text, const QString& title, Icon icon, bool beep) override
    {
        if (beep)
            ++beeps;
        shown.append({QStringLiteral("message"), text, title, icon, beep});
    }
    bool question(QWidget*, const QString& text, const QString& title, Icon icon) override
    {
        shown.append({QStringLiteral("question"), text, title, icon, false});
        return answers.isEmpty() ? false : answers.dequeue();
    }
    SaveAnswer askToSave(QWidget*, const QString& text, const QString& title) override
    {
        shown.append({QStringLiteral("save"), text, title, Icon::None, false});
        return saveAnswers.isEmpty() ? SaveAnswer::Cancel : saveAnswers.dequeue();
    }
    QString openFile(QWidget*, const QString& title, const QString& filter, const QString&) override
    {
        shown.append({QStringLiteral("openFile"), filter, title, Icon::None, false});
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString saveFile(QWidget*, const QString& title, const QString& filter, const QString&,
                     const QString& initialName) override
    {
        shown.append({QStringLiteral("saveFile"), filter, title, Icon::None, false});
        offeredName = initialName;
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString chooseFolder(QWidget*, const QString& title, const QString&) override
    {
        shown.append({QStringLiteral("folder"), QString(), title, Icon::None, false});
        return files.isEmpty() ? QString() : files.dequeue();
    }
    bool printerDialog(QWidget*, QPrinter* printer) override
    {
        shown.append({QStringLiteral("printer"), QString(), QString(), Icon::None, false});
        const bool ok = printerAnswers.isEmpty() ? false : printerAnswers.dequeue();
        if (ok && !printerOutput.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printerOutput);
        }
        return ok;
    }
    // Records the document's name as its text.
    bool printPreview(QWidget*, QPrinter* printer, const std::function<void(QPrinter*)>&) override
    {
        shown.append({QStringLiteral("preview"), printer->docName(), QString(), Icon::None, false});
        return previewAnswers.isEmpty() ? false : previewAnswers.dequeue();
    }
    std::optional<QString> inputBox(QWidget*, const QString& prompt, const QString& title, const QString&) override
    {
        shown.append({QStringLiteral("input"), prompt, title, Icon::None, false});
        return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
    }
    void beep() override { ++beeps; }
    void openUrl(const QUrl& url) override { opened.append(url); }
    bool startEditor(const QString& program, const QString& file, QString* error) override
    {
        editorRuns.append(program + QLatin1Char('|') + file);
        if (!editorStarts && error != nullptr)
            *error = QStringLiteral("could not start");
        return editorStarts;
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
};

}  // namespace pottiva::test
