#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/result.h"

namespace pottiva {

namespace fs = std::filesystem;

inline constexpr std::string_view kCrLf = "\r\n";

// A file of the program folder as messages name it: its own name, without
// the folder, between double quotes.
inline std::string QuotedName(const fs::path& p)
{
    return "\"" + p.filename().string() + "\"";
}

// A folder, or a file the person chose, as messages name it: the whole path
// between double quotes.
inline std::string QuotedPath(const fs::path& p)
{
    return "\"" + p.string() + "\"";
}

// A name from a data file (Windows-1252 bytes) as a path in the program folder.
fs::path FileIn(const fs::path& folder, std::string_view cp1252Name);

// A file descriptor that closes itself when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) { }
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) { }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// A file opened for reading, with what it was when it was opened.
struct OpenedFile {
    FileDescriptor fd;  // not open when a missing file may count as empty
    std::uint64_t size = 0;
};
enum class IfMissing { Fail, Empty };
// The most a data file, a cookbook or a file to import may hold: far beyond
// any real one, so a runaway file is refused instead of read until memory
// runs out.
inline constexpr std::uint64_t kMaxDataFileBytes = std::uint64_t{1} << 30;
// Small files a person keeps by hand, such as a fridge list.
inline constexpr std::uint64_t kMaxSmallFileBytes = std::uint64_t{16} << 20;
// The one way a data file is opened for reading, with one message for each
// failure, naming the file: "The file "X" is missing.", ""X" is a folder,
// not a file.", "The file "X" could not be read: <reason>.", and refusals of
// anything but a regular file (a device or a pipe never ends) and of a file
// larger than `limit`.
Result<OpenedFile> OpenForReading(const fs::path& path, IfMissing missing = IfMissing::Fail,
                                  std::uint64_t limit = kMaxDataFileBytes);
// The message for a read that failed after the file was opened.
Error ReadFailed(const fs::path& path, int err);

// The whole file. A missing file is a FileError whose message names it.
Result<std::string> ReadFileBytes(const fs::path& path, std::uint64_t limit = kMaxDataFileBytes);

// A whole file mapped read-only: large cookbooks are scanned in place
// instead of being copied into fresh memory first.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // A missing file is a FileError whose message names it.
    static Result<MappedFile> open(const fs::path& path);
    // Bytes already in memory, held the same way.
    static MappedFile holding(std::string bytes);
    std::string_view bytes() const { return m_view; }

private:
    void* m_map = nullptr;
    std::size_t m_size = 0;
    std::string m_fallback;  // when the file system cannot map
    std::string_view m_view;
};

// The parts of a rewritten file in order: stretches of the old file (not
// copied) and new bytes.
class Pieces {
public:
    void add(std::string_view stretch) { m_views.push_back(stretch); }
    void addOwned(std::string bytes);
    // A stretch of a data file as a line-by-line copy writes it.
    void addCopiedLines(std::string_view region);
    const std::vector<std::string_view>& views() const { return m_views; }
    std::string joined() const;

private:
    std::deque<std::string> m_owned;
    std::vector<std::string_view> m_views;
};

// Line reading shared by every data file: lines end at LF, one CR before the
// LF is dropped, the last line may lack its line end, and the empty piece
// after a final LF is not a line. A zero-byte file has no lines.
class LineCursor {
public:
    explicit LineCursor(std::string_view bytes, std::size_t start = 0) : m_bytes(bytes), m_pos(start) { }

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    std::size_t position() const { return m_pos; }
    // The next line without its line end; advances past it.
    std::string_view next();

private:
    std::string_view m_bytes;
    std::size_t m_pos;
};

// The end of a file that holds its whole last line and the line end before
// it, if any: enough to tell the last line without reading a large file.
// A missing file gives no bytes.
Result<std::string> ReadLastLineBytes(const fs::path& path);

// The last `count` bytes of a file, or all of it when it is shorter
// (`whole`). A missing file gives no bytes and counts as whole.
struct FileTail {
    std::string bytes;
    bool whole = true;
};
Result<FileTail> ReadFileTail(const fs::path& path, std::size_t count);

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
Result<void> WriteFileAtomic(const fs::path& target, const Pieces& pieces, const fs::path& scratch);

// A replacement of `target` written a stretch at a time, for a file made from
// a larger one that need not be held whole in memory: the bytes go to
// `scratch`, and commit() flushes them to disk and renames the scratch file
// over the target, so that a failure at any step leaves the old file whole.
// Not committed, the scratch file goes. WriteFileAtomic writes through it.
class ReplacementFile {
public:
    static Result<ReplacementFile> create(const fs::path& target, const fs::path& scratch);
    ReplacementFile(ReplacementFile&& other) noexcept = default;
    ReplacementFile& operator=(ReplacementFile&& other) = delete;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // Gathered into large writes; a failure is kept for commit() to report.
    void write(std::string_view bytes)
    {
        if (m_buffer.size() + bytes.size() <= kBuffer)
            m_buffer.append(bytes);
        else
            writeThrough(bytes);
    }
    Result<void> commit();

private:
    static constexpr std::size_t kBuffer = std::size_t{1} << 20;
    ReplacementFile(fs::path target, fs::path scratch, FileDescriptor fd);
    void writeThrough(std::string_view bytes);

    fs::path m_target;
    fs::path m_scratch;
    FileDescriptor m_fd;
    std::string m_buffer;
    int m_error = 0;
    bool m_failed = false;
};

// Whether an append waits until the disk holds the bytes. A long series of
// appends (an import) waits once, with its last append.
enum class Flush { Now, Later };

// Adds `bytes` at the end of the file (created when missing) in one write; a
// failed write cuts the file back to its old length.
Result<void> AppendToFile(const fs::path& target, std::string_view bytes, Flush flush = Flush::Now);

// What tells that a file has changed since it was last looked at: whether
// it is there, which file it is, its size and the times of its last write
// and of its last change. A rewrite renames a new file into place, an
// append grows it, an editor's save gives it new times.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const fs::path& path);

// How a window that shows a file notices that something else changed it:
// it looks when it is activated and before it acts on what it shows.
class ChangeWatch {
public:
    ChangeWatch() = default;
    explicit ChangeWatch(fs::path path) : m_path(std::move(path)), m_seen(StampOf(m_path)) { }

    // True once for each change since the last look. A file that was there
    // and is missing now is no change yet: a sync engine or an editor that
    // deletes a file before it writes it anew leaves it missing for a
    // moment, and a window that read it as gone would say so and throw away
    // what it shows. The next look sees the file as it comes back.
    bool changed()
    {
        const FileStamp now = StampOf(m_path);
        if (now == m_seen || (m_seen.exists && !now.exists))
            return false;
        m_seen = now;
        return true;
    }
    // A change the watcher made or showed itself: seen, not news.
    void seen() { m_seen = StampOf(m_path); }

private:
    fs::path m_path;
    FileStamp m_seen;
};

// Test seam for the one failure a test cannot cause for real: a disk that
// fills up. After `bytes` more bytes every write fails as with ENOSPC.
// A negative value switches it off.
void SimulateDiskFullAfterForTesting(long long bytes);

}  // namespace pottiva
