// The drink file of any bytes: the list, each record, and appending,
// editing and deleting a drink, which leave the file as it was or read back.

#include "drinks/drinkfile.h"
#include "fuzzfolder.h"

using namespace pottiva;

namespace {

// Appended at the end, and, with the first record's name put in, written over that record by the
// edit.
const Drink kAdded{"Fuzzdrink", {"4 cl gin", "1 st citron"}, {"Skaka med is."}, "Cocktailglas"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::vector<DrinkRecord> records = drinks::Records(bytes);
    // At most 32 records per input, so a file of many short records keeps each run short.
    for (std::size_t i = 0; i < records.size() && i < 32; ++i) {
        (void)DamageOf(records[i]);
        (void)drinks::WithoutRecord(bytes, records[i]);
        (void)drinks::WithEdited(bytes, records[i], kAdded);
        // Each record the list yields must be found again by its name.
        POTTIVA_FUZZ_CHECK(drinks::Find(bytes, records[i].drink.name).has_value());
    }
    // The filter is on with every glass ticked, so the listing takes its filtered path.
    GlassFilter filter;
    filter.noFilter = false;
    filter.checked.fill(true);
    (void)drinks::List(bytes, filter);
    (void)drinks::LastDrinkEnding(bytes, true);

    const auto& scratch = fuzz::Scratch();
    scratch.clear();
    scratch.put(kDrinkFile, bytes);
    (void)ListAllDrinks(scratch.path());
    if (!records.empty()) {
        (void)ReadDrinkLines(scratch.path(), records.front().drink.name);
        Drink edited = kAdded;
        edited.name = records.front().drink.name;
        if (!EditDrink(scratch.path(), edited))
            POTTIVA_FUZZ_CHECK(scratch.get(kDrinkFile) == bytes);
        // Each attempt starts again from the input bytes, since a successful edit or delete
        // rewrote the file.
        scratch.put(kDrinkFile, bytes);
        if (!DeleteDrink(scratch.path(), records.front().drink.name))
            POTTIVA_FUZZ_CHECK(scratch.get(kDrinkFile) == bytes);
        scratch.put(kDrinkFile, bytes);
    }
    // Appended after whatever the file ends with, the drink must come last in the list.
    if (AppendDrink(scratch.path(), kAdded)) {
        const auto list = ListAllDrinks(scratch.path());
        POTTIVA_FUZZ_CHECK(list.ok() && !list->names.empty() && list->names.back() == kAdded.name);
    } else {
        POTTIVA_FUZZ_CHECK(scratch.get(kDrinkFile) == bytes);
    }
    return 0;
}
