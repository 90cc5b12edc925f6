/*
 * Reads and edits cookbook files, where each record is a "[NAMN]" line followed by its name line
 * and its tagged lines. The functions in `book` work on bytes in memory: FindNameTag and
 * ForEachRecord find the records, and the others read, locate, cut or rebuild them. The file
 * functions map the book with ReadBook and then call them. Deletes and replacements go through
 * RewriteLocked with the shared scratch name. Appends go through AppendRecords under the folder
 * lock and are journaled. Offsets from Index stay usable only while the file still matches the
 * FileStamp that ReadRecipeAt checks.
 */
#include "data/recipebook.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "data/appendjournal.h"
#include "data/codec.h"
#include "data/folderlock.h"

namespace pottiva {

namespace {

// One scratch name for every cookbook: the folder lock keeps two rewrites
// from ever writing it at once.
constexpr std::string_view kBookScratch = "recept.tmp";

// The offset of the first "[NAMN]" line that starts at or after `from`.
std::size_t FindNameTag(std::string_view bytes, std::size_t from)
{
    // Every tag line starts with "[", a few to a record: looking for that
    // one byte and checking the line there runs at the speed of memchr,
    // several times faster than a search for the whole tag.
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    // Each '[' that does not start a whole tag line moves the search on by one byte, so a tag
    // inside a line or after one is still found.
    while (from < size) {
        const void* hit = std::memchr(data + from, '[', size - from);
        if (hit == nullptr)
            return std::string_view::npos;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        const std::size_t after = at + tag::kName.size();
        // A tag counts only at the start of a line and only when the line ends right after it with
        // LF, CR LF or the end of the bytes. For example "a[NAMN]" and "[NAMN]x" are passed over,
        // and so is a final "[NAMN]\r" with no LF.
        if ((at == 0 || data[at - 1] == '\n') && after <= size
            && std::memcmp(data + at, tag::kName.data(), tag::kName.size()) == 0) {
            const bool endsLine = after == size || data[after] == '\n'
                                  || (data[after] == '\r' && after + 1 < size && data[after + 1] == '\n');
            if (endsLine)
                return at;
        }
        from = at + 1;
    }
    return std::string_view::npos;
}

// Offset just past the LF of the line starting at `lineStart`, or the size when that line is the
// last one and lacks an LF; `lineStart` must not exceed the size.
std::size_t AfterLine(std::string_view bytes, std::size_t lineStart)
{
    const void* hit = std::memchr(bytes.data() + lineStart, '\n', bytes.size() - lineStart);
    return hit == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data()) + 1;
}

// Walks the records: calls `visit(tagOffset, nameOffset, nameLine)` for every
// "[NAMN]" line that has a line after it, until `visit` returns false. The
// name line is consumed, so a name that reads "[NAMN]" is a name, not a tag.
template <class Visit>
void ForEachRecord(std::string_view bytes, Visit visit)
{
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = FindNameTag(bytes, pos);
        if (at == std::string_view::npos)
            return;
        const std::size_t nameStart = AfterLine(bytes, at);
        // A tag line with nothing after it is the book's trailing tag, not a record, so the walk
        // stops without visiting it.
        if (nameStart >= bytes.size())
            return;  // the trailing name tag
        LineCursor cur(bytes, nameStart);
        const std::string_view name = cur.next();
        if (!visit(at, nameStart, name))
            return;
        // Resuming after the name line is what keeps a name reading "[NAMN]" from being taken as
        // the next tag.
        pos = cur.position();
    }
}

// With `missingIsEmpty`, a book that does not exist reads as an empty mapping with no records;
// otherwise opening it reports the failure.
Result<MappedFile> ReadBook(const fs::path& folder, std::string_view file, bool missingIsEmpty)
{
    const fs::path path = FileIn(folder, file);
    std::error_code ec;
    if (missingIsEmpty && !fs::exists(path, ec))
        return MappedFile();
    return MappedFile::open(path);
}

Error NoSuchRecipe(std::string_view name, std::string_view file)
{
    return NotFound("There is no recipe " + Quoted(name) + " in " + Quoted(file) + ".");
}

}  // namespace

