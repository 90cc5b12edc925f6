#include "find/fridge.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "data/codec.h"
#include "data/folderlock.h"
#include "data/recipebook.h"
#include "find/findfiles.h"
#include "kitchen/newingredients.h"

namespace pottiva {

namespace {

void AppendLine(std::string& out, std::string_view line)
{
    out.append(line);
    out.append(kCrLf);
}

// The work file's lines, each handed to `out` with its CR LF.
template <class Out>
void WriteFridgeWork(std::string_view cookbook, Out&& out)
{
    LineCursor cur(cookbook);
    const auto line = [&out](std::string_view l) {
        out(l);
        out(kCrLf);
    };
    // A "[NAMN]" met inside a record that lacks its closing tags starts the
    // next record, as it does for every reader that walks from tag to tag.
    bool atTag = false;
    for (;;) {
        if (!atTag) {
            while (!cur.atEnd() && cur.next() != tag::kName) { }
            if (cur.atEnd())
                break;  // no record, or only the trailing name tag
        }
        atTag = false;
        if (cur.atEnd())
            break;
        line(tag::kName);
        line(cur.next());
        line(tag::kIngredients);
        bool ingredients = false;
        while (!cur.atEnd()) {
            const std::string_view l = cur.next();
            if (l == tag::kIngredients) {
                ingredients = true;
                break;
            }
            if (l == tag::kName) {
                atTag = true;
                break;
            }
        }
        while (ingredients && !cur.atEnd()) {
            const std::string_view l = cur.next();
            if (l == tag::kMethod)
                break;
            if (l == tag::kName) {
                atTag = true;
                break;
            }
            line(l);
        }
    }
}

}  // namespace

std::string_view FridgeWord(std::string_view line)
{
    const std::size_t space = line.rfind(' ');
    if (space == std::string_view::npos)
        return {};
    return line.substr(space + 1);
}

std::size_t CountNameTags(std::string_view cookbook)
{
    std::size_t count = 0;
    LineCursor cur(cookbook);
    while (!cur.atEnd()) {
        if (cur.next() != tag::kName)
            continue;
        ++count;
        if (!cur.atEnd())
            cur.next();
    }
    return count;
}

std::string FridgeWorkBytes(std::string_view cookbook)
{
    std::string out;
    out.reserve(cookbook.size() / 2);
    WriteFridgeWork(cookbook, [&out](std::string_view bytes) { out.append(bytes); });
    return out;
}

FridgeRecognizer::FridgeRecognizer(const std::vector<std::string>& vocabulary, const std::vector<std::string>& atHome)
{
    const std::unordered_set<std::string_view> home(atHome.begin(), atHome.end());
    m_first.reserve(vocabulary.size());
    for (const std::string& entry : vocabulary) {
        // emplace keeps the entry that came first.
        m_first.emplace(LowerCp1252(entry), home.count(entry) != 0);
    }
}

FridgeRecognizer::Line FridgeRecognizer::classify(std::string_view line) const
{
    m_word = LowerCp1252(FridgeWord(line));
    auto it = m_first.find(std::string_view(m_word));
    if (it == m_first.end()) {
        // Imported lines name their ingredient before a remark ("1 cup Milk,
        // warm"), so a line whose last word is no entry is read once more by
        // its ingredient name, whole and by its last word. A line the last
        // word recognises is never read otherwise.
        const IngredientReading read = ReadIngredient(line);
        if (read.name.empty())
            return Line::Unrecognised;
        it = m_first.find(std::string_view(read.name));
        if (it == m_first.end())
            it = m_first.find(std::string_view(read.word));
        if (it == m_first.end())
            return Line::Unrecognised;
    }
    return it->second ? Line::AtHome : Line::Missing;
}

FridgeScan::FridgeScan(std::string workBytes, const std::vector<std::string>& vocabulary,
                       const std::vector<std::string>& atHome, std::size_t recipeCount)
    : FridgeScan(MappedFile::holding(std::move(workBytes)), vocabulary, atHome, recipeCount)
{ }

FridgeScan::FridgeScan(MappedFile work, const std::vector<std::string>& vocabulary,
                       const std::vector<std::string>& atHome, std::size_t recipeCount)
    : m_work(std::move(work)), m_recognizer(vocabulary, atHome), m_recipeCount(recipeCount)
{
    // The scan starts just after the first "[NAMN]".
    LineCursor cur(m_work.bytes());
    while (!cur.atEnd() && cur.next() != tag::kName) { }
    m_pos = cur.position();
    m_finished = cur.atEnd();
}

bool FridgeScan::step(std::size_t records)
{
    for (; records > 0 && !m_finished; --records) {
        LineCursor cur(m_work.bytes(), m_pos);
        if (cur.atEnd() || m_record > m_recipeCount) {
            m_finished = true;
            break;
        }
        ++m_record;
        const std::string_view name = cur.next();
        while (!cur.atEnd() && cur.next() != tag::kIngredients) { }
        // Every recognised line must be at home, and at least one recognised.
        bool recognised = false;
        bool allAtHome = true;
        while (!cur.atEnd()) {
            const std::string_view line = cur.next();
            if (line == tag::kName)
                break;
            switch (m_recognizer.classify(line)) {
            case FridgeRecognizer::Line::Unrecognised: break;
            case FridgeRecognizer::Line::AtHome: recognised = true; break;
            case FridgeRecognizer::Line::Missing:
                recognised = true;
                allAtHome = false;
                break;
            }
        }
        m_pos = cur.position();
        const std::size_t occurrence = m_seen[std::string(name)]++;
        if (recognised && allAtHome) {
            m_hits.emplace_back(name);
            m_occurrences.push_back(occurrence);
        }
    }
    return !m_finished;
}

int FridgeScan::percent() const
{
    // An empty cookbook still begins one record; it has no share to show.
    if (m_recipeCount == 0 || m_record == 0)
        return 0;
    return static_cast<int>(std::min<std::size_t>(100, 100 * (m_record - 1) / m_recipeCount));
}

std::vector<std::string> FridgeHits(std::string_view cookbook, const std::vector<std::string>& vocabulary,
                                    const std::vector<std::string>& atHome, std::size_t recipeCount)
{
    FridgeScan scan(FridgeWorkBytes(cookbook), vocabulary, atHome, recipeCount);
    scan.step(std::numeric_limits<std::size_t>::max());
    return scan.hits();
}

Result<FridgeScan> StartFridgeSearch(const fs::path& folder, std::string_view file,
                                     const std::vector<std::string>& vocabulary, const std::vector<std::string>& atHome,
                                     std::size_t recipeCount)
{
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    auto book = OpenCookbookToSearch(folder, file);
    if (!book)
        return book.error();
    // Written as it is made: the ingredient lines of a large cookbook are
    // never held in memory besides the mapped files.
    const fs::path target = FileIn(folder, kFridgeWorkFile);
    fs::path scratch = target;
    scratch += ".new";
    auto work = ReplacementFile::create(target, scratch);
    if (!work)
        return work.error();
    WriteFridgeWork(book->bytes(), [&work](std::string_view bytes) { work->write(bytes); });
    if (auto written = work->commit(); !written)
        return written.error();
    // The scan reads the copy just written, byte for byte what the file holds.
    auto written = MappedFile::open(target);
    if (!written)
        return written.error();
    return FridgeScan(std::move(*written), vocabulary, atHome, recipeCount);
}

void RemoveFridgeWorkFile(const fs::path& folder)
{
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return;
    std::error_code ec;
    fs::remove(FileIn(folder, kFridgeWorkFile), ec);
}

Result<std::size_t> CountRecipesToSearch(const fs::path& folder, std::string_view file)
{
    auto book = OpenCookbookToSearch(folder, file);
    if (!book)
        return book.error();
    return CountNameTags(book->bytes());
}

std::string FridgeFileBytes(const std::vector<std::string>& ticked)
{
    std::string out;
    for (const std::string& entry : ticked)
        AppendLine(out, LowerCp1252(entry));
    return out;
}

Result<void> WriteFridgeFile(const fs::path& folder, const fs::path& file, const std::vector<std::string>& ticked)
{
    // The file may well lie in the program folder, beside the files the
    // lock guards.
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    fs::path scratch = file;
    scratch += ".new";
    return WriteFileAtomic(file, FridgeFileBytes(ticked), scratch);
}

Result<std::vector<std::string>> ReadFridgeFile(const fs::path& file)
{
    auto bytes = ReadFileBytes(file, kMaxSmallFileBytes);
    if (!bytes)
        return bytes.error();
    std::vector<std::string> lines = SplitLines(*bytes);
    for (std::string& line : lines)
        line = LowerCp1252(line);
    return lines;
}

std::vector<bool> FridgeTicks(const std::vector<std::string>& vocabulary, const std::vector<std::string>& lines)
{
    const std::unordered_set<std::string> wanted(lines.begin(), lines.end());
    std::vector<bool> ticks;
    ticks.reserve(vocabulary.size());
    for (const std::string& entry : vocabulary)
        ticks.push_back(wanted.count(LowerCp1252(entry)) != 0);
    return ticks;
}

}  // namespace pottiva
