// The exchange file import of any bytes into a book of one recipe: refused
// with the book untouched, or every record the check counts added whole.

#include "data/recipebook.h"
#include "exchange/exchangefile.h"
#include "fuzzfolder.h"

using namespace pottiva;

namespace {

constexpr std::string_view kBook = "[NAMN]\r\nGr\xF6t\r\n[PORTIONER]\r\n 2 \r\n[TID]\r\n10 min\r\n[IND]\r\n"
                                   "2 dl havregryn\r\n[G\xD6RA]\r\nKoka.\r\n[TYP]\r\nFrukost\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const auto checked = CheckExchangeBytes(bytes);

    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    scratch.put("bok.txt", kBook);
    const auto source = scratch.put("recept.pvx", bytes);
    const auto added = ImportExchangeFile(scratch.path(), "bok.txt", source);
    POTTIVA_FUZZ_CHECK(added.ok() == checked.ok());
    if (!added) {
        POTTIVA_FUZZ_CHECK(scratch.get("bok.txt") == kBook);
        return 0;
    }
    POTTIVA_FUZZ_CHECK(added->added + added->skipped == *checked);
    const auto names = ReadRecipeNames(scratch.path(), "bok.txt");
    POTTIVA_FUZZ_CHECK(names.ok() && names->size() == 1 + added->added);
    POTTIVA_FUZZ_CHECK(ReadRecipe(scratch.path(), "bok.txt", "Gr\xF6t").value().ingredients
                       == std::vector<std::string>{"2 dl havregryn"});
    return 0;
}
