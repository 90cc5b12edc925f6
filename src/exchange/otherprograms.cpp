/*
 * Turns the bytes of another recipe program's export into recipes ready for a cookbook and appends
 * them to one. ImportOtherProgramFile reads the file within the size cap and hands the bytes to
 * ReadOtherProgramFile. That function picks the format by sniffing the content, unpacks gzip or
 * zip archives within the caps, and runs the matching reader. Every reader passes its text and
 * recipes through one Collect, which converts text to the cookbook's characters, counts the
 * letters it had to change, and keeps or rejects each recipe. The import then drops recipes the
 * cookbook already holds, writes the rest in a single append, and saves pictures only after that
 * append has succeeded.
 */
#include "exchange/otherprograms.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>

#include <zip.h>
#include <zlib.h>

#include "data/asciichars.h"
#include "data/codec.h"
#include "data/knownrecords.h"
#include "data/sidefiles.h"
#include "exchange/mealmaster.h"
#include "exchange/otherprogramparts.h"
#include "exchange/webtext.h"

namespace pottiva {
namespace {

bool StartsIgnoringBlanks(std::string_view bytes, std::string_view what)
{
    // A byte-order mark and blanks may come first.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // The three bytes removed are the UTF-8 byte-order mark, so a file saved with one is still
    // recognised by its first real character.
    return TrimStart(bytes, Blanks::Control).starts_with(what);
}

bool IsZip(std::string_view bytes)
{
    // The first signature opens a local file header; the second opens the end-of-central-directory
    // record, which an empty archive starts with.
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

bool IsGzip(std::string_view bytes)
{
    return bytes.starts_with("\x1F\x8B");
}

// The root element of an XML text, within its first kilobytes.
std::string_view RootElement(std::string_view bytes)
{
    std::size_t at = 0;
    const std::size_t limit = std::min<std::size_t>(bytes.size(), 64 * 1024);
    // Only a '<' found before the 64 KiB limit can start the root, but the name after it may run
    // past the limit.
    while ((at = bytes.find('<', at)) != std::string_view::npos && at < limit) {
        const char next = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
        // Skipping "<?" and "<!" passes over the XML declaration, comments and a doctype. For
        // "<?xml ...?><mx2 source=...>", the result is "mx2".
        if (next == '?' || next == '!') {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        while (end < bytes.size() && !IsIn(Blanks::Control, bytes[end]) && bytes[end] != '>' && bytes[end] != '/')
            ++end;
        return bytes.substr(at + 1, end - at - 1);
    }
    // No element found gives an empty name, which the sniffer treats as an unknown format.
    return {};
}

// ---- Archives ----

// A gzip stream unpacked, or none when it is broken or unpacks past `limit`.
std::optional<std::string> Gunzip(std::string_view bytes, std::size_t limit)
{
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer rather than a raw zlib
    // stream.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    std::string out;
    std::array<char, 64 * 1024> chunk{};
    // zlib only reads through next_in, so the const_cast does not let the input be changed. The
    // whole input fits in avail_in because every caller's bytes are capped far below UINT32_MAX.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(chunk.data(), chunk.size() - z.avail_out);
        // A stream that still reports Z_OK with all input consumed and output space left over is
        // truncated: inflate can make no further progress, so the loop stops instead of spinning.
        if (out.size() > limit || (status == Z_OK && z.avail_in == 0 && z.avail_out != 0))
            break;
    }
    inflateEnd(&z);
    // Only a stream that reaches its end within the limit counts. A corrupt, truncated or
    // oversized stream gives no output at all, not a partial one.
    if (status != Z_STREAM_END || out.size() > limit)
        return std::nullopt;
    return out;
}

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// The entries of a zip archive, each read only after its size is known to
// be within the caps, and never past them whatever the archive claims. The
// names are only looked at: nothing is written under them.
Result<std::vector<ZipEntry>> Unzip(std::string_view bytes, const std::function<bool(std::string_view)>& wanted)
{
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, libzip does not take ownership of the buffer, so `bytes` must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr)
        return Refused("The archive cannot be opened.");
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        // The open failed, so the source still belongs to this code and is freed here. On success
        // it belongs to the archive, and the closer releases both.
        zip_source_free(source);
        zip_error_fini(&error);
        return Refused("The file is no readable zip archive.");
    }
    std::unique_ptr<zip_t, int (*)(zip_t*)> closer(archive, zip_close);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // A negative count means libzip could not read the central directory.
    if (count < 0 || static_cast<std::size_t>(count) > kArchiveMaxEntries)
        return Refused("The archive holds more files than a recipe export does.");
    std::vector<ZipEntry> entries;
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0)
            continue;
        const std::string_view name = st.name;
        if (name.ends_with('/') || !wanted(name))
            continue;
        // An entry's declared size is checked before it is opened. The read below checks again
        // because the declared size may be false.
        if ((st.valid & ZIP_STAT_SIZE) != 0 && st.size > kUnpackedPieceMaxBytes)
            return Refused("A file in the archive unpacks to more than a recipe needs.");
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (f == nullptr)
            continue;
        std::string data;
        std::array<char, 64 * 1024> chunk{};
        zip_int64_t n = 0;
        bool tooBig = false;
        while ((n = zip_fread(f, chunk.data(), chunk.size())) > 0) {
            data.append(chunk.data(), static_cast<std::size_t>(n));
            // Both caps are checked after each 64 KiB chunk, so at most one chunk past a cap is
            // ever held. `total` counts only entries kept so far.
            if (data.size() > kUnpackedPieceMaxBytes || total + data.size() > kUnpackedTotalMaxBytes) {
                tooBig = true;
                break;
            }
        }
        zip_fclose(f);
        if (tooBig)
            return Refused("The archive unpacks to more than a recipe export does.");
        // An entry that fails partway through reading is dropped silently, like one that cannot be
        // opened.
        if (n < 0)
            continue;
        total += data.size();
        entries.push_back({std::string(name), std::move(data)});
    }
    return entries;
}

