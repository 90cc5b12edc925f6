/*
 * Low-level file access on POSIX descriptors: reading whole files, tails or last lines under a
 * size limit, mapping files read-only, splitting and joining CR LF lines, and writing. Whole-file
 * writes go through ReplacementFile, which writes a scratch file, syncs it, renames it over the
 * target and syncs the folder, so the target holds either the old bytes or the new ones. Pieces
 * lets a writer pass stretches of an old file through unchanged. Appends cut the file back after a
 * failed write, and a process-wide counter can make writes fail with ENOSPC for tests.
 */
#include "data/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "data/codec.h"

namespace pottiva {
namespace {

// When negative, the seam is off; otherwise it holds how many more bytes writes may put out before
// they fail with ENOSPC. It is shared by every write in the process.
long long g_diskFullAfter = -1;

std::string SystemReason(int err)
{
    return std::strerror(err);
}

// write() until done; honours the disk-full test seam.
bool WriteAll(int fd, std::string_view bytes, int& err)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // Short writes resume where they stopped. With the seam at 10 and 25 bytes to write, 10 bytes
    // go out and the next pass fails with ENOSPC.
    while (left > 0) {
        std::size_t chunk = left;
        if (g_diskFullAfter >= 0) {
            if (g_diskFullAfter == 0) {
                err = ENOSPC;
                return false;
            }
            chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(g_diskFullAfter));
        }
        const ssize_t n = ::write(fd, p, chunk);
        if (n < 0) {
            // An interrupted call wrote nothing, so it is retried.
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (g_diskFullAfter >= 0)
            g_diskFullAfter -= n;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolderOf(const fs::path& file)
{
    // A bare file name lives in the current folder. Syncing the folder makes the rename itself
    // durable; failures are ignored because the data is already in place.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A stretch whose every line already ends in CR LF is what a line-by-line
// copy would write, byte for byte, so it can be copied as it stands.
bool EndsEveryLineWithCrLf(std::string_view region)
{
    // A non-empty region must end in LF, and it may not start with LF, since that LF has no CR
    // before it inside the region.
    if (!region.empty() && region.back() != '\n')
        return false;
    const auto* d = reinterpret_cast<const unsigned char*>(region.data());
    const std::size_t n = region.size();
    if (n > 0 && d[0] == '\n')
        return false;
    // Every rewrite of a cookbook passes over the whole file here. Blocks of
    // a fixed size without a branch inside let the compiler test many bytes
    // at once, three times as fast as stopping at each line end.
    constexpr std::size_t kBlock = 64;
    // The scan starts at 1 because byte 0 was checked and every test looks one byte back. With n =
    // 130, blocks run at i = 1 and 65, and the tail loop covers byte 129.
    std::size_t i = 1;
    for (; i + kBlock <= n; i += kBlock) {
        unsigned bare = 0;
        for (std::size_t k = 0; k < kBlock; ++k)
            bare |= static_cast<unsigned>(d[i + k] == '\n') & static_cast<unsigned>(d[i + k - 1] != '\r');
        if (bare != 0)
            return false;
    }
    for (; i < n; ++i) {
        if (d[i] == '\n' && d[i - 1] != '\r')
            return false;
    }
    // An empty region passes, so it is copied as nothing.
    return true;
}

}  // namespace

void SimulateDiskFullAfterForTesting(long long bytes)
{
    g_diskFullAfter = bytes;
}

fs::path FileIn(const fs::path& folder, std::string_view cp1252Name)
{
    // Names are held in Windows-1252 and converted for the file system; the u8string makes
    // fs::path take the bytes as UTF-8.
    const std::string utf8 = Cp1252ToUtf8(cp1252Name);
    return folder / fs::path(std::u8string(utf8.begin(), utf8.end()));
}

void FileDescriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Takes ownership of fd after closing any descriptor held before.
    m_fd = fd;
}

Error ReadFailed(const fs::path& path, int err)
{
    return FileError("The file " + QuotedName(path) + " could not be read: " + SystemReason(err) + ".");
}

namespace {

Error TooLarge(const fs::path& path, std::uint64_t limit)
{
    // limit >> 20 gives the limit in whole MB, so a limit of 8388608 bytes shows as 8.
    return FileError("The file " + QuotedName(path) + " is larger than " + std::to_string(limit >> 20)
                     + " MB, far more than such a file holds, so it was not read.");
}

}  // namespace

Result<OpenedFile> OpenForReading(const fs::path& path, IfMissing missing, std::uint64_t limit)
{
    OpenedFile file;
    // Non-blocking, so that a FIFO without a writer cannot hold the opening
    // up; the descriptor is refused below in that case anyway.
    file.fd = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // With IfMissing::Empty, an absent file gives an OpenedFile with no descriptor, and callers
    // test fd before reading.
    if (!file.fd) {
        const int err = errno;
        if (err == ENOENT && missing == IfMissing::Empty)
            return file;
        if (err == ENOENT)
            return FileError("The file " + QuotedName(path) + " is missing.");
        return ReadFailed(path, err);
    }
    struct stat st { };
    if (::fstat(file.fd.get(), &st) != 0)
        return ReadFailed(path, errno);
    // The checks run on the open descriptor, not the name, so the file that is read is the one
    // that was tested.
    if (S_ISDIR(st.st_mode))
        return FileError(QuotedName(path) + " is a folder, not a file.");
    if (!S_ISREG(st.st_mode))
        return FileError(QuotedName(path) + " is a device or a pipe, not a file, so it was not read.");
    // size is the size at open; readers still stop at end of file or at the limit.
    file.size = static_cast<std::uint64_t>(st.st_size);
    if (file.size > limit)
        return TooLarge(path, limit);
    return file;
}

Result<std::string> ReadFileBytes(const fs::path& path, std::uint64_t limit)
{
    auto file = OpenForReading(path, IfMissing::Fail, limit);
    if (!file)
        return file.error();
    std::string bytes;
    // The reserve uses the size from fstat, but the loop reads to the end of the file, whatever
    // its size is by then.
    bytes.reserve(static_cast<std::size_t>(file->size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file->fd.get(), buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ReadFailed(path, errno);
        }
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(n) > limit)
            return TooLarge(path, limit);
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

namespace {

// Fills `count` bytes from `offset` on, as often as pread() gives fewer; a
// file that ends before them was cut short while it was read.
Result<void> PreadWhole(int fd, char* into, std::size_t count, std::size_t offset, const fs::path& path)
{
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, into + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadFailed(path, errno);
        // A zero-byte read before count bytes arrive means the file shrank, and it is reported as
        // EIO.
        if (n == 0)
            return ReadFailed(path, EIO);
        got += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

Result<std::string> ReadLastLineBytes(const fs::path& path)
{
    auto file = OpenForReading(path, IfMissing::Empty);
    if (!file)
        return file.error();
    if (!file->fd)
        return std::string();
    const int fd = file->fd.get();
    const auto size = static_cast<std::size_t>(file->size);
    // The read goes backwards from the end in growing windows of 4096, 16384, 65536 bytes and so
    // on, until the window holds a line break before the last line, or the whole file.
    std::size_t want = 4096;
    std::string tail;
    for (;;) {
        const std::size_t take = std::min(want, size);
        tail.resize(take);
        if (auto read = PreadWhole(fd, tail.data(), take, size - take, path); !read)
            return read.error();
        // Enough once a line break stands before the last line's own end.
        std::size_t end = tail.size();
        // A final LF belongs to the last line, so it is stepped over before the search. The tail
        // "a\nbc\n" gives end 4 and finds the LF at 1.
        if (end > 0 && tail[end - 1] == '\n')
            --end;
        if (take == size || (end > 0 && tail.rfind('\n', end - 1) != std::string::npos))
            break;
        want *= 4;
    }
    // The result is the last line together with whatever precedes it in the window, not the line
    // alone.
    return tail;
}

Result<FileTail> ReadFileTail(const fs::path& path, std::size_t count)
{
    auto file = OpenForReading(path, IfMissing::Empty);
    if (!file)
        return file.error();
    FileTail tail;
    if (!file->fd)
        return tail;
    const auto size = static_cast<std::size_t>(file->size);
    const std::size_t take = std::min(count, size);
    // whole tells the caller that the file had no more bytes than count.
    tail.whole = take == size;
    tail.bytes.resize(take);
    if (auto read = PreadWhole(file->fd.get(), tail.bytes.data(), take, size - take, path); !read)
        return read.error();
    return tail;
}

MappedFile::~MappedFile()
{
    if (m_map != nullptr)
        ::munmap(m_map, m_size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
{
    *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        if (m_map != nullptr)
            ::munmap(m_map, m_size);
        // The view is rebuilt rather than moved, because a short string's bytes move with the
        // string object and the old view would point at the other object.
        m_map = std::exchange(other.m_map, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_fallback = std::move(other.m_fallback);
        m_view =
            m_map != nullptr ? std::string_view(static_cast<const char*>(m_map), m_size) : std::string_view(m_fallback);
        other.m_view = {};
    }
    return *this;
}

Result<MappedFile> MappedFile::open(const fs::path& path)
{
    auto file = OpenForReading(path);
    if (!file)
        return file.error();
    MappedFile f;
    // An empty file cannot be mapped, so it takes the read path, as does any file whose mapping
    // fails.
    if (file->size > 0) {
        // A private read-only mapping; under POSIX it stays valid after the descriptor is closed
        // when the OpenedFile goes out of scope.
        void* map = ::mmap(nullptr, static_cast<std::size_t>(file->size), PROT_READ, MAP_PRIVATE, file->fd.get(), 0);
        if (map != MAP_FAILED) {
            f.m_map = map;
            f.m_size = static_cast<std::size_t>(file->size);
            f.m_view = std::string_view(static_cast<const char*>(map), f.m_size);
            return f;
        }
    }
    // The descriptor is closed first because ReadFileBytes opens the file a second time by name.
    file->fd.reset();
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return bytes.error();
    f.m_fallback = std::move(*bytes);
    f.m_view = f.m_fallback;
    return f;
}

MappedFile MappedFile::holding(std::string bytes)
{
    // Bytes already in memory are served through the same view as a mapped file.
    MappedFile f;
    f.m_fallback = std::move(bytes);
    f.m_view = f.m_fallback;
    return f;
}

void Pieces::addOwned(std::string bytes)
{
    m_owned.push_back(std::move(bytes));
    // The view is taken of the stored string after the move, never of the parameter.
    m_views.push_back(m_owned.back());
}

void Pieces::addCopiedLines(std::string_view region)
{
    // A region already in CR LF form is kept as a view into the caller's bytes, which must outlive
    // the Pieces; any other region becomes an owned, converted copy.
    if (EndsEveryLineWithCrLf(region)) {
        m_views.push_back(region);
        return;
    }
    std::string copy;
    AppendCopiedLines(copy, region);
    addOwned(std::move(copy));
}

std::string Pieces::joined() const
{
    std::string out;
    for (const auto v : m_views)
        out.append(v);
    return out;
}

std::string_view LineCursor::next()
{
    const std::size_t start = m_pos;
    // memchr searches only from the cursor onward, so each call costs about the length of its own
    // line.
    const void* hit = std::memchr(m_bytes.data() + start, '\n', m_bytes.size() - start);
    std::size_t end;
    if (hit == nullptr) {
        end = m_bytes.size();
        m_pos = end;
    } else {
        end = static_cast<std::size_t>(static_cast<const char*>(hit) - m_bytes.data());
        m_pos = end + 1;
        // Only a CR right before the LF is stripped; a last line without LF keeps any trailing CR,
        // so "a\r\nb\r" gives "a" and then "b\r".
        if (end > start && m_bytes[end - 1] == '\r')
            --end;
    }
    return m_bytes.substr(start, end - start);
}

std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    LineCursor cur(bytes);
    while (!cur.atEnd())
        lines.emplace_back(cur.next());
    return lines;
}

// Unlike SplitLines, this always gives at least one line: "" gives one empty line, and "a\n" gives
// "a" and "".
std::vector<std::string> LinesOfText(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return lines;
        }
        std::size_t end = lf;
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text.substr(start, end - start));
        start = lf + 1;
    }
}

// Every line gets its own CR LF, so {"a","b"} gives "a\r\nb\r\n"; JoinBetween gives "a\r\nb".
std::string JoinCrLf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += kCrLf;
    }
    return out;
}

std::string JoinBetween(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += kCrLf;
        out += lines[i];
    }
    return out;
}

