#pragma once

#include <string>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

inline constexpr std::string_view kSessionFile = "pottiva.ini";

// "pottiva.ini": line 1 the current cookbook file, line 2 the tips flag.
struct SessionSettings {
    std::string currentFile;
    bool tips = false;

    bool operator==(const SessionSettings&) const = default;
};

// Lines as they stand; a missing line is empty. A missing file is a FileError.
struct SessionLines {
    std::string line1;
    std::string line2;
    int lineCount = 0;
};
Result<SessionLines> ReadSessionLines(const fs::path& folder);

// Line 1 only, which is all start-up needs. Empty when the file has no line.
Result<std::string> ReadCurrentFile(const fs::path& folder);
Result<void> WriteSession(const fs::path& folder, const SessionSettings& settings);
// The tips flag as line 2 holds it; false when the file or the line is missing.
bool ReadTipsFlag(const fs::path& folder);

// The cookbook that is current when the program or the command line starts:
// line 1 of "pottiva.ini", or, when the file is missing or names no book, the
// first book of the catalogue (the next exit writes a complete file). A
// FileError only when neither gives a book.
Result<std::string> CurrentBook(const fs::path& folder);

}  // namespace pottiva
