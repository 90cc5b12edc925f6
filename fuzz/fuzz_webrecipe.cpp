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
    const std::string written = book::AppendBytes("", read->recipe);
    const auto pos = book::Find(written, read->recipe.name);
    POTTIVA_FUZZ_CHECK(pos.has_value());
    POTTIVA_FUZZ_CHECK(book::ReadAt(written, pos->nameOffset) == read->recipe);
    return 0;
}
