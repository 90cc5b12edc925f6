/*
 * Holds the download steps that need no window: fetching a published recipe's file on an FTP
 * session, and merging that file into a local cookbook. FetchPublishedRecipe takes only the
 * session, removes any earlier local copy, asks for the file and collects the session's reports.
 * MergeDownloadedRecipe later checks that the file arrived and holds exactly one whole record,
 * applies an optional new name, appends the record to the book, and returns the recipe's non-empty
 * ingredient lines, which DownloadedIngredientWords compares with a vocabulary.
 */
#include "sharing/netdownload.h"

#include "data/asciichars.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "data/recipebook.h"
#include "exchange/exchangefile.h"
#include "kitchen/newingredients.h"

namespace pottiva {

bool NameOccurs(std::string_view bookBytes, std::string_view name)
{
    // A plain substring test: "Pie" occurs in a book holding "Apple Pie". The empty check matters
    // because find of an empty name returns 0, so NameOccurs("", "") is false while
    // NameOccurs("abc", "") is true.
    return !bookBytes.empty() && bookBytes.find(name) != std::string_view::npos;
}

Result<std::vector<std::string>> MergeDownloadedRecipe(const fs::path& folder, std::string_view bookFile,
                                                       const fs::path& fetched, std::string_view newName)
{
    std::error_code ec;
    // Checked before reading, so a fetch that ended without its file gives this message rather
    // than a read error.
    if (!fs::exists(fetched, ec))
        return FileError("The recipe did not arrive from the server. Nothing was added to the cookbook.");
    auto file = ReadFileBytes(fetched);
    if (!file)
        return file.error();
    const std::string& bytes = *file;
    if (bytes.empty())
        return FileError("The recipe arrived empty from the server. Nothing was added to the cookbook.");
    // Only a whole record goes into a cookbook: the readers take its values by position.
    auto count = CheckExchangeBytes(bytes);
    if (!count)
        return Refused("The recipe from the server is not a whole Pottiva recipe. Nothing was added to the cookbook. ("
                       + count.error().message + ")");
    // A file with two records is refused whole rather than cut down to its first.
    if (*count != 1)
        return Refused("The file from the server holds " + std::to_string(*count)
                       + " recipes instead of one. Nothing was added to the cookbook.");
    // ReadAt parses the record from the start of its second line; the parsed copy is used only to
    // check a new name and to collect the ingredient lines.
    LineCursor first(bytes);
    first.next();
    Recipe recipe = book::ReadAt(bytes, first.position());
    // A new name is checked before anything is written, so a name that does not fit leaves the
    // book untouched.
    if (!newName.empty()) {
        recipe.name = std::string(newName);
        if (auto fits = CheckRecipe(recipe); !fits)
            return fits.error();
    }

    // The appended text is rebuilt from the file's own lines rather than from the parsed Recipe:
    // the name tag, the kept or new name, then every line after the name line, copied as it came.
    std::string out;
    out.append(tag::kName);
    out.append(kCrLf);
    LineCursor cur(bytes);
    cur.next();
    const std::string_view nameLine = cur.next();
    out.append(newName.empty() ? nameLine : newName);
    out.append(kCrLf);
    AppendCopiedLines(out, std::string_view(bytes).substr(cur.position()));
    AppendOptions options;
    options.ifMissing = "The cookbook " + Quoted(bookFile) + " is missing. Nothing was downloaded into it.";
    if (auto done = AppendRecords(folder, FileIn(folder, bookFile), out, options); !done)
        return done.error();

    // Only lines with text are returned, for DownloadedIngredientWords.
    std::vector<std::string> lines;
    for (const auto& l : recipe.ingredients) {
        if (!l.empty())
            lines.push_back(l);
    }
    return lines;
}

std::vector<std::string> DownloadedIngredientWords(const std::vector<std::string>& lines,
                                                   const std::vector<std::string>& vocabulary)
{
    return NewIngredientWords(lines, vocabulary);
}

Result<fs::path> FetchPublishedRecipe(FtpSession& session, std::string_view categoryFolder, const NetEntry& entry,
                                      const fs::path& fetchFolder, FtpReports& reports)
{
    // The time stamp names a local file: nothing else from the server may.
    if (!IsTimeStamp(entry.stamp))
        return Refused("The server lists the recipe " + Quoted(entry.name) + " under " + Quoted(entry.stamp)
                       + ", which is not a time stamp. Nothing was downloaded.");
    const std::string name = RecipeFileName(entry.stamp);
    const fs::path local = FileIn(fetchFolder, name);
    // A copy left from an earlier try must not pass for this fetch.
    std::error_code ec;
    fs::remove(local, ec);
    // A failed fetch shows up only in the reports; the path is returned either way, and
    // MergeDownloadedRecipe finds out with its exists check whether the file came.
    auto more = session.hamtaFil(CategoryPath(categoryFolder), name, fetchFolder);
    reports.insert(reports.end(), more.begin(), more.end());
    return local;
}

}  // namespace pottiva
