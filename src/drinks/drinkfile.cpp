/*
 * Reads, checks and rewrites the drink file, a series of records each opened by a "[NAMN]" line,
 * followed by the name, the ingredient lines, "[GÖRA]" with the mixing lines, and "[GLAS]" with
 * one glass line. drinks::Records is the only parser: it walks the bytes with LineCursor and notes
 * byte offsets for each record (its tag, its name line, its end) and which tags it held. Listing,
 * finding, deleting, editing and judging the last record all work from those offsets. Deletes and
 * edits build Pieces from untouched stretches of the old bytes plus new body bytes and hand them
 * to RewriteLocked with a scratch file, while appends go through AppendRecords. Content checks
 * refuse line breaks and tag lines in anything written anew, so the parser reads back the same
 * record.
 */
#include "drinks/drinkfile.h"

#include "data/appendjournal.h"
#include "data/codec.h"
#include "data/folderlock.h"

namespace pottiva {

namespace {

// A field equal to one of these lines would be read back as a record boundary, so the checks below
// refuse it.
bool IsTagLine(std::string_view line)
{
    return line == drinktag::kName || line == drinktag::kMethod || line == drinktag::kGlass;
}

// A NotFound error lets callers tell a vanished drink from other failures; the drinks window
// refills its list on it.
Error NoSuchDrink(std::string_view name)
{
    return NotFound("The drink " + Quoted(name) + " is no longer in the drink file \"" + std::string(kDrinkFile)
                    + "\".");
}

Result<std::string> ReadDrinkFile(const fs::path& folder)
{
    const fs::path path = FileIn(folder, kDrinkFile);
    std::error_code ec;
    // The error_code form does not throw: when existence cannot be determined, ec is set and the
    // read goes ahead, so ReadFileBytes reports the real reason.
    if (!fs::exists(path, ec) && !ec) {
        return FileError("The drink file \"" + std::string(kDrinkFile)
                         + "\" is missing from the program folder. Please copy it back from a backup or "
                           "reinstall the program's files.");
    }
    return ReadFileBytes(path);
}

void AppendLine(std::string& out, std::string_view line)
{
    out.append(line);
    out.append(kCrLf);
}

// The record from its ingredients on, every line with CR LF.
std::string BodyBytes(const Drink& drink)
{
    std::string out;
    for (const auto& l : drink.ingredients)
        AppendLine(out, l);
    AppendLine(out, drinktag::kMethod);
    for (const auto& l : drink.method)
        AppendLine(out, l);
    AppendLine(out, drinktag::kGlass);
    AppendLine(out, drink.glass);
    return out;
}

// The offset just past the line that starts at `lineStart`, line end included: in
// "[NAMN]\r\nX\r\n", line start 0 gives 8.
std::size_t AfterLine(std::string_view bytes, std::size_t lineStart)
{
    LineCursor cur(bytes, lineStart);
    cur.next();
    return cur.position();
}

}  // namespace

namespace drinks {

std::vector<DrinkRecord> Records(std::string_view bytes)
{
    std::vector<DrinkRecord> records;
    LineCursor cur(bytes);
    // Lines before the first "[NAMN]" belong to no record.
    std::optional<std::size_t> tagAt;
    while (!cur.atEnd()) {
        const std::size_t at = cur.position();
        if (cur.next() == drinktag::kName) {
            tagAt = at;
            break;
        }
    }
    // Each pass builds one record and stops when the previous pass found no further tag.
    while (tagAt) {
        if (cur.atEnd())
            break;  // a lone "[NAMN]" at the end starts no record
        DrinkRecord r;
        r.tagOffset = *tagAt;
        r.nameOffset = cur.position();
        // The line after the tag is always taken as the name, whatever it reads.
        r.drink.name = std::string(cur.next());
        tagAt.reset();
        // The part decides what a line is: ingredients until a tag moves the record on, and only
        // the first line after "[GLAS]" is its glass.
        enum class Part { Ingredients, Method, Glass, After } part = Part::Ingredients;
        while (!cur.atEnd()) {
            const std::size_t at = cur.position();
            const std::string_view line = cur.next();
            if (line == drinktag::kName) {
                tagAt = at;
                break;
            }
            switch (part) {
            case Part::Ingredients:
                // "[GLAS]" can never be an ingredient: a record that lacks
                // its "[GÖRA]" keeps its glass.
                if (line == drinktag::kMethod) {
                    r.hasMethodTag = true;
                    part = Part::Method;
                } else if (line == drinktag::kGlass) {
                    r.hasGlassTag = true;
                    part = Part::Glass;
                } else {
                    r.drink.ingredients.emplace_back(line);
                }
                break;
            case Part::Method:
                if (line == drinktag::kGlass) {
                    r.hasGlassTag = true;
                    part = Part::Glass;
                } else {
                    r.drink.method.emplace_back(line);
                }
                break;
            case Part::Glass:
                // Later lines up to the next "[NAMN]" fall into After and are ignored.
                r.drink.glass = std::string(line);
                r.hasGlassLine = true;
                part = Part::After;
                break;
            case Part::After: break;  // nothing belongs here; a rewrite of the record drops it
            }
        }
        // A record's bytes run from tagOffset up to the next "[NAMN]" line or the end of the file.
        r.end = tagAt ? *tagAt : bytes.size();
        records.push_back(std::move(r));
    }
    return records;
}

DrinkList List(std::string_view bytes, const GlassFilter& filter)
{
    DrinkList list;
    const auto records = Records(bytes);
    for (const auto& r : records) {
        // Names keep file order here; the window sorts them for display.
        if (filter.lists(r.drink.glass))
            list.names.push_back(r.drink.name);
    }
    // The end of the last record is a "[NAMN]" line only when that tag is
    // the file's last line.
    if (records.empty()) {
        // With no record, selectFirst is true only when the last line is a lone tag, as in
        // "[NAMN]\r\n".
        LineCursor cur(bytes);
        std::string_view last;
        bool any = false;
        while (!cur.atEnd()) {
            last = cur.next();
            any = true;
        }
        list.selectFirst = any && last == drinktag::kName;
    } else {
        // The last record ends before the file's end only when Records stopped at a lone trailing
        // "[NAMN]".
        list.selectFirst = records.back().end < bytes.size();
    }
    return list;
}

std::optional<DrinkRecord> Find(std::string_view bytes, std::string_view name)
{
    // With duplicate names the first record wins.
    for (auto& r : Records(bytes)) {
        if (r.drink.name == name)
            return std::move(r);
    }
    return std::nullopt;
}

Pieces WithoutRecord(std::string_view bytes, const DrinkRecord& record)
{
    // The record's own "[NAMN]" stays and marks the record that followed,
    // whose tag goes instead; after the last record it stays alone.
    Pieces out;
    // Keeps everything up to the record's name line, tag included. Deleting A from "[NAMN] A ...
    // [NAMN] B ..." leaves "[NAMN]" then "B ...".
    out.addCopiedLines(bytes.substr(0, record.nameOffset));
    if (record.end < bytes.size())
        out.addCopiedLines(bytes.substr(AfterLine(bytes, record.end)));
    return out;
}

Pieces WithEdited(std::string_view bytes, const DrinkRecord& record, const Drink& drink)
{
    Pieces out;
    // The tag and name lines are copied as they stand, then the new body, then everything from the
    // next tag on.
    out.addCopiedLines(bytes.substr(0, AfterLine(bytes, record.nameOffset)));
    out.addOwned(BodyBytes(drink));
    if (record.end < bytes.size())
        out.addCopiedLines(bytes.substr(record.end));
    return out;
}

std::string RecordBytes(const Drink& drink)
{
    std::string out;
    AppendLine(out, drinktag::kName);
    AppendLine(out, drink.name);
    out += BodyBytes(drink);
    return out;
}

// Only a whole file is judged: a tail that may begin inside a record gives no answer.
std::optional<book::Ending> LastDrinkEnding(std::string_view bytes, bool whole)
{
    if (!whole)
        return std::nullopt;
    book::Ending ending;
    const std::vector<DrinkRecord> records = Records(bytes);
    // No record at all: the ending is left as default and nothing is missing.
    if (records.empty())
        return ending;
    const DrinkRecord& last = records.back();
    ending.name = last.drink.name;
    // Only a lone "[NAMN]" that starts no record can stand after the last one.
    ending.beforeTrailingTag = last.end < bytes.size();
    // A glass tag without "[GÖRA]" before it keeps its place: the method tag
    // cannot follow it.
    if (!last.hasMethodTag && !last.hasGlassTag)
        AppendLine(ending.missing, drinktag::kMethod);
    if (!last.hasGlassTag)
        AppendLine(ending.missing, drinktag::kGlass);
    // A last record "[NAMN]", "X", "Ing" gets "[GÖRA]", "[GLAS]" and an empty glass line, each
    // with CR LF.
    if (!last.hasGlassLine)
        AppendLine(ending.missing, "");
    return ending;
}

}  // namespace drinks

namespace {

// What a rewrite of a record writes anew: its blocks and its glass.
Result<void> CheckContent(const Drink& drink)
{
    if (drink.glass.find_first_of("\r\n") != std::string::npos)
        return Refused("The drink's glass must fit on one line. Please remove the line break.");
    if (IsTagLine(drink.glass))
        return Refused("The drink's glass cannot be " + Quoted(drink.glass)
                       + ": the drink file uses that line to mark its records. Please choose another.");
    struct Block {
        const std::vector<std::string>& lines;
        const char* field;
    };
    // The braced list holds references to the drink's own vectors, which outlive the loop.
    for (const Block& b : {Block{drink.ingredients, "ingredients"}, Block{drink.method, "mixing instructions"}}) {
        for (const auto& l : b.lines) {
            if (l.find_first_of("\r\n") != std::string::npos)
                return Refused(std::string("A line of the ") + b.field + " holds a stray line break.");
            if (IsTagLine(l))
                return Refused(std::string("A line of the ") + b.field + " cannot read " + Quoted(l)
                               + ": the drink file uses that line to mark its records. Please change that line.");
        }
    }
    return {};
}

}  // namespace

Result<void> CheckDrink(const Drink& drink)
{
    // Appends write the name as a new line, so it is checked here on top of the content.
    if (drink.name.empty())
        return Refused(std::string(kNoDrinkNameMessage));
    if (drink.name.find_first_of("\r\n") != std::string::npos)
        return Refused("The drink's name must fit on one line. Please remove the line break.");
    if (IsTagLine(drink.name))
        return Refused("The drink's name cannot be " + Quoted(drink.name)
                       + ": the drink file uses that line to mark its records. Please change it.");
    return CheckContent(drink);
}

// Empty for an intact record. With a glass tag but no glass line and no method tag, both reasons
// are joined by ", and ".
std::string DamageOf(const DrinkRecord& record)
{
    std::string what;
    if (!record.hasGlassTag)
        what = "it has no \"[GLAS]\" line, so its glass is not known";
    else if (!record.hasGlassLine)
        what = "no glass line follows its \"[GLAS]\" line";
    if (!record.hasMethodTag)
        what += std::string(what.empty() ? "" : ", and ") + "it has no \"" + Cp1252ToUtf8(drinktag::kMethod)
                + "\" line between its ingredients and its mixing instructions";
    return what;
}

Result<DrinkList> ListDrinks(const fs::path& folder, const GlassFilter& filter)
{
    auto bytes = ReadDrinkFile(folder);
    if (!bytes)
        return bytes.error();
    return drinks::List(*bytes, filter);
}

Result<DrinkList> ListAllDrinks(const fs::path& folder)
{
    // A default GlassFilter is taken to list every glass.
    return ListDrinks(folder, GlassFilter{});
}

Result<DrinkRecord> ReadDrink(const fs::path& folder, std::string_view name)
{
    auto bytes = ReadDrinkFile(folder);
    if (!bytes)
        return bytes.error();
    auto found = drinks::Find(*bytes, name);
    if (!found)
        return NoSuchDrink(name);
    return std::move(*found);
}

Result<std::vector<std::string>> ReadDrinkLines(const fs::path& folder, std::string_view name)
{
    auto bytes = ReadDrinkFile(folder);
    if (!bytes)
        return bytes.error();
    const auto found = drinks::Find(*bytes, name);
    if (!found)
        return NoSuchDrink(name);
    // The record's lines from its "[NAMN]" tag up to its end.
    return SplitLines(std::string_view(*bytes).substr(found->tagOffset, found->end - found->tagOffset));
}

Result<void> DeleteDrink(const fs::path& folder, std::string_view name)
{
    // The file is read through the callback, and the drink is looked up in the bytes that callback
    // returns, not in an earlier read.
    return RewriteLocked(
        folder, FileIn(folder, kDrinkFile), FileIn(folder, kDrinkScratch), [&] { return ReadDrinkFile(folder); },
        [&](const std::string& bytes) -> Result<Pieces> {
            const auto found = drinks::Find(bytes, name);
            if (!found)
                return NoSuchDrink(name);
            return drinks::WithoutRecord(bytes, *found);
        });
}

Result<void> EditDrink(const fs::path& folder, const Drink& drink)
{
    // The name line is copied, not written: only the new content is checked.
    if (auto check = CheckContent(drink); !check)
        return check;
    return RewriteLocked(
        folder, FileIn(folder, kDrinkFile), FileIn(folder, kDrinkScratch), [&] { return ReadDrinkFile(folder); },
        [&](const std::string& bytes) -> Result<Pieces> {
            const auto found = drinks::Find(bytes, drink.name);
            if (!found)
                return NoSuchDrink(drink.name);
            return drinks::WithEdited(bytes, *found, drink);
        });
}

Result<void> AppendDrink(const fs::path& folder, const Drink& drink)
{
    // The whole drink is checked because an append writes the name line too.
    if (auto check = CheckDrink(drink); !check)
        return check;
    // The cookbook's append rule, with its lock and journal: a drink cut
    // short gets its missing lines first, a file cut between CR and LF its LF.
    AppendOptions options;
    // Tells AppendRecords which lines the file's last record lacks, so they are written before the
    // new record.
    options.lastRecordEnding = drinks::LastDrinkEnding;
    options.fileKind = "drink file";
    options.recordKind = "drink";
    return AppendRecords(folder, FileIn(folder, kDrinkFile), drinks::RecordBytes(drink), options);
}

}  // namespace pottiva
