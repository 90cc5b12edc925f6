/*
 * Keeps the small list files beside the cookbooks: the dish types, the ingredient vocabulary and
 * the picture register, whose entries are pairs of lines, a recipe name and then its picture path.
 * Writers first refuse values holding CR or LF, since a line break would split one entry into two.
 * Whole rewrites go through an atomic replacement under the folder's lock, and appends go through
 * AppendJournaled under the same lock. Reads accept lines ending in CR LF or bare LF.
 */
#include "data/sidefiles.h"

#include <algorithm>

#include "data/appendjournal.h"
#include "data/codec.h"
#include "data/folderlock.h"

namespace pottiva {

namespace {

Result<void> CheckLines(const std::vector<std::string>& lines, const char* what)
{
    // Returns at the first offending line, so none of the list is written.
    for (const auto& l : lines) {
        if (l.find_first_of("\r\n") != std::string::npos)
            return Refused(std::string("Each ") + what + " must fit on one line.");
    }
    return {};
}

Result<void> CheckOneLine(std::string_view value, const char* what)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return Refused(std::string("The ") + what + " must fit on one line.");
    return {};
}

Result<std::vector<std::string>> ReadList(const fs::path& folder, std::string_view file)
{
    // A missing file is a FileError here; ReadVocabulary checks first so that it can treat absence
    // as an empty list.
    auto bytes = ReadFileBytes(FileIn(folder, file));
    if (!bytes)
        return bytes.error();
    return SplitLines(*bytes);
}

Result<void> RewriteList(const fs::path& folder, std::string_view file, const std::vector<std::string>& lines)
{
    // A whole new list, but an append to it must not land in the old copy
    // between our write and our rename.
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    // For example, "typer.txt" is written through "typer.txt.new".
    fs::path scratch = FileIn(folder, file);
    scratch += ".new";
    return WriteFileAtomic(FileIn(folder, file), JoinCrLf(lines), scratch);
}

// Appends whole lines; a file whose last line lacks its end gets it first.
Result<void> AppendLines(const fs::path& folder, std::string_view file, const std::vector<std::string>& lines)
{
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    const fs::path path = FileIn(folder, file);
    std::string add;
    std::error_code ec;
    // When the size cannot be read, the check is skipped and no line end is added.
    if (fs::exists(path, ec)) {
        const auto size = fs::file_size(path, ec);
        if (!ec && size > 0) {
            auto bytes = ReadFileBytes(path);
            if (!bytes)
                return bytes.error();
            // Only the last byte decides: a file ending in "x" gets CR LF before the new lines,
            // while one ending in "x\r\n" or "x\n" gets nothing.
            if (bytes->back() != '\n')
                add += kCrLf;
        }
    }
    add += JoinCrLf(lines);
    return AppendJournaled(folder, path, add);
}

}  // namespace

bool IsOriginalDishType(std::string_view type)
{
    // The comparison is case-sensitive, so "desserts" is not an original type.
    return std::find(std::begin(kOriginalDishTypes), std::end(kOriginalDishTypes), type)
           != std::end(kOriginalDishTypes);
}

Result<std::vector<std::string>> ReadDishTypes(const fs::path& folder)
{
    return ReadList(folder, kDishTypesFile);
}

Result<void> WriteDishTypes(const fs::path& folder, const std::vector<std::string>& types)
{
    if (auto ok = CheckLines(types, "dish type"); !ok)
        return ok;
    return RewriteList(folder, kDishTypesFile, types);
}

std::string DishTypeNamed(std::string_view categories, const std::vector<std::string>& dishTypes)
{
    // A byte at a time, ASCII without a call: an import asks for every recipe.
    auto named = [&](std::string_view name) -> const std::string* {
        for (const std::string& type : dishTypes) {
            // Empty types never match, so an empty part of the category text cannot pick an empty
            // list entry.
            if (!type.empty() && type.size() == name.size()
                && std::equal(type.begin(), type.end(), name.begin(), [](char a, char b) {
                       // Equal bytes match. Two ASCII bytes match only when they differ in the
                       // 0x20 bit and are letters, such as 'D' and 'd'. A pair where either byte
                       // has the high bit set goes through LowerCp1252 on both sides.
                       if (a == b)
                           return true;
                       if (((a | b) & 0x80) == 0)
                           return (a ^ b) == 0x20 && (a | 0x20) >= 'a' && (a | 0x20) <= 'z';
                       return LowerCp1252(a) == LowerCp1252(b);
                   }))
                return &type;
        }
        return nullptr;
    };
    // The whole text is tried first, so a type whose own name holds a comma still matches.
    if (const std::string* type = named(categories))
        return *type;
    if (categories.find(',') == std::string_view::npos)
        return {};
    auto trimmed = [](std::string_view s) {
        // Every byte up to and including space is trimmed, which covers tabs and other control
        // bytes.
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
            s.remove_prefix(1);
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
            s.remove_suffix(1);
        return s;
    };
    std::size_t start = 0;
    // For example, "Dessert, Snack" tries "Dessert" and then "Snack". On the last part comma is
    // npos, and comma - start becomes huge, which substr takes as "to the end".
    for (;;) {
        const std::size_t comma = categories.find(',', start);
        if (const std::string* type = named(trimmed(categories.substr(start, comma - start))))
            return *type;
        if (comma == std::string_view::npos)
            return {};
        start = comma + 1;
    }
}

