#pragma once

#include <QString>
#include <functional>

#include "planning/textprinter.h"

class QWidget;

namespace pottiva {

class AppContext;

// How the windows print a document: the printer dialog (real printers, or a
// PDF file), whose "Print" prints the pages at once; its "Print preview"
// shows them on the chosen printer first, and the preview's own print
// button prints them. True when the document went to the printer. A
// cancelled dialog or a preview closed without printing ends it without a
// word; a printer that does not take the document is reported, never passed
// over as if it had printed.
bool PrintDocument(AppContext& context, QWidget* parent, const QString& name,
                   const std::function<void(TextPrinter&)>& document);

}  // namespace pottiva
