#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/result.h"
#include "data/textfile.h"

namespace pottiva {

// The texts of the import's dialog and of its refusal.
inline constexpr std::string_view kMealMasterDialogTitle = "Import recipes";
inline constexpr std::string_view kMealMasterDialogFilter = "Meal Master ASCII (*.*)|*.*|All files (*.*)|*.*";
inline constexpr std::string_view kNotMealMaster = "Sorry, not a Meal Master document!";
// The title of every message that open() refuses with.
inline constexpr std::string_view kMealMasterErrorTitle = "Error";
inline constexpr std::string_view kImportedDishType = "Imported";

// The file of the book the user chose as destination: the catalogue entry
// with that display name. NotFound when the catalogue has none.
Result<std::string> MealMasterDestination(const fs::path& folder, std::string_view bookTitle);

struct MealMasterProgress {
    std::size_t recipes = 0;  // complete records imported so far
    std::uint64_t bytesRead = 0;  // of the Meal-Master file
    std::uint64_t bytesTotal = 0;
    bool done = false;  // nothing more to read: call finish()
};

enum class MealMasterEnd {
    Complete,  // read to its end
    Cancelled,  // cancel() or finish() before the end
    CutOff,  // the file ends inside a recipe
    Unreadable,  // reading failed, or a recipe too long to be one
    WriteFailed,  // the cookbook could not be written
};

struct MealMasterReport {
    MealMasterEnd end = MealMasterEnd::Complete;
    std::size_t imported = 0;  // records written, each one whole
    std::size_t replaced = 0;  // characters replaced by their closest letter
    std::size_t leftOut = 0;  // recipes not written: a line of theirs reads like a cookbook tag
    std::size_t skipped = 0;  // recipes not written: the cookbook holds them already
    // In the records written: ingredient lines that held two ingredients side
    // by side, and continuation lines ("-cut into cubes") joined to the line before.
    std::size_t splitLines = 0;
    std::size_t joinedLines = 0;
    std::string title;  // "Ok", or "Error" when the import stopped short
    std::string message;  // UTF-8: "3 recipes imported." and whatever else the user must know
    // UTF-8: when the import stopped short, the end of `message` that says
    // what could not be read or written.
    std::string stopped;
    // Windows-1252: the words of the records written that the vocabulary
    // lacks, each once, when the import was asked to collect them.
    std::vector<std::string> newIngredients;

    bool stoppedShort() const
    {
        return end == MealMasterEnd::CutOff || end == MealMasterEnd::Unreadable || end == MealMasterEnd::WriteFailed;
    }
};

// The Meal-Master import as a job that a window drives from a timer:
//
//     MealMasterImport job(folder, file);
//     if (auto ok = job.open(path); !ok) -> show ok.error().message, title kMealMasterErrorTitle
//     each tick: auto p = job.step(); show p.recipes and p.bytesRead / p.bytesTotal;
//                when p.done: auto r = job.finish(); show r.message with r.title
//     Cancel button: job.cancel(); auto r = job.finish(); ...
//
// The file is read in chunks, so memory stays the same whatever its size.
// Every recipe goes to the cookbook as one whole record, appended in
// batches; a recipe cut off by the end of the file, by cancelling or by a
// failure leaves nothing of itself behind.
//
// The ingredients are stored one to a line in the order a cook reads them:
// a line with a second column becomes two lines, the second column following
// the whole first one down to the group's end; a continuation ("-cut into
// cubes") joins the line it continues; a group's heading
// ("MMMMM-----SAUCE-----") becomes "SAUCE:", which names no ingredient. A
// blank line ends the ingredients unless a heading follows it right over a
// line in the ingredient fields: that group, and any like it, goes on with
// them. The dish type is the first of the program folder's dish types that
// the recipe's categories name, else kImportedDishType.
class MealMasterImport {
public:
    // `destinationFile` is a cookbook file in `folder`, as the catalogue names it.
    MealMasterImport(fs::path folder, std::string destinationFile);
    ~MealMasterImport();
    MealMasterImport(const MealMasterImport&) = delete;
    MealMasterImport& operator=(const MealMasterImport&) = delete;

    // Checks the cookbook (it must exist and take writing) and the file
    // (Refused with kNotMealMaster unless a Meal-Master header line comes
    // before any recipe). Nothing is written when it fails.
    Result<void> open(const fs::path& mealMasterFile);
    // Collects the words of the records written that `vocabulary` lacks,
    // for the report (see NewIngredientCollector).
    void collectNewIngredients(const std::vector<std::string>& vocabulary);
    // Imports up to `maxRecipes` more recipes, reading at most about a
    // megabyte, so that one step stays short.
    MealMasterProgress step(std::size_t maxRecipes = 100);
    MealMasterProgress progress() const;
    // Stops the import between two steps; what was imported stays.
    void cancel();
    // Writes the records still waiting, closes the file and gives the final
    // message. Before the end of the file, it counts as cancelling.
    MealMasterReport finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The whole import in one call, as the command line runs it.
Result<MealMasterReport> ImportMealMaster(const fs::path& folder, std::string_view destinationFile,
                                          const fs::path& mealMasterFile);

// The values taken from a recipe's heading, in Windows-1252 bytes.
// "CHOCOLATE CAKE" -> "Chocolate cake".
std::string MealMasterName(std::string_view titleText);
// "6 servings" -> " 6 ", "" -> " 0 ".
std::string MealMasterServings(std::string_view yieldText);

}  // namespace pottiva
