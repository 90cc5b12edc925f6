#include "exchange/mealmaster.h"
#include "data/asciichars.h"

#include "data/leadingnumber.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include "data/catalogue.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "data/knownrecords.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "exchange/dostext.h"

namespace pottiva {

namespace {

constexpr std::size_t kChunk = 256 * 1024;
// The least a read asks for once the file has given what its size promised.
constexpr std::size_t kMinRead = 4 * 1024;
// No recipe has a longer line: a file that does is refused where the line
// stands, since memory must not follow whatever a file holds and a line cut
// in pieces would turn into other fields.
constexpr std::size_t kMaxLine = 256 * 1024;
// A Meal-Master header must come this early for the file to count as one.
constexpr std::size_t kHeaderWithin = 64 * 1024;
// One recipe longer than this is no recipe; the import stops there.
constexpr std::size_t kMaxRecipe = 4 * 1024 * 1024;
// Complete records are appended in batches of about this size.
constexpr std::size_t kBatch = 4 * 1024 * 1024;
// The most one step reads.
constexpr std::uint64_t kStepBytes = 1024 * 1024;

// The offset of the first CR or LF in [from, to), or `to`; `high` tells
// whether a byte above 0x7F stands before it. Sixteen bytes at a time (eight
// where SSE2 is missing): lines are short and many, and this is the import's
// innermost loop.
std::size_t LineBreak(const char* base, std::size_t from, std::size_t to, bool& high)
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

// Named, not anonymous: the import's state, a class of the public header,
// holds one.
namespace mealmaster_lines {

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

    Result<void> open(const fs::path& path)
    {
        auto file = OpenForReading(path);
        if (!file)
            return file.error();
        m_fd = std::move(file->fd);
        m_total = file->size;
        m_name = QuotedName(path);
        return {};
    }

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
    Got tooLong()
    {
        m_failure = "The file " + m_name + " holds a line longer than " + std::to_string(kMaxLine / 1024)
                    + " KB, which no recipe has; it was read no further.";
        return Got::Failed;
    }

