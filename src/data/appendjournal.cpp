#include "data/appendjournal.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pottiva {
namespace {

constexpr std::string_view kHeader = "pottiva append journal 1\n";
// Written instead of a length when the append creates the file.
constexpr std::string_view kNewFile = "new";
// A journal is a few dozen bytes; anything longer is not one of ours.
constexpr std::size_t kMaxJournal = 4096;

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteWhole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    struct stat sa { };
    struct stat sb { };
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

// A name the journal may hold: one plain entry of the folder, never a way
// out of it.
bool PlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
           && name.find('\0') == std::string_view::npos;
}

struct Entry {
    std::string name;
    bool created = false;
    std::uint64_t length = 0;
};

std::optional<Entry> Parse(std::string_view text)
{
    if (!text.starts_with(kHeader))
        return std::nullopt;
    text.remove_prefix(kHeader.size());
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos)
        return std::nullopt;
    Entry e;
    const std::string_view length = text.substr(0, lf);
    if (length == kNewFile) {
        e.created = true;
    } else {
        if (length.empty() || length.size() > 19)
            return std::nullopt;
        const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), e.length);
        if (ec != std::errc() || end != length.data() + length.size())
            return std::nullopt;
    }
    text.remove_prefix(lf + 1);
    if (text.empty() || text.back() != '\n')
        return std::nullopt;
    e.name = std::string(text.substr(0, text.size() - 1));
    if (!PlainName(e.name) || e.name.find('\n') != std::string::npos)
        return std::nullopt;
    return e;
}

// Cuts the file back as the entry says. False when the file could not be
// brought back, so the journal stays for the next attempt.
bool Undo(const fs::path& folder, const Entry& e)
{
    const fs::path target = folder / e.name;
    // Non-blocking, so a FIFO put in the file's place cannot hold us up.
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd)
        return errno == ENOENT || errno == ELOOP || errno == ENXIO || errno == EISDIR;
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode))
        return true;  // not a file an append of ours wrote
    if (e.created) {
        fd.reset();
        return ::unlink(target.c_str()) == 0 || errno == ENOENT;
    }
    if (static_cast<std::uint64_t>(st.st_size) <= e.length)
        return true;
    if (::ftruncate(fd.get(), static_cast<off_t>(e.length)) != 0)
        return false;
    return ::fsync(fd.get()) == 0;
}

}  // namespace

void RollBackAppendJournal(const fs::path& folder)
{
    const fs::path journal = folder / kAppendJournalFile;
    FileDescriptor fd(::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) {
        // A link in the journal's place is nothing of ours: it goes, and
        // nothing it points to is touched.
        if (errno == ELOOP)
            ::unlink(journal.c_str());
        return;
    }
    struct stat st { };
    std::optional<Entry> entry;
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= kMaxJournal) {
        std::string text(kMaxJournal + 1, '\0');
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        entry = Parse(text);
    } else if (S_ISDIR(st.st_mode)) {
        return;  // a folder of that name is not ours to remove
    }
    fd.reset();
    if (entry && !Undo(folder, *entry))
        return;
    ::unlink(journal.c_str());
    SyncFolder(folder);
}

Result<void> AppendJournaled(const fs::path& folder, const fs::path& target, std::string_view bytes)
{
    // The journal can only name files of its own folder.
    if (!target.has_parent_path() || !PlainName(target.filename().native())
        || !SameFolder(target.parent_path(), folder))
        return AppendToFile(target, bytes);

    Entry e;
    e.name = target.filename().native();
    struct stat st { };
    if (::stat(target.c_str(), &st) == 0) {
        e.length = static_cast<std::uint64_t>(st.st_size);
    } else if (errno == ENOENT) {
        e.created = true;
    } else {
        const int err = errno;
        return FileError(QuotedName(target) + " could not be opened for writing (" + std::strerror(err)
                         + "). Nothing was added.");
    }
    if (e.name.find('\n') != std::string::npos)
        return AppendToFile(target, bytes);

    const fs::path journal = folder / kAppendJournalFile;
    const std::string text =
        std::string(kHeader) + (e.created ? std::string(kNewFile) : std::to_string(e.length)) + "\n" + e.name + "\n";
    {
        // Exclusive: a journal still here is an append that could not yet be
        // undone, and writing over it would lose the length it keeps.
        FileDescriptor fd(::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (!fd) {
            const int err = errno;
            return FileError(QuotedName(target) + " could not be written: its undo record \""
                             + std::string(kAppendJournalFile) + "\" could not be made (" + std::strerror(err)
                             + "). Nothing was added.");
        }
        int err = 0;
        if (!WriteWhole(fd.get(), text))
            err = errno != 0 ? errno : EIO;
        else if (::fsync(fd.get()) != 0)
            err = errno;
        else if (::close(fd.release()) != 0)
            err = errno;
        if (err != 0) {
            fd.reset();
            ::unlink(journal.c_str());
            return FileError(QuotedName(target) + " could not be written: its undo record \""
                             + std::string(kAppendJournalFile) + "\" could not be saved (" + std::strerror(err)
                             + "). Nothing was added.");
        }
    }
    // The journal's name in the folder must be on disk before the append is.
    SyncFolder(folder);

    if (auto appended = AppendToFile(target, bytes, Flush::Now); !appended) {
        RollBackAppendJournal(folder);
        return appended;
    }
    // The append counts from here on. A journal that cannot be removed is
    // emptied instead (an empty one is dropped without effect); failing that,
    // the append is taken back so the file and the message agree.
    if (::unlink(journal.c_str()) != 0) {
        const int err = errno;
        const int fd = ::open(journal.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
        const bool emptied = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!emptied) {
            RollBackAppendJournal(folder);
            return FileError(QuotedName(target) + " could not be written: its undo record \""
                             + std::string(kAppendJournalFile) + "\" could not be removed (" + std::strerror(err)
                             + "). Nothing was added.");
        }
    }
    SyncFolder(folder);
    return {};
}

}  // namespace pottiva
