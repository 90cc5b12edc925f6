#include "exchange/mealmaster.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "data/catalogue.h"
#include "data/codec.h"
#include "data/folderlock.h"
#include "data/recipebook.h"
#include "data/sidefiles.h"
#include "exchange/dostext.h"
#include "exchange/mealmasterparts.h"

namespace pottiva {

namespace {

// One recipe longer than this is no recipe; the import stops there.
constexpr std::size_t kMaxRecipe = 4 * 1024 * 1024;

// Complete records are appended in batches of about this size.
constexpr std::size_t kBatch = 4 * 1024 * 1024;

// The most one step reads.
constexpr std::uint64_t kStepBytes = 1024 * 1024;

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

std::string Counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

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

void MealMasterImport::State::beginRecord()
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

void MealMasterImport::State::openMethod()
{
    methodTagAt = batch.size();
    batch.append(tag::kMethod);
    batch.append(kCrLf);
    methodAt = batch.size();
}

// The recipe is whole: close the record, convert it, name it.
void MealMasterImport::State::complete()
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
std::string MealMasterImport::State::dishType(bool dos)
{
    if (categories.empty() || dishTypes.empty())
        return std::string(kImportedDishType);
    if (dos)
        Dos437ToWindows1252(categories.data(), categories.size());
    std::string type = DishTypeNamed(categories, dishTypes);
    return type.empty() ? std::string(kImportedDishType) : type;
}

void MealMasterImport::State::stop(MealMasterEnd why, std::string message)
{
    dropRecord();
    done = true;
    end = why;
    failure = std::move(message);
}

// Appends the whole records of the batch; the record being read stays.
// Each batch is one journaled append, on disk before the next begins, so
// a kill loses at most the batch under way and never leaves half of it.
void MealMasterImport::State::flush()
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
        if (newIngredients)
            newIngredients->addRecords(piece(0, whole));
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

void MealMasterImport::State::writeFailed(std::string message)
{
    batch.clear();
    batched = 0;
    inRecord = false;
    stop(MealMasterEnd::WriteFailed, std::move(message));
}

void MealMasterImport::collectNewIngredients(const std::vector<std::string>& vocabulary)
{
    m_state->newIngredients.emplace(vocabulary);
}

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
    s.batch.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(kBatch + kBatch / 4, 2 * s.lines.bytesTotal() + mealmaster_lines::kMinRead)));
    return s.findHeader();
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
    if (s.newIngredients)
        r.newIngredients = s.newIngredients->take();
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