    bool fill()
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

namespace {

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool ContainsMealMaster(std::string_view s)
{
    constexpr std::string_view kWord = "meal-master";
    if (s.size() < kWord.size())
        return false;
    for (std::size_t i = 0; i + kWord.size() <= s.size(); ++i) {
        std::size_t k = 0;
        while (k < kWord.size() && (s[i + k] | 0x20) == kWord[k])
            ++k;
        if (k == kWord.size())
            return true;
    }
    return false;
}

// "---------- Recipe via Meal-Master (tm) v8.05", "MMMMM----- Recipe via
// Meal-Master", "----- Now You're Cooking! [Meal-Master Export Format]",
// "-----Meal-Master" and the like: the line that opens a recipe.
bool IsHeader(std::string_view line)
{
    const std::string_view s = TrimStart(line, Blanks::SpaceTab);
    return (StartsWith(s, "-----") || StartsWith(s, "MMMMM")) && ContainsMealMaster(s);
}

bool IsMmmmmHeader(std::string_view line)
{
    return StartsWith(TrimStart(line, Blanks::SpaceTab), "MMMMM");
}

// A rule of hyphens, such as the 77 that older versions close a recipe with.
bool IsHyphenRule(std::string_view trimmed)
{
    return trimmed.size() >= 5 && trimmed.find_first_not_of('-') == std::string_view::npos;
}

// "Categories: Soups", "Servings: 4": a line of the heading above the ingredients.
bool IsLabelLine(std::string_view trimmed)
{
    if (trimmed.empty() || !((trimmed[0] | 0x20) >= 'a' && (trimmed[0] | 0x20) <= 'z'))
        return false;
    for (std::size_t i = 1; i < trimmed.size() && i < 24; ++i) {
        const char c = trimmed[i];
        if (c == ':')
            return true;
        if (!(((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == ' ' || c == '-' || c == '/'))
            return false;
    }
    return false;
}

// The text after a label, trimmed, or nothing when the line lacks the label.
// The label's own character after the colon, normally a space, is part of
// the trimming rather than dropped, so "Title:Soup" keeps its first letter.
bool TextAfter(std::string_view line, std::string_view label, std::string_view& text)
{
    const std::size_t at = line.find(label);
    if (at == std::string_view::npos)
        return false;
    text = Trim(line.substr(at + label.size()), Blanks::Space);
    return true;
}

bool YieldText(std::string_view line, std::string_view& text)
{
    return TextAfter(line, "Yield:", text) || TextAfter(line, "Servings:", text);
}

// The name from the title text, byte for byte in place.
void NameInPlace(char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = i == 0 ? UpperCp1252(text[i]) : LowerCp1252(text[i]);
    }
}

// Whether a block of lines (each ended by CR LF) holds a line that would
// end a block or start a record in the cookbook.
bool HoldsTagLine(std::string_view block)
{
    if (block.find('[') == std::string_view::npos)
        return false;
    LineCursor cur(block);
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        if (tag::EndsBlock(line))
            return true;
    }
    return false;
}

bool HasHighBytes(std::string_view s)
{
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if ((word & 0x8080808080808080ULL) != 0)
            return true;
    }
    for (; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return true;
    }
    return false;
}

// The first character that is not a blank, or 0.
char Lead(std::string_view line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t')
            return c;
    }
    return 0;
}

std::string Counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Meal-Master lays an ingredient out in fixed fields: the amount right-aligned
// in the first 7 columns, a blank, the unit in 2, a blank, then the text. A
// recipe with many ingredients gets a second column of the same fields.
constexpr std::size_t kAmountWidth = 7;
constexpr std::size_t kUnitAt = 8;
constexpr std::size_t kTextAt = 11;
// Where the second column's fields start: one blank after 40 columns, as
// Meal-Master writes it, or straight after them, as some exporters do.
constexpr std::size_t kSecondColumns[] = {41, 40};
// A line shorter than this cannot hold a second column's text.
constexpr std::size_t kSecondColumnText = 40 + kTextAt;

bool AllBlank(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

bool HasTab(std::string_view s)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        const std::uint64_t tabs = word ^ (kOnes * '\t');
        if (((tabs - kOnes) & ~tabs & kHighs) != 0)
            return true;
    }
    for (; i < s.size(); ++i) {
        if (s[i] == '\t')
            return true;
    }
    return false;
}

// The line with its tabs widened to stops of 8, which is how the columns
// were lined up on screen.
std::string_view Widened(std::string_view line, std::string& scratch)
{
    if (std::memchr(line.data(), '\t', line.size()) == nullptr)
        return line;
    scratch.clear();
    for (const char c : line) {
        if (c == '\t')
            scratch.append(8 - scratch.size() % 8, ' ');
        else
            scratch.push_back(c);
    }
    return scratch;
}

// Where the second column of a widened ingredient line begins, or npos when
// the line has none. The first column's text may run on into the blanks in
// front of the second amount; it then ends where that amount begins.
std::size_t SecondColumn(std::string_view line)
{
    for (const std::size_t at : kSecondColumns) {
        const std::size_t amountEnd = at + kAmountWidth;
        if (line.size() <= at + kTextAt || IsBlank(line[at + kTextAt]) || line[amountEnd] != ' '
            || line[at + kTextAt - 1] != ' ')
            continue;
        if (line[amountEnd - 1] == ' ') {
            // No amount: nothing of the first column may reach into the field.
            if (AllBlank(line.substr(at - 1, kAmountWidth + 1)))
                return at;
            continue;
        }
        // "1", "1/2", "1 1/2", ".5": digits and fractions ending in the
        // field's last column, with two blanks at least before them.
        std::size_t from = amountEnd;
        while (from > at) {
            const char c = line[from - 1];
            if (IsDigit(c) || c == '/' || c == '.' || c == '-'
                || (c == ' ' && IsDigit(line[from - 2]) && IsDigit(line[from])))
                --from;
            else
                break;
        }
        if (!(IsDigit(line[from]) || line[from] == '.') || line[from - 1] != ' ' || line[from - 2] != ' ')
            continue;
        return AllBlank(line.substr(at, from - at)) ? at : from;
    }
    return std::string_view::npos;
}

// Whether a widened line is laid out in the ingredient fields: an amount
// (digits and fractions, right-aligned) or nothing in the first 7 columns, a
// unit of letters or nothing, and the text in its place. Directions are
// written from the margin or a little in from it, so no line of them is.
bool InIngredientColumns(std::string_view wide)
{
    if (wide.size() <= kTextAt || IsBlank(wide[kTextAt]) || wide[kAmountWidth] != ' ' || wide[kTextAt - 1] != ' ')
        return false;
    for (std::size_t i = 0; i < kAmountWidth; ++i) {
        const char c = wide[i];
        if (!(IsDigit(c) || c == ' ' || c == '/' || c == '.' || c == '-'))
            return false;
    }
    if (wide[kAmountWidth - 1] == ' ' && !AllBlank(wide.substr(0, kAmountWidth)))
        return false;
    for (std::size_t i = kUnitAt; i < kTextAt - 1; ++i) {
        const char c = static_cast<char>(wide[i] | 0x20);
        if (wide[i] != ' ' && !(c >= 'a' && c <= 'z'))
            return false;
    }
    return true;
}

// The name of a heading over a group of ingredients: "MMMMM-----SAUCE-----",
// "-----Sauce-----" or "-----Sauce=====" gives "Sauce". A rule of hyphens and
// the closing "MMMMM" have no name.
bool HeadingName(std::string_view trimmed, std::string_view& name)
{
    std::string_view s = Trim(trimmed, Blanks::SpaceTab);
    if (StartsWith(s, "MMMMM"))
        s.remove_prefix(5);
    const std::size_t first = s.find_first_not_of('-');
    const std::size_t last = s.find_last_not_of("-=");
    if (first == std::string_view::npos || last == std::string_view::npos || first < 3 || s.size() - last < 4
        || last < first)
        return false;
    name = Trim(s.substr(first, last - first + 1), Blanks::SpaceTab);
    return !name.empty();
}

// The text a continuation adds to the ingredient before it: a column whose
// amount and unit are blank and whose text starts with "-". A rule of
// hyphens continues nothing.
bool ContinuationText(std::string_view column, std::string_view& text)
{
    const std::size_t at = column.find_first_not_of(' ');
    if (at == std::string_view::npos || at < kUnitAt + 2 || column[at] != '-')
        return false;
    const std::string_view rest = Trim(column.substr(at), Blanks::SpaceTab);
    if (rest.find_first_not_of('-') == std::string_view::npos)
        return false;
    text = Trim(rest.substr(1), Blanks::SpaceTab);
    return true;
}

}  // namespace

