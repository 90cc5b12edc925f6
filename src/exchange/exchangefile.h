#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/recipebook.h"
#include "data/result.h"
#include "data/textfile.h"
#include "kitchen/newingredients.h"

namespace pottiva {

// The texts of the exchange-file dialog and its one refusal.
inline constexpr std::string_view kExchangeDialogTitle = "Import recipes";
inline constexpr std::string_view kExchangeDialogFilter = "Pottiva (*.pvx)|*.pvx|All files (*.*)|*.*";
inline constexpr std::string_view kNotPottivaFile = "Ej en Pottiva-fil";
inline constexpr std::string_view kNotPottivaFileTitle = "Fel";

// A moment of the local calendar, as the exchange file's name spells it.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

LocalTime LocalTimeNow();

// Fourteen digits and ".pvx": "19991214170509.pvx" for 14 December 1999, 17:05:09.
std::string ExchangeFileName(const LocalTime& at);

// Writes the exchange file of the record `recipe` names into the program
// folder, named after `at`, and gives back the file name. A file of the same
// name is replaced, so two files written in the same second share it.
// NotFound when the book has no such record.
Result<std::string> WriteExchangeFile(const fs::path& folder, const RecipeRef& recipe,
                                      const LocalTime& at = LocalTimeNow());

// The same exchange file written to any path.
Result<void> WriteExchangeFileTo(const fs::path& folder, const RecipeRef& recipe, const fs::path& target);

// What an import of an exchange or cookbook file did.
struct ExchangeImport {
    std::size_t added = 0;
    std::size_t skipped = 0;  // records the cookbook held already
    std::string message;  // UTF-8: "2 recipes imported." and the skipped ones
};

// "&Import cookbook...": appends every record of `source` (an exchange file
// or a whole cookbook) to `bookFile`, its lines unchanged, except records
// that the cookbook holds already (see KnownRecords), which are skipped. A
// cookbook that ends with the trailing name tag lends it to the first record.
// Refused with kNotPottivaFile (shown with the title kNotPottivaFileTitle)
// when the first line is not "[NAMN]", and with a message naming the
// recipe when a record is cut short or holds a line that would break the
// cookbook; nothing is written then.
// The ingredient lines of the records added go to `newIngredients` when given.
Result<ExchangeImport> ImportExchangeFile(const fs::path& folder, std::string_view bookFile, const fs::path& source,
                                          NewIngredientCollector* newIngredients = nullptr);

// The check of ImportExchangeFile on bytes: the number of records, or the refusal.
Result<std::size_t> CheckExchangeBytes(std::string_view bytes);

}  // namespace pottiva
