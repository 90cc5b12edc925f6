/*
 * Runs a print job for the windows: a high-resolution printer with 15 mm margins is offered in the
 * desktop's printer dialog, optionally shown in a preview, then the document callback is rendered
 * onto it through a QtTextPrinter. A job the target did not take is reported, naming either the
 * PDF file or the printer.
 */
#include "planning/printing.h"

#include <QDir>
#include <QPrinter>

#include "app/appcontext.h"
#include "planning/qttextprinter.h"

namespace pottiva {

bool PrintDocument(AppContext& context, QWidget* parent, const QString& name,
                   const std::function<void(TextPrinter&)>& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(name);
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    Desktop& desktop = context.desktop();
    const Desktop::PrintChoice choice = desktop.printerDialog(parent, &printer);
    if (choice == Desktop::PrintChoice::Cancel)
        return false;
    // Each call builds a new QtTextPrinter on its target, so the preview and the final print each
    // run the document from its start; the result is the printer's state after endDocument.
    auto render = [&document](QPrinter* target) {
        QtTextPrinter text(target);
        document(text);
        text.endDocument();
        return text.ok();
    };
    // The preview's render result is dropped; once the preview returns true the document is
    // rendered again onto the printer below.
    if (choice == Desktop::PrintChoice::Preview
        && !desktop.printPreview(parent, &printer, [&render](QPrinter* target) { render(target); }))
        return false;
    if (render(&printer))
        return true;
    // The message names a PDF file by its path and any other target by its printer name.
    const QString where =
        printer.outputFormat() == QPrinter::PdfFormat
            ? QStringLiteral("the file \"%1\"").arg(QDir::toNativeSeparators(printer.outputFileName()))
            : QStringLiteral("the printer \"%1\"").arg(printer.printerName());
    desktop.message(parent, QStringLiteral("Nothing was printed: %1 did not take the document.").arg(where),
                    QStringLiteral("Print"), Desktop::Icon::Exclamation, true);
    return false;
}

}  // namespace pottiva
