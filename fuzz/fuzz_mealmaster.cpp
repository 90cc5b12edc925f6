// The Meal-Master import of any bytes into an empty cookbook: whatever the
// file holds, the book afterwards holds exactly the records the report
// counts, each one whole.
//
// Real archives make a good corpus beside the seeds: pass their folder as a
// second corpus directory on the command line.

#include "data/recipebook.h"
#include "exchange/mealmaster.h"
#include "fuzzfolder.h"

using namespace pottiva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    (void)MealMasterName(bytes.substr(0, 200));
    (void)MealMasterServings(bytes.substr(0, 200));

    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    scratch.put("bok.txt", "");
    const auto source = scratch.put("recept.mmf", bytes);
    const auto report = ImportMealMaster(scratch.path(), "bok.txt", source);
    const auto names = ReadRecipeNames(scratch.path(), "bok.txt");
    POTTIVA_FUZZ_CHECK(names.ok());
    if (!report) {
        POTTIVA_FUZZ_CHECK(scratch.get("bok.txt").empty());
        return 0;
    }
    POTTIVA_FUZZ_CHECK(names->size() == report->imported);
    const std::string book = scratch.get("bok.txt");
    const auto occurrences = NameOccurrences(*names);
    for (std::size_t i = 0; i < names->size(); ++i) {
        const auto recipe = ReadRecipe(scratch.path(), "bok.txt", (*names)[i], occurrences[i]);
        POTTIVA_FUZZ_CHECK(recipe.ok());
        POTTIVA_FUZZ_CHECK(CheckRecipe(*recipe).ok());
    }
    return 0;
}
