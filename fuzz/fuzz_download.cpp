// A downloaded recipe of any bytes merged into a book of one recipe, under
// its own name and under a new one: refused with the book untouched, or one
// record more.

#include "data/recipebook.h"
#include "fuzzfolder.h"
#include "sharing/netdownload.h"

using namespace pottiva;

namespace {

constexpr std::string_view kBook = "[NAMN]\r\nGr\xF6t\r\n[PORTIONER]\r\n 2 \r\n[TID]\r\n10 min\r\n[IND]\r\n"
                                   "2 dl havregryn\r\n[G\xD6RA]\r\nKoka.\r\n[TYP]\r\nFrukost\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    (void)NameOccurs(bytes, "Gr\xF6t");
    const auto& scratch = fuzz::Scratch();
    for (std::string_view newName : {std::string_view{}, std::string_view{"Nytt namn"}}) {
        scratch.clear();
        scratch.put("bok.txt", kBook);
        const auto fetched = scratch.put("19990312153045.pvx", bytes);
        const auto lines = MergeDownloadedRecipe(scratch.path(), "bok.txt", fetched, newName);
        if (!lines) {
            POTTIVA_FUZZ_CHECK(scratch.get("bok.txt") == kBook);
            continue;
        }
        (void)DownloadedIngredientWords(*lines, {"havregryn"});
        const auto names = ReadRecipeNames(scratch.path(), "bok.txt");
        POTTIVA_FUZZ_CHECK(names.ok() && names->size() == 2);
        if (!newName.empty())
            POTTIVA_FUZZ_CHECK(names->back() == newName);
        POTTIVA_FUZZ_CHECK(ReadRecipe(scratch.path(), "bok.txt", "Gr\xF6t").value().ingredients
                           == std::vector<std::string>{"2 dl havregryn"});
    }
    return 0;
}
