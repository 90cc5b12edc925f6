#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"
#include "network/ftpsession.h"
#include "sharing/netindex.h"

namespace pottiva {

// The question asked while the name of a downloaded recipe is taken.
inline constexpr std::string_view kNameExistsPrompt = "This receipe already exists. Please specify another name.";
inline constexpr std::string_view kDownloadTitle = "Download";
inline constexpr std::string_view kDownloadDone = "Download successful!";

// Case-sensitive substring search; "" occurs in every non-empty text.
bool NameOccurs(std::string_view bookBytes, std::string_view name);

// Checks that `fetched` is one complete recipe in an exchange file, then
// appends it to `bookFile` under the folder lock in one write: no second
// "[NAMN]" after a book that ends with it, the name line replaced by
// `newName` when that is not empty. Gives back the recipe's non-empty
// ingredient lines. A missing, empty or incomplete fetched file is an error
// and nothing is written; a missing book is NotFound.
Result<std::vector<std::string>> MergeDownloadedRecipe(const fs::path& folder, std::string_view bookFile,
                                                       const fs::path& fetched, std::string_view newName);

// The words of downloaded ingredient lines that the vocabulary lacks, as a
// typed recipe offers them (NewIngredientWords): repeats kept.
std::vector<std::string> DownloadedIngredientWords(const std::vector<std::string>& lines,
                                                   const std::vector<std::string>& vocabulary);

// Fetches the published recipe of `entry` from the category folder into
// `fetchFolder`: refused (nothing fetched) when its time stamp is no time
// stamp. Gives back the local file, which exists only when the fetch worked;
// the session's reports go to `reports`.
Result<fs::path> FetchPublishedRecipe(FtpSession& session, std::string_view categoryFolder, const NetEntry& entry,
                                      const fs::path& fetchFolder, FtpReports& reports);

}  // namespace pottiva
