/*
 * Finds the conflict copies that file-sync engines leave beside the program folder's files and
 * folds each back into its file. ConflictOriginal recognises the names, and FindConflictCopies
 * pairs them with the known files and gives each a kind. MergeConflictCopy then merges by kind:
 * record by record for cookbooks and drinks, as a union of whole entries for the line files, and
 * shown only for settings. MergeConflictCopies searches twice, so copies of books that a merged
 * catalogue adds are found too.
 */
#include "books/conflicts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <unordered_set>

#include "data/catalogue.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "data/knownrecords.h"
#include "data/recipebook.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/sidefiles.h"
#include "drinks/drinkfile.h"

namespace pottiva {

namespace {

// The merge's own scratch file; its prefix marks it as the folder's
// bookkeeping, which a new program folder does not copy and the shipped
// ".stignore" keeps out of the sync.
constexpr std::string_view kMergeScratch = ".pottiva-merge.tmp";

constexpr std::string_view kSyncthingMark = ".sync-conflict-";
constexpr std::string_view kNextcloudMark = " (conflicted copy ";

// `pattern` over the start of `text`: '9' a digit, '#' a letter or digit,
// any other byte itself.
bool Matches(std::string_view text, std::string_view pattern)
{
    if (text.size() < pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (pattern[i] == '9' ? !std::isdigit(c) : pattern[i] == '#' ? !std::isalnum(c) : text[i] != pattern[i])
            return false;
    }
    return true;
}

// What follows the conflict mark's last part: nothing, or the extension.
std::optional<std::string> Extension(std::string_view rest)
{
    if (rest.empty())
        return std::string();
    // So "" and ".txt" pass, while "." alone or "txt" give nothing, and the name is then not taken
    // as a conflict copy.
    if (rest.size() > 1 && rest.front() == '.')
        return std::string(rest);
    return std::nullopt;
}

std::string FileName(const fs::path& p)
{
    // The name goes through u8string so its bytes are UTF-8 whatever the locale, matching the
    // UTF-8 names ConflictOriginal returns.
    const std::u8string name = p.filename().u8string();
    return {name.begin(), name.end()};
}

fs::path InFolder(const fs::path& folder, std::string_view utf8Name)
{
    return folder / fs::path(std::u8string(utf8Name.begin(), utf8Name.end()));
}

// A record apart from the file it stands in, every line ended by CR LF and
// the lines an append would give a record cut short added: both sides of a
// merge compare their records so, and the merged file holds them so.
std::string MendedRecipe(std::string_view bytes, std::size_t nameOffset)
{
    std::string record = book::CopiedRecordBytes(bytes, RecipePosition{0, nameOffset});
    if (const auto ending = book::LastRecordEnding(record, true))
        record += ending->missing;
    return record;
}

std::string MendedDrink(std::string_view bytes, const DrinkRecord& r)
{
    std::string record;
    AppendCopiedLines(record, bytes.substr(r.tagOffset, r.end - r.tagOffset));
    if (const auto ending = drinks::LastDrinkEnding(record, true))
        record += ending->missing;
    return record;
}

// One record of a side: its name, its identity, its mended bytes.
struct SideRecord {
    std::string name;
    std::string key;
    std::string bytes;
};

std::string KeyString(const KnownRecords::Key& k)
{
    // Both members of the key are copied byte for byte into one string so it can sit in an
    // unordered_set; two keys give equal strings only when all their bytes are equal.
    std::string s(sizeof k.a + sizeof k.b, '\0');
    std::memcpy(s.data(), &k.a, sizeof k.a);
    std::memcpy(s.data() + sizeof k.a, &k.b, sizeof k.b);
    return s;
}

std::vector<SideRecord> RecipesOf(std::string_view bytes)
{
    std::vector<SideRecord> out;
    const NameIndex index = book::Index(bytes);
    // Length of the name-tag line with its CR LF; each mended record begins with that line, so the
    // key is read from what follows it.
    const std::size_t tagLine = tag::kName.size() + kCrLf.size();
    for (std::size_t i = 0; i < index.names.size(); ++i) {
        std::string mended = MendedRecipe(bytes, index.nameOffsets[i]);
        std::string key = KeyString(KnownRecords::KeyAt(mended, tagLine));
        out.push_back({index.names[i], std::move(key), std::move(mended)});
    }
    return out;
}

std::vector<SideRecord> DrinksOf(std::string_view bytes)
{
    std::vector<SideRecord> out;
    for (const DrinkRecord& r : drinks::Records(bytes)) {
        std::string mended = MendedDrink(bytes, r);
        // The drink as the file's readers take it from the record alone.
        const std::vector<DrinkRecord> alone = drinks::Records(mended);
        // The key is the bytes RecordBytes writes for the drink, so two records that read as the
        // same drink count as one even if their bytes differ; a record that does not parse on its
        // own is keyed by its own bytes.
        std::string key = alone.empty() ? mended : drinks::RecordBytes(alone.front().drink);
        out.push_back({r.drink.name, std::move(key), std::move(mended)});
    }
    return out;
}

template <class RecordsOf, class EndingOf>
Result<RecordMerge> MergeRecords(std::string_view current, std::string_view copy, RecordsOf recordsOf,
                                 EndingOf endingOf, std::string_view recordKind)
{
    RecordMerge merge;
    // held gains the copy's keys as they are met, so a record the copy holds twice is added only
    // once; names serves only to spot same-named records with other contents.
    std::unordered_set<std::string> held;
    std::set<std::string> names;
    for (const SideRecord& r : recordsOf(current)) {
        held.insert(r.key);
        names.insert(r.name);
    }
    std::string added;
    for (SideRecord& r : recordsOf(copy)) {
        if (!held.insert(r.key).second)
            continue;
        ++merge.added;
        // A name the current file already has, but with other contents, is listed once in
        // keptTwice however many such records the copy adds.
        if (names.count(r.name) != 0
            && std::find(merge.keptTwice.begin(), merge.keptTwice.end(), r.name) == merge.keptTwice.end())
            merge.keptTwice.push_back(r.name);
        added += r.bytes;
    }
    // Nothing new: the current bytes come back untouched and changed stays false, so the caller
    // writes nothing.
    if (added.empty()) {
        merge.bytes = std::string(current);
        return merge;
    }
    std::string out;
    AppendCopiedLines(out, current);
    // The current file's end decides how the records join it, as for an
    // append: its last record cut short is ended first, and a trailing
    // "[NAMN]" line is the first record's start tag.
    book::Ending ending = endingOf(out).value_or(book::Ending{});
    if (!ending.missing.empty() && ending.beforeTrailingTag) {
        const std::string kind(recordKind);
        return Refused("ends with the " + kind + " " + Quoted(ending.name) + ", which is cut short; a " + kind
                       + " added after it would run into it. Nothing was merged. Please edit or delete that " + kind
                       + " first.");
    }
    std::string_view records = added;
    const std::string startTag = std::string(tag::kName) + std::string(kCrLf);
    // A current file ending in a bare name-tag line already holds the tag that the first added
    // record begins with, so that record's tag line is dropped rather than doubled.
    if (ending.missing.empty() && book::LastLine(out) == std::optional<std::string>(std::string(tag::kName)))
        records.remove_prefix(startTag.size());
    out += ending.missing;
    out.append(records);
    merge.bytes = std::move(out);
    merge.changed = true;
    return merge;
}

std::string Entry(const std::vector<std::string>& lines, std::size_t at, std::size_t unit)
{
    std::string key;
    for (std::size_t i = at; i < at + unit; ++i) {
        key += lines[i];
        key += '\n';
    }
    return key;
}

std::string Names(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + Quoted(n);
    return out;
}

std::string Count(std::size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

int Rank(ConflictKind kind)
{
    return kind == ConflictKind::Catalogue ? 0 : 1;
}

}  // namespace

std::optional<std::string> ConflictOriginal(std::string_view name)
{
    // at > 0 keeps a name that begins with the mark from giving an empty original name.
    if (const std::size_t at = name.find(kSyncthingMark); at != std::string_view::npos && at > 0) {
        std::string_view rest = name.substr(at + kSyncthingMark.size());
        if (!Matches(rest, "99999999-999999-#"))
            return std::nullopt;
        // Eight digits, a dash, six digits and a dash make 16 bytes; what remains begins with the
        // device part, which the pattern's '#' has shown to start with a letter or digit.
        rest.remove_prefix(16);
        std::size_t device = 0;
        // The device part runs over letters and digits only; the next byte must start the
        // extension or end the name.
        while (device < rest.size() && std::isalnum(static_cast<unsigned char>(rest[device])))
            ++device;
        const auto ext = Extension(rest.substr(device));
        if (!ext)
            return std::nullopt;
        return std::string(name.substr(0, at)) + *ext;
    }
    if (const std::size_t at = name.find(kNextcloudMark); at != std::string_view::npos && at > 0) {
        std::string_view rest = name.substr(at + kNextcloudMark.size());
        if (!Matches(rest, "9999-99-99 999999)"))
            return std::nullopt;
        const auto ext = Extension(rest.substr(18));
        if (!ext)
            return std::nullopt;
        return std::string(name.substr(0, at)) + *ext;
    }
    return std::nullopt;
}

Result<RecordMerge> MergeCookbooks(std::string_view current, std::string_view copy)
{
    return MergeRecords(
        current, copy, RecipesOf, [](std::string_view b) { return book::LastRecordEnding(b, true); }, "recipe");
}

Result<RecordMerge> MergeDrinkFiles(std::string_view current, std::string_view copy)
{
    return MergeRecords(
        current, copy, DrinksOf, [](std::string_view b) { return drinks::LastDrinkEnding(b, true); }, "drink");
}

std::optional<std::string> MergeEntries(std::string_view current, std::string_view copy, std::size_t unit)
{
    unit = std::max<std::size_t>(unit, 1);
    std::vector<std::string> lines = SplitLines(current);
    // A last entry cut short is no entry, and would pair the added lines
    // wrongly.
    lines.resize(lines.size() - lines.size() % unit);
    std::unordered_set<std::string> held;
    for (std::size_t i = 0; i < lines.size(); i += unit)
        held.insert(Entry(lines, i, unit));
    const std::vector<std::string> other = SplitLines(copy);
    bool added = false;
    // Only whole entries of the copy count: with unit 2 and five lines, the fifth line is ignored.
    for (std::size_t i = 0; i + unit <= other.size(); i += unit) {
        if (!held.insert(Entry(other, i, unit)).second)
            continue;
        // New entries keep the copy's order after all of the current file's entries, and held
        // stops a duplicate entry in the copy from being added twice.
        lines.insert(lines.end(), other.begin() + static_cast<std::ptrdiff_t>(i),
                     other.begin() + static_cast<std::ptrdiff_t>(i + unit));
        added = true;
    }
    // Nothing when every entry is already present, so the caller leaves the file as it is.
    if (!added)
        return std::nullopt;
    return JoinCrLf(lines);
}

Result<std::vector<ConflictCopy>> FindConflictCopies(const fs::path& folder)
{
    // The fixed names are converted from Windows-1252 so they compare with the UTF-8 names the
    // folder listing gives.
    std::vector<std::pair<std::string, ConflictKind>> files = {
        {Cp1252ToUtf8(kCatalogueFile), ConflictKind::Catalogue}, {Cp1252ToUtf8(kDrinkFile), ConflictKind::Drinks},
        {Cp1252ToUtf8(kVocabularyFile), ConflictKind::Lines},    {Cp1252ToUtf8(kDishTypesFile), ConflictKind::Lines},
        {Cp1252ToUtf8(kPictureFile), ConflictKind::Pictures},    {Cp1252ToUtf8(kSessionFile), ConflictKind::Settings},
        {Cp1252ToUtf8(kSettingsFile), ConflictKind::Settings},
    };
    // A catalogue that cannot be read leaves only the fixed files to match.
    if (auto cat = ReadCatalogue(folder, {})) {
        for (const BookEntry& e : cat->entries)
            files.emplace_back(FileName(FileIn(folder, e.file)), ConflictKind::Cookbook);
    }
    std::vector<ConflictCopy> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // The loop stops at the first listing error; the check after it turns that into a failure even
    // if some copies were found.
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind))
            continue;
        const std::string name = FileName(it->path());
        const auto original = ConflictOriginal(name);
        if (!original)
            continue;
        const auto known =
            std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == *original; });
        if (known != files.end())
            found.push_back({name, *original, known->second});
    }
    if (ec)
        return FileError("The program folder " + QuotedPath(folder) + " could not be read: " + ec.message() + ".");
    std::sort(found.begin(), found.end(), [](const ConflictCopy& a, const ConflictCopy& b) {
        return std::pair(Rank(a.kind), a.copy) < std::pair(Rank(b.kind), b.copy);
    });
    return found;
}

