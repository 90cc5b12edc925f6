#include "sharing/netupload.h"

#include "sharing/netindex.h"

namespace pottiva {

UploadOutcome SendExchangeFile(FtpSession& session, const fs::path& folder, const std::string& fileName)
{
    UploadOutcome outcome;
    outcome.fileName = fileName;
    // A failed change is reported and the file still goes to the current folder.
    outcome.reports = session.changeRemoteFolder(kUploadFolder);
    auto put = session.putFile(FileIn(folder, fileName), fileName, outcome.stored);
    outcome.reports.insert(outcome.reports.end(), put.begin(), put.end());
    return outcome;
}

Result<UploadOutcome> UploadRecipe(FtpSession& session, const fs::path& folder, const RecipeRef& recipe,
                                   const LocalTime& at)
{
    auto written = WriteExchangeFile(folder, recipe, at);
    if (!written)
        return written.error();
    UploadOutcome outcome = SendExchangeFile(session, folder, *written);
    // A file the server does not hold stays in the program folder.
    if (outcome.stored) {
        std::error_code ec;
        fs::remove(FileIn(folder, outcome.fileName), ec);
    }
    return outcome;
}

}  // namespace pottiva