std::string MealMasterServings(std::string_view yieldText)
{
    // General number format: up to 15 significant digits, no trailing
    // zeros, the system's decimal separator.
    const double value = LeadingNumber(yieldText).toDouble();
    char number[64];
    if (value < 1e15 && value == static_cast<double>(static_cast<std::uint64_t>(value))) {
        const auto [end, ec] = std::to_chars(number, number + sizeof number, static_cast<std::uint64_t>(value));
        (void)ec;
        *end = '\0';
    } else {
        std::snprintf(number, sizeof number, "%.15G", value);
    }
    return " " + std::string(number) + " ";
}

std::string MealMasterName(std::string_view titleText)
{
    std::string name(titleText);
    NameInPlace(name.data(), name.size());
    return name;
}

Result<std::string> MealMasterDestination(const fs::path& folder, std::string_view bookTitle)
{
    return FindBookFile(folder, bookTitle);
}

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

    bool isEnd(std::string_view line, char lead) const
    {
        // Only the frame's own end line ends a recipe: "MMMMM" is text in
        // a recipe framed by hyphens, and "-----" in one framed by M's.
        return mmmmm ? lead == 'M' && Trim(line, Blanks::Space) == "MMMMM" : lead == '-' && line == "-----";
    }

    void start(std::string_view titleText)
    {
        title.assign(titleText);
        servings = MealMasterServings({});
        categories.clear();
        held.clear();
        high = HasHighBytes(title);
        column.clear();
        pending.clear();
        pendingHeading = false;
        continuable = false;
        rearranged = {};
        inRecord = false;
        phase = Phase::Heading;
    }

    void beginRecord()
    {
        recordStart = batch.size();
        batch.append(tag::kName);
        batch.append(kCrLf);
        nameAt = batch.size();
        batch.append(title);
        batch.append(kCrLf);
        batch.append(tag::kServings);
        batch.append(kCrLf);
        batch.append(servings);
        batch.append(kCrLf);
        batch.append(tag::kTime);
        batch.append("\r\n0\r\n");
        batch.append(tag::kIngredients);
        batch.append(kCrLf);
        ingredientsAt = batch.size();
        inRecord = true;
    }

    // Every line of a recipe passes here: kept inline in the loops that read them.
    [[gnu::always_inline]] void addLine(std::string_view trimmed)
    {
        batch.append(trimmed);
        batch.append(kCrLf);
    }

    void openMethod()
    {
        methodTagAt = batch.size();
        batch.append(tag::kMethod);
        batch.append(kCrLf);
        methodAt = batch.size();
    }

    // One ingredient of a column: a line of its own, or the end of the line
    // before it. `cell` has the column's fields at their places.
    void addIngredient(std::string_view cell, std::string_view trimmed)
    {
        std::string_view more;
        if (trimmed.empty() || trimmed[0] != '-' || !ContinuationText(cell, more)) {
            if (!trimmed.empty()) {
                addLine(trimmed);
                continuable = true;
            }
            return;
        }
        ++rearranged.joined;
        if (more.empty())
            return;
        if (!continuable) {
            // Nothing above to continue: the text stands on its own.
            addLine(more);
            continuable = true;
            return;
        }
        batch.resize(batch.size() - kCrLf.size());
        batch.push_back(' ');
        addLine(more);
    }

    // The first column has been read down to the end of its block: the
    // second column follows it.
    void endColumns()
    {
        std::size_t from = 0;
        while (from < column.size()) {
            const std::size_t lf = column.find('\n', from);
            const std::string_view cell = std::string_view(column).substr(from, lf - from);
            addIngredient(cell, Trim(cell, Blanks::Space));
            from = lf + 1;
        }
        column.clear();
    }

    // "SAUCE:" over the group that follows.
    void addHeading(std::string_view name)
    {
        endColumns();
        batch.append(name);
        if (name.back() != ':')
            batch.push_back(':');
        batch.append(kCrLf);
        continuable = false;
    }

    // A blank line ends a group of ingredients; what follows it decides
    // whether another group does.
    void endGroup()
    {
        endColumns();
        pending.clear();
        pendingHeading = false;
        phase = Phase::AfterBlank;
    }

    // The lines held after the blank line belong to the ingredients: the
    // headings over the next group stay, blank lines and rules go.
    void pendingToIngredients()
    {
        std::size_t from = 0;
        while (from < pending.size()) {
            const std::size_t lf = pending.find('\n', from);
            std::string_view name;
            if (HeadingName(std::string_view(pending).substr(from, lf - from), name))
                addHeading(name);
            from = lf + 1;
        }
        pending.clear();
        phase = Phase::Section;
    }

    // The ingredients have ended: the method begins with the lines held,
    // as the directions would have taken them.
    void pendingToMethod()
    {
        endColumns();
        // The ingredients always end with one empty line.
        batch.append(kCrLf);
        openMethod();
        std::size_t from = 0;
        while (from < pending.size()) {
            const std::size_t lf = pending.find('\n', from);
            const std::string_view t = std::string_view(pending).substr(from, lf - from);
            direction(t, Lead(t));
            from = lf + 1;
        }
        pending.clear();
        phase = Phase::Directions;
    }

    // A line of the directions that ends nothing. A rule of hyphens, and
    // the blank lines after it, wait until a line of text shows that the
    // rule does not close the recipe.
    [[gnu::always_inline]] void direction(std::string_view t, char lead)
    {
        if (lead == '-' && IsHyphenRule(t)) {
            keepHeld();
            held.append(t);
            held.append(kCrLf);
        } else if (!held.empty() && t.empty()) {
            held.append(kCrLf);
        } else {
            if (!held.empty())
                keepHeld();
            addLine(t);
        }
    }

    // A line of the ingredients that is neither blank nor an end.
    void addIngredientLine(std::string_view line, std::string_view trimmed, char lead)
    {
        std::string_view name;
        if ((lead == '-' || lead == 'M') && HeadingName(trimmed, name)) {
            addHeading(name);
            return;
        }
        const std::string_view wide = Widened(line, widened);
        const std::size_t second = wide.size() > kSecondColumnText ? SecondColumn(wide) : std::string_view::npos;
        if (second == std::string_view::npos) {
            addIngredient(wide, trimmed);
            return;
        }
        ++rearranged.split;
        const std::string_view left = wide.substr(0, second);
        addIngredient(left, Trim(left, Blanks::Space));
        column.append(wide.substr(second));
        column.push_back('\n');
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

    // The recipe is whole: close the record, convert it, name it.
    void complete()
    {
        if (!inRecord)
            beginRecord();
        if (phase != Phase::Directions) {
            endColumns();
            // The ingredients always end with one empty line, as when they
            // end at their blank line.
            batch.append(kCrLf);
            openMethod();
        }
        const std::size_t methodEnd = batch.size();
        phase = Phase::Seek;
        held.clear();
        inRecord = false;
        ++finished;

        char* base = batch.data();
        const std::size_t nameEnd = nameAt + title.size();
        bool dos = false;
        if (high) {
            // One page for the whole recipe: archives mix recipes of both,
            // but each was typed in one.
            const int leaning = DosLeaning(piece(nameAt, nameEnd)) + DosLeaning(piece(ingredientsAt, methodTagAt))
                                + DosLeaning(piece(methodAt, methodEnd));
            dos = leaning > 0;
            if (dos) {
                replaced += Dos437ToWindows1252(base + nameAt, nameEnd - nameAt);
                replaced += Dos437ToWindows1252(base + ingredientsAt, methodTagAt - ingredientsAt);
                replaced += Dos437ToWindows1252(base + methodAt, methodEnd - methodAt);
            }
        }
        NameInPlace(base + nameAt, nameEnd - nameAt);
        batch.append(tag::kType);
        batch.append(kCrLf);
        batch.append(dishType(dos));
        batch.append(kCrLf);
        if (HoldsTagLine(piece(ingredientsAt, methodTagAt)) || HoldsTagLine(piece(methodAt, methodEnd))) {
            batch.resize(recordStart);
            ++leftOut;
            return;
        }
        if (known.containsAt(batch, nameAt)) {
            batch.resize(recordStart);
            ++skipped;
            return;
        }
        if (batched == 0) {
            // The records batched before have been written.
            rearrangedWritten.add(rearrangedBatched);
            rearrangedBatched = {};
        }
        rearrangedBatched.add(rearranged);
        ++batched;
    }

    // A category that names one of the book's dish types gives the recipe
    // that type, so that the weekly menu finds it; any other is "Imported".
    std::string dishType(bool dos)
    {
        if (categories.empty() || dishTypes.empty())
            return std::string(kImportedDishType);
        if (dos)
            Dos437ToWindows1252(categories.data(), categories.size());
        std::string type = DishTypeNamed(categories, dishTypes);
        return type.empty() ? std::string(kImportedDishType) : type;
    }

    void stop(MealMasterEnd why, std::string message = {})
    {
        dropRecord();
        done = true;
        end = why;
        failure = std::move(message);
    }

    // One line of the file. Returns true when the same line must be looked
    // at again, because it ended one recipe and may begin the next.
    bool take(std::string_view line)
    {
        high = high || lines.lineHigh();
        // Headers, closing lines and hyphen rules all begin with "-" or "M":
        // any other line is plain text, told at a glance.
        const std::string_view t = Trim(line, Blanks::Space);
        char lead = t.empty() ? 0 : t[0];
        if (lead == '\t')
            lead = Lead(t);
        const bool marker = lead == '-' || lead == 'M';
        std::string_view text;
        switch (phase) {
        case Phase::Seek:
            if (marker && IsHeader(line))
                mmmmm = IsMmmmmHeader(line);
            else if (TextAfter(line, "Title:", text))
                start(text);
            return false;
        case Phase::Heading:
        case Phase::AfterYield:
            // The heading ends at the next recipe at the latest, so a
            // recipe without a yield line never takes another's.
            if ((marker && IsHeader(line)) || TextAfter(line, "Title:", text)) {
                complete();
                return true;
            }
            if (marker && isEnd(line, lead)) {
                complete();
                return false;
            }
            if (phase == Phase::Heading && YieldText(line, text)) {
                servings = MealMasterServings(text);
                phase = Phase::AfterYield;
                return false;
            }
            if (t.empty()) {
                // The blank line under the heading is dropped.
                if (phase == Phase::AfterYield) {
                    beginRecord();
                    phase = Phase::Ingredients;
                }
                return false;
            }
            if (IsLabelLine(t)) {
                if (StartsWith(t, "Categories:"))
                    categories.assign(Trim(t.substr(11), Blanks::Space));
                return false;
            }
            // An ingredient right under the heading: with no yield line, or
            // no blank line after it, the ingredients have begun.
            beginRecord();
            phase = Phase::Ingredients;
            return true;
        case Phase::Ingredients: {
            if (marker && IsHeader(line)) {
                complete();
                return true;
            }
            if (marker && isEnd(line, lead)) {
                complete();
                return false;
            }
            if (!t.empty()) {
                // Most lines hold one ingredient and nothing else: told at a glance.
                if (lead != '-' && lead != 'M' && line.size() <= kSecondColumnText
                    && !(lines.tabsSeen() && HasTab(line))) {
                    addLine(t);
                    continuable = true;
                } else {
                    addIngredientLine(line, t, lead);
                }
                return false;
            }
            endGroup();
            return false;
        }
        case Phase::AfterBlank: {
            if (marker && (IsHeader(line) || isEnd(line, lead))) {
                pendingToMethod();
                return true;
            }
            // Blank lines, headings and rules of hyphens between two groups.
            std::string_view name;
            const bool heading = marker && HeadingName(t, name);
            if (t.empty() || heading || (lead == '-' && IsHyphenRule(t))) {
                pending.append(t);
                pending.push_back('\n');
                pendingHeading = heading;
                return false;
            }
            if (pendingHeading && InIngredientColumns(Widened(line, widened)))
                pendingToIngredients();
            else
                pendingToMethod();
            return true;
        }
        case Phase::Section: {
            // A further group: its lines keep to the ingredient fields, and
            // the first that does not begins the method.
            if (marker && IsHeader(line)) {
                complete();
                return true;
            }
            if (marker && isEnd(line, lead)) {
                complete();
                return false;
            }
            std::string_view name;
            if (t.empty()) {
                endGroup();
            } else if (marker && HeadingName(t, name)) {
                endGroup();
                return true;
            } else if (InIngredientColumns(Widened(line, widened))) {
                addIngredientLine(line, t, lead);
            } else {
                pendingToMethod();
                return true;
            }
            return false;
        }
        case Phase::Directions: {
            if (marker && isEnd(line, lead)) {
                keepHeld();
                complete();
                return false;
            }
            if (marker && IsHeader(line)) {
                complete();  // drops a closing rule of hyphens
                return true;
            }
            direction(t, lead);
            return false;
        }
        }
        return false;
    }

    // The end of the file.
    void atEnd()
    {
        if (phase == Phase::Directions && !held.empty())
            complete();  // closed by a rule of hyphens
        else if (phase != Phase::Seek)
            return stop(MealMasterEnd::CutOff);
        stop(MealMasterEnd::Complete);
    }

    std::size_t recipeBytes() const
    {
        return (inRecord ? batch.size() - recordStart : 0) + held.size() + column.size() + pending.size();
    }
    std::size_t wholeBytes() const { return inRecord ? recordStart : batch.size(); }

    // Appends the whole records of the batch; the record being read stays.
    // Each batch is one journaled append, on disk before the next begins, so
    // a kill loses at most the batch under way and never leaves half of it.
    void flush()
    {
        if (end == MealMasterEnd::WriteFailed)
            return;
        const std::size_t whole = wholeBytes();
        if (whole > 0) {
            auto appended = AppendRecords(folder, destination, piece(0, whole));
            if (!appended)
                return writeFailed(appended.error().message);
            written += batched;
            batched = 0;
            batch.erase(0, whole);
            if (inRecord) {
                recordStart -= whole;
                nameAt -= whole;
                ingredientsAt -= whole;
                methodTagAt -= whole;
                methodAt -= whole;
            }
        }
    }

    void writeFailed(std::string message)
    {
        batch.clear();
        batched = 0;
        inRecord = false;
        stop(MealMasterEnd::WriteFailed, std::move(message));
    }

    MealMasterProgress progress() const
    {
        return MealMasterProgress{written + batched, lines.bytesRead(), lines.bytesTotal(), done};
    }
};

