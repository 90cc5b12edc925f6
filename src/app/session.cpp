/*
 * Reads and writes the session file in a folder. Its first line names the current cookbook file
 * and its second holds the tips setting as 1 or 0, each ended with CR LF. Writing takes the folder
 * lock and replaces the file atomically through a ".new" scratch file beside it.
 */
#include "app/session.h"

#include "data/folderlock.h"

namespace pottiva {

Result<SessionLines> ReadSessionLines(const fs::path& folder)
{
    auto bytes = ReadFileBytes(FileIn(folder, kSessionFile));
    if (!bytes)
        return bytes.error();
    SessionLines s;
    LineCursor cur(*bytes);
    // lineCount counts the lines read, up to two; any later lines are ignored.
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
    // A CR or LF in the name would split it over two lines and push the tips setting out of place.
    if (settings.currentFile.find_first_of("\r\n") != std::string::npos)
        return Refused("A cookbook file name must fit on one line.");
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    const std::string bytes = settings.currentFile + std::string(kCrLf) + (settings.tips ? "1" : "0")
                              + std::string(kCrLf);
    fs::path scratch = FileIn(folder, kSessionFile);
    scratch += ".new";
    return WriteFileAtomic(FileIn(folder, kSessionFile), bytes, scratch);
}

}  // namespace pottiva