namespace book {

std::vector<std::string> Names(std::string_view bytes)
{
    std::vector<std::string> names;
    ForEachRecord(bytes, [&](std::size_t, std::size_t, std::string_view name) {
        names.emplace_back(name);
        return true;
    });
    return names;
}

// The offsets are those of the name lines, which ReadRecipeAt takes back later.
NameIndex Index(std::string_view bytes)
{
    NameIndex index;
    ForEachRecord(bytes, [&](std::size_t, std::size_t nameAt, std::string_view name) {
        index.names.emplace_back(name);
        index.nameOffsets.push_back(nameAt);
        return true;
    });
    return index;
}

// Counts `occurrence` down on each matching name. With occurrence 1 the first match is skipped and
// the second is returned.
std::optional<RecipePosition> Find(std::string_view bytes, std::string_view name, std::size_t occurrence)
{
    std::optional<RecipePosition> found;
    ForEachRecord(bytes, [&](std::size_t tagAt, std::size_t nameAt, std::string_view line) {
        if (line != name)
            return true;
        if (occurrence > 0) {
            --occurrence;
            return true;
        }
        found = RecipePosition{tagAt, nameAt};
        return false;
    });
    return found;
}

// Reads by position from the name line: name, one skipped line, servings, one skipped line, time,
// one skipped line, then ingredients up to the method tag and method lines up to the type tag. The
// skipped lines are not checked against their tags, and lines that run out give empty values.
// Without a type tag, the method takes every remaining line of `bytes`, including later records.
Recipe ReadAt(std::string_view bytes, std::size_t nameOffset)
{
    Recipe r;
    LineCursor cur(bytes, nameOffset);
    auto take = [&]() -> std::string { return cur.atEnd() ? std::string() : std::string(cur.next()); };
    auto skip = [&]() {
        if (!cur.atEnd())
            cur.next();
    };
    r.name = take();
    skip();
    r.servings = take();
    skip();
    r.time = take();
    skip();
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        if (line == tag::kMethod)
            break;
        r.ingredients.emplace_back(line);
    }
    bool typed = false;
    while (!cur.atEnd()) {
        const std::string_view line = cur.next();
        if (line == tag::kType) {
            typed = true;
            break;
        }
        r.method.emplace_back(line);
    }
    if (typed)
        r.type = take();
    return r;
}

// Drops one final LF, and a CR before it, then returns the line before that point.
// "a\r\n[NAMN]\r\n" gives "[NAMN]", "\n" gives an empty line, and empty bytes give nullopt.
std::optional<std::string> LastLine(std::string_view bytes)
{
    if (bytes.empty())
        return std::nullopt;
    std::size_t end = bytes.size();
    if (bytes[end - 1] == '\n') {
        --end;
        if (end > 0 && bytes[end - 1] == '\r')
            --end;
    }
    const std::size_t lf = end == 0 ? std::string_view::npos : bytes.rfind('\n', end - 1);
    const std::size_t start = lf == std::string_view::npos ? 0 : lf + 1;
    return std::string(bytes.substr(start, end - start));
}

// Writes from the name line on; the caller adds the "[NAMN]" line that starts the record.
std::string RecordBodyBytes(const Recipe& recipe)
{
    std::string out;
    auto line = [&](std::string_view l) {
        out.append(l);
        out.append(kCrLf);
    };
    line(recipe.name);
    line(tag::kServings);
    line(recipe.servings);
    line(tag::kTime);
    line(recipe.time);
    line(tag::kIngredients);
    for (const auto& l : recipe.ingredients)
        line(l);
    line(tag::kMethod);
    for (const auto& l : recipe.method)
        line(l);
    line(tag::kType);
    line(recipe.type);
    return out;
}

Join JoinAfter(std::string_view tail)
{
    Join join;
    // A file whose last line lacks its line end would otherwise have the new
    // record glued onto that line.
    join.lineEndFirst = !tail.empty() && tail.back() != '\n';
    // A tail whose last line is exactly the tag already starts the next record, so the appended
    // records must not bring their own. An empty tail has no last line and keeps ownStartTag true.
    join.ownStartTag = LastLine(tail) != std::optional<std::string>(std::string(tag::kName));
    return join;
}