MealMasterImport::MealMasterImport(fs::path folder, std::string destinationFile) : m_state(std::make_unique<State>())
{
    m_state->folder = std::move(folder);
    m_state->destinationFile = std::move(destinationFile);
    m_state->destination = FileIn(m_state->folder, m_state->destinationFile);
}

MealMasterImport::~MealMasterImport() = default;

Result<void> MealMasterImport::open(const fs::path& mealMasterFile)
{
    State& s = *m_state;
    if (s.opened)
        return Refused("This import has already begun.");
    std::error_code ec;
    const auto status = fs::status(s.destination, ec);
    if (!fs::exists(status)) {
        return FileError("The cookbook file " + Quoted(s.destinationFile)
                         + " is missing, so nothing can be imported into it.");
    }
    if (fs::is_directory(status))
        return FileError(Quoted(s.destinationFile) + " is a folder, not a cookbook file.");
    const int fd = ::open(s.destination.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        return FileError("The cookbook file " + Quoted(s.destinationFile) + " cannot be written ("
                         + std::strerror(errno) + "), so nothing was imported.");
    }
    ::close(fd);
    auto known = KnownRecords::Of(s.folder, s.destinationFile);
    if (!known)
        return known.error();
    s.known = std::move(*known);
    if (auto ok = s.lines.open(mealMasterFile); !ok)
        return ok;
    // Without the dish types every recipe is "Imported", as ever.
    if (auto types = ReadDishTypes(s.folder))
        s.dishTypes = std::move(*types);
    // Room for a full batch, or for what a small file can turn into: records
    // come out at most about twice the size of the text they were made from.
    s.batch.reserve(
        static_cast<std::size_t>(std::min<std::uint64_t>(kBatch + kBatch / 4, 2 * s.lines.bytesTotal() + kMinRead)));
    // A header line must open the file. Blank lines and a few lines of
    // other text before it are passed over: archives often begin so.
    std::size_t before = 0;
    for (;;) {
        std::string_view line;
        const auto got = s.lines.next(line);
        if (got == ChunkedLines::Got::Failed) {
            s.lines.close();
            return FileError(s.lines.failure());
        }
        if (got == ChunkedLines::Got::End)
            break;
        if (IsHeader(line)) {
            s.mmmmm = IsMmmmmHeader(line);
            s.opened = true;
            return {};
        }
        std::string_view title;
        if (TextAfter(line, "Title:", title))
            break;  // a recipe without a header: not Meal-Master
        before += line.size() + 1;
        if (before > kHeaderWithin)
            break;
    }
    s.lines.close();
    return Refused(std::string(kNotMealMaster));
}