std::string_view Folder(std::string_view path)
{
    // For "a/b/r.json" this gives "a/b". A name with no slash gives an empty view, meaning the
    // archive's top level.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

void ReadPaprikaArchive(std::string_view bytes, other::Collect& collect, OtherProgramRecipes& out)
{
    // Each ".paprikarecipe" entry is its own gzip stream of one recipe's JSON.
    auto entries = Unzip(bytes, [](std::string_view name) { return LowerCp1252(name).ends_with(".paprikarecipe"); });
    if (!entries) {
        // An archive that cannot be read at all is reported by its message alone, without the
        // "where: why" form that Collect::unreadable builds.
        out.unreadable.push_back(entries.error().message);
        return;
    }
    for (const auto& e : *entries) {
        auto json = Gunzip(e.bytes, kUnpackedPieceMaxBytes);
        if (!json) {
            collect.unreadable(e.name, "it does not unpack");
            continue;
        }
        other::ReadPaprikaJson(*json, e.name, collect);
    }
}

void ReadSchemaArchive(std::string_view bytes, other::Collect& collect, OtherProgramRecipes& out)
{
    // Pictures are selected here by name only. Their actual kind is judged later from their bytes.
    auto entries = Unzip(bytes, [](std::string_view name) {
        const std::string l = LowerCp1252(name);
        return l.ends_with(".json") || l.ends_with(".jpg") || l.ends_with(".jpeg") || l.ends_with(".png")
               || l.ends_with(".gif");
    });
    if (!entries) {
        out.unreadable.push_back(entries.error().message);
        return;
    }
    for (const auto& e : *entries) {
        if (!LowerCp1252(e.name).ends_with(".json"))
            continue;
        // The picture is the one that lies in the recipe's folder.
        std::optional<RecipePicture> picture;
        // Only a JSON inside a folder gets a picture, because at the top level every file shares
        // the empty folder. The first entry in the same folder whose bytes are a known picture is
        // used, so two recipes in one folder would share it.
        if (!Folder(e.name).empty()) {
            for (const auto& p : *entries) {
                if (&p == &e || Folder(p.name) != Folder(e.name))
                    continue;
                if (auto ext = other::PictureExtension(p.bytes)) {
                    picture = RecipePicture{*ext, p.bytes};
                    break;
                }
            }
        }
        other::ReadSchemaJson(e.bytes, e.name, std::move(picture), collect);
    }
}

// A name for a picture file of the program folder that is not taken yet.
std::string PictureFileName(const fs::path& folder, std::string_view extension, std::size_t& counter)
{
    // The seconds stamp keeps names apart from earlier imports. The shared counter keeps names
    // apart within this one. With stamp S, the first call gives "import-S-1.jpg" and the next
    // "import-S-2.png".
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (;;) {
        std::string name = "import-" + std::to_string(stamp) + "-" + std::to_string(++counter) + std::string(extension);
        std::error_code ec;
        if (!fs::exists(folder / name, ec))
            return name;
    }
}

}  // namespace

