// The nutrition table ("index.txt") of any bytes, and finding in it.

#include "fuzzfolder.h"
#include "nutrition/nutritiontable.h"

using namespace pottiva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const NutritionTable table = ParseNutritionTable(bytes);
    // At most 32 rows are checked; each must be found again by its own name.
    for (std::size_t i = 0; i < table.size() && i < 32; ++i) {
        POTTIVA_FUZZ_CHECK(FindNutritionRecord(table, table[i].name) != nullptr);
        // Each value of the row goes through number, whatever bytes it holds.
        for (std::size_t v = 0; v < table[i].values.size(); ++v)
            (void)table[i].number(v);
        (void)FindIngredient(table, table[i].name.substr(0, 3));
    }
    (void)FindIngredient(table, "mj\xF6lk");
    (void)FindKey(bytes.substr(0, 64));
    (void)NutritionNames(table);

    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    scratch.put(kNutritionFile, bytes);
    const auto read = ReadNutritionTable(scratch.path());
    // Read from the file, the table must have as many rows as parsed in memory.
    POTTIVA_FUZZ_CHECK(read.ok() && read->size() == table.size());
    // The first row must also be found by the reader that takes the folder.
    if (!table.empty())
        POTTIVA_FUZZ_CHECK(ReadNutritionRecord(scratch.path(), table.front().name).ok());
    return 0;
}
