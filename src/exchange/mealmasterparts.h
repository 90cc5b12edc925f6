#pragma once

// The Meal-Master import's parts, for its three files alone: the line reader
// (mealmasterlines.cpp), the parser that turns a recipe's lines into a record
// (mealmasterparse.cpp) and the batch writer that appends whole records to
// the cookbook (mealmaster.cpp).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/knownrecords.h"
#include "data/textfile.h"
#include "exchange/mealmaster.h"
#include "kitchen/newingredients.h"

namespace pottiva {

// Named, not anonymous: the import's state, a class of the public header,
// holds one.
namespace mealmaster_lines {

inline constexpr std::size_t kChunk = 256 * 1024;

// The least a read asks for once the file has given what its size promised.
inline constexpr std::size_t kMinRead = 4 * 1024;

// No recipe has a longer line: a file that does is refused where the line
// stands, since memory must not follow whatever a file holds and a line cut
// in pieces would turn into other fields.
inline constexpr std::size_t kMaxLine = 256 * 1024;

// The offset of the first CR or LF in [from, to), or `to`; `high` tells
// whether a byte above 0x7F stands before it. Sixteen bytes at a time (eight
// where SSE2 is missing): lines are short and many, and this is the import's
// innermost loop.
inline std::size_t LineBreak(const char* base, std::size_t from, std::size_t to, bool& high)
{
    std::size_t i = from;
    unsigned highs = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const auto bytesHigh = static_cast<unsigned>(_mm_movemask_epi8(v));
        const auto hits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        if (hits != 0) {
            high = (highs | (bytesHigh & ((hits & -hits) - 1))) != 0;
            return i + static_cast<std::size_t>(__builtin_ctz(hits));
        }
        highs |= bytesHigh;
    }
#else
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::uint64_t wordHighs = 0;
    for (; i + 8 <= to; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, base + i, 8);
        const std::uint64_t lf = word ^ (kOnes * '\n');
        const std::uint64_t cr = word ^ (kOnes * '\r');
        // A byte of a word is zero where the word matched: the classic test.
        const std::uint64_t hits = ((lf - kOnes) & ~lf & kHighs) | ((cr - kOnes) & ~cr & kHighs);
        if (hits != 0) {
            high = (wordHighs | (word & kHighs & ((hits & -hits) - 1))) != 0;
            return i + static_cast<std::size_t>(__builtin_ctzll(hits) / 8);
        }
        wordHighs |= word & kHighs;
    }
    highs = wordHighs != 0 ? 1 : 0;
#endif
    for (; i < to; ++i) {
        if (base[i] == '\n' || base[i] == '\r')
            break;
        highs |= static_cast<unsigned char>(base[i]) & 0x80;
    }
    high = highs != 0;
    return i;
}

// Reads a file in chunks and hands out its lines as the original program's
// line reading did: a line ends at CR LF, at a lone CR or at a lone LF. The
// DOS paragraph mark 0x14 and the end-of-file byte 0x1A are dropped wherever
// they stand, so a file's ^Z (or one in the middle of joined files) is no text.
class ChunkedLines {
public:
    enum class Got { Line, End, Failed };

    ChunkedLines() = default;
    ChunkedLines(const ChunkedLines&) = delete;
    ChunkedLines& operator=(const ChunkedLines&) = delete;

    Result<void> open(const fs::path& path);

    void close() { m_fd.reset(); }

    // The line stays valid until the next call.
    Got next(std::string_view& line)
    {
        for (;;) {
            const char* base = m_buf.data();
            const std::size_t avail = m_end - m_pos;
            const std::size_t at = LineBreak(base, m_pos, m_end, m_high);
            if (at - m_pos > kMaxLine)
                return tooLong();
            if (at < m_end && base[at] == '\r') {
                if (at + 1 == m_end && !m_eof) {
                    // Whether an LF follows decides where the next line starts.
                    if (!fill())
                        return Got::Failed;
                    continue;
                }
                line = std::string_view(base + m_pos, at - m_pos);
                m_pos = at + 1 < m_end && base[at + 1] == '\n' ? at + 2 : at + 1;
                return Got::Line;
            }
            if (at < m_end) {
                line = std::string_view(base + m_pos, at - m_pos);
                m_pos = at + 1;
                return Got::Line;
            }
            if (m_eof) {
                if (avail == 0)
                    return Got::End;
                line = std::string_view(base + m_pos, avail);
                m_pos = m_end;
                return Got::Line;
            }
            if (avail > kMaxLine)
                return tooLong();
            if (!fill())
                return Got::Failed;
        }
    }

    std::uint64_t bytesRead() const { return m_read; }
    std::uint64_t bytesTotal() const { return std::max(m_total, m_read); }
    const std::string& failure() const { return m_failure; }
    // Whether any line handed out so far may hold a tab: most files have none.
    bool tabsSeen() const { return m_tabs; }
    // Whether the last line handed out holds a byte above 0x7F.
    bool lineHigh() const { return m_high; }

private:
    Got tooLong();

