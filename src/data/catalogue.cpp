#include "data/catalogue.h"

#include <algorithm>
#include <cctype>

#include "data/appendjournal.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "data/session.h"

namespace pottiva {

namespace {

constexpr std::string_view kCatalogueScratch = "bocker.new";

// The scratch files of the rewrites that a new book's name could meet. A
// book under one of these names would be cut short or renamed away by the
// next rewrite of another file.
constexpr std::string_view kScratchNames[] = {"recept.tmp", "bocker.new", "bilder.tmp", "sok.txt.new",
                                              kAppendJournalFile};

Result<std::vector<BookEntry>> ReadEntries(const fs::path& folder)
{
    auto bytes = ReadFileBytes(FileIn(folder, kCatalogueFile));
    if (!bytes)
        return FileError("The book catalogue \"bocker.txt\" could not be read: " + bytes.error().message);
    std::vector<BookEntry> entries;
    LineCursor cur(*bytes);
    while (!cur.atEnd()) {
        std::string title(cur.next());
        if (cur.atEnd())
            break;  // a last line without its partner is no entry
        entries.push_back({std::move(title), std::string(cur.next())});
    }
    return entries;
}

}  // namespace

NewBookDefaults DefaultNewBook(std::size_t n)
{
    return {"New book " + std::to_string(n), "BOOK" + std::to_string(n + 1) + ".TXT"};
}

bool IsStandardBook(std::string_view title)
{
    // Lower-casing a Windows-1252 title only matters for ASCII here: only
    // "standard" in any case counts.
    if (title.size() != 8)
        return false;
    std::string lower(title);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "standard";
}

Result<void> CheckDeleteBook(std::size_t count, std::string_view title)
{
    if (count <= 1)
        return Refused("One cookbook must remain.");
    if (IsStandardBook(title))
        return Refused("Du f\xC3\xA5r inte ta bort standardboken.");
    return {};
}

Result<void> CheckPlainFileName(std::string_view file)
{
    if (file.empty())
        return Refused("Please enter a file name for the new book.");
    if (file == "." || file == "..")
        return Refused("\"" + std::string(file) + "\" is not a valid file name.");
    for (const char ch : file) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos)
            return Refused("A file name cannot contain folder separators or any of the characters "
                           "\\ / : * ? \" < > |. Please choose another file name.");
    }
    if (file.back() == ' ' || file.back() == '.')
        return Refused("A file name cannot end with a space or a full stop.");
    return {};
}

Result<void> CheckBookFileName(std::string_view file)
{
    if (file.size() > kMaxBookFileName)
        return Refused("The file name can be at most 12 characters long.");
    return CheckPlainFileName(file);
}

Result<Catalogue> ReadCatalogue(const fs::path& folder, std::string_view currentFile)
{
    auto entries = ReadEntries(folder);
    if (!entries)
        return entries.error();
    Catalogue cat;
    cat.entries = std::move(*entries);
    for (const auto& e : cat.entries) {
        // The last entry that carries the file wins, as the original listing did.
        if (e.file == currentFile)
            cat.currentTitle = e.title;
    }
    return cat;
}

Result<std::string> FindBookFile(const fs::path& folder, std::string_view title)
{
    auto entries = ReadEntries(folder);
    if (!entries)
        return entries.error();
    for (const auto& e : *entries) {
        if (e.title == title)
            return e.file;
    }
    return NotFound("There is no cookbook called " + Quoted(title) + ".");
}