std::optional<Ending> LastRecordEnding(std::string_view tail, bool whole)
{
    // A tail that starts inside the book cannot tell a "[NAMN]" tag from a
    // name that reads "[NAMN]", but after any other whole line the walk
    // stands between records.
    std::size_t from = 0;
    // In a partial tail, the possibly cut first line is skipped, then lines up to the first
    // non-tag line that has a line after it. If no such line exists, nullopt makes the caller read
    // a longer tail.
    if (!whole) {
        from = std::string_view::npos;
        LineCursor cur(tail);
        if (!cur.atEnd())
            cur.next();  // may have started mid-line
        while (!cur.atEnd()) {
            const bool nameTag = cur.next() == tag::kName;
            if (!nameTag && !cur.atEnd()) {
                from = cur.position();
                break;
            }
        }
        if (from == std::string_view::npos)
            return std::nullopt;
    }
    const std::string_view bytes = tail.substr(from);
    std::optional<RecipePosition> last;
    ForEachRecord(bytes, [&](std::size_t tagAt, std::size_t nameAt, std::string_view) {
        last = RecipePosition{tagAt, nameAt};
        return true;
    });
    Ending ending;
    if (!last)
        return whole ? std::optional<Ending>(ending) : std::nullopt;
    // The only name tag after the last visited record can be the trailing tag, because
    // ForEachRecord would have visited any record after it.
    const std::size_t next = FindNameTag(bytes, AfterLine(bytes, last->nameOffset));
    ending.beforeTrailingTag = next != std::string_view::npos;
    const std::vector<std::string> lines =
        SplitLines(bytes.substr(last->nameOffset, (ending.beforeTrailingTag ? next : bytes.size()) - last->nameOffset));
    ending.name = lines.front();
    // The lines by position and tag, as ReadAt takes them.
    const std::string_view header[] = {"", tag::kServings, "", tag::kTime, "", tag::kIngredients};
    std::vector<std::string_view> missing;
    for (std::size_t i = lines.size(); i < std::size(header); ++i)
        missing.push_back(header[i]);
    std::size_t at = std::size(header);
    // Searches from `at` on and moves `at` past the found tag, or past the end, so the type tag is
    // looked for only after the method tag.
    auto seek = [&](std::string_view t) {
        const auto it =
            std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(at, lines.size())), lines.end(), t);
        at = static_cast<std::size_t>(it - lines.begin()) + 1;
        return it != lines.end();
    };
    if (!seek(tag::kMethod))
        missing.push_back(tag::kMethod);
    if (!missing.empty() || !seek(tag::kType))
        missing.push_back(tag::kType);
    // No line after the type tag means the type value itself is missing, so an empty one ends the
    // record.
    if (!missing.empty() || at >= lines.size())
        missing.push_back("");
    for (const auto l : missing) {
        ending.missing.append(l);
        ending.missing.append(kCrLf);
    }
    return ending;
}

// Keeps everything before the name line, including this record's own tag line, and resumes after
// the next record's tag line. The old tag thus serves the next record. With no next record, the
// book is left ending in that tag as its trailing tag.
Pieces WithoutRecord(std::string_view bytes, const RecipePosition& pos)
{
    Pieces out;
    out.addCopiedLines(bytes.substr(0, pos.nameOffset));
    const std::size_t next = FindNameTag(bytes, AfterLine(bytes, pos.nameOffset));
    if (next != std::string_view::npos)
        out.addCopiedLines(bytes.substr(AfterLine(bytes, next)));
    return out;
}

// Keeps this record's tag, writes the new body, and copies the rest from the next tag line on.
Pieces WithReplaced(std::string_view bytes, const RecipePosition& pos, const Recipe& recipe)
{
    Pieces out;
    out.addCopiedLines(bytes.substr(0, pos.nameOffset));
    out.addOwned(RecordBodyBytes(recipe));
    const std::size_t next = FindNameTag(bytes, AfterLine(bytes, pos.nameOffset));
    if (next != std::string_view::npos)
        out.addCopiedLines(bytes.substr(next));
    return out;
}

std::string CopiedRecordBytes(std::string_view bytes, const RecipePosition& pos)
{
    const std::size_t next = FindNameTag(bytes, AfterLine(bytes, pos.nameOffset));
    const std::size_t end = next == std::string_view::npos ? bytes.size() : next;
    std::string out;
    out.append(tag::kName);
    out.append(kCrLf);
    AppendCopiedLines(out, bytes.substr(pos.nameOffset, end - pos.nameOffset));
    return out;
}

}  // namespace book

// Single values must not hold a line break or equal any tag. Block lines may not equal the name,
// method or type tags: ReadAt ends the ingredients at the method tag and the method at the type
// tag, and FindNameTag would start a record at a name tag. Other tags are harmless inside a block.
Result<void> CheckRecipe(const Recipe& recipe)
{
    struct Single {
        const std::string& value;
        const char* field;
    };
    const Single singles[] = {{recipe.name, "name"},
                              {recipe.servings, "servings"},
                              {recipe.time, "cooking time"},
                              {recipe.type, "dish type"}};
    for (const auto& s : singles) {
        if (s.value.find_first_of("\r\n") != std::string::npos)
            return Refused(std::string("The ") + s.field + " must fit on one line. Please remove the line break.");
        if (tag::IsTag(s.value))
            return Refused(std::string("The ") + s.field + " cannot be " + Quoted(s.value)
                           + ": the cookbook uses that line to mark its records. Please change it.");
    }
    struct Block {
        const std::vector<std::string>& lines;
        const char* field;
    };
    const Block blocks[] = {{recipe.ingredients, "ingredients"}, {recipe.method, "method"}};
    for (const auto& b : blocks) {
        for (const auto& l : b.lines) {
            if (tag::EndsBlock(l))
                return Refused(std::string("A line of the ") + b.field + " cannot read " + Quoted(l)
                               + ": the cookbook uses that line to mark its records. Please change that line.");
        }
    }
    return {};
}

