/*
 * Publishes an uploaded recipe on the server. It first checks, without touching anything, that the
 * category is a plain folder path inside serverRoot/pottiva and not the upload folder, that the
 * upload is named by a time stamp, and that it holds exactly one whole recipe whose name has no
 * "|". Then, under the server root's folder lock, it reads the category index, refuses a stamp
 * that is listed or already has a file, and writes the recipe file before the rewritten index.
 * When the index write fails, the recipe file is removed again. The upload is deleted only after
 * both writes have succeeded.
 */
#include "sharing/publish.h"

#include <algorithm>

#include "data/codec.h"
#include "data/folderlock.h"
#include "data/recipebook.h"
#include "exchange/exchangefile.h"
#include "network/ftpsession.h"
#include "sharing/netindex.h"

namespace pottiva {

namespace {

// A category is a folder path below the recipe root, "soups" or
// "soups/cold": plain names only, so it cannot climb out of the root.
bool IsCategoryPath(std::string_view category)
{
    if (category.empty())
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = category.find('/', start);
        // When no "/" is left, end is npos and substr takes the rest. Example: "soups/cold" is
        // checked as "soups" and then "cold".
        const std::string_view part = category.substr(start, end == std::string_view::npos ? end : end - start);
        if (!IsPlainFileName(part))
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// weakly_canonical resolves "..", and links that exist, before the comparison, so a category
// folder that leads out of the root through a link is not inside it. The result is true when every
// component of outer is a prefix of inner's components; a path equal to outer counts as inside.
bool IsInside(const fs::path& inner, const fs::path& outer)
{
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec)
        return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec)
        return false;
    auto ai = a.begin();
    // ai moves in step with bi and is checked against end before it is dereferenced, so a shorter
    // inner path gives false.
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (ai == a.end() || *ai != *bi)
            return false;
    }
    return true;
}

// The category index with the new entry before its "/end".
Result<std::string> WithEntry(std::string_view index, std::string_view entry, const fs::path& path)
{
    // A missing or empty index becomes a new file that holds only this one entry.
    if (index.empty())
        return "/begin\r\n" + std::string(entry) + "\r\n/end\r\n";
    LineCursor cur(index);
    bool begun = false;
    while (!cur.atEnd()) {
        // at is the byte offset where the line starts, so the entry is spliced in before "/end"
        // and every other byte of the old file, line endings included, is kept.
        const std::size_t at = cur.position();
        const std::string_view line = cur.next();
        if (!begun) {
            begun = line == "/begin";
            continue;
        }
        if (line == "/end") {
            std::string out(index.substr(0, at));
            out.append(entry).append(kCrLf).append(index.substr(at));
            return out;
        }
    }
    if (!begun)
        return Refused(QuotedPath(path) + " has no line \"/begin\". Nothing was published.");
    // No "/end" was found after "/begin": the entry and a new "/end" are appended. A CRLF goes
    // first when the last line is unterminated; index is not empty here, so back() is valid.
    std::string out(index);
    if (out.back() != '\n')
        out.append(kCrLf);
    out.append(entry).append(kCrLf).append("/end\r\n");
    return out;
}

}  // namespace

Result<std::string> PublishUpload(const fs::path& serverRoot, const fs::path& uploaded, std::string_view category)
{
    const fs::path recipeRoot = serverRoot / "pottiva";
    const fs::path categoryDir = recipeRoot / fs::path(std::string(category));
    // The upload folder lies below the same root but is not a category. IsInside adds a check on
    // the resolved path on top of the textual test.
    if (!IsCategoryPath(category) || category == "upload" || category.starts_with("upload/")
        || !IsInside(categoryDir, recipeRoot))
        return Refused("The category \"" + std::string(category)
                       + "\" is not a folder below pottiva/ on the server. Nothing was published.");
    std::error_code ec;
    if (!fs::is_directory(categoryDir, ec))
        return NotFound("There is no category folder " + QuotedPath(categoryDir) + ". Nothing was published.");

    // Example: "19990312153045.pvx" has the stem "19990312153045", which then names both the
    // published file and the index entry's stamp.
    const std::string stamp = uploaded.stem().string();
    if (!IsTimeStamp(stamp) || uploaded.extension() != ".pvx")
        return Refused(QuotedName(uploaded)
                       + " is not named as an uploaded recipe (14 digits and \".pvx\"). Nothing was published.");
    auto bytes = ReadFileBytes(uploaded);
    if (!bytes)
        return bytes.error();
    auto count = CheckExchangeBytes(*bytes);
    if (!count)
        return Refused(QuotedPath(uploaded) + " is not one whole Pottiva recipe: " + count.error().message);
    if (*count != 1)
        return Refused(QuotedPath(uploaded) + " holds " + std::to_string(*count)
                       + " recipes; only a file of one recipe can be published.");
    // The first line is skipped and the second line is taken as the recipe's name.
    LineCursor cur(*bytes);
    cur.next();
    const std::string name(cur.next());
    // ParseCategoryIndex splits an entry at its first "|", so a bar in the name would cut the name
    // short and push the rest into the stamp.
    if (name.find('|') != std::string::npos)
        return Refused("The recipe name " + Quoted(name)
                       + " holds \"|\", which a category index cannot hold. Nothing was published.");
    const std::string entry = name + "|" + stamp;

    // One publisher at a time, so two never rewrite an index from the same old copy.
    auto lock = FolderLock::acquire(serverRoot);
    if (!lock)
        return lock.error();
    const fs::path target = categoryDir / RecipeFileName(stamp);
    const fs::path indexPath = categoryDir / std::string(kCategoryIndexFile);
    std::string index;
    // An error while testing for the file is treated like a missing index, which WithEntry then
    // creates.
    if (fs::exists(indexPath, ec)) {
        auto old = ReadFileBytes(indexPath);
        if (!old)
            return old.error();
        index = std::move(*old);
    }
    const auto listed = ParseCategoryIndex(index);
    // The stamp counts as taken when the index lists it or when a file of that name is already in
    // the folder, even if that file is not listed.
    const bool taken = std::any_of(listed.begin(), listed.end(), [&](const NetEntry& e) { return e.stamp == stamp; });
    if (taken || fs::exists(target, ec))
        return Refused("A recipe with the time stamp " + stamp + " is already published in \"" + std::string(category)
                       + "\". Nothing was published.");
    auto updated = WithEntry(index, entry, indexPath);
    if (!updated)
        return updated.error();

    if (auto done = WriteFileAtomic(target, *bytes, categoryDir / (".publish-" + stamp + ".part")); !done)
        return done.error();
    if (auto done = WriteFileAtomic(indexPath, *updated, categoryDir / ".netindex.txt.part"); !done) {
        // Without this removal the unlisted file would make every retry with this stamp be refused
        // at the check above.
        fs::remove(target, ec);
        return done.error();
    }
    // Once listed the recipe is published; a left-over upload cannot be
    // published twice, since its stamp is taken now.
    fs::remove(uploaded, ec);
    // For example "Pancakes|19990312153045", the same line that was added to the index.
    return entry;
}

}  // namespace pottiva
