#include "app/appcontext.h"
#include "app/windows.h"
#include "sharing/frmdownload.h"
#include "sharing/frmupload.h"

namespace pottiva {

void RegisterSharingWindows(AppContext& context)
{
    context.registerOpener(window::frmDownload, [&context] { context.show<frmDownload>(); });
    context.registerOpener(window::frmUpload, [&context] { context.show<frmUpload>(); });
    // The destination chooser's "Download": the open download window fetches
    // and merges its chosen recipe.
    context.registerAction(window::DownloadStart, [&context] {
        if (auto* download = context.find<frmDownload>())
            download->startDownload();
    });
}

}  // namespace pottiva