Result<std::vector<std::string>> ReadRecipeNames(const fs::path& folder, std::string_view file)
{
    auto bytes = ReadBook(folder, file, true);
    if (!bytes)
        return bytes.error();
    return book::Names(bytes->bytes());
}

Result<NameIndex> ReadNameIndex(const fs::path& folder, std::string_view file)
{
    auto bytes = ReadBook(folder, file, true);
    if (!bytes)
        return bytes.error();
    return book::Index(bytes->bytes());
}

// The stamp is checked before and after mapping, together with the mapped size and the name at the
// offset. Any mismatch gives nullopt rather than an error, so the caller falls back to a lookup by
// name.
Result<std::optional<Recipe>> ReadRecipeAt(const fs::path& folder, std::string_view file, const FileStamp& stamp,
                                           std::size_t nameOffset, std::string_view name)
{
    const fs::path path = FileIn(folder, file);
    if (!stamp.exists || StampOf(path) != stamp)
        return std::optional<Recipe>();
    auto bytes = MappedFile::open(path);
    if (!bytes)
        return bytes.error();
    // Looked at again once mapped: a cookbook renamed over or written to
    // in between is not the one the offset was taken from.
    const std::string_view b = bytes->bytes();
    if (StampOf(path) != stamp || nameOffset >= b.size() || b.size() != stamp.size)
        return std::optional<Recipe>();
    if (LineCursor(b, nameOffset).next() != name)
        return std::optional<Recipe>();
    return std::optional<Recipe>(book::ReadAt(b, nameOffset));
}

Result<std::optional<RecipePosition>> FindRecipe(const fs::path& folder, std::string_view file, std::string_view name,
                                                 std::size_t occurrence)
{
    auto bytes = ReadBook(folder, file, true);
    if (!bytes)
        return bytes.error();
    return book::Find(bytes->bytes(), name, occurrence);
}

Result<Recipe> ReadRecipe(const fs::path& folder, std::string_view file, std::string_view name, std::size_t occurrence)
{
    auto bytes = ReadBook(folder, file, true);
    if (!bytes)
        return bytes.error();
    const auto pos = book::Find(bytes->bytes(), name, occurrence);
    if (!pos)
        return NoSuchRecipe(name, file);
    return book::ReadAt(bytes->bytes(), pos->nameOffset);
}

Result<void> AppendRecords(const fs::path& folder, const fs::path& bookPath, std::string_view records,
                           const AppendOptions& options)
{
    // Held across the look at the end and the write: another append in
    // between would be joined wrongly, and a rewrite renaming its copy over
    // the book would drop the records.
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    if (options.ifMissing) {
        std::error_code ec;
        if (!fs::exists(bookPath, ec))
            return NotFound(*options.ifMissing);
    }
    // Only the end of the file decides how the records start: its last
    // record, which is seldom long.
    std::optional<book::Ending> ending;
    std::string seen;
    bool cutAtCr = false;
    // The tail read grows from 64 KiB to 256 KiB to 1 MiB and so on until the ending is known. A
    // whole file that still gives nullopt is taken as needing nothing, which ends the loop.
    for (std::size_t want = 64 * 1024; !ending; want *= 4) {
        auto read = ReadFileTail(bookPath, want);
        if (!read)
            return read.error();
        seen = std::move(read->bytes);
        // A write cut between CR and LF leaves a line that lacks only its LF.
        cutAtCr = !seen.empty() && seen.back() == '\r';
        if (cutAtCr)
            seen += '\n';
        ending = options.lastRecordEnding ? options.lastRecordEnding(seen, read->whole)
                                          : book::LastRecordEnding(seen, read->whole);
        if (!ending && read->whole)
            ending = book::Ending{};
    }
    // The trailing tag after a torn record would become part of that record once its missing lines
    // were added, so nothing is written.
    if (!ending->missing.empty() && ending->beforeTrailingTag) {
        const std::string record(options.recordKind);
        return Refused("The " + std::string(options.fileKind) + " " + QuotedName(bookPath) + " ends with the " + record
                       + " " + Quoted(ending->name) + ", which is cut short; a " + record
                       + " added after it would run into it. Nothing was added. Please edit or delete that " + record
                       + " first.");
    }
    const book::Join join = book::JoinAfter(seen);
    // A last line "[NAMN]" that is the name of the record cut short lends no
    // start tag: after its missing lines the book ends with that record.
    if (!join.ownStartTag && ending->missing.empty()) {
        const std::string startTag = std::string(tag::kName) + std::string(kCrLf);
        if (records.starts_with(startTag))
            records.remove_prefix(startTag.size());
    }
    std::string out;
    // The LF added to `seen` exists only in memory, so the file gets it first. In that case `seen`
    // ends in LF and lineEndFirst is false.
    if (cutAtCr)
        out.append("\n");
    else if (join.lineEndFirst)
        out.append(kCrLf);
    out.append(ending->missing);
    out.append(records);
    return AppendJournaled(folder, bookPath, out);
}

