#include "edit/newingredients.h"

#include <unordered_set>

namespace pottiva {

namespace {

char LowerByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
        return static_cast<char>(b + 0x10);
    case 0x9F:  // Ÿ
        return static_cast<char>(0xFF);
    default: return c;
    }
}

}  // namespace

std::string LowerCp1252(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = LowerByte(c);
    return out;
}

std::string IngredientWord(std::string_view line)
{
    const std::size_t space = line.rfind(' ');
    return LowerCp1252(space == std::string_view::npos ? line : line.substr(space + 1));
}

std::vector<std::string> NewIngredientWords(const std::vector<std::string>& ingredientLines,
                                            const std::vector<std::string>& vocabulary)
{
    std::unordered_set<std::string> known;
    known.reserve(vocabulary.size());
    for (const auto& entry : vocabulary)
        known.insert(LowerCp1252(entry));

    std::vector<std::string> offered;
    for (const auto& line : ingredientLines) {
        if (line.empty())
            continue;
        std::string word = IngredientWord(line);
        if (known.count(word) != 0)
            continue;
        // The word holds no space, so there is nothing to trim: what is left
        // to drop is the empty word and the remark in brackets.
        if (word.empty() || word.back() == ')')
            continue;
        offered.push_back(std::move(word));
    }
    return offered;
}

}  // namespace pottiva
