#include "data/session.h"

#include "data/catalogue.h"

#include "data/folderlock.h"

namespace pottiva {

Result<SessionLines> ReadSessionLines(const fs::path& folder)
{
    auto bytes = ReadFileBytes(FileIn(folder, kSessionFile));
    if (!bytes)
        return bytes.error();
    SessionLines s;
    LineCursor cur(*bytes);
    // Lines after the second are ignored. lineCount separates a missing line from an empty one: a
    // file "x\r\n" gives lineCount 1 and an empty line2.
    if (!cur.atEnd()) {
        s.line1 = std::string(cur.next());
        s.lineCount = 1;
    }
    if (!cur.atEnd()) {
        s.line2 = std::string(cur.next());
        s.lineCount = 2;
    }
    return s;
}

Result<std::string> ReadCurrentFile(const fs::path& folder)
{
    auto lines = ReadSessionLines(folder);
    if (!lines)
        return lines.error();
    return lines->line1;
}

Result<void> WriteSession(const fs::path& folder, const SessionSettings& settings)
{
    if (settings.currentFile.find_first_of("\r\n") != std::string::npos)
        return Refused("A cookbook file name must fit on one line.");
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    // For example, currentFile "a.txt" with tips on gives "a.txt\r\n1\r\n".
    const std::string bytes =
        settings.currentFile + std::string(kCrLf) + (settings.tips ? "1" : "0") + std::string(kCrLf);
    fs::path scratch = FileIn(folder, kSessionFile);
    scratch += ".new";
    return WriteFileAtomic(FileIn(folder, kSessionFile), bytes, scratch);
}

bool ReadTipsFlag(const fs::path& folder)
{
    auto lines = ReadSessionLines(folder);
    // Only exactly "1" counts; "0", "yes", a missing line or an unreadable file all read as false.
    return lines && lines->line2 == "1";
}

Result<std::string> CurrentBook(const fs::path& folder)
{
    auto line1 = ReadCurrentFile(folder);
    if (line1 && !line1->empty())
        return *line1;
    // Both sources are tried before failing, so the message can give both reasons.
    auto cat = ReadCatalogue(folder, {});
    if (cat && !cat->entries.empty())
        return cat->entries.front().file;
    std::string why = !line1 ? "\"pottiva.ini\" could not be read (" + line1.error().message + ")"
                             : std::string("\"pottiva.ini\" names no cookbook");
    why += !cat ? " and the list of cookbooks \"bocker.txt\" could not be read (" + cat.error().message + ")"
                : std::string(" and the list of cookbooks \"bocker.txt\" is empty");
    return FileError("There is no current cookbook: " + why + ".");
}

}  // namespace pottiva
