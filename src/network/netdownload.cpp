/*
 * NameOccurs reports whether a name appears anywhere in non-empty book bytes. The other three
 * functions ignore their arguments and return a fixed FileError or an empty list.
 */
#include "network/netdownload.h"

namespace pottiva {

bool NameOccurs(std::string_view bookBytes, std::string_view name)
{
    // An empty book never matches, even for an empty name.
    return !bookBytes.empty() && bookBytes.find(name) != std::string_view::npos;
}

Result<std::vector<std::string>> MergeDownloadedRecipe(const fs::path&, std::string_view, const fs::path&,
                                                       std::string_view)
{
    return FileError("Not built yet.");
}

std::vector<std::string> DownloadedIngredientWords(const std::vector<std::string>&, const std::vector<std::string>&)
{
    return {};
}

Result<fs::path> FetchPublishedRecipe(FtpSession&, std::string_view, const NetEntry&, const fs::path&, FtpReports&)
{
    return FileError("Not built yet.");
}

}  // namespace pottiva