Result<std::vector<std::string>> ReadVocabulary(const fs::path& folder)
{
    std::error_code ec;
    // Only a clear "not there" gives the empty list. If the check itself fails, ReadList runs and
    // its error is returned, so the file is not overwritten unseen.
    if (!fs::exists(FileIn(folder, kVocabularyFile), ec) && !ec)
        return std::vector<std::string>();
    return ReadList(folder, kVocabularyFile);
}

Result<void> WriteVocabulary(const fs::path& folder, const std::vector<std::string>& words)
{
    if (auto ok = CheckLines(words, "ingredient"); !ok)
        return ok;
    return RewriteList(folder, kVocabularyFile, words);
}

Result<void> AppendVocabulary(const fs::path& folder, const std::vector<std::string>& words)
{
    if (auto ok = CheckLines(words, "ingredient"); !ok)
        return ok;
    // An empty append neither locks nor touches the file.
    if (words.empty())
        return {};
    return AppendLines(folder, kVocabularyFile, words);
}

Result<std::optional<std::string>> FindPicture(const fs::path& folder, std::string_view recipeName)
{
    const fs::path path = FileIn(folder, kPictureFile);
    std::error_code ec;
    if (!fs::exists(path, ec))
        return std::optional<std::string>();
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return bytes.error();
    LineCursor cur(*bytes);
    while (!cur.atEnd()) {
        // The first line equal to the name wins, and the line after it is its path.
        if (cur.next() == recipeName) {
            if (cur.atEnd())
                return std::optional<std::string>();
            return std::optional<std::string>(std::string(cur.next()));
        }
    }
    return std::optional<std::string>();
}

Result<std::optional<fs::path>> FindPictureFile(const fs::path& folder, std::string_view recipeName)
{
    auto found = FindPicture(folder, recipeName);
    if (!found)
        return found.error();
    // A path of only spaces and tabs counts as empty.
    if (!found->has_value() || (*found)->find_first_not_of(" \t") == std::string::npos)
        return std::optional<fs::path>();
    const std::string& registered = **found;
    const fs::path as = FileIn(folder, registered);  // an absolute path stays as it is
    std::error_code ec;
    // A path without back-slashes is returned as written, whether or not the file exists. A
    // missing "pics\a.jpg" is tried as "pics/a.jpg", and if neither form exists, the form as
    // written is returned.
    if (registered.find('\\') == std::string::npos || fs::exists(as, ec))
        return std::optional<fs::path>(as);
    std::string slashed = registered;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const fs::path other = FileIn(folder, slashed);
    return std::optional<fs::path>(fs::exists(other, ec) ? other : as);
}

Result<void> RegisterPicture(const fs::path& folder, std::string_view recipeName, std::string_view path)
{
    if (auto ok = CheckOneLine(recipeName, "recipe name"); !ok)
        return ok;
    if (auto ok = CheckOneLine(path, "picture path"); !ok)
        return ok;
    // The name and the path go in one append, so the pair lands together.
    return AppendLines(folder, kPictureFile, {std::string(recipeName), std::string(path)});
}

Result<void> ReplacePicture(const fs::path& folder, std::string_view recipeName, std::string_view path)
{
    if (auto ok = CheckOneLine(path, "picture path"); !ok)
        return ok;
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    auto bytes = ReadFileBytes(FileIn(folder, kPictureFile));
    if (!bytes)
        return bytes.error();
    std::string out;
    out.reserve(bytes->size() + path.size());
    LineCursor cur(*bytes);
    bool replaced = false;
    // Each line is copied with CR LF, so the rewrite also turns bare LF endings into CR LF.
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        out.append(line);
        out.append(kCrLf);
        // Only the first entry for the name is replaced, and the line after it is dropped as the
        // old path: "Soup", "a.jpg" becomes "Soup", "b.jpg". When the name is the last line, the
        // new path is added after it.
        if (!replaced && line == recipeName) {
            replaced = true;
            out.append(path);
            out.append(kCrLf);
            if (!cur.atEnd())
                cur.next();  // the old path
        }
    }
    if (!replaced)
        return NotFound("The picture register has no entry for this recipe.");
    // The scratch file here is "bilder.tmp", not the ".new" name that RewriteList uses.
    return WriteFileAtomic(FileIn(folder, kPictureFile), out, FileIn(folder, "bilder.tmp"));
}

Result<void> SetPicture(const fs::path& folder, std::string_view recipeName, std::string_view path)
{
    // One lock for the choice between replacing and registering and for the
    // write it leads to.
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    std::error_code ec;
    // A missing register is created by the append.
    if (!fs::exists(FileIn(folder, kPictureFile), ec))
        return RegisterPicture(folder, recipeName, path);
    // Replacing also mends a name left on the last line without its path.
    auto replaced = ReplacePicture(folder, recipeName, path);
    // Any other failure of the replacement is returned as it is, and nothing is appended.
    if (!replaced && replaced.error().code == ErrorCode::NotFound)
        return RegisterPicture(folder, recipeName, path);
    return replaced;
}

}  // namespace pottiva