namespace other {

// White space is collapsed before conversion, so runs of blanks and line breaks become single
// spaces. The replaced and closest counts add up across every call for the whole file.
std::string Collect::text(std::string_view utf8)
{
    std::size_t replaced = 0;
    std::size_t closest = 0;
    std::string out = ToCookbookText(CollapseWhiteSpace(utf8), replaced, closest);
    m_out.replaced += replaced;
    m_out.closest += closest;
    return out;
}

std::string Collect::dishType(const std::vector<std::string>& categories) const
{
    for (const auto& c : categories) {
        // A category with characters outside Windows-1252 cannot match a dish type and is skipped,
        // not reported.
        auto cp = Utf8ToCp1252(c);
        if (!cp)
            continue;
        std::string type = DishTypeNamed(*cp, m_types);
        if (!type.empty())
            return type;
    }
    return std::string(kImportedDishType);
}

void Collect::add(Recipe recipe, std::optional<RecipePicture> picture, std::string_view where)
{
    // Without a name there is nothing to call the recipe, so the reader's `where` stands in for it
    // in the message.
    if (recipe.name.empty()) {
        unreadable(where, "it has no name");
        return;
    }
    if (recipe.ingredients.empty() && recipe.method.empty()) {
        // From here on the name is in the cookbook's code page and is turned back into UTF-8 for
        // the message, whose lines are UTF-8.
        unreadable(Cp1252ToUtf8(recipe.name), "it has neither ingredients nor a method");
        return;
    }
    // An unknown time becomes "0", the same value Minutes gives, before CheckRecipe sees the
    // record.
    if (recipe.time.empty())
        recipe.time = "0";
    if (auto ok = CheckRecipe(recipe); !ok) {
        unreadable(Cp1252ToUtf8(recipe.name), ok.error().message);
        return;
    }
    m_out.recipes.push_back({std::move(recipe), std::move(picture)});
}

void Collect::unreadable(std::string_view where, std::string_view why)
{
    m_out.unreadable.push_back(std::string(where) + ": " + std::string(why));
}

std::vector<std::string> TextLines(std::string_view utf8)
{
    return CollapsedLines(utf8);
}

std::string Minutes(std::string_view text)
{
    // Paprika writes "1 hr 30 mins"; the web's reader knows "hour" and "min".
    std::string t(text);
    // "hrs" is replaced before "hr". Otherwise "2 hrs" would be skipped, because the "s" after
    // "hr" fails the word-end test. With this order, "1 hr 30 mins" becomes "1 hour 30 mins".
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"hrs", "hours"}, {"hr", "hour"}}) {
        for (std::size_t at = 0; (at = t.find(from, at)) != std::string::npos;) {
            const bool wordEnd =
                at + from.size() >= t.size() || !std::isalpha(static_cast<unsigned char>(t[at + from.size()]));
            if (wordEnd) {
                t.replace(at, from.size(), to);
                // Jumping past the replacement keeps the scan from finding the inserted text
                // again.
                at += to.size();
            } else {
                at += from.size();
            }
        }
    }
    const auto m = DurationMinutes(t);
    // An unparsed or zero duration both become "0", the value a cookbook's time field holds for
    // unknown.
    return m && *m > 0 ? std::to_string(*m) : "0";
}

std::optional<std::string> PictureExtension(std::string_view bytes)
{
    // The three-byte JPEG start, the eight-byte PNG signature, and the two GIF versions are
    // checked. Anything else, such as WebP, has no extension and its picture is not kept.
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return ".jpg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return ".png";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return ".gif";
    return std::nullopt;
}

}  // namespace other

std::string_view RecipeFileFormatName(RecipeFileFormat format)
{
    switch (format) {
    case RecipeFileFormat::MasterCookText: return "MasterCook (text)";
    case RecipeFileFormat::MasterCookXml: return "MasterCook (XML)";
    case RecipeFileFormat::RecipeMl: return "RecipeML";
    case RecipeFileFormat::PaprikaArchive: return "Paprika (archive)";
    case RecipeFileFormat::PaprikaRecipe: return "Paprika";
    case RecipeFileFormat::SchemaJson: return "schema.org Recipe JSON";
    case RecipeFileFormat::SchemaArchive: return "recipe manager export";
    case RecipeFileFormat::Unknown: break;
    }
    return "unknown";
}

