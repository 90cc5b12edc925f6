// Other programs' exports of any bytes: MasterCook, RecipeML, Paprika,
// schema.org JSON and zip archives of them, read in memory.

#include "exchange/otherprograms.h"
#include "fuzzfolder.h"

using namespace pottiva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    static const std::vector<std::string> types = {"Soups", "Desserts", "Baking"};
    (void)SniffRecipeFile(bytes);
    auto read = ReadOtherProgramFile(bytes, types);
    if (read) {
        POTTIVA_FUZZ_CHECK(!read->recipes.empty());
        for (const auto& r : read->recipes) {
            POTTIVA_FUZZ_CHECK(!r.recipe.name.empty());
            POTTIVA_FUZZ_CHECK(CheckRecipe(r.recipe).ok());
        }
    }
    return 0;
}