MealMasterProgress MealMasterImport::step(std::size_t maxRecipes)
{
    State& s = *m_state;
    if (!s.opened || s.done)
        return s.progress();
    const std::size_t until = s.finished + maxRecipes;
    const std::uint64_t readUntil = s.lines.bytesRead() + kStepBytes;
    while (!s.done && s.finished < until && s.lines.bytesRead() < readUntil) {
        std::string_view line;
        const auto got = s.lines.next(line);
        if (got == ChunkedLines::Got::Failed) {
            s.stop(MealMasterEnd::Unreadable, s.lines.failure());
            break;
        }
        if (got == ChunkedLines::Got::End) {
            s.atEnd();
            break;
        }
        while (s.take(line)) { }
        if (s.recipeBytes() > kMaxRecipe) {
            s.stop(MealMasterEnd::Unreadable, "It holds a recipe of more than "
                                                  + std::to_string(kMaxRecipe / (1024 * 1024))
                                                  + " MB, which cannot be a recipe.");
            break;
        }
        if (s.wholeBytes() >= kBatch)
            s.flush();
    }
    if (s.done)
        s.flush();
    return s.progress();
}

MealMasterProgress MealMasterImport::progress() const
{
    return m_state->progress();
}

void MealMasterImport::cancel()
{
    State& s = *m_state;
    if (!s.done)
        s.stop(MealMasterEnd::Cancelled);
}