    bool fill();

    FileDescriptor m_fd;
    std::string m_name;
    std::string m_buf;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    bool m_tabs = false;
    bool m_high = false;
    std::uint64_t m_read = 0;
    std::uint64_t m_total = 0;
    std::string m_failure;
};

}  // namespace mealmaster_lines
using mealmaster_lines::ChunkedLines;

struct MealMasterImport::State {
    // After a blank line in the ingredients the recipe may go on with a
    // further group under its heading (AfterBlank, then Section) or with its
    // directions: the line after the heading tells.
    enum class Phase { Seek, Heading, AfterYield, Ingredients, AfterBlank, Section, Directions };

    fs::path folder;
    std::string destinationFile;
    fs::path destination;
    std::vector<std::string> dishTypes;  // of the program folder, for the recipes' categories
    ChunkedLines lines;
    bool opened = false;
    bool done = false;
    MealMasterEnd end = MealMasterEnd::Complete;
    std::string failure;  // what stopped the import, for the final message

    // Records go straight into the batch as their lines are read: a record
    // is begun once its heading is read and counts only once it is whole.
    // Everything before `recordStart` is whole records waiting to be written.
    std::string batch;
    std::size_t batched = 0;
    bool inRecord = false;
    std::size_t recordStart = 0;
    std::size_t nameAt = 0;
    std::size_t ingredientsAt = 0;
    std::size_t methodTagAt = 0;
    std::size_t methodAt = 0;

    // The recipe being read.
    Phase phase = Phase::Seek;
    bool mmmmm = false;  // framed by "MMMMM----- ..." and "MMMMM"
    std::string title;
    std::string servings;
    std::string categories;  // the text of "Categories:"
    std::string held;  // a hyphen rule and blank lines after it, not yet known to be text
    // Bytes above 0x7F: the code page must be decided. Taken from every line
    // read for the recipe, which holds all it writes and a little more.
    bool high = false;
    // The ingredients of the second column, each followed by LF, until their
    // block ends: they are read after the whole of the first column.
    std::string column;
    // Blank lines, group headings and rules of hyphens after a blank line in
    // the ingredients, each trimmed and followed by LF, until the next line
    // tells whether they go on with the ingredients; the blank line itself
    // ends a group and is not among them.
    std::string pending;
    bool pendingHeading = false;  // the last line of `pending` is a heading
    bool continuable = false;  // the last ingredient line written may be continued
    std::string widened;  // a line with its tabs widened to columns
    std::size_t finished = 0;  // recipes read to their end, written or left out

    std::size_t written = 0;
    std::size_t replaced = 0;
    std::size_t leftOut = 0;
    KnownRecords known;  // the cookbook's records before the import
    std::size_t skipped = 0;
    // The new words of the records written, when they are asked for.
    std::optional<NewIngredientCollector> newIngredients;
    // Two-column lines split and continuations joined: in the recipe being
    // read, in the records waiting in the batch, and in those written.
    struct Rearranged {
        std::size_t split = 0;
        std::size_t joined = 0;
        void add(const Rearranged& o)
        {
            split += o.split;
            joined += o.joined;
        }
    };
    Rearranged rearranged;
    Rearranged rearrangedBatched;
    Rearranged rearrangedWritten;

    // The parser (mealmasterparse.cpp).
    Result<void> findHeader();
    bool take(std::string_view line);
    void atEnd();
    bool isEnd(std::string_view line, char lead) const;
    void start(std::string_view titleText);
    void addIngredientLine(std::string_view line, std::string_view trimmed, char lead);
    void addIngredient(std::string_view cell, std::string_view trimmed);
    void endColumns();
    void addHeading(std::string_view name);
    void endGroup();
    void pendingToIngredients();
    void pendingToMethod();
    void direction(std::string_view t, char lead);

    // The batch writer (mealmaster.cpp).
    void beginRecord();
    void openMethod();
    void complete();
    std::string dishType(bool dos);
    void stop(MealMasterEnd why, std::string message = {});
    void flush();
    void writeFailed(std::string message);

    // Every line of a recipe passes here: kept inline in the loops that read them.
    [[gnu::always_inline]] void addLine(std::string_view trimmed)
    {
        batch.append(trimmed);
        batch.append(kCrLf);
    }

    void keepHeld()
    {
        batch += held;
        held.clear();
    }

    void dropRecord()
    {
        if (inRecord)
            batch.resize(recordStart);
        inRecord = false;
    }

    std::string_view piece(std::size_t from, std::size_t to) const
    {
        return std::string_view(batch).substr(from, to - from);
    }

    std::size_t recipeBytes() const
    {
        return (inRecord ? batch.size() - recordStart : 0) + held.size() + column.size() + pending.size();
    }

    std::size_t wholeBytes() const { return inRecord ? recordStart : batch.size(); }

    MealMasterProgress progress() const
    {
        return MealMasterProgress{written + batched, lines.bytesRead(), lines.bytesTotal(), done};
    }
};

}  // namespace pottiva
