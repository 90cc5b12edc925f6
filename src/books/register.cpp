#include "app/appcontext.h"
#include "app/windows.h"
#include "books/backupwindow.h"
#include "books/cookbooks.h"

namespace pottiva {

void RegisterBooksWindows(AppContext& context)
{
    context.registerOpener(QStringLiteral("Valj"), [&context] { context.show<Valj>(); });
    // The destination chooser opens in its download form; the import menu
    // turns it into the import form after it is shown.
    context.registerOpener(QStringLiteral("frmWhereDownload"), [&context] { context.show<frmWhere>(); });
    context.registerOpener(QStringLiteral("frmWhereImport"),
                           [&context] { context.show<frmWhere>()->setImportForm(); });
    context.registerOpener(QStringLiteral("frmBackup"), [&context] { context.show<frmBackup>(); });
}

}  // namespace pottiva