// The order of tests matters: gzip before zip, then the MasterCook text markers, then XML, then
// JSON. A lone gzip stream can only be a single Paprika recipe.
RecipeFileFormat SniffRecipeFile(std::string_view bytes)
{
    if (IsGzip(bytes))
        return RecipeFileFormat::PaprikaRecipe;
    if (IsZip(bytes)) {
        // An archive of Paprika's recipes, or of recipe folders: what its
        // entries are called tells, and that is read later; the names of
        // its local headers are enough here.
        for (std::size_t at = 0; (at = bytes.find("PK\x03\x04", at)) != std::string_view::npos; at += 4) {
            // Each '"PK\x03\x04"' found is read as a local header, with its name length at offset
            // 26 and the name at offset 30. The bounds checks stop the scan when a match found
            // inside compressed data runs past the end.
            if (at + 30 > bytes.size())
                break;
            const auto u16 = [&](std::size_t p) {
                return static_cast<std::size_t>(static_cast<unsigned char>(bytes[p]))
                       | static_cast<std::size_t>(static_cast<unsigned char>(bytes[p + 1])) << 8;
            };
            const std::size_t nameLength = u16(at + 26);
            if (at + 30 + nameLength > bytes.size())
                break;
            if (LowerCp1252(bytes.substr(at + 30, nameLength)).ends_with(".paprikarecipe"))
                return RecipeFileFormat::PaprikaArchive;
        }
        // An archive with no Paprika entry, including an empty one, is taken as a recipe-manager
        // export. Its reader then decides what is inside.
        return RecipeFileFormat::SchemaArchive;
    }
    // substr clamps, so a file shorter than 64 KiB is searched whole.
    const std::string_view head = bytes.substr(0, 64 * 1024);
    if (head.find("Exported from") != std::string_view::npos && head.find("MasterCook") != std::string_view::npos)
        return RecipeFileFormat::MasterCookText;
    // A file that starts with '<' but has another root is refused, not tried as JSON.
    if (StartsIgnoringBlanks(bytes, "<")) {
        const std::string root = LowerCp1252(RootElement(bytes));
        if (root == "mx2")
            return RecipeFileFormat::MasterCookXml;
        if (root == "recipeml")
            return RecipeFileFormat::RecipeMl;
        return RecipeFileFormat::Unknown;
    }
    // Schema.org markers win over Paprika's field names. JSON with neither set of markers falls
    // back to schema.org.
    if (StartsIgnoringBlanks(bytes, "{") || StartsIgnoringBlanks(bytes, "[")) {
        if (head.find("\"@type\"") != std::string_view::npos || head.find("schema.org") != std::string_view::npos)
            return RecipeFileFormat::SchemaJson;
        if (head.find("\"ingredients\"") != std::string_view::npos
            && head.find("\"directions\"") != std::string_view::npos)
            return RecipeFileFormat::PaprikaRecipe;
        return RecipeFileFormat::SchemaJson;
    }
    return RecipeFileFormat::Unknown;
}

Result<OtherProgramRecipes> ReadOtherProgramFile(std::string_view bytes, const std::vector<std::string>& dishTypes)
{
    // The same cap applies here because this entry point can be called with bytes that never went
    // through ImportOtherProgramFile.
    if (bytes.size() > kOtherProgramFileMaxBytes)
        return Refused("The file is larger than any recipe export: nothing was imported.");
    OtherProgramRecipes out;
    out.format = SniffRecipeFile(bytes);
    other::Collect collect(out, dishTypes);
    switch (out.format) {
    case RecipeFileFormat::MasterCookText: other::ReadMasterCookText(bytes, collect); break;
    case RecipeFileFormat::MasterCookXml: other::ReadMasterCookXml(bytes, collect); break;
    case RecipeFileFormat::RecipeMl: other::ReadRecipeMl(bytes, collect); break;
    case RecipeFileFormat::PaprikaArchive: ReadPaprikaArchive(bytes, collect, out); break;
    case RecipeFileFormat::PaprikaRecipe:
        // PaprikaRecipe is sniffed either from a gzip start or from plain JSON with "ingredients"
        // and "directions", so both forms come here.
        if (IsGzip(bytes)) {
            auto json = Gunzip(bytes, kUnpackedPieceMaxBytes);
            if (!json)
                return Refused("The Paprika recipe does not unpack: nothing was imported.");
            other::ReadPaprikaJson(*json, "the recipe", collect);
        } else {
            other::ReadPaprikaJson(bytes, "the recipe", collect);
        }
        break;
    case RecipeFileFormat::SchemaJson: other::ReadSchemaJson(bytes, "the recipe", std::nullopt, collect); break;
    case RecipeFileFormat::SchemaArchive: ReadSchemaArchive(bytes, collect, out); break;
    case RecipeFileFormat::Unknown:
        return Refused("The file is none of the formats Pottiva reads (MasterCook, RecipeML, Paprika, schema.org "
                       "Recipe JSON or an archive of them): nothing was imported.");
    }
    // Only the first reason is quoted. For example: "The Paprika file holds no recipe that can be
    // read (x: it has no name): nothing was imported."
    if (out.recipes.empty()) {
        std::string why =
            "The " + std::string(RecipeFileFormatName(out.format)) + " file holds no recipe that can be read";
        if (!out.unreadable.empty())
            why += " (" + out.unreadable.front() + ")";
        return Refused(why + ": nothing was imported.");
    }
    return out;
}

