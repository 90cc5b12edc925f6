#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/recipebook.h"
#include "data/result.h"
#include "data/textfile.h"
#include "drinks/glasses.h"

namespace pottiva {

inline constexpr std::string_view kDrinkFile = "drinkar.txt";
inline constexpr std::string_view kDrinkScratch = "drinkar.tmp";

// Tags of a drink record, as the bytes of the file hold them.
namespace drinktag {
inline constexpr std::string_view kName = "[NAMN]";
inline constexpr std::string_view kMethod = "[G\xD6RA]";
inline constexpr std::string_view kGlass = "[GLAS]";
}  // namespace drinktag

// One drink. Text is Windows-1252 bytes; the blocks are the lines of the
// file between their tags.
struct Drink {
    std::string name;
    std::vector<std::string> ingredients;
    std::vector<std::string> method;
    std::string glass;

    bool operator==(const Drink&) const = default;
};

// A drink record as it stands in the file. A record runs from its "[NAMN]"
// line to the next "[NAMN]" line or the end of the file; its first line
// after the tag is the name, whatever it reads.
struct DrinkRecord {
    Drink drink;
    std::size_t tagOffset = 0;  // the "[NAMN]" line
    std::size_t nameOffset = 0;  // the name line
    std::size_t end = 0;  // the next "[NAMN]" line, or the end of the file
    bool hasMethodTag = false;
    bool hasGlassTag = false;
    bool hasGlassLine = false;

    bool damaged() const { return !hasMethodTag || !hasGlassTag || !hasGlassLine; }
};

// The names of the drink list, in file order.
struct DrinkList {
    std::vector<std::string> names;
    // The file ends with a "[NAMN]" line that starts no record: the list
    // then selects its first entry, as it does after the last drink of the
    // file was deleted.
    bool selectFirst = false;
};

// The file operations work on "drinkar.txt" in `folder`; rewrites go
// through "drinkar.tmp" and hold the folder lock. A missing drink file is an
// error that says so: the program ships it and never makes one up, except
// that a new drink starts a missing file.
Result<DrinkList> ListDrinks(const fs::path& folder, const GlassFilter& filter);
// Every drink of the file, without the glass filter.
Result<DrinkList> ListAllDrinks(const fs::path& folder);
// The first record of that name; NotFound when none carries it.
Result<DrinkRecord> ReadDrink(const fs::path& folder, std::string_view name);
// The record's lines as the file holds them, from its "[NAMN]" line on.
Result<std::vector<std::string>> ReadDrinkLines(const fs::path& folder, std::string_view name);
Result<void> DeleteDrink(const fs::path& folder, std::string_view name);
// Writes the first record of `drink.name` anew with the drink's blocks and
// glass; its name stays as the file holds it.
Result<void> EditDrink(const fs::path& folder, const Drink& drink);
Result<void> AppendDrink(const fs::path& folder, const Drink& drink);

// Refuses values that would break a record when written: an empty name, a
// name or glass with a line break or equal to a tag, a block line equal to a
// tag. The message names the field.
Result<void> CheckDrink(const Drink& drink);
inline constexpr std::string_view kNoDrinkNameMessage =
    "Du m\xC3\xA5ste d\xC3\xB6pa drinken till n\xC3\xA5got innan Du sparar";

// What is wrong with a damaged record, for a message ("it has no ... line").
std::string DamageOf(const DrinkRecord& record);

// The same operations on bytes in memory. Exposed for the command line and
// for tests.
namespace drinks {
std::vector<DrinkRecord> Records(std::string_view bytes);
DrinkList List(std::string_view bytes, const GlassFilter& filter);
std::optional<DrinkRecord> Find(std::string_view bytes, std::string_view name);
Pieces WithoutRecord(std::string_view bytes, const DrinkRecord& record);
Pieces WithEdited(std::string_view bytes, const DrinkRecord& record, const Drink& drink);
// The drink's record from its "[NAMN]" line on, every line with CR LF.
std::string RecordBytes(const Drink& drink);
// How the file's last drink ends, for an append (see book::Ending): the
// lines that mend a drink cut short. Whether a "[NAMN]" line is a tag or a
// name shows only from the records before it, so only the whole file
// (`whole`) tells; nullopt otherwise.
std::optional<book::Ending> LastDrinkEnding(std::string_view bytes, bool whole);
}  // namespace drinks

}  // namespace pottiva
