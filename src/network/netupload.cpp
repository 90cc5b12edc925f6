#include "network/netupload.h"

#include "network/netindex.h"

namespace pottiva {

Result<UploadOutcome> UploadRecipe(FtpSession& session, const fs::path& folder, std::string_view bookFile,
                                   std::string_view recipeName, const LocalTime& at)
{
    UploadOutcome outcome;
    auto written = WriteExchangeFile(folder, bookFile, recipeName, at);
    if (!written)
        return written.error();
    outcome.fileName = *written;
    // A failed change is reported and the file still goes to the current folder.
    outcome.reports = session.changeRemoteFolder(kUploadFolder);
    const fs::path local = FileIn(folder, outcome.fileName);
    bool stored = false;
    auto put = session.putFile(local, outcome.fileName, stored);
    outcome.reports.insert(outcome.reports.end(), put.begin(), put.end());
    if (!stored)
        return outcome;  // the exchange file stays in the program folder
    std::error_code ec;
    fs::remove(local, ec);
    outcome.stored = true;
    return outcome;
}

}  // namespace pottiva