Result<void> AppendRecipe(const fs::path& folder, std::string_view file, const Recipe& recipe)
{
    if (auto check = CheckRecipe(recipe); !check)
        return check;
    return AppendRecords(folder, FileIn(folder, file),
                         std::string(tag::kName) + std::string(kCrLf) + book::RecordBodyBytes(recipe));
}

// The capacity is a power of two, at least 16 and at least twice the count, so the mask works and
// probing always reaches an empty slot. Slots hold index plus one, so 0 means empty. Names {A, B,
// A} give {0, 0, 1}.
std::vector<std::size_t> NameOccurrences(const std::vector<std::string>& names)
{
    // Open addressing on the names' own storage: a cookbook of many thousand
    // names costs no allocation per name. A slot holds the last record of
    // its name seen so far, plus one.
    std::size_t capacity = 16;
    while (capacity < 2 * names.size())
        capacity *= 2;
    std::vector<std::size_t> slots(capacity, 0);
    std::vector<std::size_t> out(names.size(), 0);
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::size_t s = hash(names[i]) & (capacity - 1);
        while (slots[s] != 0 && names[slots[s] - 1] != names[i])
            s = (s + 1) & (capacity - 1);
        if (slots[s] != 0)
            out[i] = out[slots[s] - 1] + 1;
        slots[s] = i + 1;
    }
    return out;
}

// Reads with missingIsEmpty false, so deleting from a book that does not exist fails instead of
// writing an empty one.
Result<void> DeleteRecipe(const fs::path& folder, std::string_view file, std::string_view name, std::size_t occurrence)
{
    return RewriteLocked(
        folder, FileIn(folder, file), FileIn(folder, kBookScratch), [&] { return ReadBook(folder, file, false); },
        [&](const MappedFile& mapped) -> Result<Pieces> {
            const auto pos = book::Find(mapped.bytes(), name, occurrence);
            if (!pos)
                return NoSuchRecipe(name, file);
            return book::WithoutRecord(mapped.bytes(), *pos);
        });
}

Result<void> ReplaceRecipe(const fs::path& folder, std::string_view file, std::string_view oldName,
                           const Recipe& recipe, std::size_t occurrence)
{
    // Checked before the rewrite, so a refused recipe leaves the book unread and unchanged.
    if (auto check = CheckRecipe(recipe); !check)
        return check;
    return RewriteLocked(
        folder, FileIn(folder, file), FileIn(folder, kBookScratch), [&] { return ReadBook(folder, file, false); },
        [&](const MappedFile& mapped) -> Result<Pieces> {
            const auto pos = book::Find(mapped.bytes(), oldName, occurrence);
            if (!pos)
                return NoSuchRecipe(oldName, file);
            return book::WithReplaced(mapped.bytes(), *pos, recipe);
        });
}

Result<void> CopyRecipeLines(const fs::path& folder, const RecipeRef& ref, std::string_view targetFile)
{
    // The lock is held while the source book is read and the target written, so no rewrite renames
    // a new copy over the book in between.
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    auto bytes = ReadBook(folder, ref.book, false);
    if (!bytes)
        return bytes.error();
    const auto pos = book::Find(bytes->bytes(), ref.name, ref.occurrence);
    if (!pos)
        return NoSuchRecipe(ref.name, ref.book);
    const std::string out = book::CopiedRecordBytes(bytes->bytes(), *pos);
    const fs::path target = FileIn(folder, targetFile);
    fs::path scratch = target;
    scratch += ".part";
    return WriteFileAtomic(target, out, scratch);
}

}  // namespace pottiva
