/*
 * Writes one cookbook record out as an exchange file, and reads such files back into a cookbook.
 * Export finds the record in the mapped book and copies its bytes, either under a name built from
 * the local time or to a chosen path through a ".part" scratch file. Import first checks the whole
 * source with CheckExchangeBytes, so a damaged file writes nothing. It then appends only the
 * records that KnownRecords does not find, and passes the added lines to the ingredient collector.
 */
#include "exchange/exchangefile.h"

#include <cstdio>
#include <ctime>

#include "data/codec.h"
#include "data/folderlock.h"
#include "data/knownrecords.h"
#include "data/recipebook.h"

namespace pottiva {

namespace {

Error Damaged(std::string_view name)
{
    return Refused("This is not a whole Pottiva file: the recipe " + Quoted(name)
                   + " is cut short or damaged. Nothing was imported.");
}

}  // namespace

LocalTime LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts years from 1900 and tm_mon counts months from 0; both are shifted so the
    // fields read as a calendar does.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string ExchangeFileName(const LocalTime& at)
{
    char name[64];
    // Zero padding gives each field a fixed width, so a second of 5 is written "05" and the names
    // sort by time as plain text.
    std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d.pvx", at.year, at.month, at.day, at.hour, at.minute,
                  at.second);
    return name;
}

Result<std::string> WriteExchangeFile(const fs::path& folder, const RecipeRef& recipe, const LocalTime& at)
{
    const std::string name = ExchangeFileName(at);
    // CopyRecipeLines does the lookup and the writing; its error is passed on unchanged and no
    // name is returned.
    if (auto done = CopyRecipeLines(folder, recipe, name); !done)
        return done.error();
    return name;
}

Result<void> WriteExchangeFileTo(const fs::path& folder, const RecipeRef& recipe, const fs::path& target)
{
    auto book = MappedFile::open(FileIn(folder, recipe.book));
    if (!book)
        return book.error();
    const auto pos = book::Find(book->bytes(), recipe.name, recipe.occurrence);
    if (!pos)
        return NotFound("There is no recipe " + Quoted(recipe.name) + " in " + Quoted(recipe.book) + ".");
    // The scratch path for WriteFileAtomic is the target plus ".part": "pie.pvx" is written
    // through "pie.pvx.part".
    fs::path scratch = target;
    scratch += ".part";
    return WriteFileAtomic(target, book::CopiedRecordBytes(book->bytes(), *pos), scratch);
}

Result<std::size_t> CheckExchangeBytes(std::string_view bytes)
{
    LineCursor cur(bytes);
    // An empty file, or one whose first line is not the name tag, is refused before any record is
    // read.
    if (cur.atEnd() || cur.next() != tag::kName)
        return Refused(std::string(kNotPottivaFile));
    std::size_t count = 0;
    // Each turn starts just after a "[NAMN]" line. The readers of a cookbook
    // take the values by position, so a record is accepted only when every
    // tag stands where they expect it.
    for (;;) {
        // A file holding only the name tag therefore counts zero records and is not refused.
        if (cur.atEnd())
            return count;  // the trailing name tag
        Recipe r;
        r.name = cur.next();
        auto tagLine = [&](std::string_view t) { return !cur.atEnd() && cur.next() == t; };
        auto value = [&](std::string& v) {
            if (cur.atEnd())
                return false;
            v = cur.next();
            return true;
        };
        auto block = [&](std::vector<std::string>& lines, std::string_view end) {
            while (!cur.atEnd()) {
                const std::string_view line = cur.next();
                if (line == end)
                    return true;
                lines.emplace_back(line);
            }
            return false;
        };
        // The order is fixed: the servings tag and value, the time tag and value, the ingredients
        // tag, ingredient lines up to the method tag, method lines up to the type tag, then the
        // type value. The || chain stops at the first miss, and r.name names the record in the
        // refusal.
        if (!tagLine(tag::kServings) || !value(r.servings) || !tagLine(tag::kTime) || !value(r.time)
            || !tagLine(tag::kIngredients) || !block(r.ingredients, tag::kMethod) || !block(r.method, tag::kType)
            || !value(r.type) || !CheckRecipe(r))
            return Damaged(r.name);
        ++count;
        // Readers pass over lines between records, but not over a stray tag.
        for (;;) {
            if (cur.atEnd())
                return count;
            const std::string_view line = cur.next();
            if (line == tag::kName)
                break;
            // Any tag other than the name tag between records refuses the whole file and blames
            // the record just read.
            if (tag::IsTag(line))
                return Damaged(r.name);
        }
    }
}

Result<ExchangeImport> ImportExchangeFile(const fs::path& folder, std::string_view bookFile, const fs::path& source,
                                          NewIngredientCollector* newIngredients)
{
    auto src = MappedFile::open(source);
    if (!src)
        return src.error();
    const std::string_view bytes = src->bytes();
    auto count = CheckExchangeBytes(bytes);
    if (!count)
        return count.error();
    auto known = KnownRecords::Of(folder, bookFile);
    if (!known)
        return known.error();
    // Each record keeps its lines, with CR LF ends, unless the cookbook
    // holds it already; so does the trailing name tag after the last.
    ExchangeImport report;
    std::string out;
    // book::Index gives the offset of each name line in the source, and containsAt decides from
    // there whether the cookbook already holds that record.
    for (const std::size_t at : book::Index(bytes).nameOffsets) {
        if (known->containsAt(bytes, at)) {
            ++report.skipped;
            continue;
        }
        out += book::CopiedRecordBytes(bytes, RecipePosition{0, at});
        ++report.added;
    }
    if (report.added > 0) {
        // The trailing name tag is added back only when the source ends with it and something was
        // added, so an import of records that are all known appends nothing.
        if (book::LastLine(bytes) == std::optional<std::string>(std::string(tag::kName))) {
            out.append(tag::kName);
            out.append(kCrLf);
        }
        // All added records are appended in one call, after the whole check has passed, so a
        // damage refusal never leaves part of a file appended.
        if (auto done = AppendRecords(folder, FileIn(folder, bookFile), out); !done)
            return done.error();
        // The collector sees only the records that were actually appended.
        if (newIngredients != nullptr)
            newIngredients->addRecords(out);
    }
    // For 1 added and 2 skipped, this gives "1 recipe imported." followed by SkippedSentence(2).
    report.message = std::to_string(report.added) + (report.added == 1 ? " recipe imported." : " recipes imported.")
                     + SkippedSentence(report.skipped);
    return report;
}

}  // namespace pottiva