Result<void> AddBook(const fs::path& folder, std::string_view title, std::string_view file)
{
    if (auto ok = CheckBookFileName(file); !ok)
        return ok;
    if (std::find(std::begin(kScratchNames), std::end(kScratchNames), file) != std::end(kScratchNames))
        return Refused(Quoted(file)
                       + " is the name of a working file of the program. Please choose another file name.");
    if (title.find_first_of("\r\n") != std::string_view::npos)
        return Refused("The title of the book must fit on one line.");
    // From the check that the file is new to the catalogue's new entry.
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    const fs::path path = FileIn(folder, file);
    std::error_code ec;
    if (fs::exists(path, ec) || fs::is_symlink(path, ec))
        return Refused("This file already exists.");
    const fs::path catalogue = FileIn(folder, kCatalogueFile);
    if (!fs::exists(catalogue, ec))
        return FileError("The book catalogue \"bocker.txt\" is missing.");
    // The empty book first: a catalogue entry without its file would list a
    // book that cannot be opened, while an unlisted empty file harms nothing.
    if (auto made = AppendToFile(path, {}); !made) {
        // The file did not exist before (checked under the lock): a failed
        // flush must not leave it behind.
        fs::remove(path, ec);
        return made;
    }
    auto bytes = ReadFileBytes(catalogue);
    if (!bytes) {
        fs::remove(path, ec);
        return bytes.error();
    }
    const std::string entry = std::string(title) + std::string(kCrLf) + std::string(file) + std::string(kCrLf);
    const std::vector<std::string> lines = SplitLines(*bytes);
    Result<void> written;
    if (lines.size() % 2 == 1) {
        // A title on the last line without its file would pair with the new
        // title: the catalogue is written anew without that lone line.
        std::vector<std::string> pairs(lines.begin(), lines.end() - 1);
        written = WriteFileAtomic(catalogue, JoinCrLf(pairs) + entry, FileIn(folder, "bocker.new"));
    } else {
        std::string add;
        if (!bytes->empty() && bytes->back() != '\n')
            add += kCrLf;
        written = AppendJournaled(folder, catalogue, add + entry);
    }
    if (!written) {
        fs::remove(path, ec);
        return written;
    }
    return {};
}

Result<void> DeleteBook(const fs::path& folder, std::string_view title)
{
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    auto entries = ReadEntries(folder);
    if (!entries)
        return entries.error();
    auto it = std::find_if(entries->begin(), entries->end(), [&](const BookEntry& e) { return e.title == title; });
    if (it == entries->end())
        return NotFound("There is no cookbook called " + Quoted(title) + ".");
    if (auto ok = CheckDeleteBook(entries->size(), title); !ok)
        return ok;
    const std::string file = it->file;

    // Rebuild from the lines, so a dangling last line survives as it was.
    auto bytes = ReadFileBytes(FileIn(folder, kCatalogueFile));
    if (!bytes)
        return bytes.error();
    std::string out;
    LineCursor cur(*bytes);
    bool removed = false;
    while (!cur.atEnd()) {
        const std::string_view first = cur.next();
        if (cur.atEnd()) {
            out.append(first);
            out.append(kCrLf);
            break;
        }
        const std::string_view second = cur.next();
        if (!removed && first == title) {
            removed = true;
            continue;
        }
        out.append(first);
        out.append(kCrLf);
        out.append(second);
        out.append(kCrLf);
    }
    if (auto written = WriteFileAtomic(FileIn(folder, kCatalogueFile), out, FileIn(folder, kCatalogueScratch));
        !written)
        return written;
    // Only once the catalogue no longer lists it does the book go. A name that
    // would reach outside the program folder is left alone.
    if (CheckPlainFileName(file).ok()) {
        std::error_code ec;
        fs::remove(FileIn(folder, file), ec);
    }
    return {};
}

Result<std::string> ChooseBook(const fs::path& folder, std::string_view title)
{
    // The book found is the book written, even beside a concurrent delete.
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    auto file = FindBookFile(folder, title);
    if (!file)
        return file.error();
    if (auto saved = WriteSession(folder, SessionSettings{*file, ReadTipsFlag(folder)}); !saved)
        return saved.error();
    return *file;
}

Result<void> CheckBookStillThere(const fs::path& folder, std::string_view file)
{
    std::error_code ec;
    if (fs::is_regular_file(FileIn(folder, file), ec))
        return {};
    return NotFound("The cookbook " + Quoted(file)
                    + " this window was opened on is no longer in the program folder, so nothing was saved.");
}

}  // namespace pottiva