Result<std::string> MergeConflictCopy(const fs::path& folder, const ConflictCopy& copy)
{
    auto lock = FolderLock::acquire(folder);
    if (!lock)
        return lock.error();
    const fs::path copyPath = InFolder(folder, copy.copy);
    const fs::path target = InFolder(folder, copy.original);
    const std::string copyName = QuotedName(copyPath);
    const std::string targetName = QuotedName(target);
    std::error_code ec;
    // A copy already gone is not an error: the empty message tells MergeConflictCopies to add no
    // line.
    if (!fs::exists(copyPath, ec))
        return std::string();  // merged meanwhile by another program
    auto theirs = ReadFileBytes(copyPath);
    if (!theirs)
        return theirs.error();

    std::string message;
    std::optional<std::string> merged;
    if (copy.kind == ConflictKind::Settings) {
        message = "The settings " + copyName + " of the other machine were set aside; " + targetName
                  + " stays as it is. They read:\n" + Cp1252ToUtf8(*theirs);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
            message.pop_back();
    } else {
        std::string ours;
        // A missing target is merged as empty, so every record or whole entry of the copy goes
        // into it.
        if (fs::exists(target, ec)) {
            auto read = ReadFileBytes(target);
            if (!read)
                return read.error();
            ours = std::move(*read);
        }
        if (copy.kind == ConflictKind::Cookbook || copy.kind == ConflictKind::Drinks) {
            const bool recipes = copy.kind == ConflictKind::Cookbook;
            auto m = recipes ? MergeCookbooks(ours, *theirs) : MergeDrinkFiles(ours, *theirs);
            if (!m)
                return Error{m.error().code, "The " + std::string(recipes ? "cookbook " : "drink file ") + targetName
                                                 + " " + m.error().message};
            const std::string_view one = recipes ? "recipe" : "drink";
            const std::string_view many = recipes ? "recipes" : "drinks";
            message = targetName + ": " + Count(m->added, one, many) + " added from " + copyName + ".";
            if (!m->keptTwice.empty())
                message += " Kept in both versions: " + Names(m->keptTwice) + ".";
            // When nothing was added, merged stays empty and the target is not rewritten, but the
            // copy is still removed below.
            if (m->changed)
                merged = std::move(m->bytes);
        } else {
            // Catalogue and picture-register entries are two lines each; the vocabulary and dish
            // types are one line each.
            const std::size_t unit = copy.kind == ConflictKind::Lines ? 1 : 2;
            merged = MergeEntries(ours, *theirs, unit);
            message = merged ? targetName + ": the lines of " + copyName + " that it lacked added."
                             : targetName + " held every line of " + copyName + " already.";
        }
    }
    if (merged) {
        // If the write fails the copy stays in place, so a later merge can run again over the same
        // two files.
        if (auto written = WriteFileAtomic(target, *merged, folder / kMergeScratch); !written)
            return written.error();
    }
    // remove returns false with no error when the file is already gone, which is not a failure; a
    // real error keeps the message of what was merged.
    if (!fs::remove(copyPath, ec) && ec)
        return FileError(message + " The conflict copy " + copyName + " could not be removed: " + ec.message() + ".");
    return message;
}

Result<std::string> MergeConflictCopies(const fs::path& folder)
{
    std::string message;
    std::set<std::string> tried;
    // The catalogue's copy goes first and may list books whose copies the
    // first look did not count as cookbooks: a second look finds those.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass lists the folder afresh, and tried keeps a copy met in the first pass from
        // being merged twice.
        auto copies = FindConflictCopies(folder);
        if (!copies)
            return copies.error();
        for (const ConflictCopy& c : *copies) {
            if (!tried.insert(c.copy).second)
                continue;
            auto done = MergeConflictCopy(folder, c);
            if (!done)
                return Error{done.error().code, message + done.error().message};
            if (!done->empty())
                message += *done + "\n";
        }
    }
    if (!message.empty())
        message.pop_back();
    return message;
}

}  // namespace pottiva