void AppendCopiedLines(std::string& out, std::string_view region)
{
    // The same test as Pieces::addCopiedLines. Otherwise each line, whether it ends in a bare LF
    // or is an unterminated last line, gets CR LF.
    if (EndsEveryLineWithCrLf(region)) {
        out.append(region);
        return;
    }
    LineCursor cur(region);
    while (!cur.atEnd()) {
        out.append(cur.next());
        out.append(kCrLf);
    }
}

Result<void> WriteFileAtomic(const fs::path& target, std::string_view bytes, const fs::path& scratch)
{
    Pieces pieces;
    pieces.add(bytes);
    return WriteFileAtomic(target, pieces, scratch);
}

Result<void> WriteFileAtomic(const fs::path& target, const Pieces& pieces, const fs::path& scratch)
{
    auto file = ReplacementFile::create(target, scratch);
    if (!file)
        return file.error();
    // Pieces are written in order; a failing write is remembered and reported by commit.
    for (const auto piece : pieces.views())
        file->write(piece);
    return file->commit();
}

Result<ReplacementFile> ReplacementFile::create(const fs::path& target, const fs::path& scratch)
{
    // A scratch file left behind by a rewrite that was killed half way
    // ("recept.tmp", "bocker.new", "bilder.tmp", ...) is cut to nothing here
    // and written afresh, so its old bytes never reach the target; until the
    // rename the target is untouched, and no reader ever opens a scratch
    // name. Writers in the program folder hold its FolderLock, so no living
    // process writes the same scratch file meanwhile.
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        return FileError(QuotedName(target) + " could not be saved: the scratch file " + QuotedName(scratch)
                         + " could not be created (" + SystemReason(err) + "). The file was not changed.");
    }
    return ReplacementFile(target, scratch, FileDescriptor(fd));
}

