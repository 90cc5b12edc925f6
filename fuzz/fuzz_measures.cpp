// The food measures ("measures.txt") of any bytes, the matching of an
// ingredient to a food, and a recipe of the same bytes counted with them.

#include "data/recipebook.h"
#include "fuzzfolder.h"
#include "nutrition/foodmeasures.h"
#include "nutrition/recipenutrition.h"

using namespace pottiva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const FoodMeasures measures = FoodMeasures::Parse(bytes);
    const NutritionTable table = ParseNutritionTable(bytes);

    // The bytes' lines as a recipe's ingredients, each also matched on its own.
    Recipe recipe;
    recipe.servings = std::string(bytes.substr(0, 8));
    LineCursor lines(bytes);
    while (!lines.atEnd() && recipe.ingredients.size() < 64) {
        const std::string_view line = lines.next();
        recipe.ingredients.emplace_back(line);
        if (const auto row = MatchFood(table, line))
            POTTIVA_FUZZ_CHECK(*row < table.size());
        if (const FoodMeasure* m = measures.find(line)) {
            POTTIVA_FUZZ_CHECK(!m->gramsPerMl || *m->gramsPerMl > 0);
            POTTIVA_FUZZ_CHECK(!m->gramsPerPiece || *m->gramsPerPiece > 0);
        }
    }
    const RecipeCount count = CountRecipe(recipe, table, measures);
    POTTIVA_FUZZ_CHECK(count.counted + count.uncounted.size() <= recipe.ingredients.size());
    for (long long total : count.whole)
        POTTIVA_FUZZ_CHECK(total >= 0);

    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    scratch.put(kMeasuresFile, bytes);
    scratch.put(kNutritionFile, bytes);
    const auto read = ReadFoodMeasures(scratch.path());
    POTTIVA_FUZZ_CHECK(read.ok() && read->size() == measures.size());
    (void)FoodDensities(scratch.path())(bytes.substr(0, 32));
    return 0;
}
