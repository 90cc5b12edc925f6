#pragma once

#include <string_view>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The undo record of an append under way, in the program folder. It holds
// the appended file's name and its length before the append; while it
// exists, the bytes past that length may be a torn write.
inline constexpr std::string_view kAppendJournalFile = ".pottiva-append.journal";

// Adds `bytes` at the end of `target`, a file directly in `folder`, so that
// the append is undone whole if it does not finish, even across a kill or a
// power cut: the old length goes into the journal (on disk before the first
// byte is appended), the bytes are appended and flushed, and only then does
// the journal go. The caller holds the folder's FolderLock. A failure at any
// step leaves the file as it was and names it.
Result<void> AppendJournaled(const fs::path& folder, const fs::path& target, std::string_view bytes);

// Undoes the append that a left-over journal describes: the file is cut back
// to its recorded length when it is longer, and the journal goes. A journal
// that cannot be read, or that names anything but a plain file directly in
// the folder, is removed without touching anything. FolderLock calls this
// whenever it takes a folder's lock, so the next writer never builds on a
// torn append.
void RollBackAppendJournal(const fs::path& folder);

}  // namespace pottiva