ReplacementFile::ReplacementFile(fs::path target, fs::path scratch, FileDescriptor fd)
    : m_target(std::move(target)), m_scratch(std::move(scratch)), m_fd(std::move(fd))
{ }

ReplacementFile::~ReplacementFile()
{
    // A ReplacementFile dropped without commit still holds its descriptor, so its half-written
    // scratch file is deleted. commit releases the descriptor, so after a commit the destructor
    // does nothing.
    if (m_fd) {
        m_fd.reset();
        ::unlink(m_scratch.c_str());
    }
}

void ReplacementFile::writeThrough(std::string_view bytes)
{
    // After a failure, later writes are dropped and commit reports the stored error.
    if (m_failed)
        return;
    // The buffer goes out before any new bytes, so the bytes keep their order.
    if (!m_buffer.empty()) {
        m_failed = !WriteAll(m_fd.get(), m_buffer, m_error);
        m_buffer.clear();
    }
    if (m_failed)
        return;
    // A large stretch (a piece of an old file) goes as it is.
    if (bytes.size() >= kBuffer)
        m_failed = !WriteAll(m_fd.get(), bytes, m_error);
    else
        m_buffer.append(bytes);
}

Result<void> ReplacementFile::commit()
{
    if (!m_buffer.empty() && !m_failed)
        m_failed = !WriteAll(m_fd.get(), m_buffer, m_error);
    m_buffer.clear();
    bool ok = !m_failed;
    int err = m_error;
    // The data is synced before the rename, so the rename never puts a file in place whose bytes
    // have not yet reached the disk.
    if (ok && ::fsync(m_fd.get()) != 0) {
        err = errno;
        ok = false;
    }
    // close is attempted even after a failure, but its error counts only when nothing failed
    // before it.
    if (::close(m_fd.release()) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(m_scratch.c_str(), m_target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    // On any failure the scratch file is removed and the target stays as it was.
    if (!ok) {
        ::unlink(m_scratch.c_str());
        return FileError(QuotedName(m_target) + " could not be saved (" + SystemReason(err)
                         + "). The file was not changed.");
    }
    // Reached only after a successful rename.
    SyncFolderOf(m_target);
    return {};
}

Result<void> AppendToFile(const fs::path& target, std::string_view bytes, Flush flush)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        return FileError(QuotedName(target) + " could not be opened for writing (" + SystemReason(err)
                         + "). Nothing was added.");
    }
    struct stat st { };
    // The size before the write lets a failed append be cut back to it.
    const bool sized = ::fstat(fd, &st) == 0;
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    // Flush::Now adds an fsync; without it the data may still sit in the page cache when this
    // returns.
    if (ok && flush == Flush::Now && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    // When fstat succeeded, the file is cut back to its size before the write, so a failed append
    // leaves none of its bytes.
    if (!ok && sized)
        (void)::ftruncate(fd, st.st_size);
    ::close(fd);
    if (!ok) {
        return FileError(QuotedName(target) + " could not be written (" + SystemReason(err) + "). Nothing was added.");
    }
    return {};
}

FileStamp StampOf(const fs::path& path)
{
    struct stat st { };
    // A missing or unreadable file gives a value-initialized stamp instead of the one built below,
    // whose first field is true.
    if (::stat(path.c_str(), &st) != 0)
        return {};
    const auto ns = [](const timespec& t) {
        // Seconds times 10^9 plus nanoseconds in 64 bits, so 2 s and 5 ns give 2000000005.
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
    };
    // Device and inode, together with size and both times, let a caller tell a file replaced by
    // rename, which has a new inode, from one changed in place.
    return FileStamp{true,
                     static_cast<std::uint64_t>(st.st_dev),
                     static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size),
                     ns(st.st_mtim),
                     ns(st.st_ctim)};
}

}  // namespace pottiva
