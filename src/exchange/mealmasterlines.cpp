#include "exchange/mealmasterparts.h"

#include <cerrno>
#include <unistd.h>

namespace pottiva::mealmaster_lines {

namespace {

// Removes the DOS paragraph marks 0x14 and end-of-file bytes 0x1A from
// `size` bytes in place and gives back how many bytes remain.
std::size_t Dropped(char* bytes, std::size_t size)
{
    char* const end = bytes + size;
    auto find = [end](char* from, char c) {
        auto* hit = static_cast<char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
        return hit != nullptr ? hit : end;
    };
    char* mark = find(bytes, '\x14');
    char* eof = find(bytes, '\x1A');
    char* out = bytes;
    char* in = bytes;
    for (;;) {
        char* const next = std::min(mark, eof);
        if (out != in)
            std::memmove(out, in, static_cast<std::size_t>(next - in));
        out += next - in;
        if (next == end)
            break;
        in = next + 1;
        if (next == mark)
            mark = find(in, '\x14');
        else
            eof = find(in, '\x1A');
    }
    return static_cast<std::size_t>(out - bytes);
}

}  // namespace

Result<void> ChunkedLines::open(const fs::path& path)
{
    auto file = OpenForReading(path);
    if (!file)
        return file.error();
    m_fd = std::move(file->fd);
    m_total = file->size;
    m_name = QuotedName(path);
    return {};
}

ChunkedLines::Got ChunkedLines::tooLong()
{
    m_failure = "The file " + m_name + " holds a line longer than " + std::to_string(kMaxLine / 1024)
                + " KB, which no recipe has; it was read no further.";
    return Got::Failed;
}

bool ChunkedLines::fill()
{
    if (m_pos > 0) {
        std::memmove(m_buf.data(), m_buf.data() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
    }
    // A small file takes a buffer of its own size, plus a byte to see its
    // end by: a zeroed full chunk would cost more than reading it.
    const std::uint64_t expected = m_total > m_read ? m_total - m_read + 1 : 1;
    const std::size_t want = static_cast<std::size_t>(std::clamp<std::uint64_t>(expected, kMinRead, kChunk));
    if (m_buf.size() < m_end + want)
        m_buf.resize(m_end + want);
    ssize_t n;
    do {
        n = ::read(m_fd.get(), m_buf.data() + m_end, want);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        m_failure = "The file " + m_name + " could not be read further: " + std::strerror(errno) + ".";
        return false;
    }
    if (n == 0) {
        m_eof = true;
        return true;
    }
    m_read += static_cast<std::uint64_t>(n);
    m_tabs = m_tabs || std::memchr(m_buf.data() + m_end, '\t', static_cast<std::size_t>(n)) != nullptr;
    m_end += Dropped(m_buf.data() + m_end, static_cast<std::size_t>(n));
    return true;
}

}  // namespace pottiva::mealmaster_lines
