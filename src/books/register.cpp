#include "app/appcontext.h"
#include "app/windows.h"
#include "books/conflictprompt.h"
#include "books/frmbackup.h"
#include "books/frmwhere.h"
#include "books/nybok.h"
#include "books/valj.h"

namespace pottiva {

void RegisterBooksWindows(AppContext& context)
{
    context.registerOpener(window::Valj, [&context] { context.show<Valj>(); });
    // The destination chooser opens in its download form; the import menu
    // turns it into the import form after it is shown.
    context.registerOpener(window::frmWhereDownload, [&context] { context.show<frmWhere>(); });
    context.registerOpener(window::frmWhereImport, [&context] { context.show<frmWhere>()->setImportForm(); });
    context.registerOpener(window::frmBackup, [&context] { context.show<frmBackup>(); });
    // Not a window: it watches for the conflict copies a sync engine leaves.
    new ConflictPrompt(context);
}

}  // namespace pottiva
