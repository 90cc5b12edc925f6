// The catalogue and the side files (dish types, vocabulary, pictures), all
// from the same bytes, and adding a book to a catalogue of any bytes.

#include "data/catalogue.h"
#include "data/sidefiles.h"
#include "fuzzfolder.h"

using namespace pottiva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    for (std::string_view file : {kCatalogueFile, kDishTypesFile, kVocabularyFile, kPictureFile})
        scratch.put(file, bytes);

    const auto catalogue = ReadCatalogue(scratch.path(), "bok.txt");
    if (catalogue && !catalogue->entries.empty())
        (void)FindBookFile(scratch.path(), catalogue->entries.front().title);
    (void)ReadDishTypes(scratch.path());
    (void)ReadVocabulary(scratch.path());
    (void)FindPicture(scratch.path(), "Fuzzsoppa");
    (void)FindPictureFile(scratch.path(), "Fuzzsoppa");

    if (AddBook(scratch.path(), "Fuzzbok", "fuzzbok.txt")) {
        const auto after = ReadCatalogue(scratch.path(), "fuzzbok.txt");
        POTTIVA_FUZZ_CHECK(after.ok());
        POTTIVA_FUZZ_CHECK(!after->entries.empty());
        POTTIVA_FUZZ_CHECK(after->entries.back() == (BookEntry{"Fuzzbok", "fuzzbok.txt"}));
    } else {
        POTTIVA_FUZZ_CHECK(scratch.get(kCatalogueFile) == bytes);
    }
    return 0;
}
