#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"

namespace pottiva {

namespace fs = std::filesystem;

inline constexpr std::string_view kCrLf = "\r\n";

// A name from a data file (Windows-1252 bytes) as a path in the program folder.
fs::path FileIn(const fs::path& folder, std::string_view cp1252Name);

// The whole file. A missing file is a FileError whose message names it.
Result<std::string> ReadFileBytes(const fs::path& path);

// Line reading shared by every data file: lines end at LF, one CR before the
// LF is dropped, the last line may lack its line end, and the empty piece
// after a final LF is not a line. A zero-byte file has no lines.
class LineCursor {
public:
    explicit LineCursor(std::string_view bytes, std::size_t start = 0) : m_bytes(bytes), m_pos(start) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    std::size_t position() const { return m_pos; }
    // The next line without its line end; advances past it.
    std::string_view next();

private:
    std::string_view m_bytes;
    std::size_t m_pos;
};

std::vector<std::string> SplitLines(std::string_view bytes);

// The lines of a multi-line text as a writer stores them: the text as it
// stands, then one line end. An empty text is one empty line, and a text that
// ends with a line break gets an empty last line.
std::vector<std::string> LinesOfText(std::string_view text);

// Every line followed by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);
// Lines separated by CR LF, none after the last: the inverse of LinesOfText.
std::string JoinBetween(const std::vector<std::string>& lines);

// Appends a stretch of a data file as a line-by-line copy would write it:
// every line ends with CR LF. Stretches that already do are copied in one go.
void AppendCopiedLines(std::string& out, std::string_view region);

// Replaces `target` by `bytes`: the complete copy goes to `scratch` first, is
// flushed to disk and then renamed over the target, so a failure at any step
// leaves the old file whole.
Result<void> WriteFileAtomic(const fs::path& target, std::string_view bytes, const fs::path& scratch);

// Adds `bytes` at the end of the file (created when missing) in one write; a
// failed write cuts the file back to its old length.
Result<void> AppendToFile(const fs::path& target, std::string_view bytes);

// Test seam for the one failure a test cannot cause for real: a disk that
// fills up. After `bytes` more bytes every write fails as with ENOSPC.
// A negative value switches it off.
void SimulateDiskFullAfterForTesting(long long bytes);

}  // namespace pottiva
