#pragma once

#include <string>
#include <string_view>

#include "data/result.h"
#include "data/textfile.h"
#include "exchange/exchangefile.h"
#include "network/ftpsession.h"

namespace pottiva {

inline constexpr std::string_view kUploadThanks = "Thank you! Your recipe will be online within 24 hours.";
inline constexpr std::string_view kUploadThanksTitle = "OK!";

struct UploadOutcome {
    FtpReports reports;
    std::string fileName;  // the exchange file's name, here and on the server; empty when none was written
    bool stored = false;  // the server holds it and the local copy is gone
};

// Sends the exchange file `fileName` of the program folder on a connected
// session: changes to the upload folder and stores the file under the same
// name. Touches nothing but the session: the window runs it on its worker
// thread and writes and removes the local file itself.
UploadOutcome SendExchangeFile(FtpSession& session, const fs::path& folder, const std::string& fileName);

// Sends the record `recipe` names on a connected session: writes its exchange
// file into the program folder, changes to the upload folder, stores the
// file under the same name and deletes the local copy once the server has
// it. A failed transfer leaves the local file. An error of the recipe or of
// the local file (no such recipe, a file that cannot be written) comes back
// as the Error; reports of the session are in the outcome.
Result<UploadOutcome> UploadRecipe(FtpSession& session, const fs::path& folder, const RecipeRef& recipe,
                                   const LocalTime& at = LocalTimeNow());

}  // namespace pottiva
