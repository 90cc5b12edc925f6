/*
 * Turns the nutrition file's bytes into records of one name line followed by up to ten value
 * lines, and looks records up either by exact name or by the start of a name. ReadNutritionTable
 * reads the whole file from the program folder on each call. ReadNutritionRecord builds on it, and
 * FindIngredient builds on FindKey and UpperByte.
 */
#include "nutrition/nutritiontable.h"

#include "data/codec.h"

namespace pottiva {

namespace {

// Capitalises one Windows-1252 byte: ASCII small letters and the accented range (skipping 0xF7,
// the division sign) move down 0x20, so 0xE4 becomes 0xC4. Three letters move down 0x10, and ÿ
// maps to 0x9F.
char UpperByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
        return static_cast<char>(b - 0x10);
    case 0xFF:  // ÿ
        return static_cast<char>(0x9F);
    default: return c;  // ß and µ have no capital in the code page
    }
}

}  // namespace

Decimal NutritionRecord::number(std::size_t index) const
{
    // An index past the stored values gives a zero Decimal, so a last record cut short reads its
    // missing values as 0.
    return index < values.size() ? LeadingNumber(values[index]) : Decimal{};
}

NutritionTable ParseNutritionTable(std::string_view bytes)
{
    NutritionTable table;
    LineCursor lines(bytes);
    while (!lines.atEnd()) {
        NutritionRecord record;
        record.name = lines.next();
        record.values.reserve(kNutritionValueCount);
        // Stops at ten values or at the end of the bytes, so only the final record can be short.
        while (record.values.size() < kNutritionValueCount && !lines.atEnd())
            record.values.emplace_back(lines.next());
        table.push_back(std::move(record));
    }
    return table;
}

Result<NutritionTable> ReadNutritionTable(const fs::path& folder)
{
    auto bytes = ReadFileBytes(FileIn(folder, kNutritionFile));
    if (!bytes)
        return FileError("The nutrition table could not be read. " + bytes.error().message);
    return ParseNutritionTable(*bytes);
}

const NutritionRecord* FindNutritionRecord(const NutritionTable& table, std::string_view name)
{
    for (const auto& record : table) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

Result<NutritionRecord> ReadNutritionRecord(const fs::path& folder, std::string_view name)
{
    // Reads the file afresh, so a name removed since the table was last loaded is reported as
    // missing. A read failure is passed on unchanged.
    auto table = ReadNutritionTable(folder);
    if (!table)
        return table.error();
    const NutritionRecord* record = FindNutritionRecord(*table, name);
    if (record == nullptr)
        return NotFound("\"" + Cp1252ToUtf8(name) + "\" is no longer in the nutrition table \""
                        + std::string(kNutritionFile) + "\".");
    return *record;
}

std::vector<std::string> NutritionNames(const NutritionTable& table)
{
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& record : table)
        names.push_back(record.name);
    return names;
}

std::string FindKey(std::string_view cp1252Text)
{
    if (cp1252Text.empty())
        return {};
    std::string key = LowerCp1252(cp1252Text);
    // Takes the capital from the caller's first byte; the empty check above keeps index 0 valid.
    key[0] = UpperByte(cp1252Text[0]);
    return key;
}

std::optional<std::size_t> FindIngredient(const NutritionTable& table, std::string_view cp1252Text)
{
    if (cp1252Text.empty())
        return std::nullopt;
    const std::string key = FindKey(cp1252Text);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Comparison is case-sensitive, so the text "mj" (key "Mj") matches "Mjölk" but not a name
        // that starts "MJ".
        if (std::string_view(table[i].name).starts_with(key))
            return i;
    }
    return std::nullopt;
}

}  // namespace pottiva