MealMasterReport MealMasterImport::finish()
{
    State& s = *m_state;
    cancel();
    s.flush();
    s.lines.close();
    MealMasterReport r;
    r.end = s.end;
    r.imported = s.written;
    r.replaced = s.replaced;
    r.leftOut = s.leftOut;
    r.skipped = s.skipped;
    State::Rearranged rearranged = s.rearrangedWritten;
    if (s.end != MealMasterEnd::WriteFailed)
        rearranged.add(s.rearrangedBatched);
    r.splitLines = rearranged.split;
    r.joinedLines = rearranged.joined;
    r.title = r.stoppedShort() ? "Error" : "Ok";
    r.message = std::to_string(s.written) + " recipes imported.";
    if (r.splitLines > 0 || r.joinedLines > 0) {
        r.message += " Ingredients rearranged:";
        if (r.splitLines > 0)
            r.message += " " + Counted(r.splitLines, "two-column line", "two-column lines") + " split in two";
        if (r.splitLines > 0 && r.joinedLines > 0)
            r.message += ",";
        if (r.joinedLines > 0) {
            r.message += " " + Counted(r.joinedLines, "continuation line", "continuation lines")
                         + " joined to the ingredient before";
        }
        r.message += ".";
    }
    if (s.replaced > 0) {
        r.message += " " + Counted(s.replaced, "character", "characters") + " that a cookbook cannot hold "
                     + (s.replaced == 1 ? "was" : "were") + " replaced by the closest letter.";
    }
    if (s.leftOut > 0) {
        r.message += " " + Counted(s.leftOut, "recipe was", "recipes were") + " left out because a line of "
                     + (s.leftOut == 1 ? "it" : "them")
                     + " reads like a cookbook tag ([NAMN], [G\xC3\x96RA] or [TYP]).";
    }
    r.message += SkippedSentence(s.skipped);
    switch (s.end) {
    case MealMasterEnd::Complete: break;
    case MealMasterEnd::Cancelled:
        r.message += " The import was cancelled; the rest of the file was not imported.";
        break;
    case MealMasterEnd::CutOff:
        r.stopped = "The file ends inside a recipe, so the rest of it could not be read.";
        break;
    case MealMasterEnd::Unreadable: r.stopped = "The rest of the file could not be read. " + s.failure; break;
    case MealMasterEnd::WriteFailed: r.stopped = s.failure + " The import stopped there."; break;
    }
    if (!r.stopped.empty())
        r.message += " " + r.stopped;
    return r;
}

Result<MealMasterReport> ImportMealMaster(const fs::path& folder, std::string_view destinationFile,
                                          const fs::path& mealMasterFile)
{
    MealMasterImport job(folder, std::string(destinationFile));
    if (auto ok = job.open(mealMasterFile); !ok)
        return ok.error();
    while (!job.step(1000).done) { }
    return job.finish();
}

}  // namespace pottiva