Result<OtherProgramImport> ImportOtherProgramFile(const fs::path& folder, std::string_view bookFile,
                                                  const fs::path& file, NewIngredientCollector* newIngredients)
{
    std::error_code ec;
    // The size is checked before reading. ReadFileBytes caps again in case the file grows in
    // between.
    const auto size = fs::file_size(file, ec);
    if (ec)
        return FileError("The file " + QuotedPath(file) + " cannot be read.");
    if (size > kOtherProgramFileMaxBytes)
        return Refused("The file is larger than any recipe export: nothing was imported.");
    auto bytes = ReadFileBytes(file, kOtherProgramFileMaxBytes);
    if (!bytes)
        return bytes.error();
    std::vector<std::string> dishTypes;
    // When the dish types cannot be read, the list stays empty and every recipe gets the
    // "Imported" type.
    if (auto types = ReadDishTypes(folder))
        dishTypes = *types;
    auto read = ReadOtherProgramFile(*bytes, dishTypes);
    if (!read)
        return read.error();
    // The cookbook's existing records are loaded before anything is written, so recipes it already
    // holds are counted as skipped, not appended twice.
    auto known = KnownRecords::Of(folder, bookFile);
    if (!known)
        return known.error();

    OtherProgramImport report;
    std::string records;
    std::vector<const RecipeFromFile*> added;
    for (const auto& r : read->recipes) {
        if (known->contains(r.recipe)) {
            ++report.skipped;
            continue;
        }
        // Each record is the name tag on its own CRLF line followed by the record body. All
        // records are joined so that one AppendRecords call adds them together or not at all.
        records += std::string(tag::kName) + "\r\n" + book::RecordBodyBytes(r.recipe);
        added.push_back(&r);
    }
    // When every recipe was known, nothing is written and the report says 0 imported.
    if (!records.empty()) {
        if (auto done = AppendRecords(folder, folder / std::string(bookFile), records); !done)
            return done.error();
    }
    // `added` points into `read->recipes`, which is not changed after reading, so the pointers
    // stay valid until the end.
    report.imported = added.size();
    if (newIngredients != nullptr) {
        for (const RecipeFromFile* r : added)
            newIngredients->add(r->recipe.ingredients);
    }
    // The pictures once the recipes are in: a picture that cannot be saved
    // costs the recipe nothing.
    std::size_t counter = 0;
    for (const RecipeFromFile* r : added) {
        if (!r->picture)
            continue;
        const std::string name = PictureFileName(folder, r->picture->extension, counter);
        fs::path scratch = folder / name;
        scratch += ".part";
        // The picture is written to the name with ".part" appended and then put in place. A failed
        // write, or a failed registration below, skips only that picture.
        if (!WriteFileAtomic(folder / name, r->picture->bytes, scratch))
            continue;
        // A picture is counted only once RegisterPicture has tied it to the recipe's name.
        if (RegisterPicture(folder, r->recipe.name, name))
            ++report.pictures;
    }

    const std::string format(RecipeFileFormatName(read->format));
    report.message = std::to_string(report.imported) + (report.imported == 1 ? " recipe" : " recipes")
                     + " imported from the " + format + " file.";
    if (report.skipped > 0)
        report.message += " " + std::to_string(report.skipped) + " the cookbook held already.";
    if (report.pictures > 0)
        report.message +=
            " " + std::to_string(report.pictures) + (report.pictures == 1 ? " picture" : " pictures") + " saved.";
    // For 3 new, 1 known and 2 pictures, the message reads "3 recipes imported from the Paprika
    // file. 1 the cookbook held already. 2 pictures saved."
    if (read->closest + read->replaced > 0)
        report.message += " " + std::to_string(read->closest + read->replaced)
                          + " characters the cookbook's code page lacks were written as the nearest letters or \"?\".";
    // Each unreadable recipe follows on its own line, after the counts.
    if (!read->unreadable.empty()) {
        report.message += " Not read:";
        for (const auto& u : read->unreadable)
            report.message += "\n" + u;
    }
    return report;
}

}  // namespace pottiva
