// A web page of any bytes: refused with a reason, or a recipe that a
// cookbook can take and that reads back as it was written.

#include "data/recipebook.h"
#include "exchange/webrecipe.h"
#include "fuzzfolder.h"

using namespace pottiva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const auto read = ReadWebRecipe(bytes, {}, {"Soppor", "Desserter"});
    if (!read) {
        POTTIVA_FUZZ_CHECK(!read.error().message.empty());
        return 0;
    }
    POTTIVA_FUZZ_CHECK(CheckRecipe(read->recipe).ok());
    // Written by the cookbook's own append rule, it reads back the same.
    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    POTTIVA_FUZZ_CHECK(AppendRecipe(scratch.path(), "bok.txt", read->recipe).ok());
    const auto back = ReadRecipe(scratch.path(), "bok.txt", read->recipe.name);
    POTTIVA_FUZZ_CHECK(back.ok() && *back == read->recipe);
    return 0;
}
